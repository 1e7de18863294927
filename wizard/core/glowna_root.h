// The wizard's root script: reading root.pit, expanding its INCLUDE lines, numbering
// its HOTPOINT lines, and what the program's command line asks for at start-up.
#pragma once

#include <string>
#include <string_view>

#include "Parser.h"
#include "SplitLib.h"

namespace zeznik::wizard {

// Reads Dane/root.pit through the parser (store first, then disk, unscrambled when
// marked), expands every INCLUDE line with the lines of Dane/<name>.pit (those of
// included files too) and gives each HOTPOINT line the id "ROOT" + its line index.
// A missing file raises FileError, an empty root script IndexError, and an INCLUDE
// that comes back to a file it is already inside raises EngineError instead of
// expanding for ever.
StringArray PrepareRootScript(const TParser& parser);

// Replaces every INCLUDE line (field 0 exactly "INCLUDE", the line not trimmed)
// by the lines of its file, depth first, in place.
StringArray ExpandIncludes(const TParser& parser, const StringArray& lines);

// Field 1 of every HOTPOINT line becomes "ROOT" + the line's index.
void NumberHotpoints(StringArray& lines);

// Writes the prepared root script to Dane/root_debug.pit, one line per line.
void SaveRootDebug(const TParser& parser, const StringArray& lines);

// What the first command-line argument asks for after the first run.
enum class StartAction { None, OpenDeclaration, ShowOpenDialog, SaveRootDebug };
StartAction StartActionOf(std::string_view firstArgument);

}  // namespace zeznik::wizard
