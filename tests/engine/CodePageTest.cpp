// The Windows-1250 code page: conversion to and from UTF-8 and Polish letter case.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/CodePage.h"

namespace zeznik {
namespace {

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);

    // Each byte becomes its own character: no two bytes share a UTF-8 form.
    std::set<std::string> forms;
    for (const char c : all)
        forms.insert(Cp1250ToUtf8(std::string(1, c)));
    EXPECT_EQ(forms.size(), 256u);
}

// Each Polish letter: lower case and upper case, as UTF-8 and as Windows-1250 bytes.
struct PolishLetter {
    const char* lowerUtf8;
    const char* upperUtf8;
    char lower;
    char upper;
};

const std::vector<PolishLetter>& PolishLetters() {
    static const std::vector<PolishLetter> letters = {
        {"ą", "Ą", '\xB9', '\xA5'}, {"ć", "Ć", '\xE6', '\xC6'}, {"ę", "Ę", '\xEA', '\xCA'},
        {"ł", "Ł", '\xB3', '\xA3'}, {"ń", "Ń", '\xF1', '\xD1'}, {"ó", "Ó", '\xF3', '\xD3'},
        {"ś", "Ś", '\x9C', '\x8C'}, {"ź", "Ź", '\x9F', '\x8F'}, {"ż", "Ż", '\xBF', '\xAF'},
    };
    return letters;
}

TEST(CodePage, PolishLettersMapToTheirBytesBothWays) {
    for (const PolishLetter& letter : PolishLetters()) {
        SCOPED_TRACE(letter.lowerUtf8);
        EXPECT_EQ(Utf8ToCp1250(letter.lowerUtf8), std::string(1, letter.lower));
        EXPECT_EQ(Utf8ToCp1250(letter.upperUtf8), std::string(1, letter.upper));
        EXPECT_EQ(Cp1250ToUtf8(std::string(1, letter.lower)), letter.lowerUtf8);
        EXPECT_EQ(Cp1250ToUtf8(std::string(1, letter.upper)), letter.upperUtf8);
    }
    EXPECT_EQ(Utf8ToCp1250("€ „x”"), "\x80 \x84x\x94");
}

TEST(CodePage, PolishLettersChangeCaseBothWays) {
    for (const PolishLetter& letter : PolishLetters()) {
        SCOPED_TRACE(letter.lowerUtf8);
        EXPECT_EQ(UpperChar(letter.lower), letter.upper);
        EXPECT_EQ(LowerChar(letter.upper), letter.lower);
        EXPECT_EQ(UpperChar(letter.upper), letter.upper);
        EXPECT_EQ(LowerChar(letter.lower), letter.lower);
    }
    const std::string lower = Utf8ToCp1250("zażółć gęślą jaźń");
    const std::string upper = Utf8ToCp1250("ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
    EXPECT_EQ(PolishUpper(lower), upper);
    EXPECT_EQ(PolishLower(upper), lower);
}

TEST(CodePage, CaseLeavesNonLettersAlone) {
    // Multiplication and division signs sit where a letter's other case would be.
    const std::string signs = "09 [_]{~}\xD7\xF7\xDF\xB1";
    EXPECT_EQ(PolishUpper(signs), signs);
    EXPECT_EQ(PolishLower(signs), signs);
    EXPECT_EQ(PolishUpper("abcXYZ"), "ABCXYZ");
    EXPECT_EQ(PolishLower("abcXYZ"), "abcxyz");
}

TEST(CodePage, UnmappableOrMalformedUtf8BecomesQuestionMark) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"中", "?"},     // not in the code page
        {"a😀b", "a?b"},  // four-byte sequence
        {"a\x80"
         "b",
         "a?b"},          // lone continuation byte
        {"x\xC5", "x?"},  // sequence cut off at the end
        {"\xE2\x82"
         "x",
         "?x"},  // sequence broken by an ASCII byte
        {"\xFF", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.expected);
    }
}

TEST(CodePage, OverlongUtf8FormsAreMalformed) {
    // An overlong form must not smuggle in a character (here 'A' and '/'): it reads as '?'.
    for (const std::string overlong : {"\xC1\x81", "\xC0\xAF", "\xE0\x80\xAF"}) {
        SCOPED_TRACE(testing::PrintToString(overlong));
        const std::string converted = Utf8ToCp1250(overlong);
        EXPECT_FALSE(converted.empty());
        EXPECT_EQ(converted.find_first_not_of('?'), std::string::npos) << converted;
    }
}

TEST(CodePage, CodePointsEncodeAsUtf8) {
    struct Case {
        std::uint32_t cp;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x105, "\xC4\x85"},  // ą
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},  // €
        {0xD7FF, "\xED\x9F\xBF"},
        // Surrogate halves and code points past the basic plane are replaced.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << c.cp;
    }
}

}  // namespace
}  // namespace zeznik
