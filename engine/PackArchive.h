// The pack archive (.pak): a magic, a version, a directory of 272-byte records with
// scrambled entry names, and the raw entry data. All integers little-endian.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeznik {

inline constexpr std::size_t kPackHeaderSize = 12;
inline constexpr std::size_t kPackRecordSize = 272;
inline constexpr std::size_t kPackMaxStoredName = 250;

// Where archive bytes come from: a file on disk or bytes already in memory.
// Reads past the end raise FileError instead of returning short.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies count bytes at offset into out; FileError when they are not all there.
    void Read(std::uint64_t offset, std::size_t count, char* out) const;

protected:
    virtual void ReadChecked(std::uint64_t offset, std::size_t count, char* out) const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }

private:
    void ReadChecked(std::uint64_t offset, std::size_t count, char* out) const override;
    std::string_view bytes_;
};

class FileSource final : public ByteSource {
public:
    // FileError when the file cannot be opened.
    explicit FileSource(const std::filesystem::path& path);
    std::uint64_t Size() const override { return size_; }

private:
    void ReadChecked(std::uint64_t offset, std::size_t count, char* out) const override;
    mutable std::ifstream in_;
    std::uint64_t size_ = 0;
};

struct PackEntry {
    std::string name;  // unscrambled, at most 250 characters
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

struct PackDirectory {
    std::int32_t version = 0;
    std::vector<PackEntry> entries;
};

// True when the source starts with the archive magic (byte 3, then "PAK").
// A source shorter than the magic is a read error.
bool HasPackMagic(const ByteSource& source);

// The header and directory; std::nullopt when the magic is wrong. A directory that
// runs past the end of the source is a FileError.
std::optional<PackDirectory> ReadPackDirectory(const ByteSource& source);

// The entry's bytes; FileError when its offset and size reach outside the source.
std::string ReadPackEntry(const ByteSource& source, const PackEntry& entry);

// The version number in an archive's header (bytes 4 to 7); FileError when the
// file cannot be opened or is shorter than that.
std::int32_t ReadPackVersion(const std::filesystem::path& archive);

// Builds an archive in memory: entries in the given order, names scrambled, data
// following the directory. EngineError for a name longer than 127 characters.
std::string BuildPack(std::int32_t version, const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace zeznik
