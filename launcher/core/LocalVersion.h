// The version text of an installed file, compared with the update list's expected text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zeznik::launcher {

// For kind "c": the CRC-32 of the whole file as 8 upper-case hexadecimal digits.
// Otherwise by the file's extension, matched exactly: a program (".exe", and on
// systems whose programs have no extension also a name without one) gives the four
// numbers of its version block joined by "."; ".pak" the pack archive's version
// number; anything else the empty text. A missing or unreadable file, or a program
// without a version block, gives the empty text.
std::string LocalVersion(const std::filesystem::path& file, std::string_view kind);
// The same for a file that is to take the name listedAs (whose extension decides):
// a new file checked before it replaces the old one.
std::string LocalVersion(const std::filesystem::path& file, std::string_view kind,
                         const std::filesystem::path& listedAs);

// The CRC-32 of the bytes as LocalVersion writes it.
std::string Crc32Text(std::string_view bytes);

}  // namespace zeznik::launcher
