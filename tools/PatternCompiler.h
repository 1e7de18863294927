// The pattern compiler: a small text description of a form page becomes the page's
// background (.wmf) and field list (.fff).
//
// One statement per line; '#' and a blank (or '#' first on a line) start a comment; numbers are millimetres from the
// page's top-left corner (decimal point or comma) unless said otherwise; texts in
// double quotes, UTF-8.
//   page WIDTH HEIGHT                    the page size; must come first
//   font "FACE"                          face of the following texts (default Arial)
//   pen WIDTH                            line width of the following lines and boxes (0: thinnest)
//   color #RRGGBB                        colour of the following lines, boxes and texts
//   line X1 Y1 X2 Y2
//   rect X Y W H [fill #RRGGBB]
//   text X Y SIZE "TEXT" [bold] [italic] SIZE in points; X Y the text's top-left
//   boxes X Y W H COUNT [PITCH]          a row of character boxes, PITCH apart (default W)
//   field NAME X Y SIZE [text|amount|checkbox] [pitch P] [right] [bold] [italic] [underline] [strikeout]
#pragma once

#include <string>
#include <string_view>

#include "engine/Errors.h"

namespace zeznik::tools {

// A description that cannot be compiled; the message names the line.
class PatternSyntaxError : public EngineError {
public:
    using EngineError::EngineError;
};

struct CompiledPattern {
    std::string wmf;  // placeable metafile, 0.1 mm units
    std::string fff;  // field positions in the background's pixels at 96 dpi
};

// PatternSyntaxError for a statement it does not understand.
CompiledPattern CompilePattern(std::string_view description);

// Logical units of the compiled backgrounds per inch (tenths of a millimetre).
inline constexpr int kPatternUnitsPerInch = 254;

}  // namespace zeznik::tools
