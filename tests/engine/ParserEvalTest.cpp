// Reading tokens, spacing operators, evaluating expressions and the two rounding rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Errors.h"
#include "engine/Parser.h"

namespace zeznik {
namespace {

using Kind = Value::Kind;

struct Expected {
    std::string input;
    Kind kind;
    std::string text;
};

// A parser holding one named value of every kind the cases below read.
class Evaluation : public testing::Test {
protected:
    Evaluation() {
        parser.SetValue("A", Value::Text("abc"));
        parser.SetValue("N", Value::Double(2.5));
        parser.SetValue("T", Value::Text("1,5"));
        parser.SetValue("U", Value());
        parser.SetValue("E", Value::Text(""));
        parser.SetValue("ISTRUE", Value::Text("nie"));
        parser.SetValue("C", Value::FromCurrency({12345}));
    }

    static void Check(const Value& value, const Expected& expected) {
        EXPECT_EQ(KindName(value.kind()), KindName(expected.kind));
        EXPECT_EQ(value.ToText(), expected.text);
    }

    TParser parser;
};

TEST_F(Evaluation, ReadOperandTable) {
    const std::vector<Expected> cases = {
        // quoted text: quotes go, ^^ stands for a space, nothing is looked up or read as a number
        {"\"abc\"", Kind::Text, "abc"},
        {"a\"b\"c", Kind::Text, "abc"},
        {"\"Ala^^ma^^kota\"", Kind::Text, "Ala ma kota"},
        {"\"\"", Kind::Text, ""},
        {"\"5\"", Kind::Text, "5"},
        {"\"A\"", Kind::Text, "A"},
        // names first, then the words TRUE and FALSE anywhere in the token
        {"A", Kind::Text, "abc"},
        {"N", Kind::Double, "2,5"},
        {"C", Kind::Currency, "1,2345"},
        {"U", Kind::Unassigned, ""},
        {"ISTRUE", Kind::Text, "nie"},
        {"TRUE", Kind::Int, "1"},
        {"xTRUEx", Kind::Int, "1"},
        {"FALSE", Kind::Int, "0"},
        {"true", Kind::Int, "0"},
        {"a", Kind::Int, "0"},
        {"unknown", Kind::Int, "0"},
        {"", Kind::Int, "0"},
        {"-5", Kind::Int, "0"},
        {"%", Kind::Int, "0"},
        // numbers: a point is read as the decimal comma; unreadable numbers are 0 without error
        {"12.5", Kind::Double, "12,5"},
        {"12,5", Kind::Double, "12,5"},
        {"007", Kind::Double, "7"},
        {"1e3", Kind::Double, "1000"},
        {"12x", Kind::Int, "0"},
        {"1.2.3", Kind::Int, "0"},
        // percentages
        {"5%", Kind::Double, "0,05"},
        {"12.5%", Kind::Double, "0,125"},
        {"0,5%", Kind::Double, "0,005"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE("token '" + c.input + "'");
        Check(parser.ReadOperand(c.input), c);
    }
}

TEST_F(Evaluation, MalformedPercentageFails) {
    for (const std::string token : {"5%x", "5x%", "1%%", "5,5,5%"}) {
        SCOPED_TRACE(token);
        EXPECT_THROW(parser.ReadOperand(token), ConversionError);
    }
}

TEST(SpaceOperators, SpacesOperatorsUnlessEscaped) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"A+B", "A + B"},
        {"A +B", "A + B"},
        {"A+ B", "A + B"},
        {"A + B", "A + B"},
        {"A\\+B", "A+B"},
        {"A\\+", "A+"},
        {"-5", "-5"},  // at the very start: stays attached
        {"A+", "A+"},  // at the very end: unchanged
        {"A-B*C/D", "A - B * C / D"},
        {"A+B+C", "A + B + C"},
        {"A\\-B-C", "A-B - C"},
        {"\"x\\-y\"", "\"x-y\""},
        {"A+\\-5", "A + -5"},
        {"A  +   B", "A + B"},
        {"(A+B)*2", "(A + B) * 2"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        std::string text = c.text;
        SpaceOperators(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(Evaluation, EvaluateTable) {
    const std::vector<Expected> cases = {
        // strictly left to right, parentheses first, the result of arithmetic is currency
        {"2 + 3 * 4", Kind::Currency, "20"},
        {"2 + (3 * 4)", Kind::Currency, "14"},
        {"10 / 4", Kind::Currency, "2,5"},
        {"1 / 3", Kind::Currency, "0,3333"},
        {"2 / 3", Kind::Currency, "0,6667"},
        {"0,1 + 0,2", Kind::Currency, "0,3"},
        {"0 - 5 + 10", Kind::Currency, "5"},
        // a negative group result becomes the token "-5", which reads as 0
        {"(0 - 5) + 10", Kind::Currency, "10"},
        {"-5 + 10", Kind::Currency, "10"},
        {"- 5", Kind::Currency, "0"},
        // a group replaced by its text leaves one token, which keeps its kind
        {"((1 + 2) * 3)", Kind::Double, "9"},
        {"(N)", Kind::Double, "2,5"},
        {"2 * (3 + 4", Kind::Currency, "14"},  // an unclosed group runs to the end
        {"( 2 + 3)", Kind::Double, "0"},       // "(" and a space: an empty first token, read as 0
        // single tokens keep their kind
        {"A", Kind::Text, "abc"},
        {"5%", Kind::Double, "0,05"},
        {"12.5", Kind::Double, "12,5"},
        {"12x", Kind::Int, "0"},
        {"U", Kind::Unassigned, ""},
        {"", Kind::Text, ""},
        {"\"a b\"", Kind::Text, "a b"},
        {"\"a\" + \"b\"", Kind::Text, "a + b"},  // begins and ends with a quote: one token
        // operands of every kind
        {"12x + 1", Kind::Currency, "1"},
        {"N * 2", Kind::Currency, "5"},
        {"T + 1", Kind::Currency, "2,5"},
        {"C * 2", Kind::Currency, "2,469"},
        {"U + 1", Kind::Currency, "1"},
        {"absent + 1", Kind::Currency, "1"},
        {"TRUE + TRUE", Kind::Currency, "2"},
        {"200 * 5%", Kind::Currency, "10"},
        // unknown operators skip their pair, a trailing operator is ignored
        {"10 % 3", Kind::Currency, "10"},
        {"10 x 3 + 1", Kind::Currency, "11"},
        {"5 +", Kind::Currency, "5"},
        {"5", Kind::Double, "5"},
        // a quotient is rounded to 12 places before it goes on
        {"1 / 3 * 300000000", Kind::Currency, "99999999,9999"},
        {"9000000 / 1", Kind::Currency, "9000000"},
        // the currency result takes halves to even (1/32 and 3/32 are exact)
        {"0,03125 + 0", Kind::Currency, "0,0312"},
        {"0,09375 + 0", Kind::Currency, "0,0938"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE("'" + c.input + "'");
        Check(parser.Evaluate(c.input), c);
    }
}

TEST_F(Evaluation, EvaluateFlatDoesNotResolveParentheses) {
    EXPECT_EQ(parser.EvaluateFlat("2 + 3 * 4").ToText(), "20");
    // "(2" is no name and "3)" no number: both read as 0
    EXPECT_EQ(parser.EvaluateFlat("(2 + 3)").ToText(), "0");
    EXPECT_EQ(parser.Evaluate("(2 + 3)").ToText(), "5");
}

TEST_F(Evaluation, FailuresEndTheEvaluationWithTheirErrorKind) {
    EXPECT_THROW(parser.Evaluate("A + 0"), ConversionError);
    EXPECT_THROW(parser.Evaluate("1 + A"), ConversionError);
    EXPECT_THROW(parser.Evaluate("E + 1"), ConversionError);
    EXPECT_THROW(parser.Evaluate("5%x"), ConversionError);
    EXPECT_THROW(parser.Evaluate("1 + 5%x"), ConversionError);
    EXPECT_THROW(parser.Evaluate("1 / 0"), DivisionError);
    EXPECT_THROW(parser.Evaluate("1 / absent"), DivisionError);
    EXPECT_THROW(parser.Evaluate("(2 + 3) / (1 - 1)"), DivisionError);
    // a quotient of 2^63 / 10^12 or more cannot be rounded to 12 places
    EXPECT_THROW(parser.Evaluate("10000000 / 1"), InvalidOperationError);
    EXPECT_THROW(parser.Evaluate("0 - 10000000 / 1"), InvalidOperationError);
}

TEST(EvaluateSelfReference, ValueRecreatingItsGroupEndsWithAnError) {
    TParser parser;
    parser.SetValue("A", Value::Text("(A)"));
    EXPECT_THROW(parser.Evaluate("(A)"), EvaluationError);
    EXPECT_THROW(parser.Evaluate("1 + (A)"), EvaluationError);

    parser.SetValue("B", Value::Text("(C)"));
    parser.SetValue("C", Value::Text("(B)"));
    EXPECT_THROW(parser.Evaluate("(B)"), EvaluationError);
}

TEST(EvaluateSelfReference, ValueHoldingAResolvableGroupIsEvaluatedFurther) {
    // A value's text that holds a group is substituted and then evaluated like any
    // other group: "(P) + 1" becomes "(1) + 1", then "1 + 1".
    TParser parser;
    parser.SetValue("P", Value::Text("(1)"));
    EXPECT_EQ(parser.Evaluate("(P) + 1").ToText(), "2");
    parser.SetValue("NAME", Value::Text("Firma (2 + 3)"));
    EXPECT_EQ(parser.Evaluate("(NAME)").ToText(), "0");
}

TEST(RoundCurrency, RoundsHalvesAwayFromZero) {
    struct Case {
        int n;
        std::int64_t ticks;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {2, 23450, 23500}, {2, -23450, -23500},  {2, 23449, 23400},    {2, -23449, -23400},    {2, -1, 0},
        {0, 25000, 30000}, {0, -25000, -30000},  {0, 24999, 20000},    {4, 12345, 12345},      {3, 12345, 12350},
        {1, 0, 0},         {-1, 150000, 200000}, {-1, 149999, 100000}, {-2, 1250000, 1000000}, {-2, -1500000, -2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c.n) + " ticks=" + std::to_string(c.ticks));
        EXPECT_EQ(RoundCurrency(c.n, Currency{c.ticks}), Currency{c.expected});
    }
}

TEST(RoundCurrency, FiveOrMoreDecimalsIsADivisionError) {
    EXPECT_THROW(RoundCurrency(5, Currency{1}), DivisionError);
    EXPECT_THROW(RoundCurrency(9, Currency{1}), DivisionError);
}

TEST(EvaluateRounded, FollowsTheBinaryValueOfTheDouble) {
    struct Case {
        std::string expression;
        double expected;
    };
    // 0,125 and 10,125 are exact doubles, so their half goes up; 1,225, 2,345 and 1,005 are held
    // just below the decimal value and go down. A negative exact half is not +0,5: halves to even.
    const std::vector<Case> cases = {
        {"0,125", 0.13}, {"10,125", 10.13},   {"3,3333", 3.33},     {"1,2249", 1.22}, {"1,225", 1.22}, {"2,345", 2.34},
        {"1,005", 1.00}, {"1,225 + 0", 1.22}, {"0 - 0,125", -0.12}, {"2 / 3", 0.67},  {"2,5", 2.5},    {"absent", 0.0},
    };
    TParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.expression + "'");
        EXPECT_DOUBLE_EQ(parser.EvaluateRounded(c.expression), c.expected);
    }
}

TEST(EvaluateRounded, TextThatIsNoNumberFails) {
    TParser parser;
    parser.SetValue("A", Value::Text("abc"));
    EXPECT_THROW(parser.EvaluateRounded("A"), ConversionError);
    EXPECT_THROW(parser.EvaluateRounded(""), ConversionError);
}

}  // namespace
}  // namespace zeznik
