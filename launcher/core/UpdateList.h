// The update list the maker publishes, and where each listed file goes: one line per
// file, TAB-separated fields (path, comparison kind, expected text), Windows-1250.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeznik::launcher {

struct UpdateLine {
    std::string path;      // relative to the program folder, as listed (engine text)
    std::string kind;      // "c": CRC-32; anything else: the version by extension
    std::string expected;  // the up-to-date file's version or checksum
};

// The list's lines in order; lines with fewer than three fields are left out.
std::vector<UpdateLine> ParseUpdateList(std::string_view text);

// The list's serial number, which the maker raises with every list published: the
// one line "#serial<TAB>N" (N decimal, 1 to 18 digits). Having two fields, that line
// is no file line, so the file lines keep their format. Nothing when the list has no
// such line, has two, or N is no number.
std::optional<std::uint64_t> ListSerial(std::string_view text);

// The file name of a listed path: the text after its last '/' or '\'.
std::string FileNameOf(std::string_view path);

// The extension of a path's file name from its last '.', the dot included; empty
// when the name has none.
std::string ExtensionOf(std::string_view path);

// The update archive's name for a listed path: the file name with every occurrence
// of its extension replaced by ".zip"; a name without extension stays as it is.
std::string ArchiveName(std::string_view path);

// Where a listed path is installed: programFolder joined with the path ('\' taken as
// a folder separator). Nothing when the path could reach outside the folder: empty,
// absolute or with a drive, with a ".." part, through a symbolic link that leaves
// the folder, or naming a symbolic link itself.
std::optional<std::filesystem::path> InstallTarget(const std::filesystem::path& programFolder, std::string_view path);

}  // namespace zeznik::launcher
