// Internals shared by the page model's files: one definition line and the readers
// of the numbers, colours and styles in its fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/SplitLib.h"
#include "engine/Value.h"
#include "pages/core/PageModel.h"

namespace zeznik::pages::detail {

// One definition line split at "|". A field missing at the end reads as empty;
// Count() counts the keyword too.
class LineFields {
public:
    explicit LineFields(std::string_view line) : fields_(SplitText(line, "|")) {}
    std::size_t Count() const { return fields_.size(); }
    bool Has(std::size_t index) const { return index < fields_.size(); }
    const std::string& operator[](std::size_t index) const { return Has(index) ? fields_[index] : Empty(); }
    std::string UpperKeyword() const;

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    StringArray fields_;
};

// Sizes and positions beyond this many pixels are taken as no number.
inline constexpr int kMaxLayoutNumber = 1'000'000;

// A size or position written in decimal or, after a leading "$", in hexadecimal;
// nothing when the field is empty, no such number, or beyond kMaxLayoutNumber.
std::optional<int> ReadNumber(std::string_view field);
// A colour number in the same notations, over the whole 32-bit range.
std::optional<Colour> ReadColourNumber(std::string_view field);
// a + b, kept within a billion either way so that a page of huge spacings cannot overflow.
int AddClamped(int a, long long b);
// As ReadNumber, but a field that is no number is a script error (ConversionError).
int RequireNumber(std::string_view field);
// A colour field: with "$" anywhere read as hexadecimal (0 when invalid), without
// it a decimal number or a ConversionError.
Colour ReadColour(std::string_view field);
// "C" centred, "P" right-aligned, anything else left.
Alignment ReadAlignment(std::string_view field);
// TEXT-style size (default 8) and style letters B, I, U, S.
void ApplySizeAndStyle(Font& font, std::string_view size, std::string_view style);
// Whether a named value stands for the number n (a text "1" does, as loaded from a file).
bool Equals(const Value& value, int n);
// Program texts are written in UTF-8 here and held in Windows-1250.
std::string FromUtf8(std::string_view text);

}  // namespace zeznik::pages::detail
