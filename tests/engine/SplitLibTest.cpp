// Field splitting of script lines and the small cutting routines under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SplitLib.h"

namespace zeznik {
namespace {

// k separators give k + 1 fields and spaces are kept, but empty text gives no fields at all rather
// than one empty field.
TEST(SplitText, KSeparatorsGiveKPlusOneUntrimmedElements) {
    struct Case {
        std::string text;
        StringArray expected;
    };
    const std::vector<Case> cases = {
        {"", {}},          {"a", {"a"}},    {"a||b|", {"a", "", "b", ""}},
        {"|x", {"", "x"}}, {"|", {"", ""}}, {" FORM | p1 |", {" FORM ", " p1 ", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(SplitText(c.text, "|"), c.expected);
    }
}

// With an empty separator the text is not returned whole; the result is empty.
TEST(SplitText, EmptySeparatorGivesNoElements) { EXPECT_TRUE(SplitText("a|b", "").empty()); }

TEST(StripLeadingSpaces, RemovesOnlyCharacter32) {
    EXPECT_EQ(StripLeadingSpaces("   a b "), "a b ");
    // A tab stays: only character 32 counts as a space here.
    EXPECT_EQ(StripLeadingSpaces("\ta"), "\ta");
    EXPECT_EQ(StripLeadingSpaces("   "), "");
}

// The result is the 1-based position of the nth separator, e.g. the second '|' in "a|b|c" is at 4;
// it is 0 when fewer than n occur.
TEST(NthPos, CountsOccurrencesFromTheLeft) {
    struct Case {
        std::string text;
        std::size_t n;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"a|b|c", 1, 2}, {"a|b|c", 2, 4}, {"a|b|c", 3, 0}, {"|", 1, 1}, {"abc", 1, 0}, {"", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' n=" + std::to_string(c.n));
        EXPECT_EQ(NthPos("|", c.text, c.n), c.expected);
    }
}

TEST(TextBefore, StopsAtTheFirstSeparator) {
    EXPECT_EQ(TextBefore("abc|def|g", '|'), "abc");
    EXPECT_EQ(TextBefore("abc", '|'), "abc");
    EXPECT_EQ(TextBefore("|x", '|'), "");
    EXPECT_EQ(TextBefore("", '|'), "");
}

// The rest keeps its leading separator, except with a space separator, where the separator and all
// spaces after it are dropped.
TEST(CutField, ReturnsTheHeadAndLeavesTheRestFromTheSeparator) {
    struct Case {
        std::string text;
        char separator;
        std::string head;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"abc|def", '|', "abc", "|def"},
        {"abc", '|', "abc", ""},
        {"|x", '|', "", "|x"},
        {"a|  b", '|', "a", "|  b"},
        // With a space as separator the spaces that follow the head are dropped.
        {"GETFILE   plik klucz", ' ', "GETFILE", "plik klucz"},
        {"", '|', "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // CutField shortens its argument in place, so each case works on a copy.
        std::string text = c.text;
        EXPECT_EQ(CutField(text, c.separator), c.head);
        EXPECT_EQ(text, c.rest);
    }
}

}  // namespace
}  // namespace zeznik
