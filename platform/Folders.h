// Special folders of the user's system, each looked up in one place.
#pragma once

#include <filesystem>

namespace zeznik::platform {

// The roaming application-data folder where desktop applications keep their
// per-user storage: the APPDATA environment variable when it is set, otherwise the
// folder the e-filing desktop application's runtime uses on this system.
std::filesystem::path ApplicationDataFolder();

// The user's documents folder (XDG_DOCUMENTS_DIR on Linux, "Documents" on Windows),
// where declarations and PDF files are proposed. Created when it is missing; the
// home folder when it cannot be.
std::filesystem::path DocumentsFolder();

// The user's own data folder of this program, for what it writes for the user
// beside the declarations: the edited tax-office list, the script authors' traces.
// On Linux $XDG_DATA_HOME/Zeznik2016 (~/.local/share/Zeznik2016 by default), on
// Windows the local application data. Created when missing; the program folder is
// never written.
std::filesystem::path UserDataFolder();

// Whether this user may create, replace and remove files directly in the folder.
// False for a missing folder, a read-only file system and a folder of another owner
// without write permission (a program installed by the system's packages).
bool FolderWritable(const std::filesystem::path& folder);

}  // namespace zeznik::platform
