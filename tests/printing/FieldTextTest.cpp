// The printed text of a field: texts, amounts with their separators and zero
// texts, checkboxes.
#include <gtest/gtest.h>

#include "tests/printing/PrintingTestSupport.h"

namespace zeznik::test {
namespace {

// One table row: the value stored as F, the kind it is printed as, the expected text, and optional
// further named texts such as the separators and the zero texts. The name is streamed with a
// failed expectation so the row can be identified.
struct FieldTextCase {
    const char* name;
    Value value;  // stored under "F"; unassigned: not stored at all
    // The rows use 0 for plain text, 1 for an amount and 2 for a checkbox; 3 shows that any other
    // kind prints nothing.
    int kind;
    const char* expected;
    std::vector<std::pair<const char*, const char*>> texts = {};  // further named values, as texts
    bool special = false;                                         // a SPECIAL statement names F
};

class FieldTextTable : public testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldTextTable, PrintsAsExpected) {
    const FieldTextCase& c = GetParam();
    TParser parser;
    // An unassigned value is left out of the parser entirely, so the "absent" rows test a name
    // that was never set rather than one holding an empty value.
    if (c.value.kind() != Value::Kind::Unassigned) parser.SetValue("F", c.value);
    for (const auto& [name, text] : c.texts)
        parser.SetValue(name, Value::Text(text));
    // The script names the field in lower case, yet the SPECIALNULLVAL row expects it to mark F.
    if (c.special) parser.RunScript({"SPECIAL f"});
    const FakeScreen screen;
    const TempFolder folder;
    // A fake screen and settings in a fresh temporary folder keep the result independent of the
    // real display and of any stored settings.
    const printing::TPrintManage manager(screen, TestSettings(folder));
    EXPECT_EQ(manager.FieldText(parser, "F", c.kind), c.expected) << c.name;
}

// Worked numbers: currency 123456789 is read with four decimals as 12345.6789 and prints 12
// 345,68. 123456789.125 keeps ten significant digits, 123456789.1, before two decimals are shown.
// 0.004 is not yet zero and prints 0,00, while 0.00004 counts as zero. Only the first character of
// each separator text is used. A checkbox rounds halves to even, so 0.5 becomes 0 and 1.5 becomes
// 2, and it shows X only for 1.
const FieldTextCase kCases[] = {
    {"text", Value::Text("Kowalski"), 0, "Kowalski"},
    {"text of a number", Value::Double(12.5), 0, "12,5"},
    {"text absent", Value(), 0, ""},
    {"amount grouped", Value::Double(1234567.5), 1, "1 234 567,50"},
    {"amount below one", Value::Double(0.5), 1, "0,50"},
    {"amount not zero after four decimals", Value::Double(0.004), 1, "0,00"},
    {"negative amount rounds halves away from zero", Value::Double(-1234.565), 1, "-1 234,57"},
    {"amount from currency", Value::FromCurrency(Currency{123456789}), 1, "12 345,68"},
    {"amount from text", Value::Text("12,5"), 1, "12,50"},
    {"amount from a text that is no number", Value::Text("abc"), 1, ""},
    {"ten significant digits", Value::Double(123456789.125), 1, "123 456 789,10"},
    {"ten digits before the separator", Value::Double(1234567890.5), 1, "1 234 567 891,00"},
    {"more than ten digits give the exponent form", Value::Double(12345678901.0), 1, "1,23456789E10"},
    {"own separators",
     Value::Double(1234567.5),
     1,
     "1,234,567.50",
     {{"DECIMALSEPARATOR", ".x"}, {"THOUSANDSEPARATOR", ",y"}}},
    {"empty separators keep the defaults",
     Value::Double(1234.5),
     1,
     "1 234,50",
     {{"DECIMALSEPARATOR", ""}, {"THOUSANDSEPARATOR", ""}}},
    {"zero prints NULLVAL", Value::Int(0), 1, "---", {{"NULLVAL", "---"}, {"SPECIALNULLVAL", "0,00"}}},
    {"zero of a special field prints SPECIALNULLVAL",
     Value::Int(0),
     1,
     "0,00",
     {{"NULLVAL", "---"}, {"SPECIALNULLVAL", "0,00"}},
     true},
    {"absent amount is zero", Value(), 1, "---", {{"NULLVAL", "---"}}},
    {"empty text is zero", Value::Text(""), 1, "---", {{"NULLVAL", "---"}}},
    {"zero without NULLVAL prints nothing", Value::Double(0.00004), 1, ""},
    {"checkbox 1", Value::Int(1), 2, "X"},
    {"checkbox 0.9", Value::Double(0.9), 2, "X"},
    {"checkbox 1.4", Value::Double(1.4), 2, "X"},
    {"checkbox 2", Value::Int(2), 2, ""},
    {"checkbox 0.5 rounds to even", Value::Double(0.5), 2, ""},
    {"checkbox 1.5 rounds to even", Value::Double(1.5), 2, ""},
    {"checkbox from text", Value::Text("1"), 2, "X"},
    {"other kinds print nothing", Value::Text("A"), 3, ""},
};

INSTANTIATE_TEST_SUITE_P(Fields, FieldTextTable, testing::ValuesIn(kCases), CaseName<FieldTextCase>);

}  // namespace
}  // namespace zeznik::test
