// The VariableTable: order of first assignment, case-sensitive names, reads of absent names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Variables.h"

namespace zeznik {
namespace {

// Collects the names in the order Entries() holds them, so the tests can compare against the order
// of first assignment.
std::vector<std::string> Names(const VariableTable& table) {
    std::vector<std::string> names;
    for (const TZmienna& entry : table.Entries())
        names.push_back(entry.name);
    return names;
}

// Reading a missing name must not create it: GetValue gives Int(0), whose text is "0",
// GetValueOrEmpty gives empty text, and Count stays 0.
TEST(VariableTable, AbsentNamesReadAsZeroOrEmptyWithoutBeingAdded) {
    VariableTable table;
    const Value zero = table.GetValue("X");
    EXPECT_EQ(zero, Value::Int(0));
    EXPECT_EQ(zero.ToText(), "0");
    EXPECT_EQ(table.GetValueOrEmpty("X"), Value::Text(""));
    EXPECT_EQ(table.IndexOfName("X", false), -1);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(VariableTable, NamesKeepTheOrderOfFirstAssignment) {
    VariableTable table;
    table.SetValue("ROK", Value::Text("2016"));
    table.SetValue("rok", Value::Int(1));  // names are case-sensitive
    table.SetValue("PIT36_11", Value::Text("Kowalski"));
    table.SetValue("ROK", Value::Double(2017));  // overwritten in place
    // "ROK" stays first although it was assigned again last, and "rok" is an entry of its own.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"ROK", "rok", "PIT36_11"}));
    EXPECT_EQ(table.GetValue("ROK"), Value::Double(2017));
    EXPECT_EQ(table.GetValue("rok"), Value::Int(1));
    EXPECT_EQ(table.GetValueOrEmpty("PIT36_11"), Value::Text("Kowalski"));
}

// With create false a missing name gives -1; with true it is appended at the next index, which is
// 1 here.
TEST(VariableTable, IndexOfNameCreatesOnlyWhenAsked) {
    VariableTable table;
    table.SetValue("A", Value::Int(1));
    EXPECT_EQ(table.IndexOfName("A", false), 0);
    EXPECT_EQ(table.IndexOfName("A", true), 0);
    EXPECT_EQ(table.IndexOfName("B", false), -1);
    EXPECT_EQ(table.IndexOfName("B", true), 1);
    EXPECT_EQ(table.Count(), 2u);
    // A name made only by IndexOfName holds an Unassigned value, unlike the Int(0) read for a name
    // that is absent.
    EXPECT_EQ(table.GetValue("B").kind(), Value::Kind::Unassigned);
}

TEST(VariableTable, ClearEmptiesTheWholeTable) {
    VariableTable table;
    table.SetValue("A", Value::Int(1));
    table.SetValue("B", Value::Int(1));
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.IndexOfName("A", false), -1);
    // After Clear, "B" is appended afresh at index 0 and does not keep its earlier place.
    table.SetValue("B", Value::Int(2));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"B"}));
}

}  // namespace
}  // namespace zeznik
