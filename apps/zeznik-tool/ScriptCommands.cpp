// zeznik-tool subcommands over statement blocks and declaration files: run, words, values.
#include <iostream>

#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/AmountInWords.h"
#include "engine/Errors.h"

namespace zeznik::tool {

// Values are applied after LoadScriptStore and before the script runs, so the script reads them as
// already set; positional[0] is the folder and positional[1] the script name inside it.
int RunCommand(const std::vector<std::string>& args) {
    const Arguments arguments = ParseArguments(args, true);
    if (arguments.positional.size() != 2) throw UsageError("run FOLDER SCRIPT [values]");
    TParser parser(EngineText(arguments.positional[0]));
    parser.LoadScriptStore();
    ApplyValues(arguments, parser);
    try {
        // When the script fails, the table is printed first and the error is then rethrown, so
        // main still reports it and exits with failure.
        parser.RunScriptFile(parser.ScriptPath(EngineText(arguments.positional[1])));
    } catch (const EngineError&) {
        // The table as the failing line left it is part of the answer.
        PrintTable(parser);
        throw;
    }
    PrintTable(parser);
    return kExitOk;
}

int WordsCommand(const std::vector<std::string>& args) {
    const Arguments arguments = ParseArguments(args, false);
    if (arguments.positional.size() != 1) throw UsageError("words AMOUNT");
    // A parser with no folder is enough here: it only reads the one operand into a number for
    // AmountInWords.
    const TParser parser;
    std::cout << ConsoleText(AmountInWords(parser.ReadOperand(EngineText(arguments.positional[0])))) << '\n';
    return kExitOk;
}

int ValuesCommand(const std::vector<std::string>& args) {
    const Arguments arguments = ParseArguments(args, false);
    if (arguments.positional.size() != 1) throw UsageError("values FILE.dpit");
    TParser parser;
    // LoadDeclarationValues returns the declaration's step count, printed on its own line before
    // the table.
    std::cout << LoadDeclarationValues(parser, arguments.positional[0]) << '\n';
    PrintTable(parser);
    return kExitOk;
}

}  // namespace zeznik::tool
