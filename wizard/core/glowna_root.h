// The wizard's root script: reading root.pit, expanding its INCLUDE lines, numbering
// its HOTPOINT lines, and what the program's command line asks for at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"
#include "engine/SplitLib.h"

namespace zeznik::wizard {

// What a root script line does, by its first field (the line trimmed, compared
// exactly). Blank: nothing but spaces; Other: any other word, an INCLUDE left in
// place among them.
enum class RootCommand {
    Blank,
    Other,
    Form,
    Script,
    If,
    EndIf,
    SetMinGoto,
    Debug,
    SimpleDebug,
    Hotpoint,
    Print,
    DelPrint,
    Cmd,
};

// One line of the prepared root script, read once: its command and its fields by
// name. A field the line does not have is empty.
struct RootLine {
    RootCommand command = RootCommand::Blank;
    std::string text;  // the line as prepared: the debug copy and the trace show it
    // FORM, SCRIPT: the script's name; IF: the condition; HOTPOINT, PRINT, DELPRINT:
    // the id; CMD: the word; DEBUG, SIMPLEDEBUG: the switch ("1" is on).
    std::string argument;
    bool hasArgument = false;  // the line has that field, even an empty one
    std::string condition;     // HOTPOINT, PRINT, DELPRINT: shown while it holds; empty: always
    std::string caption;       // HOTPOINT: the root entry's text; PRINT: the tab's caption
    std::string pattern;       // PRINT: the pattern name
    // HOTPOINT: the step's text, when the line has that field (even an empty one).
    std::optional<std::string> stepCaption;
    bool rootEntry = false;  // HOTPOINT: a section header (last field "ROOT")
};

using RootLines = std::vector<RootLine>;

// The line read: trimmed, split at "|", the fields named after the command.
RootLine ParseRootLine(std::string_view line);

// The texts of the lines, in order (the debug copy, zeznik-tool's listing).
StringArray RootTexts(const RootLines& script);

// Reads Dane/root.pit through the parser (store first, then disk, unscrambled when
// marked), expands every INCLUDE line with the lines of Dane/<name>.pit (those of
// included files too) and gives each HOTPOINT line the id "ROOT" + its line index.
// A missing file raises FileError, an empty root script IndexError, and an INCLUDE
// that comes back to a file it is already inside raises EngineError instead of
// expanding for ever.
RootLines PrepareRootScript(const TParser& parser);

// Replaces every INCLUDE line (field 0 exactly "INCLUDE", the line not trimmed)
// by the lines of its file, depth first, in place.
StringArray ExpandIncludes(const TParser& parser, const StringArray& lines);

// Field 1 of every HOTPOINT line becomes "ROOT" + the line's index.
void NumberHotpoints(StringArray& lines);

// Writes the prepared root script, one line per line, to root_debug.pit in the user's
// folder of the parser (Dane/root_debug.pit of the program folder without one).
void SaveRootDebug(const TParser& parser, const RootLines& script);

// What the first command-line argument asks for after the first run.
enum class StartAction { None, OpenDeclaration, ShowOpenDialog, SaveRootDebug };
StartAction StartActionOf(std::string_view firstArgument);

}  // namespace zeznik::wizard
