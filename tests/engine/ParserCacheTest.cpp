// Kept statement lines and expressions: a block run through them gives the same
// table and the same error as one read afresh, run after run, while the values and
// the lines themselves change; and they stay within their budget.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Errors.h"
#include "engine/Parser.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

struct Outcome {
    StringArray table;
    std::optional<std::string> errorType;
    std::string errorText;
};

Outcome RunBlock(TParser& parser, const StringArray& lines) {
    Outcome outcome;
    try {
        parser.RunScript(lines);
    } catch (const EngineError& error) {
        outcome.errorType = typeid(error).name();
        outcome.errorText = error.what();
    }
    outcome.table = parser.ShowVariables();
    return outcome;
}

void ExpectSame(const Outcome& cached, const Outcome& fresh) {
    EXPECT_EQ(cached.table, fresh.table);
    EXPECT_EQ(cached.errorType, fresh.errorType);
    EXPECT_EQ(cached.errorText, fresh.errorText);
}

// A parser that keeps nothing reads every line afresh.
void KeepNothing(TParser& parser) { parser.SetScriptCacheBudget(0); }

// Each block runs three times in a row on one parser that keeps its lines and on one
// that keeps nothing; the values left by one run feed the next, so the kept lines
// meet other values than the ones they were first read with.
TEST(ScriptCache, SameTablesAndErrorsAsLinesReadAfresh) {
    const std::vector<StringArray> blocks = {
        {"SET A = A + 1", "SET B = A * 3 - 2 / 7", "SET C = \"Ala ma  kota\"", "SET D = B+A*2"},
        {"SET N = N + 1", "IF N > 2", "SET T = \"duzo\"", "ELSE", "SET T = \"malo\"", "ENDIF", "SUMS S T + \"_\" + N"},
        {"SET P = 15%", "SET Q = 1.5 + P", "SET R = ROUND[Q * 18% - 0.555,2]", "SET U = TRUNC[R,1]"},
        {"SET A = (A + 1) * 2", "SET B = ((A - 1) / 3)", "IF (A > 10) & (B < 100)", "SET C = TRUE", "ENDIF"},
        {"SET X = X + 1", "SET Y = 10 / (X - 2)", "SET Z = 1"},  // fails on the second run only
        {"SET T = \"abc\"", "SET V = 1 + T", "SET W = 2"},       // a text in arithmetic fails
        {"SET V = 5x% + 1", "SET W = 2"},                        // a number token that fails to read
        {"SET A = 1 + + 2 3", "SET B = \"x\" \"y\"", "SET C = 1 =", "SET", "SET D"},
        {"SET M = \"a-b\"", "SET K = \"a\\-b\"", "SET L = UPPERCASE[M]", "SET O = TEXT[K]"},
        {"SPECIAL Alfa beta", "GARBAGE LINE", "  # a comment", "", "SET E = 1"},
    };
    for (const StringArray& block : blocks) {
        SCOPED_TRACE(block.front());
        TParser cached;
        TParser fresh;
        KeepNothing(fresh);
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            ExpectSame(RunBlock(cached, block), RunBlock(fresh, block));
        }
        EXPECT_GT(cached.ScriptCacheBytes(), 0U);
        EXPECT_EQ(fresh.ScriptCacheBytes(), 0U);
    }
}

// One kept line, its values changing under it: a number, a text that is no number,
// a number again, and a condition that turns.
TEST(ScriptCache, KeptLineFollowsItsValues) {
    TParser parser;
    const StringArray block = {"IF B > 5", "SET A = B + 1", "ELSE", "SET A = B - 1", "ENDIF"};
    parser.SetValue("B", Value::Text("10"));
    parser.RunScript(block);
    EXPECT_EQ(parser.GetValue("A").ToText(), "11");
    parser.SetValue("B", Value::Text("2"));
    parser.RunScript(block);
    EXPECT_EQ(parser.GetValue("A").ToText(), "1");
    parser.SetValue("B", Value::Text("dwa"));
    EXPECT_THROW(parser.RunScript({"SET A = B + 1"}), ConversionError);
    EXPECT_EQ(parser.GetValue("A").ToText(), "1");
    // An expression that once read a name that did not exist reads it once it does.
    EXPECT_EQ(parser.Evaluate("NOWA + 1").ToText(), "1");
    parser.SetValue("NOWA", Value::Int(4));
    EXPECT_EQ(parser.Evaluate("NOWA + 1").ToText(), "5");
}

// A loaded declaration replaces the whole table, its names in another order: kept
// lines read the new table's values, not what stood at the old places.
TEST(ScriptCache, KeptLinesReadATableLoadedUnderThem) {
    TParser parser;
    parser.SetValue("A", Value::Int(1));
    parser.SetValue("B", Value::Int(2));
    const StringArray block = {"SET C = A + B * 10", "SET D = C"};
    parser.RunScript(block);
    EXPECT_EQ(parser.GetValue("C").ToText(), "30");

    TParser other;
    other.SetValue("B", Value::Int(5));
    other.SetValue("X", Value::Int(7));
    other.SetValue("A", Value::Int(3));
    ASSERT_EQ(parser.LoadVariablesFrom(other.DeclarationBytes(4, ""), ""), 4);
    parser.RunScript(block);
    EXPECT_EQ(parser.ShowVariables(), (StringArray{"B = 5", "X = 7", "A = 3", "C = 80", "D = 80"}));
}

// A script file rewritten between two runs: the new text runs, not the kept one.
TEST(ScriptCache, ChangedScriptFileRunsItsNewLines) {
    const test::ProgramFolder folder;
    const std::string path = folder.DanePath("krok.pit");
    TParser parser(folder.EnginePath());
    folder.WriteScript("krok.pit", "SET A = 1 + 1\r\nSET B = A * 2\r\n");
    parser.RunScriptFile(path);
    EXPECT_EQ(parser.ShowVariables(), (StringArray{"A = 2", "B = 4"}));
    folder.WriteScript("krok.pit", "SET A = 1 + 2\r\nSET B = A * 2\r\nSET C = 1 / 0\r\n");
    EXPECT_THROW(parser.RunScriptFile(path), DivisionError);
    EXPECT_EQ(parser.ShowVariables(), (StringArray{"A = 3", "B = 6", "C = "}));
}

// Many different lines: the kept ones never pass the budget, and the results are
// those of lines read afresh.
TEST(ScriptCache, StaysWithinItsBudget) {
    constexpr std::size_t kBudget = 64 * 1024;
    TParser cached;
    cached.SetScriptCacheBudget(kBudget);
    TParser fresh;
    KeepNothing(fresh);
    for (int round = 0; round < 3; ++round) {
        StringArray block;
        for (int i = 0; i < 3000; ++i)
            block.push_back("SET V" + std::to_string(i % 50) + " = V" + std::to_string((i + 1) % 50) + " + " +
                            std::to_string(i));
        ExpectSame(RunBlock(cached, block), RunBlock(fresh, block));
        EXPECT_LE(cached.ScriptCacheBytes(), 2 * kBudget);
        EXPECT_GT(cached.ScriptCacheBytes(), 0U);
    }
}

}  // namespace
}  // namespace zeznik
