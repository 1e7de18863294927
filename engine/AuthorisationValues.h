// The taxpayer's authorisation data for filing with the e-filing gateway, as the
// interview stores them in named values. They are secrets: a declaration file keeps
// them only when the user agreed (the value kAuthKeep is 1 when it is saved).
#pragma once

#include <string_view>

#include "engine/Parser.h"

namespace zeznik {

inline constexpr std::string_view kAuthIdentifier = "DA_ID";
inline constexpr std::string_view kAuthFirstName = "DA_IMIE";
inline constexpr std::string_view kAuthSurname = "DA_NAZWISKO";
inline constexpr std::string_view kAuthBirthDate = "DA_URODZ";
inline constexpr std::string_view kAuthRevenue = "DA_KWOTA";
inline constexpr std::string_view kAuthKeep = "DA_ZACHOWAJ";

// Makes the parser's declaration file leave the authorisation values out whenever
// the value kAuthKeep is not 1 at the time of saving.
void ProtectAuthorisation(TParser& parser);

}  // namespace zeznik
