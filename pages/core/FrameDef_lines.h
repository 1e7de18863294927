// A page definition line read once: its keyword through one table, and an input
// field line's fields by name. The build walk works on these records only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pages/core/FrameDef_detail.h"

namespace zeznik::pages::detail {

// What a layout line makes, by its keyword (compared upper-cased). Unknown: a line
// the layout section skips.
enum class PageKeyword {
    Unknown,
    // texts and elements
    Head,
    Text,
    TextC,
    TextVar,
    Url,
    Hint,
    Html,
    Bevel,
    Space,
    ConstSpace,
    Background,
    SetCx,
    SetCxr,
    SetCy,
    GroupBegin,
    GroupEnd,
    InfoBegin,
    InfoEnd,
    PrintAll,
    Cmd,
    Set,
    SetRound,
    SetV,
    // input fields
    YesNo,
    Choice,
    Float,
    FloatOld,
    Edit,
    EditChoice,
    EditDate,
    Combo,
};

PageKeyword KeywordOf(std::string_view upperKeyword);

// An input field line (FLOAT, FLOATOLD, EDIT, EDITCHOICE, EDITDATE, COMBO, YESNO,
// CHOICE) by name. Each keyword fills the members its line has; the others stay
// empty. Operands and numbers stay text: they are read when the field is built.
struct FieldLine {
    PageKeyword keyword = PageKeyword::Unknown;
    std::string name;                        // the named value the field shows and sets
    std::string width;                       // pixels at 96 dpi; empty or no number: the kind's default
    std::optional<std::string> label;        // the caption left of the field
    std::optional<std::string> description;  // the text above the field (CHOICE: beside the box)
    std::string condition;                   // enabled while it holds; empty: always
    std::string left;                        // operand: the field's left edge; empty: after the label
    bool leftHonoured = true;                // EDITDATE takes it only from a line of exactly seven fields
    bool forceNegative = false;              // FLOAT, FLOATOLD: the range is not applied
    std::string maxLength;                   // EDIT, EDITCHOICE: operand, the longest text
    std::string mask;                        // EDIT: the edit mask
    std::string exitCheck;                   // EDIT: the check when the field is left
    std::string listKey;                     // EDITCHOICE: the chooser's list
    std::string chooserCaption;              // EDITCHOICE: empty: the default caption
    std::string clearCaption;                // EDITCHOICE: empty: no clear button
    std::string dependents;                  // COMBO, CHOICE: the lists refilled when it changes
    std::string listFile;                    // COMBO: the list file under Dane/
    std::optional<std::string> column;       // COMBO: the column of the list file (a number)
    std::string filterName;                  // COMBO: the named value the previous column must hold
    std::optional<std::string> question;     // YESNO: the question above the two boxes
    std::string choiceKind;                  // CHOICE: "RADIO" or "CHECK" (anything else: text only)
    bool checkedByDefault = false;           // CHOICE: checked while the value is 0
    std::string caption;                     // CHOICE: the box's caption, codes included
};

// The field line of that keyword; std::nullopt for a keyword that is no input field.
std::optional<FieldLine> ReadFieldLine(PageKeyword keyword, const LineFields& line);

}  // namespace zeznik::pages::detail
