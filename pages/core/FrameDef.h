// TFrame1: one interview page as a model. Builds the page from its definition,
// keeps what each field shows, writes fields to named values and back, switches
// dependent fields and runs the page's check block. A Qt view realises the
// controls as widgets and forwards the user's actions here; zeznik-tool and the
// tests drive it headlessly.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"
#include "pages/core/PageModel.h"

namespace zeznik::pages {

namespace detail {
class LineFields;
struct FieldLine;
enum class PageKeyword;
}  // namespace detail

// The design size of a page (the main window's page area at 96 dpi).
inline constexpr int kPageWidth = 599;
inline constexpr int kPageHeight = 435;

class TFrame1 {
public:
    // measurer and host outlive the page. dpi: the screen's resolution; the page is
    // laid out at 96 and values that scripts give as sizes are scaled to it.
    TFrame1(const TextMeasurer& measurer, PageHost& host, int dpi = 96, int width = kPageWidth,
            int height = kPageHeight);

    // Text that replaces "$krok" in page texts: the current step's number.
    void SetStepText(std::string text) { stepText_ = std::move(text); }

    // Builds the layout section of the definition; true when the page is taller
    // than its area (the view shows a vertical scroll bar). Errors of the definition
    // (missing file, malformed colour, evaluation) propagate as EngineError; the
    // controls built up to the failing line stay.
    bool BuildPage(std::string_view definitionPath, TParser& parser);
    // Disables every control and adds the "Edytuj planszę" button. The check block of a
    // read-only page asks no questions: nothing on it can be answered differently.
    void MakeReadOnly();
    // Writes every input field to its named value (disabled amount, date, radio and
    // check fields keep theirs).
    void StoreValues(TParser& parser) const;
    // What StoreValues writes, in the order of the fields' creation.
    std::vector<std::pair<std::string, Value>> ValuesToStore() const;
    // Shows the named values in the input fields again.
    void LoadValues(const TParser& parser);
    // StoreValues, then frees every control.
    void StoreAndRelease(TParser& parser);
    // Runs the check block; true when the page may be left.
    bool RunChecks(TParser& parser);

    // --- the user's actions, forwarded by the view ---

    void SetText(int control, std::string text);
    // What a masked field shows after the user edited it in place (one character per
    // mask position, empty places as blanks); an unmasked field takes the text as SetText.
    void SetShownText(int control, std::string shown);
    void SetAmount(int control, double value);  // clamped as the field is
    // The adding machine's total: shown in every amount field of that key (not in
    // information panels).
    void ShowAmount(std::string_view key, double value);
    // Selects a radio button (the others of its group go off) or ticks a check box,
    // then switches the box's dependents.
    void SetChecked(int control, bool checked);
    // Picks an item of a list, then refills its dependent lists.
    void SelectItem(int control, int item);
    // The user entered a field or changed it: until it is left, leaving the page first
    // finishes it (FinishEditing).
    void EnterField(int control);
    // The focus leaves a field: runs its exit check and shows the warning.
    void LeaveField(int control);
    // Whether the field was entered and not left since.
    bool IsBeingEdited(int control) const;
    // Before the page is left (Next, Back, a step, a menu command): every field entered
    // and not yet left is left now, in the order entered, so its exit check runs and its
    // warning shows before the page is gone.
    void FinishEditing();
    // A PRINTALL button or the read-only page's edit button was pressed.
    void PressButton(int control, TParser& parser);
    // The clear button of a chooser field.
    void ClearChooserField(int control);
    // The "+" button of an amount field: the adding machine's total becomes the
    // named value (as currency) and shows in every amount field of that key.
    void sButton1Click(int control, TParser& parser);
    // The list button of a chooser field: the chosen text goes into the field.
    void PressChooser(int control);

    // --- what the view shows ---

    const std::vector<Control>& Controls() const { return controls_; }
    const std::vector<std::string>& HintTexts() const { return hintTexts_; }
    Colour Background() const { return background_; }
    const std::string& DefinitionName() const { return definitionName_; }
    // The value FieldTestValue gives a binding key in the check block.
    std::optional<std::string> FieldTestValue(std::string_view key) const;
    // The condition with every field name replaced by what the field shows.
    std::string SubstituteFieldValues(std::string expression) const;

private:
    using LineFields = detail::LineFields;

    // Layout state.
    int Scale(int value) const;
    int ContainerIndex() const;
    int ContainerWidth(int container) const;
    int StandardWidth(bool ofScrollArea = false) const;
    std::string ContainerFace() const;
    int AddControl(Control control);
    // An element of the current container at the margin and the line position
    // (moved down by yOffset), standard width.
    Control NewElement(ControlKind kind, int yOffset = 0) const;
    // Adds the element (its height measured from its text when asked) and moves the
    // line position below it.
    void AddBelow(Control element, bool measure);
    void Advance(int height);
    std::string PageText(std::string_view text, bool lineBreaks = true) const;
    int MeasuredHeight(const Control& control) const;
    // The height of one line of text in the font, as the measurer shows it.
    int LineHeight(const Font& font) const;

    // Elements and fields.
    void BuildLine(const LineFields& line, TParser& parser);
    void BuildText(const LineFields& line, detail::PageKeyword keyword, TParser& parser);
    void BuildHint(const LineFields& line);
    void BuildHtml(const LineFields& line, const TParser& parser);
    void BuildBevel(const LineFields& line);
    void BuildMargin(const LineFields& line, detail::PageKeyword keyword, const TParser& parser);
    void BeginGroup(const LineFields& line, TParser& parser);
    void CloseContainer(int container);
    void EndGroup();
    void BeginPanel(const LineFields& line);
    void EndPanel(const LineFields& line);
    void BuildPrintAll(const LineFields& line);
    void RunCommand(const LineFields& line);
    void BuildField(const detail::FieldLine& line, TParser& parser);
    void BuildCombo(int control, const detail::FieldLine& line, TParser& parser);
    void BuildYesNo(const detail::FieldLine& line, TParser& parser);
    void BuildChoice(const detail::FieldLine& line, TParser& parser);
    // Adds the items of the list's source file; with a value, only lines whose
    // field before the column holds it.
    void FillCombo(Control& combo, const std::optional<std::string>& previousColumnValue) const;
    void SelectOnlyRadio(int radio);
    void sRadioButton1Click(int box);
    void sComboBox1Change(int list);
    bool ApplyCheckLine(const LineFields& line, TParser& parser, bool& infoFailed);
    // TESTID: whether the identifiers named by the line are right (blank ones pass).
    bool IdentifiersHold(const LineFields& line, const TParser& parser) const;
    // What a text or date field of the key shows, else the named value as text.
    std::string ShownOrNamedText(std::string_view key, const TParser& parser) const;
    std::string ExpandPlaceholders(std::string text, const TParser& parser) const;
    // The nearest text above the control that labels no field (a heading, a text line,
    // a question), or the caption of the group box holding it: what a screen reader says
    // for a control that has no label of its own. Empty when there is none.
    std::string PrecedingText(int control) const;
    // Names a field from its label, else its description, else the text above it; the
    // label and the description then point at the field.
    void NameField(int field, int label, int description);
    // Names a CHOICE box from its caption or description; a radio button outside a
    // captioned group box also takes the question above it as its description.
    void NameChoice(int box, int description);

    const TextMeasurer& measurer_;
    PageHost& host_;
    int dpi_;
    int width_;
    int height_;
    std::string stepText_ = "1";

    std::vector<Control> controls_;
    std::vector<std::string> hintTexts_;
    std::vector<std::string> dependentLists_{std::string()};
    std::vector<int> chooserEdits_{-1};
    std::string definitionName_;
    std::string programFolder_;
    Colour background_ = kWhite;
    int leftMargin_ = 10;
    int rightMargin_ = 10;
    int linePos_ = 10;
    int rowSpacing_ = 0;
    int outerLinePos_ = 0;
    int openGroup_ = -1;
    int openPanel_ = -1;
    std::vector<int> enteredFields_;  // entered, not yet left
    // "check|key" of the fields whose exit check warned while FinishEditing left them:
    // the check block that follows stops on the same fault without a second warning.
    std::vector<std::string> warnedOnLeaving_;
    bool finishing_ = false;
    bool inGroup_ = false;
    bool inPanel_ = false;
    bool readOnly_ = false;
};

// A page text as one spoken line: line breaks become spaces, runs of spaces one, and
// the ends are trimmed.
std::string SpokenText(std::string_view text);

// Page texts: the codes in braces set the font and are removed from the text.
Font FontFromCodes(std::string& text);

// Takes the groups in braces out of the text, first to last: each code (the text
// between "{" and "}", upper-cased) goes to visit, then every occurrence of its group
// is removed. A "{" without a "}" after it ends the walk; the rest stays as written.
void TakeBraceCodes(std::string& text, const std::function<void(const std::string& code)>& visit);

}  // namespace zeznik::pages
