// Peak resident memory: getrusage where there is one.
#include "platform/ProcessMemory.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace zeznik::platform {

std::optional<long> PeakResidentKib() {
#if defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
#if defined(Q_OS_MACOS)
    return static_cast<long>(usage.ru_maxrss / 1024);  // bytes there
#else
    return static_cast<long>(usage.ru_maxrss);  // KiB on Linux and the BSDs
#endif
#else
    return std::nullopt;
#endif
}

}  // namespace zeznik::platform
