// The gateway's status codes: what each means for the filing, in the user's words.
#pragma once

#include <string>

namespace zeznik::efiling {

enum class StatusKind {
    Accepted,    // 200: processed, the receipt is there
    InProgress,  // 3xx: ask for the receipt again later
    Refused,     // 4xx: refused for good; a corrected document must be sent anew
    Duplicate,   // 411: the return was filed before; that first filing stands
    Retry,       // 1xx: the message itself failed; ask again
};

StatusKind KindOfStatus(int status);

// No further answer will change it (accepted or refused).
inline bool IsFinalStatus(int status) {
    const StatusKind kind = KindOfStatus(status);
    return kind == StatusKind::Accepted || kind == StatusKind::Refused || kind == StatusKind::Duplicate;
}

// The meaning of the code in Polish (UTF-8), for the filings list and the messages;
// a code the table lacks gets its group's meaning.
std::string StatusMeaning(int status);

}  // namespace zeznik::efiling
