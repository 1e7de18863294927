// The process's own memory use, as the operating system accounts it.
#pragma once

#include <optional>

namespace zeznik::platform {

// The largest resident set the process has had so far, in KiB; nothing where the
// system does not tell.
std::optional<long> PeakResidentKib();

}  // namespace zeznik::platform
