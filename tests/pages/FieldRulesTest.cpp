// Exit checks of text fields and the amount fields' format, text reading, range and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "pages/core/FieldRules.h"

namespace zeznik::pages {
namespace {

// ExitCheckFromName maps the three names to their checks; an empty name and an unknown one such as
// 'REGON' give ExitCheck::None.
TEST(ExitChecks, NamesOfChecks) {
    EXPECT_EQ(ExitCheckFromName("NIP"), ExitCheck::Nip);
    EXPECT_EQ(ExitCheckFromName("PESEL"), ExitCheck::Pesel);
    EXPECT_EQ(ExitCheckFromName("DATE"), ExitCheck::Date);
    // The names are taken exactly as the definition writes them.
    EXPECT_EQ(ExitCheckFromName("pesel"), ExitCheck::None);
    EXPECT_EQ(ExitCheckFromName(" DATE "), ExitCheck::None);
    EXPECT_EQ(ExitCheckFromName(""), ExitCheck::None);
    EXPECT_EQ(ExitCheckFromName("REGON"), ExitCheck::None);
}

// A message is returned only when the check fails on text that has something besides spaces or,
// for NIP, dashes. For example, '---' counts as empty for NIP, and eleven spaces count as empty
// for PESEL.
TEST(ExitChecks, MessagesAreShownOnlyForFailedNonEmptyFields) {
    struct Case {
        ExitCheck check;
        std::string text;
        bool warns;
    };
    const std::vector<Case> cases = {
        {ExitCheck::Nip, "123-456-32-18", false}, {ExitCheck::Nip, "1234567890", true},
        {ExitCheck::Nip, "---", false},  // empty once the dashes are gone
        {ExitCheck::Pesel, "12345678904", true},  {ExitCheck::Pesel, "           ", false},  // only spaces: left alone
        {ExitCheck::Date, "31-02-2016", true},    {ExitCheck::Date, "29-02-2016", false},
        {ExitCheck::Date, "  -  -    ", false},  // the empty date mask
        {ExitCheck::None, "anything", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExitCheckMessage(c.check, c.text).has_value(), c.warns);
    }
}

// The single character '1' fails all three checks, so each optional holds a message. Each message
// is converted from Windows-1250 to UTF-8 and then compared with the readable text.
TEST(ExitChecks, MessagesAreWindows1250) {
    const auto nip = ExitCheckMessage(ExitCheck::Nip, "1");
    const auto pesel = ExitCheckMessage(ExitCheck::Pesel, "1");
    const auto date = ExitCheckMessage(ExitCheck::Date, "1");
    ASSERT_TRUE(nip && pesel && date);
    EXPECT_EQ(Cp1250ToUtf8(*nip),
              "Wprowadzony numer NIP wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby skorygować.");
    EXPECT_EQ(Cp1250ToUtf8(*pesel),
              "Wprowadzony numer PESEL wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby skorygować.");
    EXPECT_EQ(Cp1250ToUtf8(*date),
              "Wprowadzona data wydaje się być niepoprawna. Proszę ją sprawdzić i w razie potrzeby skorygować.");
    EXPECT_NE(nip->find("si\xEA"), std::string::npos);  // "ę" as its single Windows-1250 byte
}

// Comma is the decimal sign and a space the group separator. Rounding works on the decimal form,
// so 1.005 gives '1,01' and 999.995 carries into '1 000,00'. A pattern with a zero section prints
// '0' for anything that rounds to zero, -0.004 included. '0.00' has no zero section and prints
// '0,00'.
TEST(AmountFormat, Patterns) {
    struct Case {
        double value;
        std::string_view pattern;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {1234567.5, kFloatDisplayFormat, "1 234 567,50"},
        {0.0, kFloatDisplayFormat, "0"},
        {5.5, kFloatDisplayFormat, "5,50"},  // no separators before the first digit
        {0.5, kFloatDisplayFormat, "0,50"},
        {123456.0, kFloatDisplayFormat, "123 456,00"},
        {-1234.5, kFloatDisplayFormat, "-1 234,50"},
        {10'000'000'000.0, kFloatDisplayFormat, "10000 000 000,00"},  // extra digits go in front
        {1.005, kFloatDisplayFormat, "1,01"},                         // rounded on the decimal form
        {999.995, kFloatDisplayFormat, "1 000,00"},                   // carry into a new group
        {0.004, kFloatDisplayFormat, "0"},                            // rounds to zero: zero section
        {-0.004, kFloatDisplayFormat, "0"},
        {1234567.5, kFloatOldDisplayFormat, "1234 567,50"},
        {0.0, "0.00", "0,00"},    // no zero section
        {-2.0, "0.00", "-2,00"},  // no negative section
        {1234567.5, "0.00", "1234567,50"},
        {5.0, "#.##", "5"},
        {5.1, "#.##", "5,1"},
        {0.25, "#.##", ",25"},
        {7.0, "0.00 PLN", "7,00 PLN"},
        {42.0, "[000]", "[042]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.expected);
        EXPECT_EQ(FormatAmount(c.value, c.pattern), c.expected);
    }
}

// Without the force-negative flag a value is clamped to the range 0 to kMaxAmount, so -5 gives 0
// and 2e10 gives kMaxAmount. With the flag the value passes through unchanged, even above the
// maximum.
TEST(AmountRange, ClampsUnlessForcedNegative) {
    EXPECT_EQ(ClampAmount(-5.0, false), 0.0);
    EXPECT_EQ(ClampAmount(12.5, false), 12.5);
    EXPECT_EQ(ClampAmount(2e10, false), kMaxAmount);
    EXPECT_EQ(ClampAmount(-5.0, true), -5.0);
    EXPECT_EQ(ClampAmount(2e10, true), 2e10);
}

// Digits, both decimal separators, minus and backspace are accepted. A letter, 'E', plus, space,
// slash and the byte 0xB9 are refused.
TEST(AmountKeys, DigitsSeparatorsAndMinus) {
    for (const char c : std::string("0123456789,.-\b")) {
        EXPECT_TRUE(AcceptsAmountChar(c)) << c;
    }
    for (const char c : std::string("aE+ /\xB9")) {
        EXPECT_FALSE(AcceptsAmountChar(c)) << c;
    }
    // A typed '.' is entered as ',', the decimal sign used by the formatted amounts; other
    // accepted characters are entered as typed.
    EXPECT_EQ(AmountCharEntered('.'), ',');
    EXPECT_EQ(AmountCharEntered('7'), '7');
}

}  // namespace
}  // namespace zeznik::pages
