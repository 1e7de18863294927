// The version block our executables carry: four numbers and a description, kept in
// the program file so that the version can be read without running the program.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zeznik::version {

struct VersionInfo {
    std::array<std::uint16_t, 4> numbers{};  // major, minor, release, build
    std::string description;
};

// Bytes of a block: a begin mark, the four numbers (16-bit little-endian), a
// description of up to 63 bytes padded with zeros, an end mark.
inline constexpr std::size_t kVersionMarkSize = 8;
inline constexpr std::size_t kVersionDescriptionSize = 64;
inline constexpr std::size_t kVersionBlockSize = kVersionMarkSize + 8 + kVersionDescriptionSize + kVersionMarkSize;

// The block for these values, as an executable embeds it.
std::array<unsigned char, kVersionBlockSize> MakeVersionBlock(const VersionInfo& info);

// The first well-formed block in the file; nothing when there is none (or the
// file cannot be read).
std::optional<VersionInfo> ReadVersionBlock(const std::filesystem::path& executable);

}  // namespace zeznik::version
