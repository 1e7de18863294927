// Whether the internet can be reached: a short connection attempt to an address.
#pragma once

#include <string_view>

namespace zeznik::platform {

// True when a TCP connection to the address can be made within timeoutMs. The
// address (UTF-8) is a URL ("http://host:port/..."; the port defaults by scheme), or
// "host" or "host:port" (port 80 by default). Never fails; waits in a local event
// loop so that a window stays alive.
bool TryConnection(std::string_view address, int timeoutMs);

}  // namespace zeznik::platform
