// Special folders of the user's system, each looked up in one place.
#pragma once

#include <filesystem>

namespace zeznik::platform {

// The roaming application-data folder where desktop applications keep their
// per-user storage: the APPDATA environment variable when it is set, otherwise the
// folder the e-filing desktop application's runtime uses on this system.
std::filesystem::path ApplicationDataFolder();

}  // namespace zeznik::platform
