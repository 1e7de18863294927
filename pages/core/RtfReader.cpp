// The rich text reader: one pass over the bytes with an explicit group stack.
#include "pages/core/RtfReader.h"

#include <cstdint>
#include <utility>

#include "engine/CodePage.h"

namespace zeznik::pages {

namespace {

// Nesting beyond this depth is flattened so that hostile input cannot exhaust memory.
constexpr std::size_t kMaxDepth = 256;

// Formatting state of one group. '{' pushes a copy of the enclosing state, so a change made inside
// a group is undone by its closing '}'.
struct State {
    RtfRun format;
    int skipAfterUnicode = 1;  // \ucN
    bool skip = false;         // a destination without text
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-hex character, which the \' escape reads as a cut escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose contents are dropped. The word is compared exactly against each entry in
// turn.
bool IsSkippedDestination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {
        "fonttbl",   "colortbl",      "stylesheet",   "info",      "pict",
        "header",    "footer",        "headerl",      "headerr",   "headerf",
        "footerl",   "footerr",       "footerf",      "listtable", "listoverridetable",
        "rsidtbl",   "generator",     "latentstyles", "themedata", "colorschememapping",
        "datastore", "xmlnstbl",      "object",       "fldinst",   "filetbl",
        "revtbl",    "pgdsctbl",      "bkmkstart",    "bkmkend",   "nonshppict",
        "mmathPr",   "wgrffmtfilter", "pnseclvl",     "template"};
    for (const std::string_view skipped : kSkipped) {
        if (word == skipped) return true;
    }
    return false;
}

// The text of a symbol word (\emdash, \bullet, ...), or empty text.
std::string_view SymbolOf(std::string_view word) {
    // Words that stand for one character. A word not listed gives an empty view, and the caller
    // reads that as "no symbol".
    static constexpr std::pair<std::string_view, std::string_view> kSymbols[] = {
        {"emdash", "\u2014"}, {"endash", "\u2013"},    {"bullet", "\u2022"},   {"lquote", "\u2018"},
        {"rquote", "\u2019"}, {"ldblquote", "\u201E"}, {"rdblquote", "\u201D"}};
    for (const auto& [name, text] : kSymbols) {
        if (word == name) return text;
    }
    return {};
}

// One Reader serves one Read call: Read pushes the base state, and the position and paragraphs
// carry over.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::vector<RtfParagraph> Read() {
        // The base state is never popped, because '}' pops only while more than one state remains.
        stack_.push_back(State());
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_++];
            if (c == '{') {
                // At the depth limit a '{' only counts in flattened_. Its matching '}' is taken
                // from that count first, so deeper groups share the deepest pushed state and their
                // changes stay in it until that group closes.
                if (stack_.size() < kMaxDepth)
                    stack_.push_back(stack_.back());
                else
                    ++flattened_;
            } else if (c == '}') {
                // A '}' with no open group is ignored.
                if (flattened_ > 0)
                    --flattened_;
                else if (stack_.size() > 1)
                    stack_.pop_back();
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the file carry no meaning.
            } else {
                // Any other byte is a Windows-1250 character, converted one byte at a time.
                Text(std::string(1, c));
            }
        }
        // A final empty paragraph is dropped unless it is the only one. "{\rtf1 a\par}" reads as
        // "a" then an empty paragraph, which is removed; "{\rtf1 }" keeps its single empty
        // paragraph.
        if (!paragraphs_.back().runs.empty() || paragraphs_.size() == 1) return std::move(paragraphs_);
        paragraphs_.pop_back();  // the break after the last paragraph opens no new one
        return std::move(paragraphs_);
    }

private:
    State& Current() { return stack_.back(); }

    void Text(const std::string& cp1250) { AppendUtf8(Cp1250ToUtf8(cp1250)); }

    // Text joins the last run when that run's formatting is equal. Both sides are compared with
    // their text cleared, so "a" then "b" in one format make the single run "ab", and a \b between
    // them starts a new run.
    void AppendUtf8(const std::string& utf8) {
        if (Current().skip || utf8.empty()) return;
        std::vector<RtfRun>& runs = paragraphs_.back().runs;
        RtfRun format = Current().format;
        format.text.clear();
        if (!runs.empty()) {
            RtfRun last = runs.back();
            last.text.clear();
            if (last == format) {
                runs.back().text += utf8;
                return;
            }
        }
        format.text = utf8;
        runs.push_back(std::move(format));
    }

    // A new paragraph takes the alignment of the one before it; only \pard, \ql, \qc, \qr or \qj
    // change it.
    void Paragraph() {
        if (Current().skip) return;
        const Alignment alignment = paragraphs_.back().alignment;
        paragraphs_.push_back(RtfParagraph{alignment, {}});
    }

    void SetAlignment(Alignment alignment) {
        if (!Current().skip) paragraphs_.back().alignment = alignment;
    }

    // Skips the characters that stand in for a \u character.
    void SkipFallback(int count) {
        // Each fallback character counts once: a \'hh escape is four bytes and any other byte is
        // one. A brace stops the skip, so the fallback never takes a group delimiter.
        while (count-- > 0 && pos_ < bytes_.size()) {
            if (bytes_[pos_] == '\\' && pos_ + 3 < bytes_.size() && bytes_[pos_ + 1] == '\'') {
                pos_ += 4;
            } else if (bytes_[pos_] == '{' || bytes_[pos_] == '}') {
                return;
            } else {
                ++pos_;
            }
        }
    }

    // Called after the backslash has been consumed, so pos_ is on the character after it. A
    // backslash at the very end adds nothing.
    void ControlWord() {
        if (pos_ >= bytes_.size()) return;
        const char first = bytes_[pos_];
        if (!IsLetter(first)) {
            ++pos_;
            switch (first) {
                case '\'': {
                    // \'hh gives one byte, so \'e9 is byte 0xE9 converted from Windows-1250. With
                    // a bad first digit nothing more is consumed and the following bytes read as
                    // text; with a bad second digit one byte is dropped.
                    const int high = pos_ < bytes_.size() ? HexValue(bytes_[pos_]) : -1;
                    const int low = pos_ + 1 < bytes_.size() ? HexValue(bytes_[pos_ + 1]) : -1;
                    if (high < 0) return;
                    if (low < 0) {
                        ++pos_;  // a cut escape shows nothing
                        return;
                    }
                    pos_ += 2;
                    Text(std::string(1, static_cast<char>(high * 16 + low)));
                    return;
                }
                case '*':
                    // An optional destination we do not know, when it opens its group.
                    if (pos_ >= 3 && bytes_[pos_ - 3] == '{') Current().skip = true;
                    return;
                case '~':
                    // \~ becomes a no-break space, \_ a plain hyphen, \- nothing, and a backslash
                    // before a line end a paragraph break.
                    AppendUtf8("\u00A0");
                    return;
                case '_':
                    AppendUtf8("-");
                    return;
                case '-':
                    return;  // optional hyphen
                case '\r':
                case '\n':
                    Paragraph();
                    return;
                default:
                    Text(std::string(1, first));  // \\ \{ \} and other symbols stand for themselves
                    return;
            }
        }
        const std::size_t start = pos_;
        // The word stops after 32 letters. Any letters after that are read by the main loop as
        // text.
        while (pos_ < bytes_.size() && IsLetter(bytes_[pos_]) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = bytes_.substr(start, pos_ - start);
        bool hasNumber = false;
        bool negative = false;
        long long number = 0;
        // An optional '-' and then digits. The digits add to the value only while it is below
        // 100,000,000, which keeps it in int range: \fs123456789012 gives 123456789. A '-' with no
        // digits leaves hasNumber false.
        if (pos_ < bytes_.size() && bytes_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < bytes_.size() && IsDigit(bytes_[pos_])) {
            hasNumber = true;
            if (number < 100'000'000) number = number * 10 + (bytes_[pos_] - '0');
            ++pos_;
        }
        if (negative) number = -number;
        // A single space after the word is its delimiter and is consumed. Any other character
        // stays for the main loop.
        if (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        Apply(word, hasNumber, static_cast<int>(number));
    }

    void Apply(std::string_view word, bool hasNumber, int number) {
        State& state = Current();
        // A toggle word turns on when it has no number or a nonzero one, so \b turns bold on and
        // \b0 turns it off.
        const bool on = !hasNumber || number != 0;
        if (IsSkippedDestination(word)) {
            state.skip = true;
        } else if (word == "par" || word == "sect" || word == "page") {
            Paragraph();
        } else if (word == "line") {
            AppendUtf8("\n");
        } else if (word == "tab") {
            AppendUtf8("\t");
        } else if (word == "b") {
            state.format.bold = on;
        } else if (word == "i") {
            state.format.italic = on;
        } else if (word == "ul") {
            state.format.underline = on;
        } else if (word == "ulnone") {
            state.format.underline = false;
        } else if (word == "strike") {
            state.format.strikeOut = on;
        } else if (word == "fs") {
            // \fs is in half-points, so \fs20 is 10 pt. Only 1 to 3200 is accepted, and any other
            // value leaves the size unchanged.
            if (hasNumber && number > 0 && number <= 3200) state.format.halfPoints = number;
        } else if (word == "plain") {
            // \plain resets the run to RtfRun's defaults and then sets 24 half-points (12 pt).
            const int keepSize = 24;
            state.format = RtfRun();
            state.format.halfPoints = keepSize;
        } else if (word == "pard") {
            SetAlignment(Alignment::Left);
        } else if (word == "qc") {
            SetAlignment(Alignment::Centre);
        } else if (word == "qr") {
            SetAlignment(Alignment::Right);
        } else if (word == "ql" || word == "qj") {
            SetAlignment(Alignment::Left);
        } else if (word == "uc") {
            if (hasNumber && number >= 0 && number <= 8) state.skipAfterUnicode = number;
        } else if (word == "u") {
            if (!hasNumber) return;
            const std::uint32_t cp = static_cast<std::uint32_t>(number < 0 ? number + 65536 : number) & 0xFFFF;
            if (!state.skip) {
                std::string utf8;
                zeznik::AppendUtf8(utf8, cp);
                AppendUtf8(utf8);
            }
            // The fallback is skipped even inside a skipped destination, so its characters never
            // reach the main loop.
            SkipFallback(state.skipAfterUnicode);
        } else if (const std::string_view symbol = SymbolOf(word); !symbol.empty()) {
            AppendUtf8(std::string(symbol));
        }
    }

    // A view of the caller's bytes. It must outlive the Reader, which holds because ReadRtf uses
    // it only inside one call.
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::vector<State> stack_;
    std::size_t flattened_ = 0;
    // Starts with one empty paragraph, so paragraphs_.back() is always valid.
    std::vector<RtfParagraph> paragraphs_{RtfParagraph{}};
};

}  // namespace

// Leading whitespace is skipped. Input that does not then begin with "{\rtf", empty input
// included, is read as plain text.
std::vector<RtfParagraph> ReadRtf(std::string_view bytes) {
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || bytes.substr(start, 5) != "{\\rtf") {
        // Plain text: one paragraph per line.
        std::vector<RtfParagraph> paragraphs;
        std::size_t from = 0;
        // Each '\n' ends a line, a trailing '\r' is removed, and every line becomes a paragraph,
        // empty ones included. "a\r\nb\n" gives "a", "b" and an empty paragraph, while empty input
        // gives one empty paragraph.
        while (from <= bytes.size()) {
            std::size_t end = bytes.find('\n', from);
            if (end == std::string_view::npos) end = bytes.size();
            std::string_view line = bytes.substr(from, end - from);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            RtfParagraph paragraph;
            // A non-empty line becomes a single run with the default format.
            if (!line.empty()) paragraph.runs.push_back(RtfRun{Cp1250ToUtf8(line)});
            paragraphs.push_back(std::move(paragraph));
            if (end == bytes.size()) break;
            from = end + 1;
        }
        return paragraphs;
    }
    return Reader(bytes).Read();
}

// The runs of each paragraph are concatenated, followed by '\n' after every paragraph including
// the last. An empty vector gives an empty string.
std::string RtfPlainText(const std::vector<RtfParagraph>& paragraphs) {
    std::string text;
    for (const RtfParagraph& paragraph : paragraphs) {
        for (const RtfRun& run : paragraph.runs)
            text += run.text;
        text += '\n';
    }
    return text;
}

}  // namespace zeznik::pages
