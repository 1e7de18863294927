// The amount in words: one word per digit of the grosze, złoty and grosze parts
// separated, fractions of a grosz dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AmountInWords.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"

namespace zeznik {
namespace {

TEST(AmountInWords, WritesEachDigitOfTheGrosze) {
    struct Case {
        Value amount;
        std::string words;  // UTF-8
    };
    const std::vector<Case> cases = {
        {Value::Double(123.45), "JED*DWA*TRZ*ZŁ*CZT*PIĘ*GR"},
        {Value::Int(1), "JED*ZŁ*ZER*ZER*GR"},
        {Value::Double(10), "JED*ZER*ZŁ*ZER*ZER*GR"},
        {Value::Double(99.99), "DZI*DZI*ZŁ*DZI*DZI*GR"},
        {Value::Text("99,99"), "DZI*DZI*ZŁ*DZI*DZI*GR"},
        {Value::Text(" 1,5 "), "JED*ZŁ*PIĘ*ZER*GR"},
        // below one złoty: no separator and no leading zero
        {Value::Double(0.5), "PIĘ*ZER*GR"},
        {Value::Double(0.05), "PIĘ*GR"},
        // 0,29 times 100 is just below 29 as a double; the currency step brings it back
        {Value::Double(0.29), "DWA*DZI*GR"},
        // a third decimal is dropped, not rounded
        {Value::Double(12.349), "JED*DWA*ZŁ*TRZ*CZT*GR"},
        {Value::FromCurrency({123499}), "JED*DWA*ZŁ*TRZ*CZT*GR"},
        {Value::Double(0.009), "GR"},
        // nothing to write
        {Value::Double(0), "GR"},
        {Value::Int(0), "GR"},
        {Value(), "GR"},
        {Value::Double(-5), "GR"},
        {Value::FromCurrency({-123400}), "GR"},
        // past the 32-bit count of grosze
        {Value::Double(21474836.47), "DWA*JED*CZT*SIE*CZT*OSI*TRZ*SZE*ZŁ*CZT*SIE*GR"},
        {Value::Double(21474836.48), "DWA*JED*CZT*SIE*CZT*OSI*TRZ*SZE*ZŁ*CZT*OSI*GR"},
        {Value::FromCurrency({1234567890123400}), "JED*DWA*TRZ*CZT*PIĘ*SZE*SIE*OSI*DZI*ZER*JED*DWA*ZŁ*TRZ*CZT*GR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("amount '" + c.amount.ToText() + "'");
        EXPECT_EQ(Cp1250ToUtf8(AmountInWords(c.amount)), c.words);
    }
}

TEST(AmountInWords, TextThatIsNoNumberFails) {
    for (const std::string text : {"abc", "", "12,34 zl", "12.34"}) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_THROW(AmountInWords(Value::Text(text)), ConversionError);
    }
}

}  // namespace
}  // namespace zeznik
