// Compiles pattern descriptions into metafiles and field lists.
#include "tools/PatternCompiler.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/CodePage.h"
#include "engine/TextFile.h"
#include "engine/Value.h"
#include "printing/core/PatternField.h"
#include "tools/WmfWriter.h"

namespace zeznik::tools {

namespace {

using printing::PatternField;

// A token's text has its quotes removed; quoted records that it came from double quotes, so Has
// and the text statement can tell a literal "bold" from the option bold.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line at blanks and tabs and keeps a quoted run as one token even if it holds blanks. An
// unquoted token runs to the next blank, so a quote inside it stays part of its text; number is
// used only in the error message.
std::vector<Token> Tokenize(std::string_view line, int number) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // '#' followed by a blank (or first on the line) starts a comment; #RRGGBB is a colour.
        if (line[i] == '#' && (tokens.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
            break;
        Token token;
        if (line[i] == '"') {
            // For "Tax office" followed by more words, close is the second quote and the token
            // gets Tax office; the text between the quotes is taken as it stands, with no escapes.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                throw PatternSyntaxError("line " + std::to_string(number) + ": unclosed quotation mark");
            token.text = std::string(line.substr(i + 1, close - i - 1));
            token.quoted = true;
            i = close + 1;
        } else {
            // end is npos for the last word, which then runs to the end of the line.
            const std::size_t end = line.find_first_of(" \t", i);
            token.text = std::string(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

class Compiler {
public:
    // Each line is tokenized and run as one statement in order, so font, pen and color affect only
    // later lines. Blank and comment-only lines still advance the count. The background and field
    // list are produced only after every line passes.
    CompiledPattern Run(std::string_view description) {
        int number = 0;
        ForEachLine(description, [&](std::string_view line) {
            ++number;
            // line_ is set first so every Fail during this statement names this line.
            line_ = number;
            tokens_ = Tokenize(line, number);
            if (!tokens_.empty()) Statement();
        });
        if (!writer_) Fail("the description has no page statement");
        return {writer_->Finish(), printing::WritePatternFields(fields_)};
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw PatternSyntaxError("line " + std::to_string(line_) + ": " + what);
    }

    // A missing value fails with the statement's first word, e.g. "'line' needs more values";
    // tokens_ is never empty here because Statement runs only for non-empty lines.
    const std::string& Arg(std::size_t i) const {
        if (i >= tokens_.size()) Fail("'" + tokens_[0].text + "' needs more values");
        return tokens_[i].text;
    }

    double Number(std::size_t i) const {
        // Both decimal separators become a comma before ParseNumber reads the text, so 12.5 and
        // 12,5 reach it in the same form. The 3000 cap keeps a single value well inside the int16
        // range of Units.
        std::string text = Arg(i);
        for (char& c : text) {
            if (c == '.') c = ',';
        }
        const std::optional<double> value = ParseNumber(text);
        if (!value || !std::isfinite(*value) || std::abs(*value) > 3000)
            Fail("'" + Arg(i) + "' is not a number of millimetres or points");
        return *value;
    }

    // Millimetres to the background's logical units, which are int16 in the file.
    int Units(double mm) const {
        // Tenths of a millimetre: 12.34 mm gives llround(123.4) = 123. The int16 range allows
        // about ±3276.7 mm, which a sum such as x plus width can still exceed.
        const long long units = std::llround(mm * 10);
        if (units < -32768 || units > 32767) Fail("a position lies outside the page's range");
        return static_cast<int>(units);
    }
    // Millimetres to the field list's units: pixels of the background at 96 dpi.
    static std::int32_t Pixels(double mm) { return static_cast<std::int32_t>(std::llround(mm * 96 / 25.4)); }

    // The text after '#' is read as one hex number and split into bytes: #1A2B3C gives 0x1A2B3C,
    // so red 0x1A, green 0x2B and blue 0x3C. stoul's failure on non-hex text becomes a syntax
    // error.
    WmfRgb Color(std::size_t i) const {
        const std::string& text = Arg(i);
        if (text.size() != 7 || text[0] != '#') Fail("a colour is written #RRGGBB");
        try {
            const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
            return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value)};
        } catch (const std::exception&) {
            Fail("a colour is written #RRGGBB");
        }
    }

    // Every drawing statement goes through here, which is what makes page come before them.
    WmfWriter& Writer() {
        if (!writer_) Fail("the page statement must come first");
        return *writer_;
    }

    // Looks for an option word at or after from; quoted tokens never match, so text 0 0 10 "bold"
    // stays regular.
    bool Has(std::string_view word, std::size_t from) const {
        for (std::size_t i = from; i < tokens_.size(); ++i) {
            if (!tokens_[i].quoted && tokens_[i].text == word) return true;
        }
        return false;
    }

    // Selects a pen and a brush for the next shape, deleting the ones before.
    void Tools(std::optional<WmfRgb> fill) {
        // Deleting the previous pen and brush first frees their slots, so the new ones take the
        // same lowest indices. The first shape gets pen 0 and brush 1, and every later shape
        // reuses 0 and 1.
        WmfWriter& w = Writer();
        if (pen_ >= 0) w.DeleteObject(pen_);
        if (brush_ >= 0) w.DeleteObject(brush_);
        // The width is the last pen statement's millimetres in units, 0 by default; the colour is
        // the last color statement's.
        pen_ = w.CreatePen(0, Units(penWidth_), color_);
        // Without a fill the brush is style 1 with a zero colour; with one it is style 0 in the
        // fill colour.
        brush_ = fill ? w.CreateBrush(0, *fill) : w.CreateBrush(1, {});
        w.SelectObject(pen_);
        w.SelectObject(brush_);
    }

    void Statement() {
        const std::string& word = tokens_[0].text;
        if (word == "page") {
            if (writer_) Fail("only one page statement is allowed");
            // Width and height become the bounding box and window in tenths of a millimetre,
            // matching kPatternUnitsPerInch = 254; page 210 297 gives 2100 by 2970.
            writer_.emplace(Units(Number(1)), Units(Number(2)), kPatternUnitsPerInch);
            // The background mode is set once, before any text on the page.
            writer_->SetBkMode(1);
        } else if (word == "font") {
            // The face is converted once here, so every later text statement's CreateFont gets the
            // same bytes.
            face_ = Utf8ToCp1250(Arg(1));
        } else if (word == "pen") {
            penWidth_ = Number(1);
        } else if (word == "color") {
            color_ = Color(1);
        } else if (word == "line") {
            // A line gets a fresh pen like every shape, so a pen or color statement since the last
            // shape takes effect.
            Tools(std::nullopt);
            Writer().MoveTo(Units(Number(1)), Units(Number(2)));
            Writer().LineTo(Units(Number(3)), Units(Number(4)));
        } else if (word == "rect") {
            std::optional<WmfRgb> fill;
            // A sixth token can only start the fill clause; Color(6) fails if the colour after
            // fill is missing.
            if (tokens_.size() > 5) {
                if (Arg(5) != "fill") Fail("rect takes only 'fill #RRGGBB' after its size");
                fill = Color(6);
            }
            Tools(fill);
            const int x = Units(Number(1));
            const int y = Units(Number(2));
            // Width and height are rounded apart from x and y: rect 10.04 0 10.04 5 gives left 100
            // and right 200.
            Writer().Rectangle(x, y, x + Units(Number(3)), y + Units(Number(4)));
        } else if (word == "boxes") {
            Tools(std::nullopt);
            const double x = Number(1);
            const double y = Number(2);
            const double width = Number(3);
            const double height = Number(4);
            const double count = Number(5);
            // All boxes share one pen and brush. boxes 10 20 5 6 3 with no PITCH gives lefts of
            // 10, 15 and 20 mm, each box 5 wide.
            const double pitch = tokens_.size() > 6 ? Number(6) : width;
            // count must be whole: 2.5 fails, as do 0 and 201.
            if (count < 1 || count > 200 || count != std::floor(count)) Fail("a row holds 1 to 200 boxes");
            for (int i = 0; i < static_cast<int>(count); ++i) {
                const double left = x + pitch * i;
                Writer().Rectangle(Units(left), Units(y), Units(left + width), Units(y + height));
            }
        } else if (word == "text") {
            // SIZE is read before the quoted text is checked, so a line ending after Y fails as
            // needing more values.
            const double size = Number(3);
            if (tokens_.size() < 5 || !tokens_[4].quoted) Fail("text needs X Y SIZE \"TEXT\"");
            WmfWriter& w = Writer();
            // Points to units: 12 pt is 12 × 25.4 / 72 ≈ 4.233 mm, 42 units, written as height
            // -42. bold and italic are looked for only after the quoted text.
            const int font =
                w.CreateFont(-Units(size * 25.4 / 72), Has("bold", 5) ? 700 : 400, Has("italic", 5), face_);
            w.SelectObject(font);
            w.SetTextColor(color_);
            w.TextOut(Units(Number(1)), Units(Number(2)), Utf8ToCp1250(tokens_[4].text));
            // The font is deleted right after its one TextOut, so its slot is free again; each
            // text statement makes its own font.
            w.DeleteObject(font);
        } else if (word == "field") {
            Field();
        } else {
            Fail("unknown statement '" + word + "'");
        }
    }

    void Field() {
        // Called only for its check that page came first.
        Writer();
        PatternField field;
        field.name = Utf8ToCp1250(Arg(1));
        // The limit counts the converted bytes, not UTF-8 characters.
        if (field.name.size() > 255) Fail("a field name has at most 255 characters");
        // Positions go to 96 dpi pixels: 10 mm gives 10 × 96 / 25.4 ≈ 37.8, so 38.
        field.x = Pixels(Number(2));
        field.y = Pixels(Number(3));
        const double size = Number(4);
        if (size <= 0 || size > 200) Fail("a font size is 1 to 200 points");
        field.fontSize = static_cast<std::int32_t>(std::lround(size));
        // Options may come in any order and repeat; of text, amount and checkbox the last one
        // wins, while the style flags add up.
        for (std::size_t i = 5; i < tokens_.size(); ++i) {
            const std::string& option = tokens_[i].text;
            if (option == "text") {
                field.kind = 0;
            } else if (option == "amount") {
                field.kind = 1;
            } else if (option == "checkbox") {
                field.kind = 2;
            } else if (option == "pitch") {
                // ++i moves past the value so the loop does not read it as an option; pitch as the
                // last token fails as needing more values.
                field.pitch = Pixels(Number(++i));
            } else if (option == "right") {
                field.rightAlign = 1;
            } else if (option == "bold") {
                field.style |= printing::kStyleBold;
            } else if (option == "italic") {
                field.style |= printing::kStyleItalic;
            } else if (option == "underline") {
                field.style |= printing::kStyleUnderline;
            } else if (option == "strikeout") {
                field.style |= printing::kStyleStrikeOut;
            } else {
                Fail("unknown field option '" + option + "'");
            }
        }
        fields_.push_back(std::move(field));
    }

    std::optional<WmfWriter> writer_;
    std::vector<PatternField> fields_;
    std::vector<Token> tokens_;
    int line_ = 0;
    std::string face_ = "Arial";
    double penWidth_ = 0;
    WmfRgb color_;
    int pen_ = -1;
    int brush_ = -1;
};

}  // namespace

CompiledPattern CompilePattern(std::string_view description) { return Compiler().Run(description); }

}  // namespace zeznik::tools
