// Replacing, word routines, hexadecimal reading and the line Scrambler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Biblioteka.h"

namespace zeznik {
namespace {

// Returns 256 characters with the values 0 to 255 in order, so the round trips cover NUL and every
// high byte.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text, oldText, newText, expected;
    };
    // Four spaces give two: one pass only, callers repeat until no double space is left.
    const std::vector<Case> cases = {
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},
        {"    ", "  ", " ", "  "},
        {"a-b-c", "-", "", "abc"},
        {"abab", "ab", "abab", "abababab"},
        {"x^^y^^", "^^", " ", "x y "},
        {"", "a", "b", ""},
        {"xyz", "q", "r", "xyz"},
    };
    // With "aaa" and "aa" → "b", the match at index 0 is replaced and the scan resumes at index 2,
    // which gives "ba". In "abab" → "abababab" the inserted text is never searched again. An empty
    // oldText leaves the text unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' '" + c.oldText + "' -> '" + c.newText + "'");
        EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected);
    }
}

TEST(WordRoutines, CountAndFindWordsBetweenDelimiters) {
    struct Case {
        std::string text;
        const CharSet* set;
        std::size_t count;
        std::vector<std::size_t> starts;  // WordStart of 1 .. count, then 0 for count + 1
    };
    // Leading, doubled and trailing delimiters make no empty words: "&a&&b&" has two words,
    // starting at 2 and 5.
    const std::vector<Case> cases = {
        {" a = b ", &kComparisonChars, 2, {1, 5}},  // spaces belong to the words
        {"", &kComparisonChars, 0, {}},
        {"==", &kComparisonChars, 0, {}},
        {"==x", &kComparisonChars, 1, {3}},
        {"a<>b", &kComparisonChars, 2, {1, 4}},
        {"&a&&b&", &kComparisonChars, 2, {2, 5}},
        {"[x][yz]", &kBracketChars, 2, {2, 5}},
        {"say \"hi\" now", &kQuoteChars, 3, {1, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(CountWords(c.text, *c.set), c.count);
        // Positions are 1-based. In " a = b " the word " a " starts at 1 and " b " starts at 5,
        // after '=' at 4.
        for (std::size_t n = 1; n <= c.starts.size(); ++n)
            EXPECT_EQ(WordStart(n, c.text, *c.set), c.starts[n - 1]);
        // Asking for one word more than CountWords reports must give 0, the value for no such
        // word.
        EXPECT_EQ(WordStart(c.count + 1, c.text, *c.set), 0u);
    }
}

TEST(ExtractWordN, CopiesTheNthWordUpToTheNextDelimiter) {
    struct Case {
        std::size_t n;
        std::string text;
        std::string word;
        std::size_t position;
    };
    const std::vector<Case> cases = {
        {1, "A = 1 & B", "A ", 1}, {2, "A = 1 & B", " 1 ", 4}, {3, "A = 1 & B", " B", 8},
        {4, "A = 1 & B", "", 0},   {1, "<>x", "x", 3},         {1, "", "", 0},
    };
    // In "A = 1 & B", word 2 is " 1 " starting at 4, between '=' at 3 and '&' at 7. Word 4 does
    // not exist and gives "" with position 0.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' n=" + std::to_string(c.n));
        const WordAt found = ExtractWordN(c.n, c.text, kComparisonChars);
        EXPECT_EQ(found.word, c.word);
        EXPECT_EQ(found.position, c.position);
    }
}

TEST(ExtractWordAt, ReadsFromThePositionAndMovesPastTheDelimiter) {
    struct Case {
        std::string text;
        std::size_t position;
        std::string word;
        std::size_t next;
    };
    // A delimiter at the position gives an empty word and one step on ('&x', 'a=<b'); without a
    // delimiter left the position goes to length + 1; there is no stepping back to a word's start.
    const std::vector<Case> cases = {
        {"&x", 1, "", 2},     {"ab&cd", 1, "ab", 4}, {"ab&cd", 4, "cd", 6},
        {"ab&cd", 2, "b", 4}, {"a=<b", 2, "", 3},    {"ab", 3, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' at " + std::to_string(c.position));
        // The position is read and then advanced. From 1 in "ab&cd", the call reads "ab", stops at
        // '&' at 3 and moves on to 4. From 4 it reads "cd" and ends at the length plus one, 6.
        std::size_t position = c.position;
        EXPECT_EQ(ExtractWordAt(c.text, position, kComparisonChars), c.word);
        EXPECT_EQ(position, c.next);
    }
}

TEST(HexToInt, ReadsHexadecimalWithOrWithoutDollar) {
    struct Case {
        std::string text;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"1F", 31}, {"1f", 31}, {"$1F", 31}, {"$ff", 255}, {"0", 0},   {"7FFFFFFF", 2147483647},
        {"xyz", 0}, {"", 0},    {"$", 0},    {"F$", 0},    {"$$1", 0}, {"1 F", 0},
        {"-1", 0},  {"1G", 0},
    };
    // Only one leading '$' is allowed. Any other character that is not a hex digit makes the whole
    // result 0, including a space, a minus sign, a second '$' or a '$' at the end. Empty text also
    // gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(HexToInt(c.text), c.expected);
    }
}

TEST(Scrambler, XorsWithTheKeyAndWritesLowercaseHexHighDigitFirst) {
    EXPECT_EQ(ScrambleText("k", "A"), "2a");                                  // 0x41 ^ 0x6B
    // Tracing the XOR: 0x00 ^ 'a' (0x61) gives 0x61, 0xFF ^ 'b' (0x62) gives 0x9D, and 0x61 ^ 'a'
    // gives 0x00. The third byte uses the key's first character again.
    EXPECT_EQ(ScrambleText("ab", std::string("\x00\xff\x61", 3)), "619d00");  // key repeats from its start
    // With an empty key no XOR is applied, so each byte is simply written as two hex digits.
    EXPECT_EQ(ScrambleText("", "AZ"), "415a");                                // no key: the bytes themselves
    EXPECT_EQ(ScrambleText(kScramblerKey, ""), "");
}

TEST(Scrambler, ByteEqualToItsKeyByteGivesZeroPair) {
    const std::string key(kScramblerKey);
    // Each byte XORed with itself gives zero, so the output is all '0'. The extra byte equals the
    // key's first character, which checks that the key wraps around after its last byte.
    EXPECT_EQ(ScrambleText(key, key), std::string(2 * key.size(), '0'));
    EXPECT_EQ(ScrambleText(key, key + key.substr(0, 1)), std::string(2 * key.size() + 2, '0'));
}

TEST(Scrambler, ProgramKeyIsEightLowercaseLetters) {
    // Only the key's length and letter range are checked here, not its content.
    ASSERT_EQ(kScramblerKey.size(), 8u);
    for (const char c : kScramblerKey)
        EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
}

TEST(Scrambler, RoundTripsEveryByteWithEveryKey) {
    const std::vector<std::string> keys = {"", "k", "abc", std::string(kScramblerKey)};
    const std::vector<std::string> texts = {AllBytes(), "", "Line\r\nwith break", std::string(1, '\0')};
    for (const std::string& key : keys) {
        for (const std::string& text : texts) {
            SCOPED_TRACE("key '" + key + "', " + std::to_string(text.size()) + " bytes");
            const std::string scrambled = ScrambleText(key, text);
            // Every byte becomes exactly two lowercase hex digits, so the 256-byte text gives 512
            // characters. UnscrambleText must invert this for every key, including the empty one.
            ASSERT_EQ(scrambled.size(), 2 * text.size());
            EXPECT_EQ(scrambled.find_first_not_of("0123456789abcdef"), std::string::npos);
            EXPECT_EQ(UnscrambleText(key, scrambled), text);
        }
    }
}

TEST(Scrambler, UnscrambleIgnoresAnOddLastDigitAndReadsBadPairsAsSpace) {
    const std::string key(kScramblerKey);
    // "ab" scrambles to four digits. The extra "7" forms no full pair and is dropped, as is a lone
    // "7" on its own.
    EXPECT_EQ(UnscrambleText(key, ScrambleText(key, "ab") + "7"), "ab");
    EXPECT_EQ(UnscrambleText(key, "7"), "");
    // "zzzz1g" has three pairs and none of them is valid hex. Each bad pair is read as byte 32
    // before the XOR, so character j is 32 ^ key[j].
    const std::string bad = UnscrambleText(key, "zzzz1g");
    ASSERT_EQ(bad.size(), 3u);
    for (std::size_t j = 0; j < bad.size(); ++j)
        EXPECT_EQ(bad[j], static_cast<char>(32 ^ key[j])) << "pair " << j;
    // Upper-case hex digits are accepted when reading, even though scrambling writes only lower
    // case.
    EXPECT_EQ(UnscrambleText("k", "2A"), "A");  // upper-case digits are read too
    EXPECT_EQ(UnscrambleText("", "415a"), "AZ");
}

}  // namespace
}  // namespace zeznik
