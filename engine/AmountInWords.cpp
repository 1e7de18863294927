// SLOWNIE: digits of the amount in grosze as short Polish words.
#include "engine/AmountInWords.h"

#include <array>
#include <string_view>

#include "engine/Errors.h"

namespace zeznik {

namespace {

// Windows-1250: \xCA is the letter E with ogonek, \xA3 the letter L with stroke.
constexpr std::array<std::string_view, 10> kDigitWords = {
    "ZER*", "JED*", "DWA*", "TRZ*", "CZT*", "PI\xCA*", "SZE*", "SIE*", "OSI*", "DZI*",
};
constexpr std::string_view kZloty = "Z\xA3*";
constexpr std::string_view kGrosz = "GR";

// The number of whole grosze: the amount times 100 as currency, truncated.
std::int64_t Grosze(const Value& amount) {
    if (amount.kind() == Value::Kind::Currency) {
        // Currency times an integer stays exact.
        return amount.AsCurrency().ticks / 100;
    }
    const double hundredfold = static_cast<double>(static_cast<long double>(amount.ToDouble()) * 100.0L);
    return DoubleToCurrency(hundredfold).ticks / kCurrencyScale;
}

}  // namespace

std::string AmountInWords(const Value& amount) {
    std::int64_t count = Grosze(amount);
    std::string words(kGrosz);
    for (int digitIndex = 1; count > 0; ++digitIndex) {
        const auto digit = static_cast<std::size_t>(count % 10);
        count /= 10;
        if (digitIndex == 3) words.insert(0, kZloty);
        words.insert(0, kDigitWords[digit]);
    }
    return words;
}

}  // namespace zeznik
