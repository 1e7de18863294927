// The Windows-1250 code page: the one table behind text conversion and Polish letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeznik {

// Windows-1250 bytes to UTF-8. Every byte maps to one code point, so the
// conversion is lossless (the five bytes the code page leaves undefined map to
// the C1 control characters of the same number).
std::string Cp1250ToUtf8(std::string_view text);

// UTF-8 to Windows-1250. A character the code page cannot hold, and a malformed
// UTF-8 sequence, become '?'.
std::string Utf8ToCp1250(std::string_view text);

// Appends one code point as UTF-8. A surrogate half and a code point past the
// basic plane become U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t cp);

// Upper- and lower-casing of every letter of the code page (Polish letters included).
char UpperChar(char c);
char LowerChar(char c);
std::string PolishUpper(std::string_view text);
std::string PolishLower(std::string_view text);

}  // namespace zeznik
