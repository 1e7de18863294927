// Shared by the page tests: a host that records the windows a page shows and the
// commands it posts, and a page built from definition lines in a fresh program folder.
// Test texts are written in UTF-8 and converted to the pages' Windows-1250.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "pages/core/FrameDef.h"
#include "tests/support/TestSupport.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace zeznik::pages::testing {

inline std::string Cp(std::string_view utf8) { return Utf8ToCp1250(utf8); }
inline std::string Utf(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

// Records every window as "Caption: text" (a question as "? Caption: text") in UTF-8
// and answers questions from a queue; when the queue is empty the answer is No.
class RecordingHost final : public PageHost {
public:
    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override {
        windows.push_back((question ? "? " : "") + Utf(caption) + ": " + Utf(text));
        if (!question) return Answer::Ok;
        if (answers.empty()) return Answer::No;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void PostCommand(int code) override { commands.push_back(code); }
    void ShowBanner(int number, std::string_view resource, std::string_view type, std::string_view target) override {
        banners.push_back(std::to_string(number) + "|" + std::string(resource) + "|" + std::string(type) + "|" +
                          std::string(target));
    }

    std::optional<double> OpenAddingMachine(std::string_view key, double fieldAmount) override {
        requests.push_back("adding machine " + std::string(key) + " " + FormatGeneral(fieldAmount));
        return machineTotal;
    }
    std::optional<std::string> OpenChooser(std::string_view title, std::string_view listName,
                                           std::string_view currentText) override {
        requests.push_back("chooser " + std::string(title) + "|" + std::string(listName) + "|" +
                           std::string(currentText));
        return chosen;
    }

    std::deque<Answer> answers;
    std::optional<double> machineTotal;
    std::optional<std::string> chosen;
    std::vector<std::string> requests;
    std::vector<std::string> windows;
    std::vector<int> commands;
    std::vector<std::string> banners;
};

// A page and everything it needs: a program folder whose Dane/strona.pit holds the
// definition, an engine over that folder and the fixed measurer.
class TestPage {
public:
    explicit TestPage(int dpi = 96) : parser(folder.EnginePath()), page(measurer, host, dpi) {}
    // A page over an existing program folder (a fixture installation), read only.
    explicit TestPage(const std::filesystem::path& programFolder)
        : parser(programFolder.generic_string() + "/"), page(measurer, host) {}

    // Named values before the build; texts are UTF-8.
    void SetText(std::string_view name, std::string_view utf8) { parser.SetValue(Cp(name), Value::Text(Cp(utf8))); }
    void SetNumber(std::string_view name, double value) { parser.SetValue(Cp(name), Value::Double(value)); }
    std::string ValueText(std::string_view name) const { return Utf(parser.GetValue(Cp(name)).ToText()); }

    // Writes a list file of UTF-8 lines into Dane/.
    void WriteList(const std::string& fileName, std::initializer_list<std::string_view> utf8Lines) const {
        std::string text;
        for (const std::string_view line : utf8Lines)
            text += Cp(line) + "\r\n";
        folder.WriteScript(fileName, text);
    }

    // Writes the definition (UTF-8 lines) as Dane/strona.pit and builds it.
    void Build(const std::vector<std::string>& utf8Lines, std::string stepText = "1") {
        std::string text;
        for (const std::string& line : utf8Lines)
            text += Cp(line) + "\r\n";
        folder.WriteScript("strona.pit", text);
        BuildNamed("strona", std::move(stepText));
    }
    // Builds Dane/NAME.pit of the program folder.
    void BuildNamed(std::string_view name, std::string stepText = "1") {
        page.SetStepText(std::move(stepText));
        page.BuildPage(parser.ScriptPath(name), parser);
    }

    // Index of the nth control of the kind with the binding key (UTF-8); fails the test when absent.
    int Find(ControlKind kind, std::string_view key = {}, int nth = 0) const {
        const std::vector<Control>& controls = page.Controls();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].kind == kind && controls[i].key == Cp(key) && nth-- == 0) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no " << ControlKindName(kind) << " '" << key << "'";
        return -1;
    }
    const Control& At(int index) const { return page.Controls().at(static_cast<std::size_t>(index)); }
    const Control& Get(ControlKind kind, std::string_view key = {}, int nth = 0) const {
        return At(Find(kind, key, nth));
    }
    // The UTF-8 texts of every control of the kind, in creation order.
    std::vector<std::string> Texts(ControlKind kind) const {
        std::vector<std::string> texts;
        for (const Control& control : page.Controls()) {
            if (control.kind == kind) texts.push_back(Utf(control.text));
        }
        return texts;
    }

    test::ProgramFolder folder;
    TParser parser;
    FixedMeasurer measurer;
    RecordingHost host;
    TFrame1 page;
};

// Geometry of a control as one comparable value.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& box) {
        return out << "(" << box.x << ", " << box.y << ", " << box.width << " x " << box.height << ")";
    }
};
inline Box BoxOf(const Control& control) { return {control.x, control.y, control.width, control.height}; }

#if !defined(_WIN32)
// Whether the body returns (an engine error counts as returning) before an alarm ends
// the forked child it runs in: for inputs that must not keep the page busy for ever.
inline bool EndsInChild(const std::function<void()>& body) {
    return test::RunWithFileSizeLimit(1 << 20, [&] {
               alarm(5);
               try {
                   body();
               } catch (const EngineError&) {
               }
               return 0;
           }) == 0;
}
#endif

// The fixture installations in tests/fixtures/ (written by make_fixtures.py).
inline std::filesystem::path FixtureFolder(std::string_view name) {
    return zeznik::test::TestsFolder() / "fixtures" / name;
}

}  // namespace zeznik::pages::testing
