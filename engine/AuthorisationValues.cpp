// The declaration file's rule for the authorisation values.
#include "engine/AuthorisationValues.h"

#include <algorithm>
#include <array>

#include "engine/Biblioteka.h"

namespace zeznik {

void ProtectAuthorisation(TParser& parser) {
    parser.SetSaveFilter([](const TParser& p, std::string_view name) {
        static constexpr std::array<std::string_view, 10> kSecret = {
            kAuthIdentifier,       kAuthFirstName,       kAuthSurname,       kAuthBirthDate,       kAuthRevenue,
            kAuthSpouseIdentifier, kAuthSpouseFirstName, kAuthSpouseSurname, kAuthSpouseBirthDate, kAuthSpouseRevenue};
        // Returning true keeps the value in the file, so any name outside the ten listed is always
        // kept.
        if (std::find(kSecret.begin(), kSecret.end(), name) == kSecret.end()) return true;
        // The flag is read from the parser on each call, so its value at the time of saving
        // decides; it is trimmed first, so " 1 " also keeps the values.
        return Trim(p.Variables().GetValueOrEmpty(kAuthKeep).ToText()) == "1";
    });
}

}  // namespace zeznik
