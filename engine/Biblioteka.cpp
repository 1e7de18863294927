// Replacing, word routines, hexadecimal reading and the Scrambler.
#include "engine/Biblioteka.h"

#include <array>

namespace zeznik {

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
    // An empty pattern returns the text unchanged, because find would match it at every position
    // and start would never advance.
    if (oldText.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(oldText, start);
        if (at == std::string_view::npos) break;
        result.append(text.substr(start, at - start));
        result.append(newText);
        // Scanning resumes after the match, so matches never overlap: replacing "aa" with "b" in
        // "aaa" gives "ba".
        start = at + oldText.size();
    }
    result.append(text.substr(start));
    return result;
}

namespace {

// Walks words from the left; calls found(start) for each word with its 0-based start,
// stopping when found returns true. Returns the number of words seen.
template <typename Found>
std::size_t WalkWords(std::string_view text, const CharSet& delimiters, Found found) {
    // count is the 1-based number of the current word, which is passed to found along with the
    // word's 0-based start.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.Contains(text[i]))
            ++i;
        if (i >= text.size()) break;
        ++count;
        if (found(i, count)) return count;
        while (i < text.size() && !delimiters.Contains(text[i]))
            ++i;
    }
    return count;
}

}  // namespace

std::size_t CountWords(std::string_view text, const CharSet& delimiters) {
    return WalkWords(text, delimiters, [](std::size_t, std::size_t) { return false; });
}

// The start is returned 1-based, so 0 is left when there are fewer than n words or n is 0. In "
// ab cd" with a space delimiter, word 2 starts at index 5 and 6 is returned.
std::size_t WordStart(std::size_t n, std::string_view text, const CharSet& delimiters) {
    std::size_t position = 0;
    WalkWords(text, delimiters, [&](std::size_t start, std::size_t count) {
        if (count != n) return false;
        position = start + 1;
        return true;
    });
    return position;
}

WordAt ExtractWordN(std::size_t n, std::string_view text, const CharSet& delimiters) {
    WordAt result;
    result.position = WordStart(n, text, delimiters);
    if (result.position == 0) return result;
    std::size_t end = result.position - 1;
    while (end < text.size() && !delimiters.Contains(text[end]))
        ++end;
    result.word.assign(text.substr(result.position - 1, end - (result.position - 1)));
    return result;
}

std::string ExtractWordAt(std::string_view text, std::size_t& position, const CharSet& delimiters) {
    if (position == 0) position = 1;
    std::size_t i = position - 1;
    const std::size_t start = i;
    while (i < text.size() && !delimiters.Contains(text[i]))
        ++i;
    std::string word(start < text.size() ? text.substr(start, i - start) : std::string_view());
    // Adding 2 to the 0-based index of the ending delimiter skips exactly that one delimiter. In
    // "ab,cd" with "," from position 1, the word is "ab" and position becomes 4; at the end of the
    // text position becomes length + 1, and a position past the end yields an empty word.
    position = i < text.size() ? i + 2 : text.size() + 1;
    return word;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kLowerHex[] = "0123456789abcdef";

}  // namespace

std::int64_t HexToInt(std::string_view text) {
    std::string_view digits = text;
    // A "$" anywhere but in the first byte makes the text no number, so "f$f" gives 0 while "$ff"
    // gives 255.
    if (text.find('$') != std::string_view::npos) {
        if (text.front() != '$') return 0;
        digits.remove_prefix(1);
    }
    // More than 16 digits cannot be held; such a text is no number.
    if (digits.empty() || digits.size() > 16) return 0;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return 0;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    // Sixteen digits whose first digit is 8 or above come out negative through the cast.
    return static_cast<std::int64_t>(value);
}

std::string ScrambleText(std::string_view key, std::string_view plain) {
    std::string result;
    result.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(plain[i]);
        // An empty key leaves each byte as it is, so the result is plain hex; otherwise the key
        // repeats every key.size() bytes.
        if (!key.empty()) b ^= static_cast<unsigned char>(key[i % key.size()]);
        result.push_back(kLowerHex[b >> 4]);
        result.push_back(kLowerHex[b & 15]);
    }
    return result;
}

std::string UnscrambleText(std::string_view key, std::string_view scrambled) {
    // Digit values by byte, -1 for a byte that is no hexadecimal digit.
    static const std::array<signed char, 256> kDigits = [] {
        std::array<signed char, 256> digits{};
        for (int c = 0; c < 256; ++c)
            digits[static_cast<std::size_t>(c)] = static_cast<signed char>(HexDigit(static_cast<char>(c)));
        return digits;
    }();
    const std::size_t n = scrambled.size() / 2;
    std::string result(n, '\0');
    std::size_t k = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const int hi = kDigits[static_cast<unsigned char>(scrambled[2 * j])];
        const int lo = kDigits[static_cast<unsigned char>(scrambled[2 * j + 1])];
        // The 32 given for an invalid pair is still XORed with the key byte below, so the output
        // byte is 32 XOR that key byte.
        unsigned char v = (hi < 0 || lo < 0) ? 32 : static_cast<unsigned char>(hi * 16 + lo);
        if (!key.empty()) {
            v ^= static_cast<unsigned char>(key[k]);
            // k walks the key in step with j, the same cycle that ScrambleText gets from i %
            // key.size().
            if (++k == key.size()) k = 0;
        }
        result[j] = static_cast<char>(v);
    }
    return result;
}

bool IsScrambleMarker(std::string_view line) { return TrimView(line) == kScrambleMarker; }

std::string_view TrimView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only bytes 0 to 32 are trimmed; bytes above 127, such as the Windows-1250 no-break space,
    // stay.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Bytes outside a-z, Polish letters included, are left unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace zeznik
