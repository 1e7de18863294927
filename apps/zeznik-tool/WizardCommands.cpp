// zeznik-tool subcommands over the wizard's core: prepare and replay.
#include <charconv>
#include <iostream>
#include <optional>

#include "apps/zeznik-tool/Replay.h"
#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Errors.h"
#include "wizard/core/glowna_root.h"

namespace zeznik::tool {

int PrepareCommand(const std::vector<std::string>& args) {
    // Values options are refused here: prepare only prints the root script built from the folder.
    const Arguments arguments = ParseArguments(args, false);
    if (arguments.positional.size() != 1) throw UsageError("prepare FOLDER");
    TParser parser(EngineText(arguments.positional[0]));
    parser.LoadScriptStore();
    for (const std::string& line : wizard::RootTexts(wizard::PrepareRootScript(parser)))
        std::cout << ConsoleText(line) << '\n';
    return kExitOk;
}

ReplayArguments ParseReplayArguments(const std::vector<std::string>& args, std::size_t extra,
                                     const std::string& usage) {
    // --steps is taken out before ParseArguments, which would reject it as an unknown option; when
    // it is given twice, the last one wins.
    std::vector<std::string> rest;
    std::optional<int> steps;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--steps") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError("--steps needs a number");
        const std::string& text = args[++i];
        int count = 0;
        // The whole text must be a number: "3x" and "" are refused, and "-1" parses but is refused
        // by the sign check.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size() || count < 0)
            throw UsageError("--steps needs a number of steps, got '" + text + "'");
        steps = count;
    }
    ReplayArguments replay;
    replay.rest = ParseArguments(rest, true);
    std::vector<std::string>& positional = replay.rest.positional;
    // Counts the folder, the declaration unless --steps was given, and the subcommand's own
    // arguments. For example, with extra 1: FOLDER FILE FORM needs 3, while FOLDER FORM --steps 2
    // needs 2.
    const std::size_t wanted = 1 + (steps ? 0 : 1) + extra;
    if (positional.size() != wanted) throw UsageError(usage);
    replay.folder = positional[0];
    if (steps) {
        replay.steps = *steps;
    } else {
        replay.declaration = positional[1];
    }
    // Drops the folder and the declaration, so rest.positional keeps only the subcommand's own
    // arguments.
    positional.erase(positional.begin(), positional.begin() + static_cast<std::ptrdiff_t>(wanted - extra));
    return replay;
}

std::unique_ptr<wizard::HeadlessWizard> ReplayWizard(const ReplayArguments& arguments, wizard::Outputs* outputs) {
    auto session = std::make_unique<wizard::HeadlessWizard>(EngineText(arguments.folder), "0.0.0.0", outputs);
    wizard::TWizard& wizard = session->Wizard();
    if (arguments.declaration.empty()) {
        // The values are in place before the first page reads its fields, as if the
        // user had typed them there; otherwise Next would store what the page showed
        // without them (its defaults) over them.
        session->Start({}, [&arguments](TParser& parser) { ApplyValues(arguments.rest, parser); });
        session->PressNext(arguments.steps);
        return session;
    }
    // In the declaration path the wizard starts with no values hook; the values are applied only
    // after the declaration has loaded.
    session->Start();
    const std::string path = EngineText(arguments.declaration);
    // A refused year stops the replay with every message the host collected so far.
    if (!wizard.CheckDeclarationYear(path)) {
        std::string reason = "the declaration was refused";
        for (const std::string& message : session->Host().Messages())
            reason += "\n" + message;
        throw EngineError(reason);
    }
    // LoadDeclaration's failure is seen only as a new host message, so the count before the call
    // is kept and the newest message is reported.
    const std::size_t messagesBefore = session->Host().Messages().size();
    wizard.LoadDeclaration(path);
    if (session->Host().Messages().size() != messagesBefore)
        throw EngineError("the declaration could not be opened\n" + session->Host().Messages().back());
    // Values are applied after the load so they replace the declaration's own values; RunQueue
    // then replays the queued steps with them.
    ApplyValues(arguments.rest, wizard.Parser());
    session->RunQueue();
    return session;
}

int ReplayCommand(const std::vector<std::string>& args) {
    // --trace and --save are taken out here, because ParseArguments would refuse them as unknown
    // options.
    std::vector<std::string> rest;
    bool trace = false;
    std::string saveFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--trace") {
            trace = true;
        } else if (args[i] == "--save") {
            if (i + 1 >= args.size()) throw UsageError("--save needs FILE.dpit");
            saveFile = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    const ReplayArguments arguments =
        ParseReplayArguments(rest, 0, "replay FOLDER (FILE.dpit | --steps N) [values] [--trace] [--save FILE.dpit]");
    const auto session = ReplayWizard(arguments);
    if (!saveFile.empty()) {
        // Saved as "Zapisz jako ..." saves: the step reached and the whole table.
        session->Host().SetSaveFile(EngineText(saveFile));
        // SaveAs only queues the save; RunQueue carries it out before the table is printed.
        session->Wizard().SaveAs();
        session->RunQueue();
    }
    if (trace) {
        for (const std::string& line : session->Host().Trace())
            std::cout << ConsoleText(line) << '\n';
    }
    // Host messages go to standard error, so standard output carries only the trace, the "values:"
    // header and the table.
    for (const std::string& message : session->Host().Messages())
        std::cerr << ConsoleText(message) << '\n';
    std::cout << "values:\n";
    PrintTable(session->Wizard().Parser());
    return kExitOk;
}

}  // namespace zeznik::tool
