// Input rules of the page's fields: the exit checks of text fields (NIP, PESEL, date) and the
// amount fields' display format, text reading, range and accepted keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Identifiers.h"

namespace zeznik::pages {

// ---- Exit checks of EDIT fields ----

// The check a text field runs when the focus leaves it (field 9 of an EDIT line).
enum class ExitCheck { None, Nip, Pesel, Date };

// "NIP", "PESEL" or "DATE" (surrounding spaces and letter case ignored); anything else is None.
ExitCheck ExitCheckFromName(std::string_view name);

// Caption of the message window that reports a failed exit check.
inline constexpr std::string_view kExitCheckCaption = "Uwaga";

// The identifier and date rules are the engine's; the pages ask them under their own names.
using ::zeznik::IsValidDate;
using ::zeznik::IsValidNip;
using ::zeznik::IsValidPesel;
using ::zeznik::PeselBirthDate;

// What leaving a field with this check shows: std::nullopt when the check passes, when there is no
// check, or when the text is empty after removing every "-" and trimming spaces (an untouched
// masked field); otherwise the warning in Windows-1250. The date check reads the text with its
// dashes. The warning never blocks leaving the field.
std::optional<std::string> ExitCheckMessage(ExitCheck check, std::string_view fieldText);

// ---- Amount fields ----

// Display format of FLOAT fields while they do not have the focus.
inline constexpr std::string_view kFloatDisplayFormat = "### ### ##0.00;-### ### ##0.00;0";
// Display format of FLOATOLD fields (the amount control's standard format).
inline constexpr std::string_view kFloatOldDisplayFormat = "### ##0.00;-### ##0.00;0";
// Largest amount a field holds unless FORCE_NEGATIVE lifts the range.
inline constexpr double kMaxAmount = 10'000'000'000.0;

// Formats an amount with a pattern of up to three ";"-separated sections: positive, negative, zero.
// In a section "#" is an optional digit, "0" a digit always shown, "." the decimal separator (shown
// as ","); every other character is a literal. Integer digits beyond the section's places go in
// front of its first place; a literal between two integer places shows only once a digit stands to
// its left, so "### ##0" gives "5" and "1 234". Trailing zero decimals at "#" places are dropped,
// and the "," with them when no decimal remains. The value is rounded half away from zero on its
// 15-significant-digit decimal form (1,005 shows as 1,01). A value that rounds to zero uses the zero
// section when there is one. Without a negative section a negative value gets "-" before the
// positive section's text. Not-finite values give empty text.
std::string FormatAmount(double value, std::string_view pattern);

// The amount field's range: 0 to kMaxAmount, applied when a value is set and when the field is left.
// forceNegative (FORCE_NEGATIVE) lifts it: the value is returned unchanged.
double ClampAmount(double value, bool forceNegative);

// Whether a key typed into an amount field is taken: digits, the decimal separators "," and ".",
// "-" (a minus may be typed even without FORCE_NEGATIVE; the range clamps it on leaving), and control
// characters (editing keys). Everything else is refused with a beep.
bool AcceptsAmountChar(char c);

// What an amount field's text reads as while the user edits it, whatever way the text came
// (typed, pasted, dropped, undone): spaces and non-breaking spaces are dropped (so the field's
// own display "1 234,50" reads as 1234,5), "." counts as ",", then the text must be an optional
// leading "-", digits and at most one "," with at most two digits after it. Unfinished forms ("",
// "-", ",", "12,") read as what is there so far (0, -0, 0, 12). std::nullopt when the text is no
// amount: the field refuses such a change.
std::optional<double> ReadAmountInput(std::string_view text);

// The character an accepted key enters: "." enters the decimal separator ",".
inline char AmountCharEntered(char c) { return c == '.' ? ',' : c; }

}  // namespace zeznik::pages
