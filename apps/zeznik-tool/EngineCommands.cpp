// zeznik-tool subcommands over the engine core: eval, cond, round, pak, scramble, unscramble.
#include <filesystem>
#include <iostream>
#include <iterator>

#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/TextFile.h"

namespace zeznik::tool {

namespace {

// The one expression or condition argument of eval, cond and round, with the values applied.
std::string PrepareExpression(const std::vector<std::string>& args, TParser& parser) {
    // Exactly one positional is required. Values are applied to the parser before the expression
    // is turned into engine text.
    const Arguments arguments = ParseArguments(args, true);
    if (arguments.positional.size() != 1) throw UsageError("expected exactly one expression");
    ApplyValues(arguments, parser);
    return EngineText(arguments.positional.front());
}

// An archive entry name is a plain file name: it must not reach outside the target folder.
bool IsSafeEntryName(const std::string& name) {
    // Rejects an empty name, "." or "..", any slash or backslash, and an embedded NUL. For
    // example, "a/b" and "..\\x" fail, while "plik.txt" passes.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

PackDirectory ReadDirectoryOrFail(const ByteSource& source, const std::string& path) {
    auto directory = ReadPackDirectory(source);
    // ReadPackDirectory gives no directory when the magic does not match, and that becomes an
    // EngineError that names the path.
    if (!directory) throw EngineError("not a pack archive (wrong magic): " + path);
    return *directory;
}

int PakCreate(const std::vector<std::string>& args) {
    // Needs OUT, VERSION and at least one FILE.
    if (args.size() < 3) throw UsageError("pak create OUT VERSION FILE...");
    std::int32_t version = 0;
    try {
        std::size_t used = 0;
        // The whole text must be a number: "12x" fails the used check, while non-numbers and
        // out-of-range values throw in stoi. All three end in the same UsageError.
        version = std::stoi(args[1], &used);
        if (used != args[1].size()) throw std::invalid_argument("trailing characters");
    } catch (const std::exception&) {
        throw UsageError("VERSION must be a whole number, got '" + args[1] + "'");
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::filesystem::path path(args[i]);
        // Entries are named by the file name alone, without folders, so two paths ending in the
        // same name both go in under that name.
        files.emplace_back(EngineName(path.filename()), ReadNativeFile(path));
    }
    WriteWholeFile(args[0], BuildPack(version, files));
    return kExitOk;
}

int PakList(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("pak list PAK");
    const FileSource source(args[0]);
    const PackDirectory directory = ReadDirectoryOrFail(source, args[0]);
    for (const PackEntry& entry : directory.entries) {
        // One tab-separated line per entry: name, offset, size.
        std::cout << ConsoleText(entry.name) << '\t' << entry.offset << '\t' << entry.size << '\n';
    }
    return kExitOk;
}

int PakExtract(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError("pak extract PAK DIR");
    const FileSource source(args[0]);
    const PackDirectory directory = ReadDirectoryOrFail(source, args[0]);
    // All names are checked before any folder or file is created, so a bad archive writes nothing.
    for (const PackEntry& entry : directory.entries) {
        if (!IsSafeEntryName(entry.name)) {
            throw EngineError("archive entry name is not a plain file name: " + ConsoleText(entry.name));
        }
    }
    const std::filesystem::path target(args[1]);
    std::filesystem::create_directories(target);
    for (const PackEntry& entry : directory.entries) {
        // Entries are written in directory order, so a later entry with the same name overwrites
        // an earlier one.
        WriteWholeFile(target / NativePath(entry.name), ReadPackEntry(source, entry));
    }
    return kExitOk;
}

// Reads standard input and writes each line through the transformation.
template <typename Transform>
int EachInputLine(const std::vector<std::string>& args, Transform transform) {
    if (!args.empty()) throw UsageError("this subcommand reads standard input and takes no arguments");
    // All of standard input is read before the first line is transformed.
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    for (const std::string& line : SplitLines(input))
        std::cout << transform(line) << '\n';
    return kExitOk;
}

}  // namespace

int EvalCommand(const std::vector<std::string>& args) {
    TParser parser;
    const std::string expression = PrepareExpression(args, parser);
    const Value value = parser.Evaluate(expression);
    // Prints the value's text and its kind name, separated by a tab.
    std::cout << ConsoleText(value.ToText()) << '\t' << KindName(value.kind()) << '\n';
    return kExitOk;
}

int CondCommand(const std::vector<std::string>& args) {
    TParser parser;
    const std::string condition = PrepareExpression(args, parser);
    std::cout << parser.EvaluateCondition(condition) << '\n';
    return kExitOk;
}

int RoundCommand(const std::vector<std::string>& args) {
    TParser parser;
    const std::string expression = PrepareExpression(args, parser);
    std::cout << ConsoleText(FormatGeneral(parser.EvaluateRounded(expression))) << '\n';
    return kExitOk;
}

int PakCommand(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("pak create|list|extract ...");
    // The action word is dropped, and the rest is the action's own arguments.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "create") return PakCreate(rest);
    if (args[0] == "list") return PakList(rest);
    if (args[0] == "extract") return PakExtract(rest);
    throw UsageError("unknown pak action '" + args[0] + "'");
}

int ScrambleCommand(const std::vector<std::string>& args) {
    // Each UTF-8 line becomes engine text before scrambling; unscramble goes the other way,
    // converting back from code page 1250 after unscrambling.
    return EachInputLine(args, [](const std::string& line) { return ScrambleText(kScramblerKey, EngineText(line)); });
}

int UnscrambleCommand(const std::vector<std::string>& args) {
    return EachInputLine(args,
                         [](const std::string& line) { return Cp1250ToUtf8(UnscrambleText(kScramblerKey, line)); });
}

}  // namespace zeznik::tool
