// Readers of definition fields and the page's fonts and measuring.
#include "pages/core/FrameDef_detail.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Value.h"
#include "pages/core/FrameDef.h"

namespace zeznik::pages {

namespace detail {

// Uppercases the line's first field, the keyword, with PolishUpper; a line with no fields gives an
// empty keyword instead of an out-of-range read.
std::string LineFields::UpperKeyword() const { return PolishUpper(TextBefore(Has(0) ? fields_[0] : Empty(), '|')); }

// Reads "$" followed by one to eight hexadecimal digits as hexadecimal, and anything else as a
// decimal integer. An empty field, a bad digit or a ConversionError from the decimal reader all
// give nothing.
std::optional<Colour> ReadColourNumber(std::string_view field) {
    if (field.empty()) return std::nullopt;
    if (field.front() == '$') {
        const std::string_view digits = field.substr(1);
        // Eight hexadecimal digits are the most that fit a 32-bit colour, so "$123456789" is
        // refused rather than cut.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            return std::nullopt;
        }
        return static_cast<Colour>(HexToInt(field));
    }
    try {
        return static_cast<Colour>(TextToInteger(field));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<int> ReadNumber(std::string_view field) {
    const auto number = ReadColourNumber(field);
    if (!number) return std::nullopt;
    // Hexadecimal numbers are 32-bit patterns: $FFFFFFFF is -1.
    const int value = static_cast<int>(*number);
    // The bound is checked after the 32-bit reinterpretation, so "$FFFFFFFF" passes as -1 while
    // "2000000" or "$7FFFFFFF" gives nothing.
    if (value > kMaxLayoutNumber || value < -kMaxLayoutNumber) return std::nullopt;
    return value;
}

// Adds in 64 bits before clamping, so a = 999,999,990 and b = 100 give 1,000,000,000 instead of
// wrapping past the int range.
int AddClamped(int a, long long b) {
    constexpr long long kLimit = 1'000'000'000;
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, -kLimit, kLimit));
}

// A number beyond kMaxLayoutNumber is refused here too, since ReadNumber gives nothing for it; the
// error message quotes the field as written.
int RequireNumber(std::string_view field) {
    if (const auto number = ReadNumber(field)) return *number;
    throw ConversionError("'" + std::string(field) + "' is not a valid integer value");
}

// Unlike ReadColourNumber, this checks neither the digits nor the length, looks for "$" anywhere
// in the field, and lets a decimal ConversionError reach the caller.
Colour ReadColour(std::string_view field) {
    if (field.find('$') != std::string_view::npos) return static_cast<Colour>(HexToInt(field));
    return static_cast<Colour>(TextToInteger(field));
}

Alignment ReadAlignment(std::string_view field) {
    if (field == "C") return Alignment::Centre;
    if (field == "P") return Alignment::Right;
    return Alignment::Left;
}

void ApplySizeAndStyle(Font& font, std::string_view size, std::string_view style) {
    // A size that is missing, not a number or out of range becomes 8. Style letters are matched
    // case-sensitively anywhere in the field, so "UB" gives bold and underline.
    font.size = ReadNumber(size).value_or(8);
    font.bold = style.find('B') != std::string_view::npos;
    font.italic = style.find('I') != std::string_view::npos;
    font.underline = style.find('U') != std::string_view::npos;
    font.strikeOut = style.find('S') != std::string_view::npos;
}

std::string FromUtf8(std::string_view text) { return Utf8ToCp1250(text); }

bool Equals(const Value& value, int n) {
    if (value.kind() == Value::Kind::Text) {
        const auto number = ParseNumber(*value.AsText());
        return number && *number == n;
    }
    return value.ToDouble() == n;
}

}  // namespace detail

// Repeatedly takes the first "{...}" group, hands its inner text uppercased to visit, and removes
// every copy of that group. For example, "{b}Title{12}{b}" visits "B" then "12" and leaves
// "Title".
void TakeBraceCodes(std::string& text, const std::function<void(const std::string& code)>& visit) {
    for (;;) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos) break;
        const std::size_t close = text.find('}', open);
        // A "{" without a "}" after it stays in the text as written.
        if (close == std::string::npos) break;
        const std::string group = text.substr(open, close - open + 1);
        visit(PolishUpper(group.substr(1, group.size() - 2)));
        text = ReplaceAll(text, group, "");
    }
}

// Codes B, I, U and S set the style. Any other code holding "C" is a colour read from its second
// character on, so "{c$FF0000}" reads "$FF0000". Every remaining code is a size, 8 when not a
// number, and a later size code overrides an earlier one.
Font FontFromCodes(std::string& text) {
    Font font;
    TakeBraceCodes(text, [&font](const std::string& code) {
        if (code == "B") {
            font.bold = true;
        } else if (code == "I") {
            font.italic = true;
        } else if (code == "U") {
            font.underline = true;
        } else if (code == "S") {
            font.strikeOut = true;
        } else if (code.find('C') != std::string::npos) {
            if (const auto colour = detail::ReadColourNumber(std::string_view(code).substr(1))) font.colour = *colour;
        } else {
            font.size = detail::ReadNumber(code).value_or(8);
        }
    });
    return font;
}

// Turns line breaks and tabs into spaces, collapses runs of spaces into one, and drops leading and
// trailing spaces: "  Name:\r\n  Smith " gives "Name: Smith".
std::string SpokenText(std::string_view text) {
    std::string spoken;
    spoken.reserve(text.size());
    for (const char c : text) {
        const char shown = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        if (shown == ' ' && (spoken.empty() || spoken.back() == ' ')) continue;
        spoken.push_back(shown);
    }
    while (!spoken.empty() && spoken.back() == ' ')
        spoken.pop_back();
    return spoken;
}

std::string_view ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Link:
            return "link";
        case ControlKind::Hint:
            return "hint";
        case ControlKind::Html:
            return "html";
        case ControlKind::Bevel:
            return "bevel";
        case ControlKind::Group:
            return "group";
        case ControlKind::Panel:
            return "panel";
        case ControlKind::Button:
            return "button";
        case ControlKind::Amount:
            return "amount";
        case ControlKind::Plus:
            return "plus";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Date:
            return "date";
        case ControlKind::Combo:
            return "combo";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Check:
            return "check";
        case ControlKind::Chooser:
            return "chooser";
        case ControlKind::Clear:
            return "clear";
    }
    // Reached only for a value outside the listed kinds, which is then named as a label.
    return "label";
}

// The six kinds that hold a user's value; LoadValues reads only these back, and labels, buttons
// and containers are passed over.
bool Control::IsInput() const {
    switch (kind) {
        case ControlKind::Amount:
        case ControlKind::Edit:
        case ControlKind::Date:
        case ControlKind::Combo:
        case ControlKind::Radio:
        case ControlKind::Check:
            return true;
        default:
            return false;
    }
}

namespace {

// Sizes come from scripts; they are bounded (kMaxLayoutNumber), and the products
// below are taken in 64 bits and clamped, so no script makes them overflow.
int CharWidth(const Font& font) { return (font.size * 5 + 7) / 8 + (font.bold ? 1 : 0); }
int LineHeight(const Font& font) { return (font.size * 13 + 4) / 8; }
// Negative products clamp to 0, as large ones clamp to a billion.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, 0, 1'000'000'000)); }

}  // namespace

// Counts bytes, not glyphs: ten characters at size 8 bold measure 10 * 6 = 60.
int FixedMeasurer::TextWidth(std::string_view text, const Font& font) const {
    return ClampToInt(static_cast<long long>(text.size()) * CharWidth(font));
}

// Characters per line come from the width over the character width, at least one. At width 100 and
// size 8 that is 20, so "a b" and a 45-character word take 1 + 3 lines, with the word's last 5
// characters sharing their line with what follows.
int FixedMeasurer::WrappedHeight(std::string_view text, const Font& font, int width) const {
    const int perLine = std::max(1, width / std::max(1, CharWidth(font)));
    int lines = 0;
    // Each paragraph (line break) wraps on its own; words move whole to the next line.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int used = 0;
        // An empty paragraph, such as a blank line between two breaks, still counts as one line.
        int paragraphLines = 1;
        for (const std::string& word : SplitText(paragraph, " ")) {
            const int length = static_cast<int>(std::min<std::size_t>(word.size(), 1'000'000));
            if (used > 0 && used + 1 + length <= perLine) {
                used += 1 + length;
                continue;
            }
            if (used > 0) ++paragraphLines;
            // A word longer than a line is broken over as many lines as it needs.
            paragraphLines += length > perLine ? (length - 1) / perLine : 0;
            used = length > perLine ? (length - 1) % perLine + 1 : length;
        }
        lines += paragraphLines;
        if (end == std::string_view::npos) break;
        start = end + 1;
        // LF CR and CR LF are one break.
        if (start < text.size() && (text[start] == '\r' || text[start] == '\n') && text[start] != text[end]) ++start;
    }
    // Lines times line height, clamped: 4 lines at size 8 are 52 high.
    return ClampToInt(static_cast<long long>(lines) * LineHeight(font));
}

// Markup is measured as plain text at size 10, with tags counted as characters; an empty text
// takes no room.
int FixedMeasurer::HtmlHeight(std::string_view html, int width) const {
    Font font;
    font.size = 10;
    return html.empty() ? 0 : WrappedHeight(html, font, width);
}

}  // namespace zeznik::pages
