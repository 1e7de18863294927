// Reading an amount from a text or a value: the one rule for blanks, with named
// variants for what a bad number does and how the text may be spelled.
#pragma once

#include <optional>
#include <string_view>

#include "engine/Value.h"

namespace zeznik {

// How the text of an amount is spelled.
enum class AmountSpelling {
    // The number form of stored values: decimal comma, sign, exponent.
    Stored,
    // As a person types it into an amount field: spaces and no-break spaces between
    // digit groups are left out, a point reads as the decimal comma and a lone minus
    // reads as minus zero.
    Typed,
};

// The text as an amount. A blank text (nothing but spaces and control characters)
// is 0. std::nullopt when the text is no number.
std::optional<double> ReadAmount(std::string_view text, AmountSpelling spelling = AmountSpelling::Stored);

// Named variants, one for each way a caller treats a bad number. All read blank
// texts and unassigned values as 0.

// A typed amount; a text that is no number raises ConversionError.
double TypedAmountOrThrow(std::string_view text);
// A value as an amount; a text that is no number raises ConversionError.
double AmountOrThrow(const Value& value);
// A value as currency (a currency value exactly as held); std::nullopt for a text
// that is no number and for an amount currency cannot hold.
std::optional<Currency> AmountAsCurrency(const Value& value);

}  // namespace zeznik
