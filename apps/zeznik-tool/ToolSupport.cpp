// Argument parsing and the console boundary of zeznik-tool.
#include "apps/zeznik-tool/ToolSupport.h"

#include <iostream>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"

namespace zeznik::tool {

namespace {

// The text is split at the first '=', so the value may itself contain '='. For example, "A=b=c"
// gives the name "A" and the value "b=c". An empty name is refused, but an empty value is allowed.
std::pair<std::string, std::string> SplitAssignment(const std::string& option, const std::string& text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError(option + " expects NAME=VALUE, got '" + text + "'");
    return {EngineText(text.substr(0, eq)), EngineText(text.substr(eq + 1))};
}

}  // namespace

// Only arguments longer than two characters that start with "--" count as options, so "--" alone
// and "-x" stay positional. The operand of an option is taken with ++i, so it is never read as an
// argument of its own.
Arguments ParseArguments(const std::vector<std::string>& args, bool acceptValues) {
    Arguments result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool isSet = arg == "--set";
        const bool isNum = arg == "--num";
        if (arg == "--values") {
            if (!acceptValues) throw UsageError(arg + " is not an option of this subcommand");
            if (i + 1 >= args.size()) throw UsageError("--values needs FILE.dpit");
            result.valuesFile = args[++i];
        } else if (isSet || isNum) {
            if (!acceptValues) throw UsageError(arg + " is not an option of this subcommand");
            if (i + 1 >= args.size()) throw UsageError(arg + " needs NAME=VALUE");
            auto [name, text] = SplitAssignment(arg, args[++i]);
            if (isSet) {
                result.values.emplace_back(name, Value::Text(text));
            } else {
                // Dots become commas before parsing, so "1.5" and "1,5" both reach ParseNumber in
                // the same form.
                const auto number = ParseNumber(ReplaceAll(text, ".", ","));
                // The error repeats the argument as typed, not the converted text.
                if (!number) throw UsageError("--num expects a number, got '" + args[i] + "'");
                result.values.emplace_back(name, Value::Double(*number));
            }
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + arg);
        } else {
            result.positional.push_back(arg);
        }
    }
    return result;
}

void ApplyValues(const Arguments& arguments, TParser& parser) {
    // The declaration file is loaded first, then --set and --num are stored in command-line order,
    // each over what came before.
    if (!arguments.valuesFile.empty()) LoadDeclarationValues(parser, arguments.valuesFile);
    for (const auto& [name, value] : arguments.values)
        parser.SetValue(name, value);
}

int LoadDeclarationValues(TParser& parser, const std::string& path) {
    const int step = parser.LoadVariables(EngineText(path), "");
    // A negative step from LoadVariables marks a file that is not a declaration.
    if (step < 0) throw EngineError("not a declaration file (its first line is not empty): " + path);
    return step;
}

void PrintTable(const TParser& parser) {
    for (const std::string& line : parser.ShowVariables())
        std::cout << ConsoleText(line) << '\n';
}

std::string ConsoleText(std::string_view engineText) {
    std::string text = Cp1250ToUtf8(engineText);
    // CR LF is replaced before a lone CR or LF, so one line break becomes one "\n" and not two.
    text = ReplaceAll(text, "\r\n", "\\n");
    text = ReplaceAll(text, "\r", "\\n");
    return ReplaceAll(text, "\n", "\\n");
}

std::string EngineText(std::string_view consoleText) { return Utf8ToCp1250(consoleText); }

}  // namespace zeznik::tool
