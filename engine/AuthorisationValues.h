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
// The spouse's own data, for the returns the spouse signs (the spouse's PIT-38).
inline constexpr std::string_view kAuthSpouseIdentifier = "DA_M_ID";
inline constexpr std::string_view kAuthSpouseFirstName = "DA_M_IMIE";
inline constexpr std::string_view kAuthSpouseSurname = "DA_M_NAZWISKO";
inline constexpr std::string_view kAuthSpouseBirthDate = "DA_M_URODZ";
inline constexpr std::string_view kAuthSpouseRevenue = "DA_M_KWOTA";
inline constexpr std::string_view kAuthKeep = "DA_ZACHOWAJ";

// The names of one signer's authorisation values.
struct AuthorisationNames {
    std::string_view identifier, firstName, surname, birthDate, revenue;
};
inline constexpr AuthorisationNames kTaxpayerAuthorisation = {kAuthIdentifier, kAuthFirstName, kAuthSurname,
                                                              kAuthBirthDate, kAuthRevenue};
inline constexpr AuthorisationNames kSpouseAuthorisation = {
    kAuthSpouseIdentifier, kAuthSpouseFirstName, kAuthSpouseSurname, kAuthSpouseBirthDate, kAuthSpouseRevenue};

// Makes the parser's declaration file leave the authorisation values (both signers') out whenever
// the value kAuthKeep is not 1 at the time of saving.
void ProtectAuthorisation(TParser& parser);

}  // namespace zeznik
