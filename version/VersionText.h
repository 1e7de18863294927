// The version text the wizard shows: the program's own version with the versions of
// its pack archives in the third and fourth places.
#pragma once

#include <filesystem>
#include <string>

namespace zeznik::version {

// "major.minor.P.S": P the version of programFolder's patterns.pak, S that of its
// scripts.pak, each "0" when the archive is absent. A program file without a
// version block counts as 0.0. An archive shorter than its header raises FileError.
std::string VersionText(const std::filesystem::path& programFile, const std::string& programFolder);

}  // namespace zeznik::version
