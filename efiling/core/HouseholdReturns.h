// The returns a declaration produces for the household, worked out once from the named values:
// print-all, PDF, XML, the hand-off, the gateway filing and the filing records all walk this
// one list in its one order and never ask again which forms exist or whose they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"

namespace zeznik::efiling {

// Who signs a return filed with authorisation data. A joint PIT-37 or PIT-36 is signed by the
// taxpayer of its Podmiot1: the law lets one spouse sign a joint return for both (art. 6 ust. 2
// of the income tax act as in force since the 2010 returns), and the gateway checks the
// authorisation data against that first subject of the document (status 412).
enum class Signer { Taxpayer, Spouse };

enum class Purpose { Filing = 1, Correction = 2 };

struct Return {
    // The writer's form code: "PIT-37", "PIT-36L", ..., and "PIT-38M" for the spouse's PIT-38.
    std::string code;
    // The form the document is filed as: "PIT-38" for "PIT-38M", else the code itself.
    std::string form;
    Signer signer = Signer::Taxpayer;
    // The attachments the document carries ("PIT/O", "PIT/ZG", ...), in document order.
    std::vector<std::string> attachments;
    Purpose purpose = Purpose::Filing;
};

// The returns whose flags (PIT_37, PIT_36L, PIT_28, PIT_39, PIT_36, PIT_38, PIT_38M) are 1, in
// the hand-off order: PIT-37, PIT-36L, PIT-28, PIT-39, PIT-36, PIT-38, PIT-38M.
std::vector<Return> HouseholdReturns(const TParser& parser);

// "podatnik" or "małżonek" (UTF-8), as the filing records name the signer.
std::string_view SignerName(Signer signer);

}  // namespace zeznik::efiling
