// Whether a text is a tax number (NIP), a personal number (PESEL) or a calendar date: the one
// place these rules live, asked by the pages' exit checks and by the gateway's documents alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeznik {

// What the identifier and date rules read of a typed text: every "-" removed, surrounding spaces
// trimmed. An empty result is a field left empty, which no rule checks.
std::string PrepareCheckedText(std::string_view text);

// Tax number: every "-" is removed and surrounding spaces trimmed; then the first ten characters
// must be digits whose weighted sum (6 5 7 2 3 4 5 6 7) mod 11 equals the tenth. A remainder of 10
// never matches; characters after the tenth are not examined (see IsExactNip).
bool IsValidNip(std::string_view text);

// Personal number: prepared as for IsValidNip; the first eleven characters must be digits and
// (10 - (weights 1 3 7 9 1 3 7 9 1 3) mod 10) mod 10 must equal the eleventh. Characters after the
// eleventh are not examined (see IsExactPesel).
bool IsValidPesel(std::string_view text);

// The same rules for an identifier that must be nothing but its digits (a document field):
// exactly 10 (NIP) or 11 (PESEL) digits, no dash, no space.
bool IsExactNip(std::string_view digits);
bool IsExactPesel(std::string_view digits);

// Whether year-month-day names a day of the Gregorian calendar (years 1 to 9999).
bool IsCalendarDate(int year, int month, int day);

// A real calendar date written "dd-mm-yyyy" with its dashes. Surrounding spaces (also around each
// part, as a masked field shows blanks) are ignored; day and month take one or two digits, the year
// exactly four (0001 to 9999).
bool IsValidDate(std::string_view text);

// The date of birth a valid PESEL holds, as "dd-mm-yyyy" (the month carries the century: +80 for
// the 1800s, +20, +40, +60 for the 2000s, 2100s, 2200s); std::nullopt for a PESEL that IsValidPesel
// refuses or whose date does not exist.
std::optional<std::string> PeselBirthDate(std::string_view pesel);

}  // namespace zeznik
