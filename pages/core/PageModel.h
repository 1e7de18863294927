// The page model's building blocks: fonts, the text measurer, the controls a page
// creates and the host that shows messages and takes commands for the main window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeznik::pages {

// Windows colour values: red in the low byte, green in the next, blue in the third.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kGreen = 0x008000;  // RGB (0, 128, 0)
// The text of a disabled control: grey, yet 4.5:1 both on the white page and on the
// greyed background of a disabled field.
inline constexpr Colour kDisabledGrey = 0x6C6C6C;       // RGB (108, 108, 108)
inline constexpr Colour kDisabledFieldBase = 0xF0F0F0;  // RGB (240, 240, 240)

inline constexpr std::string_view kDefaultFace = "MS Sans Serif";
inline constexpr std::string_view kPageFace = "Arial";

struct Font {
    std::string face{kDefaultFace};
    int size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Colour colour = kBlack;
    friend bool operator==(const Font&, const Font&) = default;
};

// Measures texts for the layout, in pixels of the page's resolution. The Qt view
// supplies one backed by real fonts; headless hosts use FixedMeasurer.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the text on one line.
    virtual int TextWidth(std::string_view text, const Font& font) const = 0;
    // Height of the text laid out with word breaks in the given width.
    virtual int WrappedHeight(std::string_view text, const Font& font, int width) const = 0;
    // Height of an HTML document shown in the given width.
    virtual int HtmlHeight(std::string_view html, int width) const = 0;
};

// A deterministic measurer: every character is ceil(5/8 of the point size) wide
// (one more in bold), a line is 13/8 of the point size high, words wrap greedily.
class FixedMeasurer final : public TextMeasurer {
public:
    int TextWidth(std::string_view text, const Font& font) const override;
    int WrappedHeight(std::string_view text, const Font& font, int width) const override;
    int HtmlHeight(std::string_view html, int width) const override;
};

enum class ControlKind {
    Label,    // text, heading, description, field label
    Link,     // URL label
    Hint,     // hint link opening the information text
    Html,     // HTML view
    Bevel,    // line or frame
    Group,    // group box (also the frameless box of a yes/no pair)
    Panel,    // information panel
    Button,   // PRINTALL and the read-only page's edit button
    Amount,   // FLOAT, FLOATOLD
    Plus,     // the "+" button of FLOAT
    Edit,     // EDIT, EDITCHOICE
    Date,     // EDITDATE
    Combo,    // COMBO
    Radio,    // CHOICE|RADIO, YESNO
    Check,    // CHOICE|CHECK
    Chooser,  // the list button of EDITCHOICE
    Clear,    // the clear button of EDITCHOICE
};

// The name zeznik-tool prints for a kind.
std::string_view ControlKindName(ControlKind kind);

enum class Alignment { Left, Centre, Right };

// One control the page created. Geometry is in the page's pixels, relative to the
// control's container. Texts are Windows-1250.
struct Control {
    ControlKind kind = ControlKind::Label;
    std::string key;     // binding key (the hint); for a group box its group name
    int container = -1;  // index of the group box or panel holding it; -1 the scrolling area
    int x = 0, y = 0, width = 0, height = 0;
    bool enabled = true;
    Font font;
    Alignment alignment = Alignment::Left;
    Colour colour = kWhite;  // background of panels, HTML views and the page
    std::string text;        // caption, label text, the text a field shows
    std::string target;      // link target, HTML file, banner click target
    int tag = -1;            // hint index, dependents index, chooser index
    int bevelShape = 3;
    int action = 0;  // PRINTALL action

    // Input state.
    bool checked = false;
    double amount = 0;
    bool forceNegative = false;
    std::string displayFormat;
    int maxLength = 0;
    std::string mask;       // edit mask, empty for none
    std::string exitCheck;  // NIP, PESEL, DATE or empty
    std::vector<std::string> items;
    int selected = -1;
    std::string source;     // COMBO: list file, then "|" and the column when there is one
    int chooserField = -1;  // chooser and clear buttons: the index of their text field

    // What a screen reader says. The name is the visible label: a field's label, or its
    // description when it has none, or the text just above it; a box's caption; a group
    // box's caption, the frameless box of a yes/no pair its question. The description is
    // the longer text that goes with it (a field's description, a chooser button's field,
    // the question of a radio button that no group box carries). One line, Windows-1250.
    std::string accessibleName;
    std::string accessibleDescription;
    int labelFor = -1;     // a field's label or description: the index of its field
    bool heading = false;  // the page's heading (HEAD)
    // A computed text (TEXTVAR) the Tab reaches, so that figures such as the result can be
    // heard without exploring the screen.
    bool readable = false;

    bool IsInput() const;
};

// What a page asks of the window around it.
class PageHost {
public:
    enum class Answer { Ok, Yes, No, Closed };
    virtual ~PageHost() = default;
    // The message window: caption and text; question = Yes and No buttons, else OK.
    virtual Answer ShowMessage(std::string_view caption, std::string_view text, bool question) = 0;
    // Posts a command code to the main window (never runs it at once). A host
    // without a main window (a headless run) ignores it.
    virtual void PostCommand(int /*code*/) {}
    // The adding machine for the amount field of that key: the host finds the
    // field's calculation sheet, shows it, keeps the edited sheet and returns the
    // total; nothing when the user cancels (or there is no user). fieldAmount: what the
    // field holds now, the sheet's first row when the field has no sheet yet.
    virtual std::optional<double> OpenAddingMachine(std::string_view /*key*/, double /*fieldAmount*/) {
        return std::nullopt;
    }
    // The chooser of a list with a title, opened with the field's text; the chosen
    // text, or nothing when the user cancels (or there is no user).
    virtual std::optional<std::string> OpenChooser(std::string_view /*title*/, std::string_view /*listName*/,
                                                   std::string_view /*currentText*/) {
        return std::nullopt;
    }
    // CMD|BANNER: picture resource of a type in banner image n, with a click target.
    virtual void ShowBanner(int /*number*/, std::string_view /*resource*/, std::string_view /*type*/,
                            std::string_view /*target*/) {}
};

// Codes of the main window's command queue; a page posts the ones from 9 on.
enum CommandCode : int {
    kCommandNext = 1,
    kCommandBack = 2,
    kCommandRebuild = 3,
    kCommandRestart = 4,
    kCommandAutoSave = 9,
    kCommandPrintTabShown = 10,
    kCommandPrintAll = 20,
    kCommandSaveAs = 21,
    kCommandSavePdf = 22,
    kCommandSend = 23,
    kCommandImportTaxpayer = 24,
    kCommandImportSpouse = 25,
    kCommandFileWithGateway = 26,
    kCommandNewDeclaration = 30,
    kCommandBackButton = 100,
    kCommandPreviewButton = 101,
};

}  // namespace zeznik::pages
