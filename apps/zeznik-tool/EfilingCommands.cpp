// zeznik-tool subcommands over the e-filing core: xml and send.
#include <iostream>

#include "CodePage.h"
#include "DeclarationXml.h"
#include "DesktopHandoff.h"
#include "Folders.h"
#include "ToolSupport.h"

namespace zeznik::tool {

namespace {

// Where the declaration comes from: a file, or a new declaration advanced N steps.
struct DeclarationSource {
    std::string file;  // UTF-8 path, or empty for --steps
    int steps = 0;
    bool replay = true;
};

// Takes --steps N and --no-replay out of the arguments; the rest is parsed as usual.
std::pair<DeclarationSource, Arguments> ParseDeclarationArguments(const std::vector<std::string>& args,
                                                                  std::size_t positionalAfterSource) {
    DeclarationSource source;
    std::vector<std::string> rest;
    bool hasSteps = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-replay") {
            source.replay = false;
        } else if (args[i] == "--steps") {
            if (i + 1 >= args.size()) throw UsageError("--steps needs a number");
            try {
                source.steps = std::stoi(args[++i]);
            } catch (const std::exception&) {
                throw UsageError("--steps expects a number, got '" + args[i] + "'");
            }
            if (source.steps < 0) throw UsageError("--steps expects a number of 0 or more");
            hasSteps = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    Arguments arguments = ParseArguments(rest, true);
    // FOLDER, then FILE.dpit unless --steps, then the subcommand's own arguments.
    const std::size_t expected = 1 + (hasSteps ? 0 : 1) + positionalAfterSource;
    if (arguments.positional.size() != expected) throw UsageError("wrong number of arguments");
    if (!hasSteps) {
        source.file = arguments.positional[1];
        arguments.positional.erase(arguments.positional.begin() + 1);
    }
    return {source, arguments};
}

// The one place where the parser gets the declaration's values: replayed through the
// wizard's steps, or, with --no-replay, the declaration's table as saved (none for a
// new declaration), then --values, --set and --num over it.
void LoadDeclaration(TParser& parser, const DeclarationSource& source, const Arguments& arguments) {
    if (source.replay) {
        throw EngineError(
            "replaying the steps is not available in this build; add --no-replay to write from the "
            "declaration's saved values");
    }
    if (!source.file.empty()) LoadDeclarationValues(parser, source.file);
    ApplyValues(arguments, parser);
}

// Prints what the hand-off does: drafts on standard output, messages on standard error.
class ConsoleHost : public efiling::HandoffHost {
public:
    void ShowMessage(const std::string& caption, const std::string& text) override {
        std::cerr << ConsoleText(caption) << ": " << ConsoleText(text) << '\n';
    }
    void DraftWritten(const efiling::DraftRecord& draft) override {
        if (draft.profileCreated) std::cout << "profile created\n";
        std::cout << "draft " << draft.formCode << ' ' << draft.formId << ' '
                  << efiling::FormatXmlNumber(draft.timestamp) << '\n';
    }
    void ShowInstructions() override { std::cout << "instructions\n"; }
};

}  // namespace

int XmlCommand(const std::vector<std::string>& args) {
    const auto [source, arguments] = ParseDeclarationArguments(args, 1);
    TParser parser(EngineText(arguments.positional[0]));
    LoadDeclaration(parser, source, arguments);
    std::cout << efiling::DeclarationXmlUtf8(parser, EngineText(arguments.positional[1]));
    return kExitOk;
}

int SendCommand(const std::vector<std::string>& args) {
    const auto [source, arguments] = ParseDeclarationArguments(args, 0);
    TParser parser(EngineText(arguments.positional[0]));
    LoadDeclaration(parser, source, arguments);
    const std::filesystem::path appData = platform::ApplicationDataFolder();
    if (const auto database = efiling::FindDesktopDatabase(appData)) {
        const auto utf8 = database->u8string();
        std::cout << "database " << std::string(utf8.begin(), utf8.end()) << '\n';
    }
    ConsoleHost host;
    efiling::UsagePing noPing;
    efiling::TDesktopHandoff handoff(parser, host, noPing);
    return handoff.Wylijinternetem1Click(appData) == efiling::TDesktopHandoff::Outcome::Sent ? kExitOk : kExitFailed;
}

}  // namespace zeznik::tool
