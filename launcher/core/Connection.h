// Whether the internet can be reached: a short connection attempt to an address.
#pragma once

#include <QString>

namespace zeznik::launcher {

// True when a TCP connection to the address can be made within timeoutMs. The
// address is a URL ("http://host:port/..."; the port defaults by scheme), or
// "host" or "host:port" (port 80 by default). Never fails; waits in a local event
// loop so the window stays alive.
bool TryConnection(const QString& address, int timeoutMs);

}  // namespace zeznik::launcher
