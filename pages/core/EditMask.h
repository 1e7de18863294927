// Edit masks of text and date fields: "mask;save;blank" as page definitions write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeznik::pages {

// A parsed edit mask. The notation is "characters;save;blank":
// - characters: one position each, except the directives. Editable positions:
//   0 digit (required), 9 digit (optional), # digit or sign + - (optional),
//   L letter (required), l letter (optional), A letter or digit (required), a (optional),
//   C any character (required), c (optional).
//   Directives: > upper-cases the following positions, < lower-cases them, <> ends either;
//   ! aligns a shorter stored text to the right and, when literals are not saved, trims the
//   leading blanks of the text instead of the trailing ones; \ makes the next character a literal;
//   _ is a literal space. Every other character (such as "-") is a literal shown in place.
// - save: "0" leaves the literals out of the field's text; anything else (or nothing) keeps them.
// - blank: the character shown in empty places; "_" when the field is absent, a space when it is
//   present but empty (the date mask "!99-99-9999;1;" shows "  -  -    ").
// Letters are those of the Windows-1250 code page, Polish letters included. All texts are
// Windows-1250. A displayed text always has one character per position. An empty mask masks
// nothing: every operation passes its text through unchanged.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(std::string_view notation);

    bool IsMasked() const { return !positions_.empty(); }
    bool SavesLiterals() const { return saveLiterals_; }
    char Blank() const { return blank_; }

    // What the field shows for a stored value (a field's text, with or without literals). Stored
    // characters fill the editable positions in order (from the right with "!"); a stored character
    // equal to the literal at hand is taken as that literal; a space or the blank character leaves
    // a place empty; a character the place refuses leaves it empty (and, when it is one of the
    // mask's literals, waits for that literal). Extra characters are dropped.
    std::string Display(std::string_view storedText) const;

    // What the field shows after typing `typed` into an empty field: each character goes into the
    // next editable position (literals are skipped, or taken when the typed character is that
    // literal); a character the position refuses is dropped. Case directives apply.
    std::string Apply(std::string_view typed) const;

    // The text the field yields for what it shows: the literals when they are saved, empty places
    // as spaces. When literals are not saved, trailing spaces are trimmed (leading ones with "!"),
    // so an untouched field of such a mask yields empty text.
    std::string Text(std::string_view displayed) const;

    // Positions of the shown text; an editable one takes typed characters, a literal does not.
    std::size_t Size() const { return positions_.size(); }
    bool IsEditable(std::size_t position) const {
        return position < positions_.size() && positions_[position].accepts != Accepts::Literal;
    }
    // The character as typing c puts it into the position (case applied), or '\0' when
    // the position refuses it.
    char FitAt(std::size_t position, char c) const {
        return IsEditable(position) ? Fit(positions_[position], c) : '\0';
    }

    // No editable position holds a character (unmasked: the text is empty).
    bool IsEmpty(std::string_view displayed) const;
    // Every required position (0, L, A, C) holds a character.
    bool IsComplete(std::string_view displayed) const;

private:
    enum class Accepts : char { Literal, Digit, DigitOrSign, Letter, Alphanumeric, Any };
    enum class CaseMode : char { Keep, Upper, Lower };
    struct Position {
        Accepts accepts = Accepts::Literal;
        bool required = false;
        CaseMode caseMode = CaseMode::Keep;
        char literal = ' ';
    };

    // The character as it goes into the position (case applied), or '\0' when it is refused.
    static char Fit(const Position& position, char c);
    bool IsLiteralChar(char c) const;
    bool IsEmptyPlace(std::string_view displayed, std::size_t index) const;

    std::vector<Position> positions_;
    bool rightAligned_ = false;
    bool saveLiterals_ = true;
    char blank_ = '_';
};

}  // namespace zeznik::pages
