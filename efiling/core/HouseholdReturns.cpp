// The household's returns from the form flags, with their signers, attachments and purposes.
#include "efiling/core/HouseholdReturns.h"

#include <utility>

#include "efiling/core/DeclarationXml.h"

namespace zeznik::efiling {

// Walks kForms in its fixed order, so the returns come out in that order whatever the flags; each
// flag equal to one gives one Return, and no such flag gives an empty list.
std::vector<Return> HouseholdReturns(const TParser& parser) {
    static constexpr std::pair<std::string_view, std::string_view> kForms[] = {
        {"PIT-37", "PIT_37"}, {"PIT-36L", "PIT_36L"}, {"PIT-28", "PIT_28"},   {"PIT-39", "PIT_39"},
        {"PIT-36", "PIT_36"}, {"PIT-38", "PIT_38"},   {"PIT-38M", "PIT_38M"},
    };
    const TDeclarationXml flags(parser);
    std::vector<Return> returns;
    for (const auto& [code, flag] : kForms) {
        if (!flags.IsOne(flag)) continue;
        Return produced;
        produced.code = std::string(code);
        const bool spouses = code == "PIT-38M";
        // PIT-38M is filed as PIT-38 and signed by the spouse.
        produced.form = spouses ? "PIT-38" : produced.code;
        produced.signer = spouses ? Signer::Spouse : Signer::Taxpayer;
        produced.attachments = AttachmentsOf(parser, code);
        // Only a purpose of 2 makes a correction; any other value files normally.
        produced.purpose = PurposeOf(parser, code) == 2 ? Purpose::Correction : Purpose::Filing;
        returns.push_back(std::move(produced));
    }
    return returns;
}

std::string_view SignerName(Signer signer) { return signer == Signer::Spouse ? "małżonek" : "podatnik"; }

}  // namespace zeznik::efiling
