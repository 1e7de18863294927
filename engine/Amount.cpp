// The amount reader.
#include "engine/Amount.h"

#include <string>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"

namespace zeznik {

namespace {

// The message quotes the text exactly as the caller gave it, before any trimming or removal of
// separators.
[[noreturn]] void ThrowNoNumber(std::string_view text) {
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace

std::optional<double> ReadAmount(std::string_view text, AmountSpelling spelling) {
    const std::string_view trimmed = TrimView(text);
    if (spelling == AmountSpelling::Stored) {
        if (trimmed.empty()) return 0.0;
        return ParseNumber(text);
    }
    std::string number;
    number.reserve(trimmed.size());
    for (const char c : trimmed) {
        // Every space is skipped, not only those between digit groups, so "1 2" reads as 12 and "1
        // 234.50" becomes "1234,50".
        if (c == ' ' || c == '\xA0') continue;  // thousand separators
        number.push_back(c == '.' ? ',' : c);
    }
    if (number.empty()) return 0.0;
    // A lone minus left after the separators are gone gives minus zero and is not passed to
    // ParseNumber.
    if (number == "-") return -0.0;
    return ParseNumber(number);
}

double TypedAmountOrThrow(std::string_view text) {
    // Only a text that is no number reaches the throw, since a blank text reads as 0.
    if (const auto amount = ReadAmount(text, AmountSpelling::Typed)) return *amount;
    ThrowNoNumber(text);
}

double AmountOrThrow(const Value& value) {
    if (const std::string* text = value.AsText()) {
        if (const auto amount = ReadAmount(*text)) return *amount;
        ThrowNoNumber(*text);
    }
    return value.ToDouble();
}

std::optional<Currency> AmountAsCurrency(const Value& value) {
    if (value.kind() == Value::Kind::Currency) return value.AsCurrency();
    double number = 0.0;
    if (const std::string* text = value.AsText()) {
        const auto amount = ReadAmount(*text);
        if (!amount) return std::nullopt;
        number = *amount;
    } else {
        number = value.ToDouble();
    }
    // A number that currency cannot hold makes DoubleToCurrency raise an EngineError, and that
    // becomes std::nullopt here.
    try {
        return DoubleToCurrency(number);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace zeznik
