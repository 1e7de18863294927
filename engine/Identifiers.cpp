// NIP, PESEL and calendar date rules.
#include "engine/Identifiers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

#include "engine/Biblioteka.h"

namespace zeznik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int DigitValue(char c) { return c - '0'; }
bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// Weighted digit sum of the first weights.size() characters, or std::nullopt when one of them or
// the check digit after them is missing or no digit.
template <std::size_t N>
std::optional<int> WeightedSum(std::string_view digits, const std::array<int, N>& weights) {
    // The N weighted digits and the check digit must all be present. Characters after the check
    // digit are never looked at, so a caller that needs an exact length checks it itself, as
    // IsExactNip and IsExactPesel do.
    if (digits.size() <= N) return std::nullopt;
    int sum = 0;
    for (std::size_t i = 0; i <= N; ++i) {
        if (!IsDigit(digits[i])) return std::nullopt;
        if (i < N) sum += weights[i] * DigitValue(digits[i]);
    }
    return sum;
}

bool NipCheckDigitMatches(std::string_view digits) {
    static constexpr std::array<int, 9> kWeights = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    const auto sum = WeightedSum(digits, kWeights);
    // A remainder of 10 matches no digit, so such a number is rejected: 123456789 sums to 230,
    // which leaves 10, and no check digit can follow it.
    return sum && *sum % 11 == DigitValue(digits[9]);
}

bool PeselCheckDigitMatches(std::string_view digits) {
    static constexpr std::array<int, 10> kWeights = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    const auto sum = WeightedSum(digits, kWeights);
    // The check digit brings the total to a multiple of 10: a weighted sum of 47 needs 3, and a
    // sum of 40 needs 0.
    return sum && (10 - *sum % 10) % 10 == DigitValue(digits[10]);
}

// A minDigits- to maxDigits-digit number with optional surrounding spaces; std::nullopt otherwise.
std::optional<int> ReadDatePart(std::string_view part, std::size_t minDigits, std::size_t maxDigits) {
    part = TrimView(part);
    if (part.size() < minDigits || part.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (const char c : part) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + DigitValue(c);
    }
    return value;
}

}  // namespace

std::string PrepareCheckedText(std::string_view text) {
    std::string withoutDashes;
    withoutDashes.reserve(text.size());
    for (const char c : text) {
        // Every dash is removed, not only group separators, before the text is trimmed:
        // "123-456-32-18" becomes "1234563218".
        if (c != '-') withoutDashes.push_back(c);
    }
    return Trim(withoutDashes);
}

bool IsValidNip(std::string_view text) { return NipCheckDigitMatches(PrepareCheckedText(text)); }

bool IsValidPesel(std::string_view text) { return PeselCheckDigitMatches(PrepareCheckedText(text)); }

bool IsExactNip(std::string_view digits) {
    return digits.size() == 10 && AllDigits(digits) && NipCheckDigitMatches(digits);
}

bool IsExactPesel(std::string_view digits) {
    return digits.size() == 11 && AllDigits(digits) && PeselCheckDigitMatches(digits);
}

bool IsCalendarDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, but 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
    return day <= days;
}

bool IsValidDate(std::string_view text) {
    text = TrimView(text);
    // The text is day-month-year with dashes. Everything after the second dash is the year, so a
    // third dash makes the year part fail.
    const std::size_t firstDash = text.find('-');
    if (firstDash == std::string_view::npos) return false;
    const std::size_t secondDash = text.find('-', firstDash + 1);
    if (secondDash == std::string_view::npos) return false;
    // Each part is trimmed first, so spaces around the dashes are accepted. Day and month take 1
    // or 2 digits, the year exactly 4.
    const auto day = ReadDatePart(text.substr(0, firstDash), 1, 2);
    const auto month = ReadDatePart(text.substr(firstDash + 1, secondDash - firstDash - 1), 1, 2);
    const auto year = ReadDatePart(text.substr(secondDash + 1), 4, 4);
    return day && month && year && IsCalendarDate(*year, *month, *day);
}

std::optional<std::string> PeselBirthDate(std::string_view pesel) {
    if (!IsValidPesel(pesel)) return std::nullopt;
    const std::string digits = PrepareCheckedText(pesel);
    const auto number = [&](std::size_t at) { return DigitValue(digits[at]) * 10 + DigitValue(digits[at + 1]); };
    const int coded = number(2);
    // The month field carries the century: coded / 20 maps 0-19 to 1900, 20-39 to 2000, 40-59 to
    // 2100, 60-79 to 2200 and 80-99 to 1800. Digits 02 27 15 give 2002, month 7, day 15.
    static constexpr int kCenturies[] = {1900, 2000, 2100, 2200, 1800};
    const int year = kCenturies[coded / 20] + number(0);
    const int month = coded % 20;
    const int day = number(4);
    // A month field such as 40 gives month 0 and is rejected here, as is a day that the month
    // lacks.
    if (!IsCalendarDate(year, month, day)) return std::nullopt;
    char text[16];
    // The date is written zero-padded as DD-MM-YYYY, a form that IsValidDate accepts.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", day, month, year);
    return std::string(text);
}

}  // namespace zeznik
