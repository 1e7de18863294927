// TFrame1: the build walk, the layout state and the elements that are not input fields.
#include <algorithm>
#include <cmath>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "pages/core/FrameDef.h"
#include "pages/core/FrameDef_detail.h"
#include "pages/core/FrameDef_lines.h"

namespace zeznik::pages {

using detail::LineFields;
using detail::PageKeyword;
using detail::ReadNumber;

// The frame keeps the measurer and the host given here and uses them for every later height
// measurement and host call.
TFrame1::TFrame1(const TextMeasurer& measurer, PageHost& host, int dpi, int width, int height)
    : measurer_(measurer), host_(host), dpi_(dpi), width_(width), height_(height) {}

// Converts a 96-dpi length to the frame's dpi, rounding to the nearest integer with halves going
// away from zero. At dpi 144, 10 becomes 15; at dpi 120, 10 becomes 12.5 and then 13.
int TFrame1::Scale(int value) const { return static_cast<int>(std::lround(static_cast<double>(value) * dpi_ / 96.0)); }

// An open group takes precedence over an open panel. A result of -1 means the element sits
// directly on the page.
int TFrame1::ContainerIndex() const {
    if (inGroup_ && openGroup_ >= 0) return openGroup_;
    if (inPanel_ && openPanel_ >= 0) return openPanel_;
    return -1;
}

// The container index must be -1 or a valid index into controls_, because it is used without a
// bounds check.
int TFrame1::ContainerWidth(int container) const { return container < 0 ? width_ : controls_[container].width; }

// For example, a page 600 wide with both margins at 10 gives 600 - 10 - 10 - 15 = 565. Passing
// true measures against the page even inside a container.
int TFrame1::StandardWidth(bool ofScrollArea) const {
    return ContainerWidth(ofScrollArea ? -1 : ContainerIndex()) - leftMargin_ - rightMargin_ - 15;
}

std::string TFrame1::ContainerFace() const {
    const int container = ContainerIndex();
    return container < 0 ? std::string(kPageFace) : controls_[container].font.face;
}

// linePos_ is reset when a group or panel opens, so inside a container this y is relative to the
// container rather than to the page.
Control TFrame1::NewElement(ControlKind kind, int yOffset) const {
    Control element;
    element.kind = kind;
    element.container = ContainerIndex();
    element.x = leftMargin_;
    element.y = linePos_ + yOffset;
    element.width = StandardWidth();
    return element;
}

// The height is read before the move, because the element belongs to controls_ afterwards.
void TFrame1::AddBelow(Control element, bool measure) {
    if (measure) element.height = MeasuredHeight(element);
    const int height = element.height;
    AddControl(std::move(element));
    Advance(height);
}

// The height and the row spacing are summed in long long before detail::AddClamped adds them to
// linePos_, so large script values do not wrap an int.
void TFrame1::Advance(int height) {
    linePos_ = detail::AddClamped(linePos_, static_cast<long long>(height) + rowSpacing_);
}

// The returned index is what groups and panels store as their open container and what hints and
// HTML blocks use to refer back to themselves.
int TFrame1::AddControl(Control control) {
    controls_.push_back(std::move(control));
    return static_cast<int>(controls_.size() - 1);
}

// Hints pass false here, so their "\n" stays as written.
std::string TFrame1::PageText(std::string_view text, bool lineBreaks) const {
    std::string result = ReplaceAll(text, "$krok", stepText_);
    // A backslash and n stand for a line break (LF, then CR, as the pages have always had it).
    return lineBreaks ? ReplaceAll(result, "\\n", "\n\r") : result;
}

// The width of 2^20 keeps "Xg" on one line, so the result is the height of a single line including
// the ascender and descender.
int TFrame1::LineHeight(const Font& font) const { return measurer_.WrappedHeight("Xg", font, 1 << 20); }

int TFrame1::MeasuredHeight(const Control& control) const {
    return measurer_.WrappedHeight(control.text, control.font, control.width);
}

// Resets all per-page state, walks the definition line by line, and returns whether the final line
// position ran past height_.
bool TFrame1::BuildPage(std::string_view definitionPath, TParser& parser) {
    controls_.clear();
    enteredFields_.clear();
    hintTexts_.clear();
    // After each reset, both lists hold exactly one placeholder entry at index 0.
    dependentLists_.assign(1, std::string());
    chooserEdits_.assign(1, -1);
    definitionName_ = std::string(definitionPath);
    programFolder_ = parser.ProgramFolder();
    const std::string definition = parser.GetScriptText(definitionPath);

    background_ = kWhite;
    rowSpacing_ = 0;
    // These starting values are in raw pixels and are not scaled by dpi.
    leftMargin_ = rightMargin_ = linePos_ = 10;
    inGroup_ = inPanel_ = false;
    openGroup_ = openPanel_ = -1;
    outerLinePos_ = 0;
    bool building = true;

    bool stop = false;
    ForEachLine(definition, [&](std::string_view rawLine) {
        if (stop) return;
        const std::string_view trimmed = TrimView(rawLine);
        if (trimmed.empty()) return;
        const LineFields line(trimmed);
        const std::string keyword = line.UpperKeyword();
        // When NO_IF_PARSE equals 1, building is forced back to true before every line. A false IF
        // or an ELSE then skips nothing after its own line.
        if (detail::Equals(parser.GetValue("NO_IF_PARSE"), 1)) building = true;
        // A single flag tracks conditions, so IF blocks do not nest: the first ENDIF met while
        // skipping resumes building. An ENDIF met while building falls through to BuildLine.
        if (keyword == "ENDIF" && !building) {
            building = true;
        } else if (keyword == "ELSE") {
            // ELSE flips the flag whether or not an IF came before it.
            building = !building;
        } else if (building) {
            if (keyword == "IF") {
                building = parser.EvaluateCondition(line[1]) == 1;
            } else if (keyword == "TEST_BEGIN") {
                // TEST_BEGIN ends the walk: every later line returns at once through the stop
                // check.
                stop = true;
            } else {
                BuildLine(line, parser);
            }
        }
    });

    // The labels and boxes of a disabled group read grey.
    for (Control& control : controls_) {
        // Only the contents of groups are greyed; the contents of panels keep their colours.
        if (control.container < 0 || controls_[control.container].kind != ControlKind::Group) continue;
        if (controls_[control.container].enabled) continue;
        if (control.kind == ControlKind::Label || control.kind == ControlKind::Link ||
            control.kind == ControlKind::Hint || control.kind == ControlKind::Radio ||
            control.kind == ControlKind::Check) {
            control.font.colour = kDisabledGrey;
        }
    }
    return linePos_ > height_;
}

// Keywords not listed here go to detail::ReadFieldLine. A line it returns nothing for adds nothing
// to the page.
void TFrame1::BuildLine(const LineFields& line, TParser& parser) {
    const PageKeyword keyword = detail::KeywordOf(line.UpperKeyword());
    switch (keyword) {
        case PageKeyword::Head:
        case PageKeyword::Text:
        case PageKeyword::TextC:
        case PageKeyword::TextVar:
        case PageKeyword::Url:
            return BuildText(line, keyword, parser);
        case PageKeyword::Hint:
            return BuildHint(line);
        case PageKeyword::Html:
            return BuildHtml(line, parser);
        case PageKeyword::Bevel:
            return BuildBevel(line);
        case PageKeyword::Space:
            // SPACE moves the line position by an unscaled amount. A value that is not a number is
            // ignored.
            if (const auto n = ReadNumber(line[1])) linePos_ = detail::AddClamped(linePos_, *n);
            return;
        case PageKeyword::ConstSpace:
            // CONSTSPACE changes the gap that every later Advance adds after each element.
            if (const auto n = ReadNumber(line[1])) rowSpacing_ = *n;
            return;
        case PageKeyword::Background:
            if (!line[1].empty()) background_ = detail::ReadColour(line[1]);
            return;
        case PageKeyword::SetCx:
        case PageKeyword::SetCxr:
        case PageKeyword::SetCy:
            return BuildMargin(line, keyword, parser);
        case PageKeyword::GroupBegin:
            return BeginGroup(line, parser);
        case PageKeyword::GroupEnd:
            return EndGroup();
        case PageKeyword::InfoBegin:
            return BeginPanel(line);
        case PageKeyword::InfoEnd:
            return EndPanel(line);
        case PageKeyword::PrintAll:
            return BuildPrintAll(line);
        case PageKeyword::Cmd:
            return RunCommand(line);
        case PageKeyword::Set:
            // SET with no expression stores empty text; otherwise it stores the evaluated result.
            parser.SetValue(line[1], line[2].empty() ? Value::Text({}) : parser.Evaluate(line[2]));
            return;
        case PageKeyword::SetRound:
            parser.SetValue(line[1],
                            line[2].empty() ? Value::Text({}) : Value::Double(parser.EvaluateRounded(line[2])));
            return;
        case PageKeyword::SetV:
            // SETV stores the field as literal text, without evaluating it.
            parser.SetValue(line[1], Value::Text(line[2]));
            return;
        default:
            if (const auto field = detail::ReadFieldLine(keyword, line)) BuildField(*field, parser);
            return;
    }
}

void TFrame1::BuildText(const LineFields& line, PageKeyword keyword, TParser& parser) {
    Control label = NewElement(keyword == PageKeyword::Url ? ControlKind::Link : ControlKind::Label);
    // A heading spans the page width even when it sits inside a container.
    if (keyword == PageKeyword::Head) label.width = StandardWidth(true);
    std::string text = PageText(line[1]);
    if (keyword == PageKeyword::Head) {
        label.font.face = ContainerFace();
        label.font.size = 12;
        label.font.underline = true;
    } else if (keyword == PageKeyword::TextC) {
        label.font = FontFromCodes(text);
        label.font.face = "Tahoma";
        label.alignment = detail::ReadAlignment(line[2]);
    } else if (keyword == PageKeyword::TextVar) {
        // Only TEXTVAR replaces {expression} groups with their values.
        text = ExpandPlaceholders(std::move(text), parser);
        label.font.face = ContainerFace();
        detail::ApplySizeAndStyle(label.font, line[2], line[3]);
    } else {
        label.font.face = keyword == PageKeyword::Url ? ContainerFace() : std::string("Tahoma");
        detail::ApplySizeAndStyle(label.font, line[2], line[3]);
        label.alignment = detail::ReadAlignment(line[4]);
        // An empty colour field (a URL with a target but no colour) keeps black.
        if (!line[5].empty()) label.font.colour = detail::ReadColour(line[5]);
        // A link keeps its target, and carries it as its name for dependent fields.
        if (keyword == PageKeyword::Url && !TrimView(line[6]).empty()) label.target = label.key = line[6];
    }
    label.text = std::move(text);
    label.heading = keyword == PageKeyword::Head;
    label.readable = keyword == PageKeyword::TextVar;
    // Only headings and TEXTVAR labels receive an accessible name.
    if (label.heading || label.readable) label.accessibleName = SpokenText(label.text);
    // The height comes from wrapping the final text at the label's width.
    AddBelow(std::move(label), true);
}

void TFrame1::BuildHint(const LineFields& line) {
    Control hint = NewElement(ControlKind::Hint);
    hint.text = PageText(line[2], false);
    hint.font.bold = true;
    hint.font.colour = kGreen;
    const std::string align = line[1];
    // Only "R" and "C" are recognised; any other value, including an empty one, aligns left.
    hint.alignment = align == "R" ? Alignment::Right : (align == "C" ? Alignment::Centre : Alignment::Left);
    // The tag is the index that the push_back below gives the hint's second text in hintTexts_.
    hint.tag = static_cast<int>(hintTexts_.size());
    hintTexts_.push_back(ReplaceAll(line[3], "$krok", stepText_));
    AddBelow(std::move(hint), true);
}

void TFrame1::BuildHtml(const LineFields& line, const TParser& parser) {
    Control html = NewElement(ControlKind::Html);
    // The path is the program folder plus "Dane/" plus the script field, with no separator or
    // existence check added.
    html.target = parser.ProgramFolder() + "Dane/" + line[1];
    html.colour = detail::ReadColourNumber(line[2]).value_or(kWhite);
    const int first = ReadNumber(line[3]).value_or(10);
    std::string document;
    // A missing file is measured as an empty document, so the height falls back to the given
    // minimum.
    if (FileExists(html.target)) document = ReadWholeFile(html.target);
    // For example, a minimum of 10 and a measured document height of 240 gives 240. With no
    // minimum given, at least 10 is used.
    html.height = std::max(first, measurer_.HtmlHeight(document, html.width));
    const int index = AddControl(std::move(html));
    // PrecedingText receives the new control's index, so the accessible name can only be set after
    // the control has been added.
    controls_[static_cast<std::size_t>(index)].accessibleName = PrecedingText(index);
    Advance(controls_[static_cast<std::size_t>(index)].height);
}

void TFrame1::BuildBevel(const LineFields& line) {
    Control bevel = NewElement(ControlKind::Bevel);
    // Empty fields take the defaults; a field with text that is no number is a script error.
    bevel.height = line[1].empty() ? 4 : detail::RequireNumber(line[1]);
    bevel.bevelShape = line[2].empty() ? 3 : detail::RequireNumber(line[2]);
    if (!line[3].empty()) bevel.width = detail::RequireNumber(line[3]);
    // A bevel's height comes from the script rather than from measuring.
    AddBelow(std::move(bevel), false);
}

void TFrame1::BuildMargin(const LineFields& line, PageKeyword keyword, const TParser& parser) {
    // target selects which one of the three layout values this keyword rewrites.
    int& target =
        keyword == PageKeyword::SetCx ? leftMargin_ : (keyword == PageKeyword::SetCxr ? rightMargin_ : linePos_);
    // With no argument, CX and CXR reset to 10 while CY stays where it is.
    if (!line.Has(1)) {
        if (keyword != PageKeyword::SetCy) target = 10;
        return;
    }
    std::string expression = PolishUpper(line[1]);
    // CXR must be replaced before CX, because CX is a prefix of it. With a left margin of 10,
    // doing CX first would turn "CXR" into "10R".
    expression = ReplaceAll(expression, "CXR", std::to_string(rightMargin_));
    expression = ReplaceAll(expression, "CX", std::to_string(leftMargin_));
    expression = ReplaceAll(expression, "CY", std::to_string(linePos_));
    SpaceOperators(expression);
    try {
        const double value = parser.Evaluate(expression).ToDouble();
        // A result that is not finite or exceeds detail::kMaxLayoutNumber leaves the target
        // unchanged.
        if (!std::isfinite(value) || std::fabs(value) > detail::kMaxLayoutNumber) return;
        const int number = static_cast<int>(std::lround(value));
        // CX and CXR are scaled by dpi, but CY is not. Because CX expands to the already scaled
        // margin, "CX+5" with a margin of 15 at dpi 144 gives 20, which becomes 30.
        target = keyword == PageKeyword::SetCy ? number : Scale(number);
    } catch (const EngineError&) {
        // A margin that cannot be computed stays as it was.
    }
}

void TFrame1::BeginGroup(const LineFields& line, TParser& parser) {
    Control group;
    group.kind = ControlKind::Group;
    group.x = leftMargin_;
    group.y = linePos_;
    group.width = StandardWidth(true);
    // 10 is a placeholder height; CloseContainer replaces it with the height the contents reach.
    group.height = 10;
    group.text = line[1];
    group.font = FontFromCodes(group.text);
    group.key = line[3];
    group.accessibleName = SpokenText(group.text);
    const std::string& enabled = line[4];
    // "DISABLED" disables the group outright, an empty field keeps Control's default, and anything
    // else is evaluated as a condition.
    if (enabled == "DISABLED") {
        group.enabled = false;
    } else if (!enabled.empty()) {
        group.enabled = parser.EvaluateCondition(enabled) == 1;
    }
    openGroup_ = AddControl(std::move(group));
    inGroup_ = true;
    // outerLinePos_ is a single slot shared with panels, so opening either kind of container
    // overwrites it.
    outerLinePos_ = linePos_;
    // With fewer than three fields, the contents start 20 down from the box's top. A third field
    // that is not a number leaves linePos_ as it was.
    if (line.Count() < 3) {
        linePos_ = 20;
    } else if (const auto top = ReadNumber(line[2])) {
        linePos_ = *top;
    }
}

// For example, a group opened at 200 whose contents reach 180 gets a height of 180, and the page
// continues at 380.
void TFrame1::CloseContainer(int container) {
    // The box takes the height its contents reached; the page goes on below it.
    // Without an opening line there is no box, and only the position moves.
    if (container >= 0) controls_[container].height = linePos_;
    linePos_ = detail::AddClamped(outerLinePos_, linePos_);
}

void TFrame1::EndGroup() {
    // Clearing inGroup_ first stops ContainerIndex from reporting this group for any later
    // element. openGroup_ keeps its old value.
    inGroup_ = false;
    CloseContainer(openGroup_);
}

void TFrame1::BeginPanel(const LineFields& line) {
    Control panel;
    panel.kind = ControlKind::Panel;
    panel.x = leftMargin_;
    panel.y = linePos_;
    panel.width = StandardWidth(true);
    panel.height = 10;
    panel.font.face = std::string(kPageFace);
    panel.font.size = 10;
    panel.colour = detail::ReadColourNumber(line[2]).value_or(kWhite);
    openPanel_ = AddControl(std::move(panel));
    inPanel_ = true;
    outerLinePos_ = linePos_;
    // The panel's contents start at the first field, or at 10 if that field is not a number.
    linePos_ = ReadNumber(line[1]).value_or(10);
}

void TFrame1::EndPanel(const LineFields& line) {
    // Bottom padding, from the first field or 10 by default, is added before the box height is
    // taken.
    linePos_ = detail::AddClamped(linePos_, ReadNumber(line[1]).value_or(10));
    inPanel_ = false;
    CloseContainer(openPanel_);
}

void TFrame1::BuildPrintAll(const LineFields& line) {
    Control button;
    button.kind = ControlKind::Button;
    // A missing field takes the larger default (150 by 50), while a field that is present but not
    // a number takes 75 by 25.
    button.width = line.Count() < 3 ? 150 : ReadNumber(line[2]).value_or(75);
    button.height = line.Count() < 4 ? 50 : ReadNumber(line[3]).value_or(25);
    // Without a sixth field, the button is centred on the page: a width_ of 600 and a button width
    // of 150 give x = 225.
    button.x = line.Count() >= 6 ? ReadNumber(line[5]).value_or(0) : width_ / 2 - button.width / 2;
    button.y = linePos_ + 2;
    button.text = detail::FromUtf8("Drukuj zeznanie");
    if (!line[1].empty()) {
        button.text = PageText(line[1]);
        button.font = FontFromCodes(button.text);
    }
    const auto action = ReadNumber(line[4]);
    // Only actions 0 to 6 are kept; anything else becomes 0.
    button.action = action && *action >= 0 && *action <= 6 ? *action : 0;
    const int height = button.height;
    AddControl(std::move(button));
    Advance(height);
}

void TFrame1::RunCommand(const LineFields& line) {
    const std::string& command = line[1];
    // Unknown commands are ignored. BANNER does nothing unless its second field is a number.
    if (command == "AUTOSAVE") {
        host_.PostCommand(kCommandAutoSave);
    } else if (command == "BANNER") {
        if (const auto number = ReadNumber(line[2])) {
            host_.ShowBanner(*number, line[3], line[4], line.Count() >= 6 ? line[5] : std::string());
        }
    }
}

std::string TFrame1::ExpandPlaceholders(std::string text, const TParser& parser) const {
    // Each round expands one group written in the text. A value whose own text holds
    // a group (even the same one) brings more; those rounds are bounded, and what is
    // left after them is shown as it stands.
    constexpr std::size_t kRoundsFromValues = 64;
    // For example, text holding two '{' gets 2 + 64 = 66 rounds.
    std::size_t roundsLeft = static_cast<std::size_t>(std::count(text.begin(), text.end(), '{')) + kRoundsFromValues;
    // Expansion also stops once the text grows past the larger of 65536 characters and four times
    // its starting length.
    const std::size_t maxLength = std::max<std::size_t>(std::size_t{1} << 16, 4 * text.size());
    while (roundsLeft-- > 0 && text.size() <= maxLength) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos) return text;
        const std::size_t close = text.find('}', open);
        // A "{" without a "}" after it is shown as written.
        if (close == std::string::npos || close < open) return text;
        std::string value = parser.Evaluate(PolishUpper(text.substr(open + 1, close - open - 1))).ToText();
        // A decimal comma keeps at most two digits after it: "12,3456" becomes "12,34".
        if (const std::size_t comma = value.find(','); comma != std::string::npos) {
            value.resize(std::min(value.size(), comma + 3));
        }
        // Every identical copy of the group is replaced in this one round.
        text = ReplaceAll(text, text.substr(open, close - open + 1), value);
    }
    return text;
}

// Disables top-level controls and the contents of groups, while the contents of panels stay
// enabled. It then adds an edit button 15 below the current line.
void TFrame1::MakeReadOnly() {
    readOnly_ = true;
    for (Control& control : controls_) {
        if (control.container < 0 || controls_[control.container].kind == ControlKind::Group) control.enabled = false;
    }
    // linePos_ moves only by this gap, not past the button.
    linePos_ += 15;
    Control button;
    button.kind = ControlKind::Button;
    button.x = leftMargin_;
    button.y = linePos_ + 2;
    button.width = 100;
    button.height = 25;
    button.text = detail::FromUtf8("Edytuj planszę");
    // Action -1 marks this button for the restart question in PressButton.
    button.action = -1;
    AddControl(std::move(button));
}

void TFrame1::PressButton(int index, TParser& parser) {
    // at() throws std::out_of_range for an index outside controls_.
    const Control& button = controls_.at(static_cast<std::size_t>(index));
    if (button.kind != ControlKind::Button || !button.enabled) return;
    if (button.action < 0) {
        // The blue steps are those the interview fixed; how many depends on the installation.
        const std::string question = detail::FromUtf8(
            "UWAGA! Kroki oznaczone na liście na niebiesko można zmienić tylko, wypełniając zeznanie od początku. "
            "Wszystkie wprowadzone dane zostaną wtedy utracone. Czy chcesz zacząć od nowa?");
        if (host_.ShowMessage({}, question, true) == PageHost::Answer::Yes) host_.PostCommand(kCommandNewDeclaration);
        return;
    }
    const int action = button.action;
    // Printing, saving, PDF, the hand-off and the gateway need a page that passes its checks.
    if ((action <= 3 || action == 6) && !RunChecks(parser)) return;
    host_.PostCommand(kCommandPrintAll + action);
}

void TFrame1::StoreAndRelease(TParser& parser) {
    // The values are stored while the controls still exist, and the state is then cleared the same
    // way BuildPage does at its start.
    StoreValues(parser);
    controls_.clear();
    enteredFields_.clear();
    hintTexts_.clear();
    dependentLists_.assign(1, std::string());
    chooserEdits_.assign(1, -1);
}

}  // namespace zeznik::pages
