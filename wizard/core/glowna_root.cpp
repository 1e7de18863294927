// Root script preparation and the start-up command line.
#include <algorithm>
#include <utility>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "wizard/core/glowna_root.h"

namespace zeznik::wizard {

namespace {

// Field 0 of a line that is not blank, compared untrimmed as the runner does.
bool HasCommand(const std::string& line, std::string_view command) {
    // A blank line never matches. Field 0 is whatever comes before the first '|' and is not
    // trimmed, so " INCLUDE|a" is not expanded here, and ParseRootLine later reads it as Other.
    return !TrimView(line).empty() && TextBefore(line, '|') == command;
}

// Recursive, depth first. inside is a stack of the store keys of the files being expanded. A key
// is pushed before recursing and popped after, so the same file may be included twice one after
// the other, while root including a, a including b and b including a again throws.
void Expand(const TParser& parser, const StringArray& lines, StringArray& out, std::vector<std::string>& inside) {
    for (const std::string& line : lines) {
        if (!HasCommand(line, "INCLUDE")) {
            out.push_back(line);
            continue;
        }
        const StringArray fields = SplitText(line, "|");
        const std::string name = fields.size() > 1 ? fields[1] : std::string();
        const std::string key = TParser::StoreKey(parser.ScriptPath(name));
        if (std::find(inside.begin(), inside.end(), key) != inside.end()) {
            throw EngineError("INCLUDE of \"" + name + "\" comes back to a file it is already inside");
        }
        inside.push_back(key);
        // The included lines go through Expand too, so their own INCLUDE lines land in out at the
        // spot of the line that named the file.
        Expand(parser, parser.ReadScriptLines(parser.ScriptPath(name)), out, inside);
        inside.pop_back();
    }
}

}  // namespace

StringArray ExpandIncludes(const TParser& parser, const StringArray& lines) {
    StringArray out;
    out.reserve(lines.size());
    // The root file's own key starts the stack, so an INCLUDE of root anywhere in the tree is
    // caught as a loop.
    std::vector<std::string> inside{TParser::StoreKey(parser.ScriptPath("root"))};
    Expand(parser, lines, out, inside);
    return out;
}

// The index is counted after expansion. A HOTPOINT at expanded index 7 becomes "ROOT7" whatever
// its field 1 held, so lines added to an included file shift the ids of every later HOTPOINT.
void NumberHotpoints(StringArray& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!HasCommand(lines[i], "HOTPOINT")) continue;
        StringArray fields = SplitText(lines[i], "|");
        // A bare HOTPOINT line gets its id as a new field.
        if (fields.size() < 2) fields.resize(2);
        fields[1] = "ROOT" + std::to_string(i);
        std::string rebuilt = fields.front();
        for (std::size_t k = 1; k < fields.size(); ++k)
            rebuilt += "|" + fields[k];
        lines[i] = std::move(rebuilt);
    }
}

RootLine ParseRootLine(std::string_view line) {
    // Each word is distinct and compared exactly, so at most one entry matches. A word not listed,
    // INCLUDE among them, leaves Other.
    static const std::pair<std::string_view, RootCommand> kCommands[] = {
        {"FORM", RootCommand::Form},
        {"SCRIPT", RootCommand::Script},
        {"IF", RootCommand::If},
        {"ENDIF", RootCommand::EndIf},
        {"SETMINGOTO", RootCommand::SetMinGoto},
        {"DEBUG", RootCommand::Debug},
        {"SIMPLEDEBUG", RootCommand::SimpleDebug},
        {"HOTPOINT", RootCommand::Hotpoint},
        {"PRINT", RootCommand::Print},
        {"DELPRINT", RootCommand::DelPrint},
        {"CMD", RootCommand::Cmd},
    };
    RootLine parsed;
    parsed.text = std::string(line);
    const std::string_view trimmed = TrimView(line);
    // A line of spaces keeps command Blank and an empty argument, but text still holds it for the
    // debug copy.
    if (trimmed.empty()) return parsed;
    const StringArray fields = SplitText(trimmed, "|");
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    parsed.command = RootCommand::Other;
    for (const auto& [word, command] : kCommands) {
        if (field(0) == word) parsed.command = command;
    }
    parsed.argument = field(1);
    parsed.hasArgument = fields.size() > 1;
    switch (parsed.command) {
        case RootCommand::Hotpoint:
            parsed.condition = field(2);
            parsed.caption = field(3);
            // stepCaption is set only when the line has at least five fields, so a present but
            // empty field stays distinct from an absent one.
            if (fields.size() >= 5) parsed.stepCaption = field(4);
            // rootEntry is set only when field 5 is exactly "ROOT".
            parsed.rootEntry = field(5) == "ROOT";
            break;
        case RootCommand::Print:
        case RootCommand::DelPrint:
            parsed.condition = field(2);
            parsed.pattern = field(3);
            parsed.caption = field(4);
            break;
        default:
            break;
    }
    return parsed;
}

StringArray RootTexts(const RootLines& script) {
    StringArray texts;
    texts.reserve(script.size());
    for (const RootLine& line : script)
        texts.push_back(line.text);
    return texts;
}

// Order matters: HOTPOINT ids are given after expansion, so they number the lines of the whole
// tree, and parsing reads the numbered text.
RootLines PrepareRootScript(const TParser& parser) {
    StringArray lines = ExpandIncludes(parser, parser.ReadScriptLines(parser.ScriptPath("root")));
    NumberHotpoints(lines);
    RootLines script;
    script.reserve(lines.size());
    for (const std::string& line : lines)
        script.push_back(ParseRootLine(line));
    return script;
}

void SaveRootDebug(const TParser& parser, const RootLines& script) {
    const std::string path = parser.UserFolder().empty() ? parser.ProgramFolder() + "Dane/root_debug.pit"
                                                         : parser.UserFolder() + "root_debug.pit";
    WriteFileAtomically(path, JoinLines(RootTexts(script)));
}

StartAction StartActionOf(std::string_view firstArgument) {
    // Tested first: any argument containing ".dpit" anywhere opens a declaration, even one that is
    // also "loadfile" or "save" in part.
    if (firstArgument.find(".dpit") != std::string_view::npos) return StartAction::OpenDeclaration;
    if (firstArgument == "loadfile") return StartAction::ShowOpenDialog;
    if (firstArgument == "save") return StartAction::SaveRootDebug;
    return StartAction::None;
}

}  // namespace zeznik::wizard
