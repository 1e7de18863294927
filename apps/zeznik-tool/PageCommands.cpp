// zeznik-tool page: builds a page definition headlessly and shows its layout, the
// values it stores and what its check block answers.
#include <iostream>
#include <sstream>

#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "pages/core/FrameDef.h"

namespace zeznik::tool {

namespace {

// Answers the page's windows from a list of answers and prints each window.
class ScriptedHost final : public pages::PageHost {
public:
    // The answers are consumed in order by questions only; plain messages use none of them.
    explicit ScriptedHost(std::vector<bool> answers) : answers_(std::move(answers)) {}

    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override {
        if (!question) {
            std::cout << ConsoleText(caption) << ": " << ConsoleText(text) << '\n';
            return Answer::Ok;
        }
        // Questions take the answers in turn; when they run out the answer is no.
        const bool yes = next_ < answers_.size() && answers_[next_];
        ++next_;
        std::cout << "? " << ConsoleText(caption) << ": " << ConsoleText(text) << " -> " << (yes ? "yes" : "no")
                  << '\n';
        return yes ? Answer::Yes : Answer::No;
    }

private:
    std::vector<bool> answers_;
    std::size_t next_ = 0;
};

// Only the exact words "yes" and "no" are accepted; anything else, including a different case, is
// a UsageError.
std::vector<bool> ParseAnswers(const std::string& text) {
    std::vector<bool> answers;
    for (const std::string& answer : SplitText(text, ",")) {
        if (answer == "yes") {
            answers.push_back(true);
        } else if (answer == "no") {
            answers.push_back(false);
        } else {
            throw UsageError("--check expects answers yes or no separated by commas, got '" + answer + "'");
        }
    }
    return answers;
}

}  // namespace

int PageCommand(const std::vector<std::string>& args) {
    bool layout = false;
    bool store = false;
    std::optional<std::vector<bool>> check;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--layout") {
            layout = true;
        } else if (args[i] == "--store") {
            store = true;
        } else if (args[i] == "--check") {
            // The answers are taken from the argument after --check, which the loop then skips.
            if (i + 1 >= args.size()) throw UsageError("--check needs ANSWERS (for example yes,no)");
            check = ParseAnswers(args[++i]);
        } else {
            rest.push_back(args[i]);
        }
    }
    const Arguments arguments = ParseArguments(rest, true);
    if (arguments.positional.size() != 2)
        throw UsageError("page FOLDER NAME [--layout] [--store] [--check ANSWERS] [values]");
    // When no output option is given, the layout is shown.
    if (!layout && !store && !check) layout = true;

    // The script store is loaded before the values are applied, and both happen before BuildPage
    // reads the page definition.
    TParser parser(EngineText(arguments.positional[0]));
    parser.LoadScriptStore();
    ApplyValues(arguments, parser);
    const pages::FixedMeasurer measurer;
    ScriptedHost host(check.value_or(std::vector<bool>{}));
    pages::TFrame1 page(measurer, host);
    page.SetStepText("1");
    page.BuildPage(parser.ScriptPath(EngineText(arguments.positional[1])), parser);

    if (layout) {
        for (const pages::Control& control : page.Controls()) {
            // One tab-separated line per control: kind, key ("-" when empty), x, y, width, height,
            // and enabled as 1 or 0.
            std::cout << pages::ControlKindName(control.kind) << '\t'
                      << (control.key.empty() ? std::string("-") : ConsoleText(control.key)) << '\t' << control.x
                      << '\t' << control.y << '\t' << control.width << '\t' << control.height << '\t'
                      << (control.enabled ? 1 : 0) << '\n';
        }
    }
    if (store) {
        for (const auto& [name, value] : page.ValuesToStore()) {
            std::cout << ConsoleText(name) << " = " << ConsoleText(value.ToText()) << '\n';
        }
    }
    if (check) {
        // The checks run after the layout and stored values are printed, so those show the page as
        // it was built. The host answers the checks' questions from --check.
        const bool result = page.RunChecks(parser);
        std::cout << "result: " << (result ? "true" : "false") << '\n';
    }
    return kExitOk;
}

}  // namespace zeznik::tool
