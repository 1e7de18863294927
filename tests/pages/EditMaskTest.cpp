// Edit masks: notation, what a field shows for a value, typing, and the text it yields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/core/EditMask.h"

namespace zeznik::pages {
namespace {

// The text after the first semicolon says whether the stored text keeps the mask's literals (1) or
// drops them (0). The text after the second semicolon is the blank shown in empty places. kDate
// leaves that blank field empty, which NotationFields shows to mean a space.
constexpr std::string_view kDate = "!99-99-9999;1;";
constexpr std::string_view kNip = "999-999-99-99;0;_";
constexpr std::string_view kPesel = "99999999999;0;_";
constexpr std::string_view kPostcode = "99-999;1;_";

// One row of a table test: the mask to build, the text handed to the operation, and the text the
// operation must return.
struct Case {
    std::string_view mask;
    std::string input;
    std::string expected;
};

// Builds a fresh EditMask from each row's mask and calls the given const member on it.
// SCOPED_TRACE puts the mask and input into any failure message, so the failing row can be found
// in the table.
void ExpectEach(const std::vector<Case>& cases, std::string (EditMask::*operation)(std::string_view) const) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- '" + c.input + "'");
        EXPECT_EQ((EditMask(c.mask).*operation)(c.input), c.expected);
    }
}

// A '1' and an absent second field both keep literals, while '0' drops them. The blank is '_' when
// the third field is absent and a space when it is present but empty. An empty mask is not masked
// at all.
TEST(EditMask, NotationFields) {
    EXPECT_TRUE(EditMask(kPostcode).SavesLiterals());
    EXPECT_FALSE(EditMask(kNip).SavesLiterals());
    EXPECT_EQ(EditMask(kNip).Blank(), '_');
    EXPECT_EQ(EditMask(kDate).Blank(), ' ');  // present but empty: a space
    EXPECT_EQ(EditMask("000").Blank(), '_');  // absent: the default
    EXPECT_TRUE(EditMask("000").SavesLiterals());
    EXPECT_EQ(EditMask("00;1;*").Blank(), '*');
    EXPECT_FALSE(EditMask("").IsMasked());
}

// Display of an empty value lays out the bare mask: each literal as itself and each input place as
// the blank. For example, kNip gives three blanks, a dash, three blanks, a dash, two blanks, a
// dash and two blanks.
TEST(EditMask, EmptyFieldShowsLiteralsAndBlanks) {
    ExpectEach(
        {
            {kDate, "", "  -  -    "},
            {kNip, "", "___-___-__-__"},
            {kPesel, "", "___________"},
            {kPostcode, "", "__-___"},
            {"\\99;1;*", "", "9*"},       // escaped literal
            {"_00;1;*", "", " **"},       // "_" is a literal space
            {"!>L<l<>A;1;_", "", "___"},  // directives take no position
            {"", "", ""},
        },
        &EditMask::Display);
}

// Apply feeds the typed characters into the next input place in turn. A character the place
// refuses is dropped rather than left as a hole, so '1a2' on '000' gives '12_'. Typing past the
// last place is cut off, as with '1234567' on the postcode. 'L' and 'l' take letters, 'A' and 'a'
// letters or digits, 'C' and 'c' any of the characters tried, and '#' digits and signs. '>' and
// '<' change case until '<>' turns the change off.
TEST(EditMask, TypingFillsPositionsAndRefusesWhatTheyDoNotAccept) {
    ExpectEach(
        {
            {"000;1;_", "1a2", "12_"},
            {"999;1;_", "x9", "9__"},
            {"###;1;_", "+-a5", "+-5"},
            {"LLL;1;_", "a1\xB9Z", "a\xB9Z"},  // Polish ą is a letter
            {"lll;1;_",
             "\xA5"
             "b",
             "\xA5"
             "b_"},
            {"AAA;1;_", "a!1", "a1_"},
            {"aaa;1;_", "!x", "x__"},
            {"CCC;1;_", "!- ", "!- "},
            {"ccc;1;_", "#", "#__"},
            {">LL;1;_", "a\xB9", "A\xA5"},  // ą upper-cased to Ą
            {"<LL;1;_", "A\xA5", "a\xB9"},
            {">L<L;1;_", "aB", "Ab"},
            {">L<>L;1;_", "aB", "AB"},
            {"\\A00;1;_", "12", "A12"},   // literals are skipped ...
            {"\\A00;1;_", "A12", "A12"},  // ... or taken when typed
            {kPostcode, "12345", "12-345"},
            {kPostcode, "12-345", "12-345"},
            {kPostcode, "1a2", "12-___"},
            {kPostcode, "1234567", "12-345"},
            {kNip, "1234563218", "123-456-32-18"},
            {kDate, "29022016", "29-02-2016"},
            {"", "free text", "free text"},
        },
        &EditMask::Apply);
}

// Unlike Apply, Display keeps a refused character's place as a blank, so '1x2' on '000' gives
// '1_2'. Literals already present in the value are matched in place. With '!' the value is
// right-aligned: '5' on '!999' gives '__5', while '999' gives '5__'.
TEST(EditMask, StoredValueIsShownInTheMask) {
    ExpectEach(
        {
            {kNip, "1234563218", "123-456-32-18"},
            {kNip, "123-456-32-18", "123-456-32-18"},  // stored with its literals
            {kNip, "12345", "123-45_-__-__"},
            {kPostcode, "12-345", "12-345"},
            {kPostcode, "  -   ", "__-___"},
            {kDate, "29-02-2016", "29-02-2016"},
            {kDate, "  -  -    ", "  -  -    "},
            {kDate, "1-2-2016", " 1- 2-2016"},  // "!": filled from the right, literals kept in place
            {"!999;0;_", "5", "__5"},
            {"999;0;_", "5", "5__"},
            {"000;1;_", "1x2", "1_2"},  // a refused character leaves its place empty
            {">LLL;1;_", "abc", "ABC"},
            {"", "abc", "abc"},
        },
        &EditMask::Display);
}

// Text is what the field yields for storing: literals are kept or dropped by the mask's second
// field, and blanks become spaces. For kNip and kPesel trailing blanks are cut, so '123-4__-__-__'
// gives '1234' and an all-blank value gives an empty text. The postcode keeps its trailing spaces.
TEST(EditMask, TextKeepsOrDropsLiteralsAndShowsBlanksAsSpaces) {
    ExpectEach(
        {
            {kPostcode, "12-345", "12-345"},
            {kPostcode, "1_-___", "1 -   "},
            {kNip, "123-456-32-18", "1234563218"},
            {kNip, "___-___-__-__", ""},  // untouched: nothing for the exit check to report
            {kNip, "123-4__-__-__", "1234"},
            {kNip, "1_3-___-__-__", "1 3"},
            {kPesel, "___________", ""},
            {kDate, "  -  -    ", "  -  -    "},
            {kDate, "29-02-2016", "29-02-2016"},
            {"!999;0;_", "__5", "5"},    // "!" trims leading blanks ...
            {"!999;0;_", "5__", "5  "},  // ... and keeps trailing ones
            {"", "ab ", "ab "},
        },
        &EditMask::Text);
}

// Round trip for partial and full typing: Display of the Text of what Apply showed must give back
// the same shown string. If it did not, storing a value and showing it again would move characters
// to other places.
TEST(EditMask, TextShownAgainGivesTheSameDisplay) {
    for (const auto& [mask, typed] : std::vector<std::pair<std::string_view, std::string>>{{kNip, "1234"},
                                                                                           {kNip, "1234563218"},
                                                                                           {kPesel, "123"},
                                                                                           {kPostcode, "1"},
                                                                                           {kPostcode, "12345"},
                                                                                           {kDate, "2902"},
                                                                                           {kDate, "29022016"},
                                                                                           {"!999;0;_", "5"}}) {
        SCOPED_TRACE(std::string(mask) + " " + typed);
        const EditMask editMask(mask);
        const std::string shown = editMask.Apply(typed);
        EXPECT_EQ(editMask.Display(editMask.Text(shown)), shown);
    }
}

// IsEmpty holds when every input place has the blank, which for kDate is a space. IsComplete asks
// only that each '0' place is filled, so '12-__' on '00-99' is complete while '1_-99' is not.
TEST(EditMask, EmptyAndComplete) {
    const EditMask nip(kNip);
    EXPECT_TRUE(nip.IsEmpty("___-___-__-__"));
    EXPECT_FALSE(nip.IsEmpty("___-__1-__-__"));
    EXPECT_TRUE(EditMask(kDate).IsEmpty("  -  -    "));

    const EditMask mixed("00-99;1;_");
    EXPECT_TRUE(mixed.IsComplete("12-__"));  // the 9 places are optional
    EXPECT_FALSE(mixed.IsComplete("1_-99"));
    // Text shorter than the mask counts its missing places as empty, so the required place after
    // '1' fails.
    EXPECT_FALSE(mixed.IsComplete("1"));  // places past the text are empty

    // A default-built EditMask has no places: only the empty string is empty, and the empty string
    // counts as complete.
    EXPECT_TRUE(EditMask().IsEmpty(""));
    EXPECT_FALSE(EditMask().IsEmpty(" "));
    EXPECT_TRUE(EditMask().IsComplete(""));
}

// Editing in place asks each position what it takes: literals take nothing, case directives apply.
TEST(EditMask, PositionsTellWhatTheyTake) {
    // Size counts literal and input places but not the '!' directive, so '99-99-9999' gives 10.
    // IsEditable is false on a literal and past the end. FitAt returns the character as the place
    // would take it, or a zero character when the place refuses it.
    const EditMask date("!99-99-9999;1;");
    ASSERT_EQ(date.Size(), 10u);
    EXPECT_TRUE(date.IsEditable(0));
    EXPECT_FALSE(date.IsEditable(2));
    EXPECT_FALSE(date.IsEditable(10));
    EXPECT_EQ(date.FitAt(0, '7'), '7');
    EXPECT_EQ(date.FitAt(0, 'x'), '\0');
    EXPECT_EQ(date.FitAt(2, '-'), '\0');
    const EditMask upper(">LL;1;_");
    // The '>' directive applies at place 1 too, so a typed 'a' fits there as 'A'.
    EXPECT_EQ(upper.FitAt(1, 'a'), 'A');
}

}  // namespace
}  // namespace zeznik::pages
