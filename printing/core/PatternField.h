// The field list of a pattern page (.fff): fixed 532-byte records, no header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeznik::printing {

inline constexpr std::size_t kPatternFieldSize = 532;

// What a field shows.
enum class FieldKind : std::uint8_t { Text = 0, Amount = 1, Checkbox = 2 };

// Bits of PatternField::style.
inline constexpr std::uint8_t kStyleBold = 1;
inline constexpr std::uint8_t kStyleItalic = 2;
inline constexpr std::uint8_t kStyleUnderline = 4;
inline constexpr std::uint8_t kStyleStrikeOut = 8;

// One field of a page: where the value of a named value is written. Positions are
// in the units of the page background as loaded (its width and height).
struct PatternField {
    std::string name;           // Windows-1250, at most 255 characters
    std::int32_t x = 0;         // left edge, or the right edge of right-aligned text
    std::int32_t y = 0;         // top edge
    std::int32_t fontSize = 0;  // points
    std::int32_t pitch = 0;     // 0: one piece; otherwise the distance between character boxes
    std::uint8_t style = 0;     // kStyle* bits
    std::uint8_t rightAlign = 0;
    std::uint8_t kind = 0;  // a FieldKind; other values print nothing
    friend bool operator==(const PatternField&, const PatternField&) = default;
};

// Every whole record of the bytes, in order; a trailing partial record is ignored.
std::vector<PatternField> ReadPatternFields(std::string_view bytes);

// The records as a field list file; names longer than 255 characters are cut.
std::string WritePatternFields(const std::vector<PatternField>& fields);

}  // namespace zeznik::printing
