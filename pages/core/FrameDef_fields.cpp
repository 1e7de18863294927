// TFrame1: the input fields, their binding to named values and the fields that
// switch or refill other fields.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/Amount.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "pages/core/EditMask.h"
#include "pages/core/FieldRules.h"
#include "pages/core/FrameDef.h"
#include "pages/core/FrameDef_detail.h"
#include "pages/core/FrameDef_lines.h"

namespace zeznik::pages {

using detail::FieldLine;
using detail::PageKeyword;
using detail::ReadNumber;

namespace {

// The height of a one-line input field; it grows only when the field font's line height exceeds
// kDesignLineHeight.
constexpr int kFieldHeight = 21;
// The line height of the design's field font, which kFieldHeight holds with its frame.
constexpr int kDesignLineHeight = 14;
// The frame and margins of a one-line field around its text, and the date button's room.
constexpr int kMaskedFieldFrame = 12;
constexpr std::string_view kDateMask = "!99-99-9999;1;";

// Compares after PolishUpper on both sides, so list items match stored values whatever their case.
bool SameText(std::string_view a, std::string_view b) { return PolishUpper(a) == PolishUpper(b); }

// The integer of an operand field, or nothing when the field is empty or no number.
std::optional<int> OperandNumber(const TParser& parser, std::string_view field) {
    if (TrimView(field).empty()) return std::nullopt;
    // An EngineError from ReadOperand, a non-finite result or one beyond kMaxLayoutNumber gives
    // nothing. The range check comes before the int cast, so a huge value never reaches it.
    try {
        const double value = parser.ReadOperand(field).ToDouble();
        if (!std::isfinite(value) || std::fabs(value) > detail::kMaxLayoutNumber) return std::nullopt;
        // The cast drops the fraction toward zero: 12.7 becomes 12 and -3.9 becomes -3.
        return static_cast<int>(value);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

// An empty condition enables the field; otherwise only a result of exactly 1 does.
bool ConditionHolds(TParser& parser, std::string_view condition) {
    return condition.empty() || parser.EvaluateCondition(condition) == 1;
}

}  // namespace

// YES/NO and choice lines have their own builders. Every other field line adds an optional
// description above, an optional label on the left, the field itself, then a plus, chooser or
// clear button or the combo's list, and moves the line position down by the field's height.
void TFrame1::BuildField(const FieldLine& line, TParser& parser) {
    const PageKeyword keyword = line.keyword;
    if (keyword == PageKeyword::YesNo) return BuildYesNo(line, parser);
    if (keyword == PageKeyword::Choice) return BuildChoice(line, parser);
    const bool isFloat = keyword == PageKeyword::Float || keyword == PageKeyword::FloatOld;

    const std::string& name = line.name;
    const int container = ContainerIndex();
    // Evaluated once, so the label and the field start enabled or disabled together.
    const bool enabled = ConditionHolds(parser, line.condition);

    int descriptionIndex = -1;
    int labelIndex = -1;
    if (line.description) {
        Control description = NewElement(ControlKind::Label, 2);
        description.text = PageText(*line.description);
        description.font = FontFromCodes(description.text);
        // Giving the description the EDIT's key lets sRadioButton1Click switch it together with
        // its field.
        if (keyword == PageKeyword::Edit) description.key = name;
        // A line that gives later fields leaves its description empty: an empty label
        // would only open a gap one line high above the field.
        if (!TrimView(description.text).empty()) {
            descriptionIndex = static_cast<int>(controls_.size());
            AddBelow(std::move(description), true);
        }
    }
    int labelWidth = 0;
    if (line.label) {
        labelIndex = static_cast<int>(controls_.size());
        Control label;
        label.container = container;
        label.x = leftMargin_;
        // The 3-pixel drop lines the label's text up with the field's, and sRadioButton1Click
        // finds a field's unnamed label by exactly this offset.
        label.y = linePos_ + 3;
        label.text = PageText(*line.label);
        label.font = FontFromCodes(label.text);
        label.width = measurer_.TextWidth(label.text, label.font);
        // The design's heights hold the design's fonts; a larger desktop font makes the
        // line taller rather than cut.
        label.height = std::max(Scale(13), LineHeight(label.font));
        label.enabled = enabled;
        if (keyword == PageKeyword::Edit) label.key = name;
        // The 5 pixels are the gap between the label and the field.
        labelWidth = label.width + 5;
        AddControl(std::move(label));
    }

    Control field;
    field.key = name;
    field.container = container;
    field.x = leftMargin_ + labelWidth;
    // A field placed at a given position still starts after its label, which a larger
    // desktop font makes wider than the design's.
    if (const auto left = OperandNumber(parser, line.left); left && line.leftHonoured)
        field.x = line.label ? std::max(Scale(*left), field.x) : Scale(*left);
    field.y = linePos_;
    // The default field keeps 21; each pixel the font's line height exceeds 14 adds one, so a line
    // height of 18 gives 25.
    field.height = std::max(kFieldHeight, LineHeight(field.font) + kFieldHeight - kDesignLineHeight);
    field.enabled = enabled;
    const auto width = ReadNumber(line.width);
    if (isFloat) {
        field.kind = ControlKind::Amount;
        // A width from the line loses 15 design pixels before scaling, so 136 gives Scale(121).
        // Without a width, FLOAT with an empty width field takes 121, and every other case takes
        // 106, including a FLOAT whose width field is no number.
        if (width) {
            field.width = Scale(*width - 15);
        } else {
            field.width = Scale(keyword == PageKeyword::Float && line.width.empty() ? 121 : 106);
        }
        field.forceNegative = line.forceNegative;
        field.displayFormat = std::string(keyword == PageKeyword::Float ? kFloatDisplayFormat : kFloatOldDisplayFormat);
        // The named value is read as an amount and clamped by ClampAmount with the field's
        // forceNegative rule before it is formatted for display.
        field.amount = ClampAmount(TypedAmountOrThrow(parser.GetValue(name).ToText()), field.forceNegative);
        field.text = FormatAmount(field.amount, field.displayFormat);
    } else if (keyword == PageKeyword::Combo) {
        field.kind = ControlKind::Combo;
        field.width = Scale(width.value_or(145));
    } else {
        field.kind = keyword == PageKeyword::EditDate ? ControlKind::Date : ControlKind::Edit;
        field.width = Scale(width.value_or(121));
        // Date fields always take kDateMask, so a mask, maximum length or exit check written on
        // the line is not applied to them.
        if (keyword == PageKeyword::EditDate) {
            field.mask = std::string(kDateMask);
        } else {
            // A missing maximum length becomes 0, which SetText reads as no limit.
            field.maxLength = OperandNumber(parser, line.maxLength).value_or(0);
            field.mask = line.mask;
            field.exitCheck = line.exitCheck;
        }
        const std::string value = parser.GetValueOrEmpty(name).ToText();
        // Masked fields show the named value through the mask's Display.
        field.text = field.mask.empty() ? value : EditMask(field.mask).Display(value);
        // A masked field holds a text of known length: a larger desktop font widens it
        // rather than hiding its first characters. The 0 stands for the widest digit.
        if (!field.mask.empty()) {
            const EditMask mask(field.mask);
            std::string widest = mask.Display("");
            std::replace(widest.begin(), widest.end(), mask.Blank(), '0');
            const int button = field.kind == ControlKind::Date ? field.height : 0;
            // The width only grows: a line width already wider than the widest masked text is
            // kept, and a date field adds a button as wide as the field is tall.
            field.width = std::max(field.width, measurer_.TextWidth(widest, field.font) + kMaskedFieldFrame + button);
        }
    }
    const int index = AddControl(std::move(field));
    // The field has been moved into the list, so its height and, after NameField, its accessible
    // name are read back through the index.
    const int fieldHeight = controls_[index].height;
    NameField(index, labelIndex, descriptionIndex);
    const std::string fieldName = controls_[index].accessibleName;

    // Only FLOAT gets the plus button, 18 pixels wide, flush against the field's right edge and
    // added straight after it; sButton1Click looks for the field just before the button.
    if (keyword == PageKeyword::Float) {
        Control plus;
        plus.kind = ControlKind::Plus;
        plus.key = name;
        plus.container = container;
        plus.x = controls_[index].x + controls_[index].width;
        plus.y = controls_[index].y;
        plus.width = 18;
        plus.height = fieldHeight;
        plus.text = "+";
        plus.font.bold = true;
        plus.accessibleDescription = fieldName;
        AddControl(std::move(plus));
    } else if (keyword == PageKeyword::EditChoice) {
        // The chooser and clear buttons keep this position in chooserEdits_ as their tag and keep
        // the field's index in chooserField, which PressChooser and ClearChooserField use.
        const int chooserIndex = static_cast<int>(chooserEdits_.size());
        chooserEdits_.push_back(index);
        Control chooser;
        chooser.kind = ControlKind::Chooser;
        chooser.container = container;
        chooser.x = controls_[index].x + controls_[index].width + 10;
        chooser.y = controls_[index].y;
        chooser.height = fieldHeight;
        chooser.width = 75;
        chooser.text = "Lista";
        // A caption replaces the default 75-pixel width of "Lista" with the caption's measured
        // width plus 10.
        if (!line.chooserCaption.empty()) {
            chooser.text = line.chooserCaption;
            chooser.width = measurer_.TextWidth(chooser.text, chooser.font) + 10;
        }
        // The list key goes into the button's key, which PressChooser splits at "|" into the
        // chooser's title and list name.
        chooser.key = line.listKey;
        chooser.tag = chooserIndex;
        chooser.chooserField = index;
        chooser.accessibleDescription = fieldName;
        const int chooserWidth = chooser.width;
        const std::string hint = chooser.key;
        AddControl(std::move(chooser));
        if (!line.clearCaption.empty()) {
            Control clear;
            clear.kind = ControlKind::Clear;
            clear.container = container;
            // The clear button sits 10 pixels after the chooser, which sits 10 after the field; it
            // shares the chooser's key, tag and field.
            clear.x = controls_[index].x + controls_[index].width + chooserWidth + 20;
            clear.y = controls_[index].y;
            clear.height = fieldHeight;
            clear.text = line.clearCaption;
            clear.width = measurer_.TextWidth(clear.text, clear.font) + 10;
            clear.key = hint;
            clear.tag = chooserIndex;
            clear.chooserField = index;
            clear.accessibleDescription = fieldName;
            AddControl(std::move(clear));
        }
    } else if (keyword == PageKeyword::Combo) {
        BuildCombo(index, line, parser);
    }
    // The buttons share the field's row, so the row advances once, by the field's height.
    Advance(fieldHeight);
}

// Registers the combo's dependent lists, records where its items come from, fills it once from the
// Dane folder, and selects the item matching the named value.
void TFrame1::BuildCombo(int index, const FieldLine& line, TParser& parser) {
    Control& combo = controls_[index];
    if (!line.dependents.empty()) {
        // The tag is the position of the dependents in dependentLists_, which sComboBox1Change
        // reads back.
        combo.tag = static_cast<int>(dependentLists_.size());
        dependentLists_.push_back(line.dependents);
    }
    const int column = line.column ? detail::RequireNumber(*line.column) : -1;
    // The source keeps the file and, after "|", the column, so FillCombo can refill the list later
    // from the source alone. A column that is not a number is a ConversionError from
    // RequireNumber.
    combo.source = line.listFile + (column >= 0 ? "|" + std::to_string(column) : std::string());
    const bool filtered = !line.filterName.empty();
    // With a filter name, only rows whose previous column equals that named value are listed.
    const std::string filter = filtered ? parser.GetValueOrEmpty(line.filterName).ToText() : std::string();
    const std::string path = programFolder_ + "Dane/" + line.listFile;
    // A missing list file leaves the combo with no items and its enabled state taken from the
    // condition, unlike an empty file, which disables it below.
    if (line.listFile.empty() || !FileExists(path)) return;
    FillCombo(combo, filtered ? std::optional<std::string>(filter) : std::optional<std::string>());
    if (combo.items.empty()) {
        combo.enabled = false;
        return;
    }
    // A stored value with no matching item changes neither the selection nor the text.
    const std::string value = parser.GetValueOrEmpty(combo.key).ToText();
    const auto found = std::find_if(combo.items.begin(), combo.items.end(),
                                    [&](const std::string& item) { return SameText(item, value); });
    if (found != combo.items.end()) {
        combo.selected = static_cast<int>(found - combo.items.begin());
        combo.text = *found;
    }
}

// Appends to the items without clearing them, so callers clear first.
void TFrame1::FillCombo(Control& combo, const std::optional<std::string>& previousColumnValue) const {
    const std::size_t bar = combo.source.find('|');
    const std::string file = combo.source.substr(0, bar);
    const int column = bar == std::string::npos ? -1 : std::stoi(combo.source.substr(bar + 1));
    const std::string path = programFolder_ + "Dane/" + file;
    if (file.empty() || !FileExists(path)) return;
    const std::string text = ReadWholeFile(path);
    ForEachLine(text, [&](std::string_view line) {
        // Without a column, each line is an item, duplicates included.
        if (column < 0) {
            combo.items.emplace_back(line);
            return;
        }
        const StringArray fields = SplitText(line, "|");
        // Column 0 has nothing before it to filter on.
        if (previousColumnValue && column >= 1) {
            const std::size_t before = static_cast<std::size_t>(column - 1);
            // With a filter, the row's column before this one must equal the filter exactly, case
            // included. At column 2, the row "x|A|B" lists "B" with filter "A" and nothing with
            // "a".
            if (before >= fields.size() || fields[before] != *previousColumnValue) return;
        }
        // Rows too short for the column are skipped, and an item repeated in another case is
        // listed once.
        if (static_cast<std::size_t>(column) >= fields.size()) return;
        const std::string& item = fields[static_cast<std::size_t>(column)];
        const bool known = std::any_of(combo.items.begin(), combo.items.end(),
                                       [&](const std::string& existing) { return SameText(existing, item); });
        if (!known) combo.items.push_back(item);
    });
}

// Lays out an optional question label, then a group box holding a "tak" and a "nie" radio button,
// keyed by the name and by the name plus "no".
void TFrame1::BuildYesNo(const FieldLine& line, TParser& parser) {
    const std::string& name = line.name;
    const bool withQuestion = line.question.has_value();
    int w = 0;
    int questionIndex = -1;
    if (withQuestion) {
        Control question = NewElement(ControlKind::Label, 2);
        question.text = PageText(*line.question);
        question.font = FontFromCodes(question.text);
        questionIndex = static_cast<int>(controls_.size());
        AddBelow(std::move(question), true);
        w = measurer_.TextWidth("tak", Font{});
    }
    Control box;
    box.kind = ControlKind::Group;
    box.container = ContainerIndex();
    box.x = leftMargin_;
    if (withQuestion) {
        // A given left position is honoured only when the pair has a question.
        if (const auto left = OperandNumber(parser, line.left)) box.x = Scale(*left);
    }
    box.y = linePos_ + rowSpacing_ + 6;
    // Without a question, w stays 0 and the box is 92 wide. With one, if "tak" measures 15, the
    // box is 122 wide and "nie" starts at 76.
    box.width = 2 * w + 92;
    box.height = 28;
    const int boxIndex = AddControl(std::move(box));
    // The box carries the pair's question, so that "tak" and "nie" say what they answer.
    if (questionIndex >= 0 && !TrimView(controls_[questionIndex].text).empty()) {
        controls_[questionIndex].labelFor = boxIndex;
        controls_[boxIndex].accessibleName = SpokenText(controls_[questionIndex].text);
    } else {
        // Without a question, the box takes the nearest text that PrecedingText finds before it.
        controls_[boxIndex].accessibleName = PrecedingText(boxIndex);
    }
    const bool enabled = ConditionHolds(parser, line.condition);

    const Value yes = parser.GetValue(name);
    // "nie" is preselected when the named value equals 0 and YESNODEFAULT does not.
    const bool defaultNo = detail::Equals(yes, 0) && !detail::Equals(parser.GetValue("YESNODEFAULT"), 0);
    for (const bool isYes : {true, false}) {
        Control radio;
        radio.kind = ControlKind::Radio;
        // The radios are positioned inside the box, whose index is their container.
        radio.container = boxIndex;
        radio.x = isYes ? 3 : w + 61;
        radio.y = 3;
        radio.width = w + 28;
        radio.height = 22;
        radio.text = isYes ? "tak" : "nie";
        radio.key = isYes ? name : name + "no";
        radio.checked = isYes ? detail::Equals(yes, 1) : (detail::Equals(parser.GetValue(name + "no"), 1) || defaultNo);
        radio.enabled = enabled;
        radio.accessibleName = SpokenText(radio.text);
        const bool selected = radio.checked;
        const int added = AddControl(std::move(radio));
        // Selecting a radio clears the other one in the box, so if both names hold 1, "nie", added
        // second, ends up selected.
        if (selected) SelectOnlyRadio(added);
    }
    // The pair takes 34 pixels plus the row spacing, clamped by AddClamped.
    linePos_ = detail::AddClamped(linePos_, static_cast<long long>(rowSpacing_) + 34);
}

// Lays out a RADIO or CHECK box with its caption and an optional description to its right; any
// other kind adds only the description.
void TFrame1::BuildChoice(const FieldLine& line, TParser& parser) {
    const std::string& kind = line.choiceKind;
    const std::string& name = line.name;
    const std::string caption = PageText(line.caption);
    std::string codedCaption = line.caption;
    const Font captionFont = FontFromCodes(codedCaption);
    // The caption's width (codes included, in the font they give) places the description;
    // without a description the box shows alone.
    const int c = line.description ? measurer_.TextWidth(line.caption, captionFont) : 0;
    const bool enabled = ConditionHolds(parser, line.condition);
    int h = 0;
    int descriptionIndex = -1;
    if (line.description) {
        descriptionIndex = static_cast<int>(controls_.size());
        Control description;
        description.container = ContainerIndex();
        description.key = name;
        description.text = PageText(*line.description);
        description.font = FontFromCodes(description.text);
        // The description starts 30 pixels after the caption's width and ends 15 pixels short of
        // the container's width less the margin. Its measured height sets the row's height.
        description.x = leftMargin_ + c + 30;
        description.y = linePos_ + 3;
        description.width = ContainerWidth(description.container) - leftMargin_ - description.x - 15;
        description.height = MeasuredHeight(description);
        description.enabled = enabled;
        h = description.height;
        AddControl(std::move(description));
    }
    if (kind == "RADIO" || kind == "CHECK") {
        Control box;
        box.kind = kind == "RADIO" ? ControlKind::Radio : ControlKind::Check;
        box.key = name;
        box.container = ContainerIndex();
        box.x = leftMargin_;
        box.y = linePos_;
        // Without a description, c is 0 and the box is a bare 16 pixels wide; otherwise it is the
        // caption's width plus 26.
        box.width = c == 0 ? 16 : c + 26;
        box.height = 22;
        box.text = caption;
        box.font = FontFromCodes(box.text);
        box.enabled = enabled;
        const Value value = parser.GetValue(name);
        // A named value of 0 takes the line's default. Otherwise the box is checked only by a
        // value equal to 1, so 2 or "abc" leaves it clear.
        box.checked = detail::Equals(value, 0) ? line.checkedByDefault : detail::Equals(value, 1);
        if (!line.dependents.empty()) {
            box.tag = static_cast<int>(dependentLists_.size());
            dependentLists_.push_back(line.dependents);
        }
        const bool selectedRadio = box.kind == ControlKind::Radio && box.checked;
        const int added = AddControl(std::move(box));
        NameChoice(added, descriptionIndex);
        if (selectedRadio) SelectOnlyRadio(added);
    }
    // The row is as tall as the description, at least 18, plus the row spacing.
    linePos_ = detail::AddClamped(linePos_, static_cast<long long>(std::max(h, 18)) + rowSpacing_);
}

// The label names the field and the description describes it. Without a label, the description
// becomes the name, and without either, the nearest unclaimed text before the field does. Both get
// labelFor, so PrecedingText no longer offers them for later fields.
void TFrame1::NameField(int field, int label, int description) {
    const auto textOf = [this](int index) {
        return index >= 0 ? SpokenText(controls_[static_cast<std::size_t>(index)].text) : std::string();
    };
    std::string name = textOf(label);
    std::string details = textOf(description);
    if (name.empty()) std::swap(name, details);
    if (name.empty()) name = PrecedingText(field);
    Control& control = controls_[static_cast<std::size_t>(field)];
    control.accessibleName = std::move(name);
    control.accessibleDescription = std::move(details);
    for (const int index : {label, description}) {
        if (index >= 0) controls_[static_cast<std::size_t>(index)].labelFor = field;
    }
}

void TFrame1::NameChoice(int box, int description) {
    Control& control = controls_[static_cast<std::size_t>(box)];
    // The caption is the box's own label; without one its description names it.
    const std::string caption = SpokenText(control.text);
    const std::string details =
        description >= 0 ? SpokenText(controls_[static_cast<std::size_t>(description)].text) : std::string();
    if (description >= 0) controls_[static_cast<std::size_t>(description)].labelFor = box;
    control.accessibleName = !caption.empty() ? caption : !details.empty() ? details : PrecedingText(box);
    // The description is added beside the name only when the caption already named the box.
    control.accessibleDescription = !caption.empty() ? details : std::string();
    if (control.kind != ControlKind::Radio) return;
    // A radio button in a captioned group box is heard with the box's caption; one on the
    // page or in a panel carries the question of the text above its group instead.
    const bool inNamedGroup = control.container >= 0 &&
                              controls_[static_cast<std::size_t>(control.container)].kind == ControlKind::Group &&
                              !controls_[static_cast<std::size_t>(control.container)].accessibleName.empty();
    if (inNamedGroup) return;
    const std::string question = PrecedingText(box);
    if (question.empty()) return;
    if (control.accessibleDescription.empty()) {
        control.accessibleDescription = question;
        return;
    }
    // Joins the question and the details with ". " unless the question ends in punctuation, so
    // "Married?" and "Tick if so" give "Married? Tick if so".
    const bool ended = std::string_view(".?!:").find(question.back()) != std::string_view::npos;
    control.accessibleDescription = question + (ended ? " " : ". ") + control.accessibleDescription;
}

// Walks back from the control. Reaching its own container ends the walk with the container's
// accessible name; before that, the first unclaimed label with spoken text wins, and labels in
// other containers count too.
std::string TFrame1::PrecedingText(int control) const {
    const int container = controls_[static_cast<std::size_t>(control)].container;
    for (int i = control - 1; i >= 0; --i) {
        const Control& before = controls_[static_cast<std::size_t>(i)];
        if (i == container) return before.accessibleName;
        if (before.kind != ControlKind::Label || before.labelFor >= 0) continue;
        std::string text = SpokenText(before.text);
        if (!text.empty()) return text;
    }
    return {};
}

// Edit and combo values are always stored; radio, check, date and amount values are stored only
// while enabled, so a disabled one leaves its named value as it was. Masked edits and dates are
// stored through the mask's Text.
std::vector<std::pair<std::string, Value>> TFrame1::ValuesToStore() const {
    std::vector<std::pair<std::string, Value>> values;
    for (const Control& control : controls_) {
        switch (control.kind) {
            case ControlKind::Radio:
            case ControlKind::Check:
                if (control.enabled) values.emplace_back(control.key, Value::Int(control.checked ? 1 : 0));
                break;
            case ControlKind::Edit:
                values.emplace_back(
                    control.key,
                    Value::Text(control.mask.empty() ? control.text : EditMask(control.mask).Text(control.text)));
                break;
            case ControlKind::Combo:
                values.emplace_back(control.key, Value::Text(control.text));
                break;
            case ControlKind::Date:
                if (control.enabled)
                    values.emplace_back(control.key, Value::Text(EditMask(control.mask).Text(control.text)));
                break;
            case ControlKind::Amount:
                if (control.enabled) values.emplace_back(control.key, Value::Double(control.amount));
                break;
            default:
                break;
        }
    }
    return values;
}

// Writes the values in page order, so when two controls share a key, the later one wins.
void TFrame1::StoreValues(TParser& parser) const {
    for (auto& [name, value] : ValuesToStore())
        parser.SetValue(name, std::move(value));
}

// Reads every input field back from its named value, the reverse of StoreValues.
void TFrame1::LoadValues(const TParser& parser) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& control = controls_[i];
        if (!control.IsInput()) continue;
        const Value value = parser.ReadOperand(control.key);
        switch (control.kind) {
            case ControlKind::Radio:
                // Selecting a radio button deselects the others of its group, in field order.
                if (detail::Equals(value, 1)) {
                    SelectOnlyRadio(static_cast<int>(i));
                } else {
                    control.checked = false;
                }
                break;
            case ControlKind::Check:
                // Only a value equal to 1 checks the box; anything else clears it.
                control.checked = detail::Equals(value, 1);
                break;
            case ControlKind::Amount:
                try {
                    control.amount = ClampAmount(TypedAmountOrThrow(value.ToText()), control.forceNegative);
                    control.text = FormatAmount(control.amount, control.displayFormat);
                } catch (const EngineError&) {
                    // A value that is no number leaves the field as it was.
                }
                break;
            case ControlKind::Combo: {
                const std::string text = value.ToText();
                const auto found = std::find_if(control.items.begin(), control.items.end(),
                                                [&](const std::string& item) { return SameText(item, text); });
                // A value with no matching item clears the selection and the text.
                control.selected = found == control.items.end() ? -1 : static_cast<int>(found - control.items.begin());
                control.text = found == control.items.end() ? std::string() : *found;
                break;
            }
            default:
                // Edit and date fields show the value through their mask, if they have one.
                control.text = control.mask.empty() ? value.ToText() : EditMask(control.mask).Display(value.ToText());
                break;
        }
    }
}

// Masked text goes through the mask's Apply. The result is then cut to the maximum length, counted
// in bytes, when one is set.
void TFrame1::SetText(int index, std::string text) {
    Control& control = controls_.at(static_cast<std::size_t>(index));
    control.text = control.mask.empty() ? std::move(text) : EditMask(control.mask).Apply(text);
    if (control.maxLength > 0 && control.text.size() > static_cast<std::size_t>(control.maxLength)) {
        control.text.resize(static_cast<std::size_t>(control.maxLength));
    }
}

// Masked text is taken as already shown and goes through Display without the length cut; unmasked
// text goes through SetText.
void TFrame1::SetShownText(int index, std::string shown) {
    Control& control = controls_.at(static_cast<std::size_t>(index));
    if (control.mask.empty()) return SetText(index, std::move(shown));
    control.text = EditMask(control.mask).Display(shown);
}

// Clamps with the field's forceNegative rule and rebuilds the text from the clamped amount.
void TFrame1::SetAmount(int index, double value) {
    Control& control = controls_.at(static_cast<std::size_t>(index));
    control.amount = ClampAmount(value, control.forceNegative);
    control.text = FormatAmount(control.amount, control.displayFormat);
}

// Sets every amount field with the key outside information panels, so a key shown twice on the
// page shows the same amount in both places.
void TFrame1::ShowAmount(std::string_view key, double value) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        if (control.kind != ControlKind::Amount || control.key != key) continue;
        // Fields inside an information panel are not reached.
        if (control.container >= 0 && controls_[control.container].kind == ControlKind::Panel) continue;
        SetAmount(static_cast<int>(i), value);
    }
}

// A group is every radio sharing the same container value; all of them are cleared before this one
// is checked.
void TFrame1::SelectOnlyRadio(int index) {
    const int container = controls_[static_cast<std::size_t>(index)].container;
    for (Control& other : controls_) {
        if (other.kind == ControlKind::Radio && other.container == container) other.checked = false;
    }
    controls_[static_cast<std::size_t>(index)].checked = true;
}

// Kinds other than radio and check are ignored.
void TFrame1::SetChecked(int index, bool checked) {
    Control& control = controls_.at(static_cast<std::size_t>(index));
    if (control.kind == ControlKind::Radio) {
        if (!checked) return;  // a radio button goes off only when another of its group is selected
        SelectOnlyRadio(index);
    } else if (control.kind == ControlKind::Check) {
        control.checked = checked;
    } else {
        return;
    }
    // A tag above 0 marks a box with dependents, which are switched after its state changes.
    if (control.tag > 0) sRadioButton1Click(index);
}

void TFrame1::SelectItem(int index, int item) {
    Control& combo = controls_.at(static_cast<std::size_t>(index));
    // Out-of-range items and controls that are not combos are ignored.
    if (combo.kind != ControlKind::Combo || item < 0 || static_cast<std::size_t>(item) >= combo.items.size()) return;
    combo.selected = item;
    combo.text = combo.items[static_cast<std::size_t>(item)];
    if (combo.tag > 0) sComboBox1Change(index);
}

// Each field is recorded once, in the order entered; out-of-range indexes are ignored.
void TFrame1::EnterField(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < controls_.size() && !IsBeingEdited(index))
        enteredFields_.push_back(index);
}

bool TFrame1::IsBeingEdited(int index) const {
    return std::find(enteredFields_.begin(), enteredFields_.end(), index) != enteredFields_.end();
}

// Leaves every entered field in order. finishing_ makes LeaveField record each warning it shows in
// warnedOnLeaving_, which RunChecks reads so that a TESTID line does not repeat it, and then
// clears.
void TFrame1::FinishEditing() {
    warnedOnLeaving_.clear();
    finishing_ = true;
    // LeaveField erases the field first, so each pass shrinks the list and the loop ends.
    while (!enteredFields_.empty())
        LeaveField(enteredFields_.front());
    finishing_ = false;
}

void TFrame1::LeaveField(int index) {
    std::erase(enteredFields_, index);
    Control& control = controls_.at(static_cast<std::size_t>(index));
    if (control.kind == ControlKind::Amount) {
        // Re-clamps the amount as typed and reformats its text.
        SetAmount(index, control.amount);
    } else if (control.kind == ControlKind::Edit && !control.exitCheck.empty()) {
        const std::string text = control.mask.empty() ? control.text : EditMask(control.mask).Text(control.text);
        if (const auto message = ExitCheckMessage(ExitCheckFromName(control.exitCheck), text)) {
            host_.ShowMessage("Uwaga", *message, false);
            // Recorded as "check|key", the form that a TESTID line compares with its kind and its
            // keys.
            if (finishing_) warnedOnLeaving_.push_back(control.exitCheck + "|" + control.key);
        }
    }
}

// Empties the field through SetText, so for a masked field the mask's Apply decides what the empty
// text looks like.
void TFrame1::ClearChooserField(int index) {
    const Control& button = controls_.at(static_cast<std::size_t>(index));
    if (button.chooserField >= 0) SetText(button.chooserField, {});
}

void TFrame1::sButton1Click(int index, TParser& parser) {
    const Control& plus = controls_.at(static_cast<std::size_t>(index));
    if (plus.kind != ControlKind::Plus || !plus.enabled) return;
    const std::string key = plus.key;
    // The button stands right after its amount field.
    const Control& field = controls_.at(static_cast<std::size_t>(index - 1));
    // A neighbour that is not this key's amount field gives the adding machine 0 to start from.
    const double typed = field.kind == ControlKind::Amount && field.key == key ? field.amount : 0.0;
    const auto total = host_.OpenAddingMachine(key, typed);
    if (!total) return;
    // The total is stored as a currency value and shown in every field with the key, except fields
    // in panels.
    parser.SetValue(key, Value::FromCurrency(DoubleToCurrency(*total)));
    ShowAmount(key, *total);
}

// Opens the chooser with the field's current text; when no text comes back, nothing changes.
void TFrame1::PressChooser(int index) {
    const Control& button = controls_.at(static_cast<std::size_t>(index));
    if (button.kind != ControlKind::Chooser || button.chooserField < 0) return;
    // The button's hint holds the chooser's title, then "|" and the list name.
    const std::size_t bar = button.key.find('|');
    // Without "|", the whole key is the title and the list name is empty.
    const std::string title = button.key.substr(0, bar);
    const std::string listName = bar == std::string::npos ? std::string() : button.key.substr(bar + 1);
    const int field = button.chooserField;
    if (const auto chosen = host_.OpenChooser(title, listName, controls_[static_cast<std::size_t>(field)].text)) {
        // The maximum length limits typing only; the chooser's text goes in whole.
        Control& edit = controls_[static_cast<std::size_t>(field)];
        edit.text = edit.mask.empty() ? *chosen : EditMask(edit.mask).Apply(*chosen);
    }
}

// Switches the fields named in the box's dependent list, split at ";". An entry holding "not",
// such as "not ADDR", names the field after its first four characters and switches it opposite to
// the box. Boxes in information panels switch nothing.
void TFrame1::sRadioButton1Click(int index) {
    const Control& box = controls_[static_cast<std::size_t>(index)];
    if (box.container >= 0 && controls_[box.container].kind == ControlKind::Panel) return;
    const bool s = box.checked;
    const StringArray entries = SplitText(dependentLists_.at(static_cast<std::size_t>(box.tag)), ";");
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& control = controls_[i];
        const bool switchedWithNot = control.kind == ControlKind::Label || control.kind == ControlKind::Link ||
                                     control.kind == ControlKind::Radio || control.kind == ControlKind::Check ||
                                     control.kind == ControlKind::Edit || control.kind == ControlKind::Group;
        const bool switchedPlain = control.kind == ControlKind::Combo || control.kind == ControlKind::Date ||
                                   control.kind == ControlKind::Amount;
        if (!switchedWithNot && !switchedPlain) continue;
        for (const std::string& entry : entries) {
            std::string name = entry;
            bool e = s;
            // Combo, date and amount fields have no inverted entry: an entry holding "not" is
            // compared whole against their key.
            if (switchedWithNot && entry.find("not") != std::string::npos) {
                name = entry.size() > 4 ? entry.substr(4) : std::string();
                e = !s;
            }
            if (name.empty() || control.key != name) continue;
            // These fields follow the box's own state s, never the inverted e.
            if (switchedPlain) {
                control.enabled = s;
                // Only an EDIT's label carries the field's name; the label these fields
                // stand beside (made just before them) follows them, or it would stay
                // grey beside a field that was switched on.
                if (i > 0) {
                    // The unnamed label is the element just before the field, in the same
                    // container and 3 pixels lower, where BuildField places it.
                    Control& label = controls_[i - 1];
                    if (label.kind == ControlKind::Label && label.key.empty() && label.container == control.container &&
                        label.y == control.y + 3)
                        label.enabled = s;
                }
            } else if (control.kind == ControlKind::Group) {
                // A group box recolours its labels, links, hints, radios and checks: off is grey,
                // on is black, and links and hints are green.
                for (Control& inner : controls_) {
                    if (inner.container != static_cast<int>(i)) continue;
                    const bool isLabel = inner.kind == ControlKind::Label || inner.kind == ControlKind::Link ||
                                         inner.kind == ControlKind::Hint;
                    if (isLabel) {
                        const bool pointer = inner.kind != ControlKind::Label;
                        inner.font.colour = !e ? kDisabledGrey : (pointer ? kGreen : kBlack);
                    } else if (inner.kind == ControlKind::Radio || inner.kind == ControlKind::Check) {
                        inner.font.colour = e ? kBlack : kDisabledGrey;
                    }
                }
                control.enabled = e;
            } else {
                control.enabled = e;
                // Labels and links lose bold, italic and underline either way and are struck out
                // while off.
                if (control.kind == ControlKind::Label || control.kind == ControlKind::Link) {
                    control.font.bold = control.font.italic = control.font.underline = false;
                    control.font.strikeOut = !e;
                }
            }
            // The first entry naming the control decides its state.
            break;
        }
    }
}

// Refills the combos named in this one's dependent list with rows whose previous column equals the
// picked text, and empties and disables every combo further down their chains.
void TFrame1::sComboBox1Change(int index) {
    const Control& changed = controls_[static_cast<std::size_t>(index)];
    // As for boxes, a list inside an information panel reaches nothing.
    if (changed.container >= 0 && controls_[changed.container].kind == ControlKind::Panel) return;
    const std::string picked = changed.text;
    const StringArray names = SplitText(dependentLists_.at(static_cast<std::size_t>(changed.tag)), ";");
    // Lists emptied down one chain: a chain that comes back to one of them stops there.
    std::set<int> emptied;
    const std::function<void(int)> clearChain = [&](int list) {
        Control& combo = controls_[static_cast<std::size_t>(list)];
        // A combo without dependents ends its chain.
        if (combo.tag <= 0) return;
        for (const std::string& name : SplitText(dependentLists_[static_cast<std::size_t>(combo.tag)], ";")) {
            for (std::size_t j = 0; j < controls_.size(); ++j) {
                Control& next = controls_[j];
                // A combo already emptied in this chain is skipped, which ends any cycle.
                if (next.kind != ControlKind::Combo || next.key != name || !emptied.insert(static_cast<int>(j)).second)
                    continue;
                next.items.clear();
                next.selected = -1;
                next.text.clear();
                next.enabled = false;
                clearChain(static_cast<int>(j));
            }
        }
    };
    for (std::size_t j = 0; j < controls_.size(); ++j) {
        Control& combo = controls_[j];
        if (combo.kind != ControlKind::Combo) continue;
        if (static_cast<int>(j) == index || std::find(names.begin(), names.end(), combo.key) == names.end()) continue;
        // Every list named directly is refilled, also one that an earlier chain emptied.
        emptied = {index, static_cast<int>(j)};
        combo.items.clear();
        combo.selected = -1;
        combo.text.clear();
        clearChain(static_cast<int>(j));
        // An empty pick disables the list. A list whose source has no column is cleared but not
        // refilled, and keeps its enabled state.
        if (picked.empty()) {
            combo.enabled = false;
        } else if (combo.source.find('|') != std::string::npos) {
            FillCombo(combo, picked);
            combo.enabled = !combo.items.empty();
        }
    }
}

}  // namespace zeznik::pages
