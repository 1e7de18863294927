// The amount reader and its variants side by side: each column is one caller's rule
// for blanks, spelling and bad numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Amount.h"
#include "engine/Errors.h"
#include "engine/Value.h"

namespace zeznik {
namespace {

// nullopt in a column: that variant rejects the text (raises or gives nothing).
struct Row {
    std::string text;
    std::optional<double> typed;     // TypedAmountOrThrow (amount fields)
    std::optional<double> stored;    // AmountOrThrow (declaration XML)
    std::optional<double> currency;  // AmountAsCurrency (printed forms), as a double
};

std::optional<double> Typed(const std::string& text) {
    try {
        return TypedAmountOrThrow(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<double> Stored(const std::string& text) {
    try {
        return AmountOrThrow(Value::Text(text));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<double> AsCurrency(const std::string& text) {
    const std::optional<Currency> amount = AmountAsCurrency(Value::Text(text));
    if (!amount) return std::nullopt;
    return CurrencyToDouble(*amount);
}

TEST(AmountReader, VariantsSideBySide) {
    const std::optional<double> no;
    const std::vector<Row> rows = {
        {"", 0.0, 0.0, 0.0},
        {"   ", 0.0, 0.0, 0.0},
        {" \t\r\n", 0.0, 0.0, 0.0},
        {"-5", -5.0, -5.0, -5.0},
        {"0,1", 0.1, 0.1, 0.1},
        {"1e3", 1000.0, 1000.0, 1000.0},
        {" 12,5 ", 12.5, 12.5, 12.5},
        // Only a typed amount reads a point as the decimal comma and skips group spaces.
        {" 12.5 ", 12.5, no, no},
        {"1 234 567,50", 1234567.5, no, no},
        {"1\xA0"
         "234,5",
         1234.5, no, no},
        {"-", -0.0, no, no},
        {"\t5", 5.0, no, no},
        {"abc", no, no, no},
        {"1,2,3", no, no, no},
        {"1.234,5", no, no, no},
        {"+", no, no, no},
        {"12 PLN", no, no, no},
        // Currency cannot hold it; the other variants read it.
        {"1e300", 1e300, 1e300, no},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.text + "'");
        EXPECT_EQ(Typed(row.text), row.typed);
        EXPECT_EQ(Stored(row.text), row.stored);
        EXPECT_EQ(AsCurrency(row.text), row.currency);
        EXPECT_EQ(ReadAmount(row.text, AmountSpelling::Typed), row.typed);
        EXPECT_EQ(ReadAmount(row.text), row.stored);
    }
    EXPECT_TRUE(std::signbit(TypedAmountOrThrow("-")));
}

TEST(AmountReader, BadNumberMessageNamesTheText) {
    try {
        TypedAmountOrThrow("1,2,3");
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1,2,3' is not a valid floating point value");
    }
    EXPECT_THROW(AmountOrThrow(Value::Text("x")), ConversionError);
}

TEST(AmountReader, ValuesThatAreNoText) {
    EXPECT_EQ(AmountOrThrow(Value()), 0.0);
    EXPECT_EQ(AmountOrThrow(Value::Int(-7)), -7.0);
    EXPECT_EQ(AmountOrThrow(Value::Double(2.5)), 2.5);
    EXPECT_EQ(AmountOrThrow(Value::FromCurrency({15000})), 1.5);

    EXPECT_EQ(AmountAsCurrency(Value()), Currency{0});
    EXPECT_EQ(AmountAsCurrency(Value::Int(3)), Currency{30000});
    EXPECT_EQ(AmountAsCurrency(Value::Double(-2.5)), Currency{-25000});
    // A currency value is taken as held, not through a double.
    const Currency big{INT64_MAX};
    EXPECT_EQ(AmountAsCurrency(Value::FromCurrency(big)), big);
    EXPECT_EQ(AmountAsCurrency(Value::Double(1e300)), std::nullopt);
}

}  // namespace
}  // namespace zeznik
