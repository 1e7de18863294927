// The keyword table and the field lines' names for their positions.
#include "pages/core/FrameDef_lines.h"

#include <utility>

namespace zeznik::pages::detail {

// Linear search with an exact, case-sensitive comparison, so the caller upper-cases the word
// first: "TEXTC" gives TextC, while "textc", an empty word or any word not in the table gives
// Unknown.
PageKeyword KeywordOf(std::string_view upperKeyword) {
    // Each word appears once and is compared whole, so the order of the entries does not matter;
    // "TEXT" does not match a line whose keyword is "TEXTVAR".
    static constexpr std::pair<std::string_view, PageKeyword> kKeywords[] = {
        {"HEAD", PageKeyword::Head},
        {"TEXT", PageKeyword::Text},
        {"TEXTC", PageKeyword::TextC},
        {"TEXTVAR", PageKeyword::TextVar},
        {"URL", PageKeyword::Url},
        {"HINT", PageKeyword::Hint},
        {"HTML", PageKeyword::Html},
        {"BEVEL", PageKeyword::Bevel},
        {"SPACE", PageKeyword::Space},
        {"CONSTSPACE", PageKeyword::ConstSpace},
        {"BG", PageKeyword::Background},
        {"SETCX", PageKeyword::SetCx},
        {"SETCXR", PageKeyword::SetCxr},
        {"SETCY", PageKeyword::SetCy},
        {"GROUP_BEGIN", PageKeyword::GroupBegin},
        {"GROUP_END", PageKeyword::GroupEnd},
        {"INFO_BEGIN", PageKeyword::InfoBegin},
        {"INFO_END", PageKeyword::InfoEnd},
        {"PRINTALL", PageKeyword::PrintAll},
        {"CMD", PageKeyword::Cmd},
        {"SET", PageKeyword::Set},
        {"SETROUND", PageKeyword::SetRound},
        {"SETV", PageKeyword::SetV},
        {"YESNO", PageKeyword::YesNo},
        {"CHOICE", PageKeyword::Choice},
        {"FLOAT", PageKeyword::Float},
        {"FLOATOLD", PageKeyword::FloatOld},
        {"EDIT", PageKeyword::Edit},
        {"EDITCHOICE", PageKeyword::EditChoice},
        {"EDITDATE", PageKeyword::EditDate},
        {"COMBO", PageKeyword::Combo},
    };
    for (const auto& [word, keyword] : kKeywords) {
        if (word == upperKeyword) return keyword;
    }
    return PageKeyword::Unknown;
}

namespace {

// YESNO|name|question|condition|left: the question (and left) only on a line of five fields.
FieldLine ReadYesNo(const LineFields& line) {
    // Members this reader does not set keep their defaults from FieldLine.
    FieldLine field;
    field.name = line[1];
    // The question is taken only from a line of at least five fields. The left operand then
    // depends on it: YESNO|a|b|c has four fields, so question and left stay empty while the
    // condition is still read from index 3.
    if (line.Count() >= 5) field.question = line[2];
    field.condition = line[3];
    if (field.question) field.left = line[4];
    return field;
}

// CHOICE|kind|name|DEFAULT|caption|description|condition|dependents
FieldLine ReadChoice(const LineFields& line) {
    FieldLine field;
    field.choiceKind = line[1];
    field.name = line[2];
    // An exact match: only the upper-case word DEFAULT makes the box checked by default, and
    // "default" does not.
    field.checkedByDefault = line[3] == "DEFAULT";
    field.caption = line[4];
    // The description needs at least six fields, while the condition and dependents are read from
    // indexes 6 and 7 whatever the count.
    if (line.Count() >= 6) field.description = line[5];
    field.condition = line[6];
    field.dependents = line[7];
    return field;
}

// KEYWORD|name|width|label|description|condition|left|..., then by keyword:
// FLOAT: |FORCE_NEGATIVE; EDIT: |maxLength|mask|exitCheck;
// EDITCHOICE: |maxLength|list|list part|chooser caption|clear caption;
// COMBO: |dependents|list file|column|filter name.
FieldLine ReadInput(PageKeyword keyword, const LineFields& line) {
    FieldLine field;
    field.name = line[1];
    field.width = line[2];
    // Label and description are set only when the line reaches them (four and five fields). The
    // condition and left operand below are read without a count check.
    if (line.Count() >= 4) field.label = line[3];
    if (line.Count() >= 5) field.description = line[4];
    field.condition = line[5];
    field.left = line[6];
    // False only for EDITDATE on a line whose count is not seven. EDITDATE with eight fields gives
    // false, and FLOAT with any count gives true.
    field.leftHonoured = keyword != PageKeyword::EditDate || line.Count() == 7;
    switch (keyword) {
        case PageKeyword::Float:
        case PageKeyword::FloatOld:
            field.forceNegative = line[7] == "FORCE_NEGATIVE";
            break;
        case PageKeyword::Edit:
            field.maxLength = line[7];
            field.mask = line[8];
            field.exitCheck = line[9];
            break;
        case PageKeyword::EditChoice:
            field.maxLength = line[7];
            // The list and its part are joined with "|" only when index 9 exists: "a" and "b" give
            // "a|b", and "a" alone stays "a".
            field.listKey = line[8] + (line.Has(9) ? "|" + line[9] : std::string());
            field.chooserCaption = line[10];
            field.clearCaption = line[11];
            break;
        case PageKeyword::Combo:
            field.dependents = line[7];
            field.listFile = line[8];
            // The column stays empty unless the line has at least ten fields; the filter name is
            // read regardless.
            if (line.Count() >= 10) field.column = line[9];
            field.filterName = line[10];
            break;
        default:
            break;
    }
    return field;
}

}  // namespace

// Only the input-field keywords reach a reader. Any other keyword returns nullopt before a keyword
// is stored.
std::optional<FieldLine> ReadFieldLine(PageKeyword keyword, const LineFields& line) {
    std::optional<FieldLine> field;
    switch (keyword) {
        case PageKeyword::YesNo:
            field = ReadYesNo(line);
            break;
        case PageKeyword::Choice:
            field = ReadChoice(line);
            break;
        case PageKeyword::Float:
        case PageKeyword::FloatOld:
        case PageKeyword::Edit:
        case PageKeyword::EditChoice:
        case PageKeyword::EditDate:
        case PageKeyword::Combo:
            field = ReadInput(keyword, line);
            break;
        default:
            return std::nullopt;
    }
    // Set here because the readers leave keyword at Unknown, so each FieldLine returned carries
    // the keyword that chose its reader.
    field->keyword = keyword;
    return field;
}

}  // namespace zeznik::pages::detail
