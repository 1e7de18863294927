// Value conversions: the general number form, currency text, number reading, rounding.
#include "engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"

namespace zeznik {

bool Value::IsEmpty() const {
    // Only Unassigned and empty text count as empty; zero of any number kind does not.
    if (kind() == Kind::Unassigned) return true;
    const std::string* text = AsText();
    return text != nullptr && text->empty();
}

std::string Value::ToText() const {
    switch (kind()) {
        case Kind::Unassigned:
            return {};
        case Kind::Text:
            return *AsText();
        case Kind::Int:
            return std::to_string(AsInt());
        case Kind::Double:
            // Numbers become text with a comma as the decimal separator, e.g. 2.5 gives "2,5".
            return FormatGeneral(AsDouble());
        case Kind::Currency:
            return FormatCurrency(AsCurrency());
    }
    return {};
}

double Value::ToDouble() const {
    switch (kind()) {
        case Kind::Unassigned:
            return 0.0;
        case Kind::Text:
            // Text that is not a number raises ConversionError from TextToNumber.
            return TextToNumber(*AsText());
        case Kind::Int:
            return AsInt();
        case Kind::Double:
            return AsDouble();
        case Kind::Currency:
            return CurrencyToDouble(AsCurrency());
    }
    return 0.0;
}

std::string_view KindName(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Unassigned:
            return "unassigned";
        case Value::Kind::Text:
            return "text";
        case Value::Kind::Int:
            return "int";
        case Value::Kind::Double:
            return "double";
        case Value::Kind::Currency:
            return "currency";
    }
    return "unassigned";
}

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Both 0.0 and -0.0 give "0", with no sign.
    if (value == 0.0) return "0";
    char buffer[64];
    // d.dddddddddddddde+XX: 15 significant digits, correctly rounded.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string_view text(buffer);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    // Example: 1234.5 prints as "1.23450000000000e+03". The digit before the point and those after
    // it give "123450000000000" with exponent 3, and dropping trailing zeros leaves "12345".
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, e - 2));
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // From 10^15 up, or below 10^-5, scientific form is used: 1.5e-6 gives "1,5E-6" and 1e15 gives
    // "1E15".
    if (exponent >= 15 || exponent < -5) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back(',');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.append(std::to_string(exponent));
    } else if (exponent < 0) {
        // Example: 0.001 has digits "1" and exponent -3, so it becomes "0," followed by two zeros
        // and then "1": "0,001".
        out.append("0,");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        // Example: 100 has digits "1" and three integer places, so two zeros are added. 1234.5 has
        // five digits and four integer places, giving "1234,5".
        if (digits.size() <= integerDigits) {
            out.append(digits);
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, integerDigits);
            out.push_back(',');
            out.append(digits, integerDigits);
        }
    }
    return out;
}

std::string FormatCurrency(Currency value) {
    const bool negative = value.ticks < 0;
    // Magnitude as unsigned so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.ticks) : static_cast<std::uint64_t>(value.ticks);
    std::string out = negative ? "-" : "";
    // The whole part and the fraction both come from the unsigned magnitude, so the minus sign is
    // written only once, in front.
    out.append(std::to_string(magnitude / kCurrencyScale));
    std::uint64_t fraction = magnitude % kCurrencyScale;
    if (fraction != 0) {
        std::string decimals = std::to_string(fraction);
        // The fraction is padded to four places before trailing zeros are dropped: a fraction of
        // 500 becomes "0500" and then ",05".
        decimals.insert(0, 4 - decimals.size(), '0');
        while (decimals.back() == '0')
            decimals.pop_back();
        out.push_back(',');
        out.append(decimals);
    }
    return out;
}

std::string FormatMoney(Currency value) {
    const bool negative = value.ticks < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.ticks) : static_cast<std::uint64_t>(value.ticks);
    constexpr std::uint64_t kGrosz = kCurrencyScale / 100;
    // Half a grosz is added before dividing, and the sign was removed first, so a half rounds away
    // from zero for negative amounts too.
    magnitude = (magnitude + kGrosz / 2) / kGrosz;  // in grosze, halves away from zero
    const std::string whole = std::to_string(magnitude / 100);
    // An amount that rounds to zero grosze prints "0,00" without a minus sign.
    std::string out = negative && magnitude != 0 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A space goes before each group of three digits, counted from the right: "1234567" gives
        // "1 234 567".
        if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(whole[i]);
    }
    const std::uint64_t grosze = magnitude % 100;
    out.push_back(',');
    out.push_back(static_cast<char>('0' + grosze / 10));
    out.push_back(static_cast<char>('0' + grosze % 10));
    return out;
}

std::optional<double> ParseNumber(std::string_view text) {
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    std::string normal;
    normal.reserve(end - i + 4);
    // A leading plus sign is dropped because from_chars does not accept one.
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal.push_back('-');
        ++i;
    }
    const auto isDigit = [&](std::size_t k) { return k < end && text[k] >= '0' && text[k] <= '9'; };
    std::size_t mantissaDigits = 0;
    std::size_t integerDigits = 0;  // significant digits before the separator
    while (isDigit(i)) {
        // Leading zeros are not counted, so "007" has 1 significant integer digit; the overflow
        // test below uses this count.
        if (integerDigits > 0 || text[i] != '0') ++integerDigits;
        normal.push_back(text[i++]);
        ++mantissaDigits;
    }
    // Only a comma is read as the decimal separator, and it is written as the point that
    // from_chars expects. "1.5" stops at its point and fails the end check.
    if (i < end && text[i] == ',') {
        normal.push_back('.');
        ++i;
        while (isDigit(i)) {
            normal.push_back(text[i++]);
            ++mantissaDigits;
        }
    }
    // A sign or separator with no digits, such as "-" or ",", is not a number.
    if (mantissaDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal.push_back('e');
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') normal.push_back('-');
            ++i;
        }
        if (!isDigit(i)) return std::nullopt;
        const std::size_t expStart = normal.size();
        while (isDigit(i))
            normal.push_back(text[i++]);
        // A long exponent only matters as "huge"; keep the digits short for the estimate.
        const std::string expDigits = normal.substr(expStart, 6);
        exponent = std::atoll(expDigits.c_str());
        // The exponent's minus sign was pushed just before its digits, so it is found at expStart
        // - 1.
        if (normal[expStart - 1] == '-') exponent = -exponent;
    }
    if (i != end) return std::nullopt;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large to hold is no number.
        if (static_cast<long long>(integerDigits) + exponent > 0) return std::nullopt;
        return 0.0;
    }
    // Text that from_chars does not consume in full is rejected as well.
    if (ec != std::errc() || ptr != normal.data() + normal.size()) return std::nullopt;
    return value;
}

double TextToNumber(std::string_view text) {
    if (const auto number = ParseNumber(text)) return *number;
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

std::int32_t TextToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    const std::size_t digitsStart = i;
    // Accumulation stops once the value passes INT32_MAX + 1, so the int64 cannot overflow; any
    // digits left over then fail the end check.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= INT32_MAX + 1LL) {
        value = value * 10 + (text[i++] - '0');
    }
    if (negative) value = -value;
    // Example: "-2147483648" is accepted and "2147483648" is out of range. Leading spaces are
    // allowed, but trailing spaces are not.
    if (i == digitsStart || i != text.size() || value > INT32_MAX || value < INT32_MIN) {
        throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t RoundHalfEven(long double value) {
    // 2^63 is the first magnitude a 64-bit integer cannot hold.
    constexpr long double kLimit = 9223372036854775808.0L;
    if (!std::isfinite(value)) throw InvalidOperationError("invalid floating point operation");
    // rint rounds as nearbyint does (the current mode, to nearest even by default)
    // without saving and restoring the floating-point state, which costs more than
    // the rounding itself; the inexact flag it may raise is read nowhere.
    const long double rounded = std::rint(value);
    // Example: in the default mode, 2.5 rounds to 2 and 3.5 rounds to 4. A result of magnitude
    // 2^63 or more is rejected, except exactly -2^63.
    if (rounded >= kLimit || rounded < -kLimit) throw InvalidOperationError("invalid floating point operation");
    return static_cast<std::int64_t>(rounded);
}

Currency DoubleToCurrency(double value) {
    // The scaling is done in long double, and ties in the scaled value go to even.
    return Currency{RoundHalfEven(static_cast<long double>(value) * kCurrencyScale)};
}

double CurrencyToDouble(Currency value) {
    // The division is done in long double and then rounded once to double.
    return static_cast<double>(static_cast<long double>(value.ticks) / kCurrencyScale);
}

int CompareValues(const Value& left, const Value& right) {
    const bool leftText = left.kind() == Value::Kind::Text;
    const bool rightText = right.kind() == Value::Kind::Text;
    const bool leftUnassigned = left.kind() == Value::Kind::Unassigned;
    const bool rightUnassigned = right.kind() == Value::Kind::Unassigned;
    // Two texts, or text against Unassigned (which reads as an empty text), compare as bytes;
    // every other pair compares as numbers.
    if ((leftText || leftUnassigned) && (rightText || rightUnassigned)) {
        const std::string a = left.ToText();
        const std::string b = right.ToText();
        // Byte order by character code: compare as unsigned bytes.
        const auto ua =
            std::basic_string_view<unsigned char>(reinterpret_cast<const unsigned char*>(a.data()), a.size());
        const auto ub =
            std::basic_string_view<unsigned char>(reinterpret_cast<const unsigned char*>(b.data()), b.size());
        // Comparing as unsigned puts bytes above 127 after every ASCII byte.
        const int c = ua.compare(ub);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const long double a = left.kind() == Value::Kind::Currency
                              ? static_cast<long double>(left.AsCurrency().ticks) / kCurrencyScale
                              : left.ToDouble();
    const long double b = right.kind() == Value::Kind::Currency
                              ? static_cast<long double>(right.AsCurrency().ticks) / kCurrencyScale
                              : right.ToDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool TextToBoolean(std::string_view text) {
    // TRUE and FALSE match in any letter case after trimming; any other text counts as true when
    // it reads as a nonzero number.
    const std::string upper = AsciiUpper(TrimView(text));
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    if (const auto number = ParseNumber(text)) return *number != 0.0;
    throw ConversionError("'" + std::string(text) + "' is not a valid boolean value");
}

}  // namespace zeznik
