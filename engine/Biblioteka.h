// Replacing, word routines, hexadecimal reading and the line Scrambler.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeznik {

// A set of byte values used as word delimiters.
class CharSet {
public:
    CharSet() = default;
    explicit CharSet(std::string_view members) {
        for (const char c : members)
            bits_.set(static_cast<unsigned char>(c));
    }
    bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }

private:
    std::bitset<256> bits_;
};

// The delimiter sets the engine uses.
inline const CharSet kComparisonChars{"&<=>^"};
inline const CharSet kBracketChars{"[]"};
inline const CharSet kQuoteChars{"\""};

// The one Scrambler key of the program: script files, archive entry names,
// declaration files, calculation sheets and stored lists all use it.
inline constexpr std::string_view kScramblerKey = "kwiatekz";

// The marker line that opens a scrambled script or list file.
inline constexpr std::string_view kScrambleMarker = "2fcc5f1283ee";

// Non-overlapping, left-to-right replacement; replaced text is never rescanned.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);

// Word routines: a word is a maximal run of bytes outside the delimiter set.
std::size_t CountWords(std::string_view text, const CharSet& delimiters);
std::size_t WordStart(std::size_t n, std::string_view text, const CharSet& delimiters);

struct WordAt {
    std::string word;
    std::size_t position = 0;  // 1-based start, 0 when there is no such word
};
WordAt ExtractWordN(std::size_t n, std::string_view text, const CharSet& delimiters);

// Reads the word starting at position (no skipping of delimiters) and moves
// position just past the delimiter that ends it, or to length + 1.
std::string ExtractWordAt(std::string_view text, std::size_t& position, const CharSet& delimiters);

// "$"-prefixed (or plain) hexadecimal text to a number; 0 when it is none.
std::int64_t HexToInt(std::string_view text);

// XOR with the key, two lowercase hex digits per byte.
std::string ScrambleText(std::string_view key, std::string_view plain);
// Inverse of ScrambleText; an odd last digit is ignored, an invalid pair reads as 32.
std::string UnscrambleText(std::string_view key, std::string_view scrambled);

// True when the line (spaces and control characters around it ignored) is the
// marker that opens a scrambled file.
bool IsScrambleMarker(std::string_view line);

// Removes leading and trailing bytes up to and including the space (spaces and
// control characters), as the script readers trim their lines.
std::string_view TrimView(std::string_view text);
inline std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

// Upper-cases the letters a-z only, as file-name keys are built.
std::string AsciiUpper(std::string_view text);

}  // namespace zeznik
