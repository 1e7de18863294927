// A headless wizard over a program folder written by the test: root.pit, scripts
// and pages given as UTF-8 lines, and a plain page for every FORM without one.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CodePage.h"
#include "tests/support/TestSupport.h"
#include "wizard/core/HeadlessHost.h"

namespace zeznik::wizard::test {

using Files = std::map<std::string, StringArray>;  // file name without ".pit" -> UTF-8 lines

inline std::string Cp1250File(const StringArray& utf8Lines) {
    std::string bytes;
    for (const std::string& line : utf8Lines)
        bytes += Utf8ToCp1250(line) + "\r\n";
    return bytes;
}

class TestWizard {
public:
    explicit TestWizard(const StringArray& root, Files files = {}) {
        for (const std::string& line : root) {
            const RootLine parsed = ParseRootLine(line);
            if (parsed.command == RootCommand::Form && parsed.hasArgument && !files.count(parsed.argument))
                files[parsed.argument] = {"HEAD|" + parsed.argument};
        }
        files["root"] = root;
        for (const auto& [name, lines] : files)
            folder_.WriteScript(name + ".pit", Cp1250File(lines));
        session_ = std::make_unique<HeadlessWizard>(folder_.EnginePath());
    }

    void Start() { session_->Start(); }
    TWizard& Wizard() { return session_->Wizard(); }
    HeadlessHost& Host() { return session_->Host(); }
    HeadlessWizard& Session() { return *session_; }
    const zeznik::test::ProgramFolder& Folder() const { return folder_; }

    // The named value as text (UTF-8).
    std::string Value(const std::string& name) {
        return Cp1250ToUtf8(Wizard().Parser().GetValueOrEmpty(Utf8ToCp1250(name)).ToText());
    }
    void Set(const std::string& name, double value) { Wizard().Parser().SetValue(name, zeznik::Value::Double(value)); }

    // Trace lines from the given one on, as UTF-8.
    std::vector<std::string> Trace(std::size_t from = 0) {
        std::vector<std::string> lines;
        const auto& trace = Host().Trace();
        for (std::size_t i = from; i < trace.size(); ++i)
            lines.push_back(Cp1250ToUtf8(trace[i]));
        return lines;
    }
    bool Traced(const std::string& line) {
        const auto lines = Trace();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The shown texts of the entries, in order.
    std::vector<std::string> EntryTexts() {
        std::vector<std::string> texts;
        for (const THotpoint& entry : Wizard().Entries())
            texts.push_back(Cp1250ToUtf8(entry.ShownText()));
        return texts;
    }
    std::string PageName() {
        const pages::TFrame1* page = Wizard().ShownPage();
        if (!page) return "-";
        const std::string path = page->DefinitionName();
        const std::size_t slash = path.find_last_of('/');
        return path.substr(slash + 1, path.size() - slash - 5);
    }

private:
    zeznik::test::ProgramFolder folder_;
    std::unique_ptr<HeadlessWizard> session_;
};

}  // namespace zeznik::wizard::test
