// Conditions: groups, the left-to-right reduction and the single comparison.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Errors.h"
#include "engine/Parser.h"

namespace zeznik {
namespace {

using Values = std::vector<std::pair<std::string, Value>>;

void SetAll(TParser& parser, const Values& values) {
    for (const auto& [name, value] : values)
        parser.SetValue(name, value);
}

Value D(double value) { return Value::Double(value); }
Value S(std::string text) { return Value::Text(std::move(text)); }

TEST(EvaluateCondition, Table) {
    struct Case {
        std::string condition;
        Values values;
        int expected;
    };
    const std::vector<Case> cases = {
        // groups joined by & and ^
        {"(A = 1) & (B = 2)", {{"A", D(1)}, {"B", D(3)}}, 2},
        {"(A = 1) & (B = 2)", {{"A", D(1)}, {"B", D(2)}}, 1},
        {"(A = 1) & (B = 2)", {{"A", D(0)}, {"B", D(2)}}, 2},
        {"(A = 1) ^ (B = 2)", {{"A", D(0)}, {"B", D(2)}}, 1},
        {"(A = 1) ^ (B = 2)", {{"A", D(0)}, {"B", D(3)}}, 2},
        {"((A = 1) & (B = 2)) ^ (C = 3)", {{"A", D(1)}, {"B", D(2)}}, 1},
        {"((A = 1) & (B = 2)) ^ (C = 3)", {{"C", D(3)}}, 1},
        {"((A = 1) & (B = 2)) ^ (C = 3)", {{"A", D(1)}}, 2},
        // an absent name reads as 0
        {"A <> 1", {}, 1},
        {"A <> 1", {{"A", D(1)}}, 2},
        {"A = 0", {}, 1},
        // equality compares texts: 5 and "5" agree, "5,00" does not
        {"A = 5", {{"A", D(5)}}, 1},
        {"A = 5", {{"A", S("5")}}, 1},
        {"A = 5", {{"A", S("5,00")}}, 2},
        {"A = 5", {{"A", S("5,0")}}, 2},
        {"A = \"abc\"", {{"A", S("abc")}}, 1},
        {"A = \"ABC\"", {{"A", S("abc")}}, 2},
        {"A + 1 = 3", {{"A", D(2)}}, 1},
        // order: numbers numerically, texts by byte, a text against a number as a number
        {"A < 10", {{"A", D(5)}}, 1},
        {"A > 10", {{"A", D(5)}}, 2},
        {"A < 10", {{"A", S("5")}}, 1},
        {"A > B", {{"A", D(10)}, {"B", D(9)}}, 1},
        {"A < B", {{"A", S("ab")}, {"B", S("abc")}}, 1},
        {"A < B", {{"A", S("b")}, {"B", S("a")}}, 2},
        {"A < B", {{"A", S("B")}, {"B", S("a")}}, 1},
        {"A < B", {{"A", S("z")}, {"B", S("\xB9")}}, 1},
        // operator runs that are not supported are false
        {"A >= 1", {{"A", D(5)}}, 2},
        {"A >= 1", {}, 2},
        {"A <= 9", {{"A", D(5)}}, 2},
        {"A == 5", {{"A", D(5)}}, 2},
        {"= 5", {}, 2},
        {"A", {{"A", D(1)}}, 2},
        // the reduction: 'A = 1' first, then 'False & B', whose right side is not read
        {"A = 1 & B = 2", {{"A", D(0)}, {"B", D(2)}}, 2},
        {"True", {}, 1},
        {"False", {}, 2},
        // a ")" with no "(" before it closes a group that starts at the first character,
        // whose inner text leaves that character out (' = 1' here)
        {"A = 1)", {{"A", D(1)}}, 2},
    };
    for (const Case& c : cases) {
        std::string trace = "'" + c.condition + "' with";
        for (const auto& [name, value] : c.values)
            trace += " " + name + "=" + value.ToText();
        SCOPED_TRACE(trace);
        TParser parser;
        SetAll(parser, c.values);
        EXPECT_EQ(parser.EvaluateCondition(c.condition), c.expected);
    }
}

TEST(EvaluateCondition, ChainedComparisonWithoutGroupsFails) {
    // 'A = 1 & B = 2' reduces 'A = 1' to True, then 'True & B' is no boolean pair.
    TParser parser;
    SetAll(parser, {{"A", D(1)}, {"B", D(2)}});
    EXPECT_THROW(parser.EvaluateCondition("A = 1 & B = 2"), ConversionError);
}

TEST(EvaluateCondition, ComparingTextThatIsNoNumberWithANumberFails) {
    TParser parser;
    SetAll(parser, {{"A", S("abc")}});
    EXPECT_THROW(parser.EvaluateCondition("A < 10"), ConversionError);
}

TEST(CompareOnce, LogicalPairsReadBooleansAndStopEarly) {
    struct Case {
        std::string comparison;
        bool expected;
    };
    // Standing alone, only the exact words True and False are booleans.
    const std::vector<Case> cases = {
        {"True & True", true}, {"True & False", false}, {"False & xyz", false}, {"True ^ xyz", true},
        {"False ^ 1", true},   {"0 ^ FALSE", false},    {"1 & tRuE", true},     {"2,5 & 1", true},
        {"True", true},        {"False", false},        {"true", false},        {"&True", false},
    };
    const TParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.comparison + "'");
        EXPECT_EQ(parser.CompareOnce(c.comparison), c.expected);
    }
    EXPECT_THROW(parser.CompareOnce("True & xyz"), ConversionError);
    EXPECT_THROW(parser.CompareOnce("False ^ xyz"), ConversionError);
    EXPECT_THROW(parser.CompareOnce("xyz & True"), ConversionError);
}

}  // namespace
}  // namespace zeznik
