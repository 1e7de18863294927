// zeznik-tool subcommands over the wizard's core: prepare.
#include <iostream>

#include "ToolSupport.h"
#include "glowna_root.h"

namespace zeznik::tool {

int PrepareCommand(const std::vector<std::string>& args) {
    const Arguments arguments = ParseArguments(args, false);
    if (arguments.positional.size() != 1) throw UsageError("prepare FOLDER");
    TParser parser(EngineText(arguments.positional[0]));
    parser.LoadScriptStore();
    for (const std::string& line : wizard::PrepareRootScript(parser))
        std::cout << ConsoleText(line) << '\n';
    return kExitOk;
}

}  // namespace zeznik::tool
