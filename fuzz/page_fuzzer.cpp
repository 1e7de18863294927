// Fuzzes page definitions: the input, up to its first NUL byte, is written as a page
// definition into a program folder's Dane/ and the rest as the list file lista.txt;
// the page is built, every list and box is changed once as a user would, and the
// check block runs with a host that answers questions yes and no in turn. Engine
// errors end a build or a check run as they should; crashes, hangs and undefined
// behaviour are failures, and so is a control placed in a container made after it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TempFolder.h"
#include "pages/core/FrameDef.h"

namespace zeznik::fuzz {

namespace {

class AlternatingHost final : public pages::PageHost {
public:
    Answer ShowMessage(std::string_view, std::string_view, bool question) override {
        if (!question) return Answer::Ok;
        yes_ = !yes_;
        return yes_ ? Answer::Yes : Answer::No;
    }

private:
    bool yes_ = false;
};

const std::filesystem::path& ProgramFolder() {
    static const ProcessFolder process("zeznik-fuzz-page-");
    static const std::filesystem::path folder = [] {
        std::filesystem::create_directories(process.Path() / "Dane");
        return process.Path();
    }();
    return folder;
}

void CheckContainers(const pages::TFrame1& page) {
    const auto& controls = page.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const int container = controls[i].container;
        Check(container < static_cast<int>(i), "a container is made before what it holds");
        if (container >= 0) {
            const pages::ControlKind kind = controls[static_cast<std::size_t>(container)].kind;
            Check(kind == pages::ControlKind::Group || kind == pages::ControlKind::Panel,
                  "only group boxes and panels hold controls");
        }
    }
}

void FuzzPage(std::string_view input) {
    const std::size_t nul = input.find('\0');
    const std::string_view definition = input.substr(0, nul);
    const std::string_view list = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    const std::filesystem::path& folder = ProgramFolder();
    WriteWholeFile(folder / "Dane" / "strona.pit", definition);
    WriteWholeFile(folder / "Dane" / "lista.txt", list);

    TParser parser(folder.generic_string());
    parser.SetValue("A", Value::Double(1));
    parser.SetValue("T", Value::Text("lista"));
    const pages::FixedMeasurer measurer;
    AlternatingHost host;
    pages::TFrame1 page(measurer, host);
    try {
        page.BuildPage(parser.ScriptPath("strona"), parser);
    } catch (const EngineError&) {
    }
    CheckContainers(page);

    // What a user may do: pick the first item of each list, turn each box over.
    const int count = static_cast<int>(page.Controls().size());
    for (int i = 0; i < count; ++i) {
        const pages::Control& control = page.Controls()[static_cast<std::size_t>(i)];
        if (control.kind == pages::ControlKind::Combo && !control.items.empty()) {
            page.SelectItem(i, 0);
        } else if (control.kind == pages::ControlKind::Check || control.kind == pages::ControlKind::Radio) {
            page.SetChecked(i, !control.checked);
        } else if (control.kind == pages::ControlKind::Edit || control.kind == pages::ControlKind::Amount) {
            page.LeaveField(i);
        }
    }
    Check(static_cast<int>(page.Controls().size()) == count, "the user's changes add no controls");
    try {
        (void)page.RunChecks(parser);
    } catch (const EngineError&) {
    }
    CheckContainers(page);
    (void)page.ValuesToStore();
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzPage(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
