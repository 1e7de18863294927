// Shared pieces of zeznik-tool's subcommands: argument lists, named-value options,
// the UTF-8 console boundary and the exit codes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"

namespace zeznik::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Wrong usage: printed with the usage text, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the subcommand, with the named-value options taken out.
struct Arguments {
    std::vector<std::string> positional;                // UTF-8, as typed
    std::vector<std::pair<std::string, Value>> values;  // --set and --num, in order (engine text)
    std::string valuesFile;                             // --values FILE.dpit (UTF-8 path), or empty
};

// Splits argv into positional arguments and --set NAME=TEXT / --num NAME=NUMBER /
// --values FILE.dpit.
// Options the subcommand does not know raise UsageError.
Arguments ParseArguments(const std::vector<std::string>& args, bool acceptValues);

// Loads the --values declaration into the parser's table, then stores the --set /
// --num values over it.
void ApplyValues(const Arguments& arguments, TParser& parser);

// Loads a declaration file's table; EngineError when the file is no declaration.
int LoadDeclarationValues(TParser& parser, const std::string& path);

// Prints the table as "name = value" lines.
void PrintTable(const TParser& parser);

// Engine text to console text (UTF-8) with line breaks shown as \n.
std::string ConsoleText(std::string_view engineText);

// Console text (UTF-8) to engine text.
std::string EngineText(std::string_view consoleText);

using Command = int (*)(const std::vector<std::string>& args);

int EvalCommand(const std::vector<std::string>& args);
int CondCommand(const std::vector<std::string>& args);
int RoundCommand(const std::vector<std::string>& args);
int PakCommand(const std::vector<std::string>& args);
int ScrambleCommand(const std::vector<std::string>& args);
int UnscrambleCommand(const std::vector<std::string>& args);
int RunCommand(const std::vector<std::string>& args);
int WordsCommand(const std::vector<std::string>& args);
int ValuesCommand(const std::vector<std::string>& args);
int PageCommand(const std::vector<std::string>& args);
int PrepareCommand(const std::vector<std::string>& args);
int ReplayCommand(const std::vector<std::string>& args);
int XmlCommand(const std::vector<std::string>& args);
int SendCommand(const std::vector<std::string>& args);
int FileCommand(const std::vector<std::string>& args);
int ReceiptCommand(const std::vector<std::string>& args);
int SignCommand(const std::vector<std::string>& args);
int PublishCommand(const std::vector<std::string>& args);
int PatternCommand(const std::vector<std::string>& args);
int RenderCommand(const std::vector<std::string>& args);
int PdfCommand(const std::vector<std::string>& args);

}  // namespace zeznik::tool
