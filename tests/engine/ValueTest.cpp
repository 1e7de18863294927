// Value kinds and every conversion between them: number text, currency text,
// number reading, rounding and the comparison order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "engine/Value.h"

namespace zeznik {
namespace {

// A currency holds ten-thousandths, so 15000 prints as 1,5; the decimal comma is used and trailing
// zeros are dropped.
TEST(ValueText, EveryKindReadsAsText) {
    struct Case {
        Value value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Value(), ""},
        {Value::Text("abc"), "abc"},
        {Value::Int(0), "0"},
        {Value::Int(-7), "-7"},
        {Value::Double(1.5), "1,5"},
        {Value::Double(2.0), "2"},
        {Value::Double(-0.25), "-0,25"},
        {Value::Double(100.0), "100"},
        {Value::FromCurrency({15000}), "1,5"},
        {Value::FromCurrency({20000}), "2"},
        {Value::FromCurrency({12345}), "1,2345"},
        {Value::FromCurrency({-5}), "-0,0005"},
        {Value::FromCurrency({-123450000}), "-12345"},
        {Value::FromCurrency({0}), "0"},
        {Value::FromCurrency({std::numeric_limits<std::int64_t>::max()}), "922337203685477,5807"},
        {Value::FromCurrency({std::numeric_limits<std::int64_t>::min()}), "-922337203685477,5808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToText(), c.expected);
    }
}

// Large values switch to exponent form at 1E15, while 123456789012345 with 15 digits stays fixed;
// small values switch between 0,00001 and 1E-6; the exponent has no plus sign and no padding.
TEST(ValueText, DoublesUseTheGeneralFormWith15SignificantDigits) {
    struct Case {
        double value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.1 + 0.2, "0,3"},  // the 16th digit is not shown
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.9, "1E15"},  // rounding to 15 digits carries into the exponent
        {1e15, "1E15"},
        {-1e20, "-1E20"},
        {1234567890123456789.0, "1,23456789012346E18"},
        {0.00001, "0,00001"},
        {0.000012345, "0,000012345"},
        {0.000001, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {0.0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatGeneral(c.value), c.expected);
    }
}

TEST(ValueKind, KindNamesAsTheToolPrintsThem) {
    EXPECT_EQ(KindName(Value().kind()), "unassigned");
    EXPECT_EQ(KindName(Value::Text("x").kind()), "text");
    EXPECT_EQ(KindName(Value::Int(1).kind()), "int");
    EXPECT_EQ(KindName(Value::Double(1).kind()), "double");
    EXPECT_EQ(KindName(Value::FromCurrency({1}).kind()), "currency");
}

// Only unassigned values and empty text are empty: zero numbers and a single space are not.
TEST(ValueKind, OnlyUnassignedAndEmptyTextAreEmpty) {
    EXPECT_TRUE(Value().IsEmpty());
    EXPECT_TRUE(Value::Text("").IsEmpty());
    EXPECT_FALSE(Value::Text(" ").IsEmpty());
    EXPECT_FALSE(Value::Int(0).IsEmpty());
    EXPECT_FALSE(Value::Double(0).IsEmpty());
    EXPECT_FALSE(Value::FromCurrency({0}).IsEmpty());
}

// Only the comma is a decimal separator; an exponent may have a sign, leading zeros are allowed
// and surrounding spaces are ignored.
TEST(ParseNumber, ReadsDecimalCommaExponentAndSurroundingSpaces) {
    struct Case {
        std::string text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"1,5", 1.5},      {"  2 ", 2.0},    {"-3", -3.0}, {"+3", 3.0},        {"1E3", 1000.0},
        {"1,5e-2", 0.015}, {"2,5E+1", 25.0}, {"007", 7.0}, {"0,0001", 0.0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        const std::optional<double> number = ParseNumber(c.text);
        ASSERT_TRUE(number.has_value());
        EXPECT_DOUBLE_EQ(*number, c.expected);
    }
}

TEST(ParseNumber, RejectsWhatIsNoNumber) {
    for (const std::string text :
         {"", " ", "-", ",", "1.5", "1 000", "1,2,3", "abc", "12x", "1e", "1e+", "e5", "5%", "0x1F", "inf", "nan"}) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_FALSE(ParseNumber(text).has_value());
        // For every text that ParseNumber rejects, TextToNumber throws ConversionError instead of
        // returning nothing.
        EXPECT_THROW(TextToNumber(text), ConversionError);
    }
}

TEST(ValueNumber, ToDoubleReadsTextAndFailsOnNonNumbers) {
    EXPECT_DOUBLE_EQ(Value::Text("1,5").ToDouble(), 1.5);
    EXPECT_DOUBLE_EQ(Value::Text(" 2 ").ToDouble(), 2.0);
    // An unassigned value reads as 0, but empty text throws, as shown below.
    EXPECT_DOUBLE_EQ(Value().ToDouble(), 0.0);
    EXPECT_DOUBLE_EQ(Value::Int(1).ToDouble(), 1.0);
    EXPECT_DOUBLE_EQ(Value::FromCurrency({12345}).ToDouble(), 1.2345);
    EXPECT_THROW(Value::Text("").ToDouble(), ConversionError);
    EXPECT_THROW(Value::Text("abc").ToDouble(), ConversionError);
    EXPECT_THROW(Value::Text("1.5").ToDouble(), ConversionError);
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and anything below a
// half rounds down.
TEST(ValueNumber, RoundingGoesHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(3.5L), 4);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(RoundHalfEven(2.4999L), 2);
    // 1/32 and 3/32 are exact doubles, so their ten-thousandths are exact halves.
    EXPECT_EQ(DoubleToCurrency(0.03125), Currency{312});
    EXPECT_EQ(DoubleToCurrency(0.09375), Currency{938});
    EXPECT_EQ(DoubleToCurrency(-0.03125), Currency{-312});
    EXPECT_EQ(DoubleToCurrency(1.5), Currency{15000});
    EXPECT_DOUBLE_EQ(CurrencyToDouble(Currency{-15000}), -1.5);
}

// A value outside the int64 range or a NaN cannot be rounded, and DoubleToCurrency fails the same
// way for 1e300.
TEST(ValueNumber, RoundingBeyond64BitsIsAnInvalidOperation) {
    EXPECT_THROW(RoundHalfEven(1e19L), InvalidOperationError);
    EXPECT_THROW(RoundHalfEven(-1e19L), InvalidOperationError);
    EXPECT_THROW(RoundHalfEven(std::numeric_limits<long double>::quiet_NaN()), InvalidOperationError);
    EXPECT_THROW(DoubleToCurrency(1e300), InvalidOperationError);
}

TEST(ValueCompare, NumbersNumericallyTextsByUnsignedBytes) {
    struct Case {
        Value left;
        Value right;
        int sign;
    };
    // Mixed number kinds compare by value, so 25000 ten-thousandths equals 2.5, and an unassigned
    // value compares as 0.
    const std::vector<Case> cases = {
        {Value::Int(1), Value::Double(2), -1},
        {Value::FromCurrency({25000}), Value::Double(2.5), 0},
        {Value::Double(10), Value::Int(9), 1},
        {Value::Text("ab"), Value::Text("abc"), -1},  // a prefix is the smaller
        {Value::Text("B"), Value::Text("a"), -1},     // by character code, case-sensitive
        {Value::Text("z"), Value::Text("\xB9"), -1},  // bytes above 127 sort after ASCII
        {Value::Text("5"), Value::Double(10), -1},    // a text against a number compares as a number
        {Value::Double(10), Value::Text("9,5"), 1},
        {Value(), Value::Int(0), 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const int result = CompareValues(cases[i].left, cases[i].right);
        EXPECT_EQ((result > 0) - (result < 0), cases[i].sign);
    }
    // A text that is not a number, compared with a number, throws instead of falling back to text
    // order.
    EXPECT_THROW(CompareValues(Value::Text("abc"), Value::Int(1)), ConversionError);
}

// The text is trimmed and compared with True or False in any case, or else read as a number, where
// nonzero means true; "1.5" fails because the point is not the decimal separator.
TEST(ValueBoolean, TrueFalseInAnyCaseOrANumber) {
    for (const std::string text : {"True", "TRUE", "true", " tRuE ", "1", "-2,5"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TextToBoolean(text));
    }
    for (const std::string text : {"False", "FALSE", "false", "0", "0,0"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TextToBoolean(text));
    }
    for (const std::string text : {"", "yes", "T", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextToBoolean(text), ConversionError);
    }
}

}  // namespace
}  // namespace zeznik
