// Edit masks: parsing the notation, showing a stored value, typing, and the field's text.
#include "pages/core/EditMask.h"

#include "engine/CodePage.h"

namespace zeznik::pages {
namespace {

// A letter is a character with an upper- and a lower-case form in the code page.
bool IsLetter(char c) { return UpperChar(c) != LowerChar(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads the notation up to its first ";": each non-directive character adds one Position stamped
// with the case mode in force there, so "99>LL" gives two digit places and two upper-casing letter
// places. Directives only change state and add nothing.
EditMask::EditMask(std::string_view notation) {
    CaseMode caseMode = CaseMode::Keep;
    std::size_t i = 0;
    for (; i < notation.size() && notation[i] != ';'; ++i) {
        const char c = notation[i];
        // The position is prepared before the switch; directive cases leave by continue, so only
        // the break cases reach push_back.
        Position position;
        position.caseMode = caseMode;
        switch (c) {
            case '!':
                rightAligned_ = true;
                continue;
            case '>':
                caseMode = CaseMode::Upper;
                continue;
            case '<':
                caseMode = CaseMode::Lower;
                // "<>" returns to Keep; the index skips the ">" so it is not read again as the
                // upper-case directive.
                if (i + 1 < notation.size() && notation[i + 1] == '>') {
                    caseMode = CaseMode::Keep;
                    ++i;
                }
                continue;
            case '\\':
                // A backslash that ends the mask part still adds a position, a literal space by
                // default.
                if (i + 1 < notation.size()) position.literal = notation[++i];
                break;
            case '_':
                position.literal = ' ';
                break;
            case '0':
            case '9':
                position.accepts = Accepts::Digit;
                position.required = c == '0';
                break;
            case '#':
                position.accepts = Accepts::DigitOrSign;
                break;
            case 'L':
            case 'l':
                position.accepts = Accepts::Letter;
                position.required = c == 'L';
                break;
            case 'A':
            case 'a':
                position.accepts = Accepts::Alphanumeric;
                position.required = c == 'A';
                break;
            case 'C':
            case 'c':
                position.accepts = Accepts::Any;
                position.required = c == 'C';
                break;
            default:
                // Any other character, letters such as "x" included, is a literal that shows in
                // place and takes no typing.
                position.literal = c;
                break;
        }
        positions_.push_back(position);
    }
    if (i >= notation.size()) return;  // no save field, no blank field

    const std::string_view rest = notation.substr(i + 1);
    const std::size_t separator = rest.find(';');
    const std::string_view saveField = rest.substr(0, separator);
    // Only a save field starting with "0" drops the literals: ";0" drops them, while ";1", ";10"
    // and ";" keep them.
    saveLiterals_ = saveField.empty() || saveField.front() != '0';
    if (separator != std::string_view::npos) {
        const std::string_view blankField = rest.substr(separator + 1);
        // The blank is read only after a second ";": "99;1" keeps "_", "99;1;" gives a space,
        // "99;1;*" gives "*".
        blank_ = blankField.empty() ? ' ' : blankField.front();
    }
}

// Case is applied before the test, so a ">" place stores the upper form of a typed letter; literal
// places refuse everything.
char EditMask::Fit(const Position& position, char c) {
    if (position.caseMode == CaseMode::Upper) c = UpperChar(c);
    if (position.caseMode == CaseMode::Lower) c = LowerChar(c);
    bool fits = false;
    switch (position.accepts) {
        case Accepts::Literal:
            break;
        case Accepts::Digit:
            fits = IsDigit(c);
            break;
        case Accepts::DigitOrSign:
            fits = IsDigit(c) || c == '+' || c == '-';
            break;
        case Accepts::Letter:
            fits = IsLetter(c);
            break;
        case Accepts::Alphanumeric:
            fits = IsLetter(c) || IsDigit(c);
            break;
        case Accepts::Any:
            // Control characters below 0x20 are refused; bytes from 0x80 up pass, so code-page
            // letters fit a "C" place.
            fits = static_cast<unsigned char>(c) >= 0x20;
            break;
    }
    return fits ? c : '\0';
}

bool EditMask::IsLiteralChar(char c) const {
    for (const Position& position : positions_) {
        if (position.accepts == Accepts::Literal && position.literal == c) return true;
    }
    return false;
}

// An index past the end counts as empty, so a short or empty shown text reads as an untouched
// field.
bool EditMask::IsEmptyPlace(std::string_view displayed, std::size_t index) const {
    return index >= displayed.size() || displayed[index] == blank_ || displayed[index] == ' ';
}

// Worked case: mask "99-99" (blank "_") with stored "1234" fills 1 and 2, shows "-" without taking
// the "3", then fills 3 and 4, giving "12-34"; stored "12-34" gives the same. With "!99", stored
// "5" gives "_5".
std::string EditMask::Display(std::string_view storedText) const {
    if (!IsMasked()) return std::string(storedText);
    const std::size_t count = positions_.size();
    std::string out(count, blank_);
    std::size_t taken = 0;
    for (std::size_t k = 0; k < count; ++k) {
        // With "!" both the mask and the stored text are walked from their ends.
        const std::size_t p = rightAligned_ ? count - 1 - k : k;
        const Position& position = positions_[p];
        const bool more = taken < storedText.size();
        const char c = more ? storedText[rightAligned_ ? storedText.size() - 1 - taken : taken] : '\0';
        if (position.accepts == Accepts::Literal) {
            out[p] = position.literal;
            // A stored character that differs from the literal is not consumed: the next position
            // tries it again.
            if (more && c == position.literal) ++taken;
            continue;
        }
        if (!more) continue;
        if (c == blank_ || c == ' ') {
            ++taken;
        } else if (const char fitted = Fit(position, c)) {
            out[p] = fitted;
            ++taken;
        } else if (!IsLiteralChar(c)) {
            ++taken;  // refused and dropped; a refused literal waits for its own position
        }
    }
    return out;
}

// Typing starts from the empty display and keeps p at the next unfilled position. With "99-99",
// typed "1234" gives "12-34": the "3" steps over the non-matching literal into the next digit
// place.
std::string EditMask::Apply(std::string_view typed) const {
    if (!IsMasked()) return std::string(typed);
    std::string out = Display({});
    std::size_t p = 0;
    for (const char c : typed) {
        bool tookLiteral = false;
        // A literal that does not match is still passed; a matching one consumes the typed
        // character instead of an editable place.
        while (p < positions_.size() && positions_[p].accepts == Accepts::Literal) {
            tookLiteral = positions_[p++].literal == c;
            if (tookLiteral) break;
        }
        if (tookLiteral) continue;
        if (p >= positions_.size()) break;
        // A refused character is dropped and p stays, so the next character tries the same place.
        if (const char fitted = Fit(positions_[p], c)) out[p++] = fitted;
    }
    return out;
}

// Worked case: mask "99-99;0" showing "1_-__" yields "1" and three spaces, trimmed to "1"; with
// saved literals it yields "1 -  " untrimmed.
std::string EditMask::Text(std::string_view displayed) const {
    if (!IsMasked()) return std::string(displayed);
    std::string out;
    out.reserve(positions_.size());
    for (std::size_t p = 0; p < positions_.size(); ++p) {
        if (positions_[p].accepts == Accepts::Literal) {
            if (saveLiterals_) out.push_back(positions_[p].literal);
        } else {
            out.push_back(IsEmptyPlace(displayed, p) ? ' ' : displayed[p]);
        }
    }
    if (!saveLiterals_) {
        if (rightAligned_) {
            const std::size_t first = out.find_first_not_of(' ');
            // An all-space text gives npos, so everything is erased and an untouched field yields
            // "".
            out.erase(0, first == std::string::npos ? out.size() : first);
        } else {
            const std::size_t last = out.find_last_not_of(' ');
            out.erase(last == std::string::npos ? 0 : last + 1);
        }
    }
    return out;
}

bool EditMask::IsEmpty(std::string_view displayed) const {
    if (!IsMasked()) return displayed.empty();
    for (std::size_t p = 0; p < positions_.size(); ++p) {
        if (positions_[p].accepts != Accepts::Literal && !IsEmptyPlace(displayed, p)) return false;
    }
    return true;
}

// Literal places are never required; with no positions the answer is true.
bool EditMask::IsComplete(std::string_view displayed) const {
    for (std::size_t p = 0; p < positions_.size(); ++p) {
        if (positions_[p].required && IsEmptyPlace(displayed, p)) return false;
    }
    return true;
}

}  // namespace zeznik::pages
