// Exit checks of text fields and the amount fields' format, reading, range and keys.
#include "pages/core/FieldRules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/Amount.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Value.h"

namespace zeznik::pages {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The warnings are converted to Windows-1250 once, on first use, and returned by reference; the
// default branch serves the date check.
const std::string& Message(ExitCheck check) {
    static const std::string kNip = Utf8ToCp1250(
        "Wprowadzony numer NIP wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby skorygować.");
    static const std::string kPesel = Utf8ToCp1250(
        "Wprowadzony numer PESEL wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby skorygować.");
    static const std::string kDate =
        Utf8ToCp1250("Wprowadzona data wydaje się być niepoprawna. Proszę ją sprawdzić i w razie potrzeby skorygować.");
    switch (check) {
        case ExitCheck::Nip:
            return kNip;
        case ExitCheck::Pesel:
            return kPesel;
        default:
            return kDate;
    }
}

// ---- amount formatting ----

// An amount as decimal digits: integer part without leading zeros (empty for zero) and exactly
// `decimals` fraction digits, rounded half away from zero on the 15-significant-digit form.
struct DecimalDigits {
    std::string integer;
    std::string fraction;
    bool IsZero() const {
        return integer.empty() && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }
};

// to_chars with 14 digits after the point gives 15 significant digits. Worked case 1.005:
// "1.00500000000000e+00" gives significand "100500000000000" and exponent 0, so integer "1" and
// fraction "00500000000000"; with 2 decimals the third digit "5" rounds up, "100" becomes "101",
// giving "1" and "01".
DecimalDigits ToDecimalDigits(double magnitude, std::size_t decimals) {
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    std::string significand;
    for (const char c : text.substr(0, e)) {
        if (IsDigit(c)) significand.push_back(c);
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    // The exponent is written with a sign and from_chars reads no leading "+", so it is skipped.
    const char* begin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(begin, exponentText.data() + exponentText.size(), exponent);

    std::string integer;
    std::string fraction;
    if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        // From 15 integer digits on, the significand is padded with zeros: 1e20 has 21 integer
        // digits.
        if (significand.size() < integerDigits) significand.append(integerDigits - significand.size(), '0');
        integer = significand.substr(0, integerDigits);
        fraction = significand.substr(integerDigits);
    } else {
        // A negative exponent puts -exponent-1 zeros before the significand: 0.05 becomes fraction
        // "0500…".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + significand;
    }

    if (fraction.size() > decimals) {
        // The magnitude is never negative here, so rounding up is rounding away from zero for the
        // signed value.
        const bool roundUp = fraction[decimals] >= '5';
        fraction.resize(decimals);
        if (roundUp) {
            std::string all = integer + fraction;
            std::size_t i = all.size();
            while (i > 0 && all[i - 1] == '9') {
                all[--i] = '0';
            }
            // A carry through every digit adds a leading "1": 9.996 to two decimals makes "999"
            // into "1000", that is 10 and "00".
            if (i == 0) {
                all.insert(all.begin(), '1');
            } else {
                ++all[i - 1];
            }
            integer = all.substr(0, all.size() - decimals);
            fraction = all.substr(all.size() - decimals);
        }
    }
    fraction.resize(decimals, '0');
    // Leading zeros go and an all-zero integer becomes empty, which IsZero relies on.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    return {integer, fraction};
}

bool IsPlace(char c) { return c == '#' || c == '0'; }

std::size_t CountPlaces(std::string_view section) {
    return static_cast<std::size_t>(std::count_if(section.begin(), section.end(), IsPlace));
}

std::size_t FractionPlaces(std::string_view section) {
    const std::size_t point = section.find('.');
    return point == std::string_view::npos ? 0 : CountPlaces(section.substr(point + 1));
}

// One section of a pattern applied to digits already rounded to its decimal places.
std::string FormatSection(std::string_view section, const DecimalDigits& digits) {
    // Worked case, "### ##0" with integer "1234": six places, so place k takes integer[4 + k - 6];
    // place 2 prints "1" and starts the number, so the following space shows, giving "1 234". With
    // "5" only place 5 prints and the space, met before any digit, is dropped.
    const std::size_t point = section.find('.');
    const std::string_view integerPattern = section.substr(0, point);
    const std::string_view fractionPattern =
        point == std::string_view::npos ? std::string_view() : section.substr(point + 1);

    const std::size_t places = CountPlaces(integerPattern);
    const std::size_t firstZero = integerPattern.find('0');
    // Places from the first "0" on always print, so the integer is padded with leading zeros to
    // their count: zero under "##0" shows "0".
    const std::size_t shownPlaces =
        firstZero == std::string_view::npos ? 0 : CountPlaces(integerPattern.substr(firstZero));
    std::string integer = digits.integer;
    if (integer.size() < shownPlaces) integer.insert(0, shownPlaces - integer.size(), '0');

    std::string out;
    std::size_t place = 0;
    bool started = false;
    for (const char c : integerPattern) {
        if (!IsPlace(c)) {
            // Prefix and suffix literals always show; a separator between places only after a digit.
            if (started || place == 0 || place == places) out.push_back(c);
            continue;
        }
        // A number longer than the places puts its surplus digits with the first place's digit at
        // place 0: "1234567" under "### ##0" starts with "12".
        if (place == 0 && integer.size() > places) {
            out.append(integer, 0, integer.size() - places + 1);
            started = true;
        } else if (integer.size() + place >= places) {
            out.push_back(integer[integer.size() + place - places]);
            started = true;
        }
        ++place;
    }
    // A section with no places shows the integer digits after all its literals.
    if (places == 0) out += integer;

    // Decimals beyond the last "0" place are optional: trailing zeros there are dropped.
    std::size_t required = 0;
    // required ends as the count of fraction places up to the last "0": 2 for "0.00", 0 for
    // "0.##".
    std::size_t index = 0;
    for (const char c : fractionPattern) {
        if (!IsPlace(c)) continue;
        ++index;
        if (c == '0') required = index;
    }
    std::string_view fraction = digits.fraction;
    // The digits were rounded to this section's places, so only trailing zeros past required go:
    // "0.0#" with "50" shows "5".
    while (fraction.size() > required && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    if (!fraction.empty()) out.push_back(',');
    index = 0;
    // Fraction literals always show; places beyond the kept digits print nothing.
    for (const char c : fractionPattern) {
        if (!IsPlace(c)) {
            out.push_back(c);
        } else if (index < fraction.size()) {
            out.push_back(fraction[index++]);
        }
    }
    return out;
}

}  // namespace

// Only these three exact spellings map to a check; any other text gives None.
ExitCheck ExitCheckFromName(std::string_view name) {
    if (name == "NIP") return ExitCheck::Nip;
    if (name == "PESEL") return ExitCheck::Pesel;
    if (name == "DATE") return ExitCheck::Date;
    return ExitCheck::None;
}

std::optional<std::string> ExitCheckMessage(ExitCheck check, std::string_view fieldText) {
    // Emptiness is judged on the prepared text, while the validators below receive fieldText as
    // given.
    if (check == ExitCheck::None || PrepareCheckedText(fieldText).empty()) return std::nullopt;
    bool valid = false;
    switch (check) {
        case ExitCheck::Nip:
            valid = IsValidNip(fieldText);
            break;
        case ExitCheck::Pesel:
            valid = IsValidPesel(fieldText);
            break;
        case ExitCheck::Date:
            valid = IsValidDate(fieldText);
            break;
        case ExitCheck::None:
            break;
    }
    if (valid) return std::nullopt;
    return Message(check);
}

// Worked case with kFloatDisplayFormat: -1234.5 uses the negative section and gives "-1 234,50";
// -0.004 rounds to zero at two decimals and gives the zero section's "0".
std::string FormatAmount(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return {};
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    // At most three sections are read; a further ";" ends the third section and the rest is
    // ignored.
    while (sections.size() < 3) {
        const std::size_t semicolon = pattern.find(';', start);
        sections.push_back(pattern.substr(start, semicolon - start));
        if (semicolon == std::string_view::npos) break;
        start = semicolon + 1;
    }
    // An empty section counts as absent: under "##0;;0" a negative value takes the positive
    // section with "-" in front.
    const bool hasNegative = sections.size() > 1 && !sections[1].empty();
    const bool hasZero = sections.size() > 2 && !sections[2].empty();

    const bool negative = value < 0;
    const std::string_view section = negative && hasNegative ? sections[1] : sections[0];
    const DecimalDigits digits = ToDecimalDigits(std::fabs(value), FractionPlaces(section));
    // Zero is judged after rounding to the section's places, so a value that rounds to zero shows
    // no sign.
    if (digits.IsZero()) {
        const std::string_view zeroSection = hasZero ? sections[2] : sections[0];
        return FormatSection(zeroSection, ToDecimalDigits(0.0, FractionPlaces(zeroSection)));
    }
    const std::string text = FormatSection(section, digits);
    // A negative section brings its own sign as a literal, so "-" is added only without one.
    return negative && !hasNegative ? "-" + text : text;
}

// Worked case: -5 gives 0 and 2e10 gives kMaxAmount unless forceNegative is set.
double ClampAmount(double value, bool forceNegative) {
    if (forceNegative) return value;
    return std::clamp(value, 0.0, kMaxAmount);
}

std::optional<double> ReadAmountInput(std::string_view text) {
    // Only the shape is checked here; the number is read by the field's one reader.
    std::string number;
    // Spaces and the non-breaking space 0xA0 are removed and "." becomes ",", so "1 234.50" and "1
    // 234,50" read alike.
    number.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\xA0') number.push_back(c == '.' ? ',' : c);
    }
    // The shape is an optional "-", integer digits and an optional "," with digits, and at must
    // reach the end: "12,345" fails on three decimals, "1-2" because the scan stops at the inner
    // "-".
    std::size_t at = number.empty() || number.front() != '-' ? 0 : 1;
    const std::size_t digitsStart = at;
    while (at < number.size() && IsDigit(number[at]))
        ++at;
    const std::size_t integerDigits = at - digitsStart;
    std::size_t decimals = 0;
    if (at < number.size() && number[at] == ',') {
        for (++at; at < number.size() && IsDigit(number[at]); ++at)
            ++decimals;
    }
    if (at != number.size() || decimals > 2 || integerDigits > 15) return std::nullopt;
    // An unfinished amount ("-", ",", "12,") reads as what is there so far.
    if (!number.empty() && number.back() == ',') number.pop_back();
    // "" (also "," after the drop) gives 0 and "-" gives -0.
    if (number.empty() || number == "-") return number.empty() ? 0.0 : -0.0;
    // A missing integer part gets a "0" after the sign: ",5" becomes "0,5" and "-,5" becomes
    // "-0,5".
    if (integerDigits == 0) number.insert(digitsStart, "0");
    return TypedAmountOrThrow(number);
}

bool AcceptsAmountChar(char c) {
    // Bytes from 0x80 up are not below 0x20 after the unsigned cast, so they are refused; control
    // characters pass as editing keys.
    return IsDigit(c) || c == ',' || c == '.' || c == '-' || static_cast<unsigned char>(c) < 0x20;
}

}  // namespace zeznik::pages
