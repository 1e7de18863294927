// The named-value type of the engine and every conversion between its kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zeznik {

// A fixed-point amount held as a count of ten-thousandths.
struct Currency {
    std::int64_t ticks = 0;
    friend bool operator==(Currency, Currency) = default;
};

inline constexpr std::int64_t kCurrencyScale = 10000;

// One named value: unassigned, text (Windows-1250), small integer, double or currency.
class Value {
public:
    enum class Kind { Unassigned, Text, Int, Double, Currency };

    Value() = default;
    static Value Text(std::string text) { return Value(Storage(std::move(text))); }
    static Value Int(std::int32_t value) { return Value(Storage(value)); }
    static Value Double(double value) { return Value(Storage(value)); }
    static Value FromCurrency(Currency value) { return Value(Storage(value)); }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool IsNumeric() const { return kind() == Kind::Int || kind() == Kind::Double || kind() == Kind::Currency; }
    // Unassigned or the empty text: what a map or a file treats as "no value".
    bool IsEmpty() const;

    const std::string* AsText() const { return std::get_if<std::string>(&storage_); }
    std::int32_t AsInt() const { return std::get<std::int32_t>(storage_); }
    double AsDouble() const { return std::get<double>(storage_); }
    Currency AsCurrency() const { return std::get<Currency>(storage_); }

    // The value's text: integers as digits, doubles in the general form with up
    // to 15 significant digits, currency with at most 4 decimals, decimal comma,
    // no grouping, no trailing zeros; unassigned reads as the empty text.
    std::string ToText() const;
    // The value as a double; a text must be a number (ConversionError otherwise);
    // unassigned reads as 0.
    double ToDouble() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    using Storage = std::variant<std::monostate, std::string, std::int32_t, double, Currency>;
    explicit Value(Storage storage) : storage_(std::move(storage)) {}
    Storage storage_;
};

// The kind's name as zeznik-tool prints it: text, int, double, currency, unassigned.
std::string_view KindName(Value::Kind kind);

// Doubles in the general form: 15 significant digits, fixed notation unless the
// exponent is 15 or more or below -5, then d,dddE-7 style.
std::string FormatGeneral(double value);
std::string FormatCurrency(Currency value);
// An amount as money is shown on a page: rounded to the grosz (halves away from zero),
// always two decimals, a space between groups of three digits: 8 386,20 and -0,50.
std::string FormatMoney(Currency value);

// Reads a decimal number with a comma as separator (sign, exponent, surrounding
// spaces allowed). std::nullopt when the text is no such number.
std::optional<double> ParseNumber(std::string_view text);
// As ParseNumber, but a text that is no number raises ConversionError.
double TextToNumber(std::string_view text);

// Reads a decimal integer (leading spaces and a sign allowed) that fits 32 bits;
// ConversionError otherwise.
std::int32_t TextToInteger(std::string_view text);

// Rounds to the nearest integer, halves to even; InvalidOperationError when the
// result does not fit 64 bits or the argument is not finite.
std::int64_t RoundHalfEven(long double value);

// A double as currency: value x 10000 rounded halves to even.
Currency DoubleToCurrency(double value);
double CurrencyToDouble(Currency value);

// Ordering of two values as the comparison operators < and > see it: numbers
// numerically, texts byte by byte, a text against a number after reading the
// text as a number. Returns negative, zero or positive.
int CompareValues(const Value& left, const Value& right);

// A text as a boolean: True/False in any letter case, or a number (0 is false).
// ConversionError otherwise.
bool TextToBoolean(std::string_view text);

}  // namespace zeznik
