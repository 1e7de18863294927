// Reading and writing pack archives.
#include "engine/PackArchive.h"

#include <cstring>
#include <limits>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"

namespace zeznik {

namespace {

// The four bytes every archive starts with; HasPackMagic compares a source's first four bytes
// against them.
constexpr char kMagic[4] = {3, 'P', 'A', 'K'};

// Byte i lands in bits 8i (little-endian). A 4-byte read is sign-extended through int32, so FF FF
// FF FF gives -1, which is how ReadPackDirectory sees a negative entry count; an 8-byte read
// reinterprets the uint64 bits as int64.
std::int64_t ReadInt(const char* p, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
}

// Appends the low `bytes` bytes of value, least significant first; higher bytes are dropped.
void WriteInt(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

[[noreturn]] void ThrowReadError() { throw FileError("Stream read error: the archive ends before its data"); }

}  // namespace

// Checking offset against size first lets count > size - offset stand in for offset + count > size
// without overflow, so each ReadChecked can assume the whole range lies inside Size().
void ByteSource::Read(std::uint64_t offset, std::size_t count, char* out) const {
    const std::uint64_t size = Size();
    if (offset > size || count > size - offset) ThrowReadError();
    ReadChecked(offset, count, out);
}

// A zero count skips memcpy entirely, so an empty buffer's pointer is never handed to it.
void MemorySource::ReadChecked(std::uint64_t offset, std::size_t count, char* out) const {
    if (count != 0) std::memcpy(out, bytes_.data() + offset, count);
}

// Opening at the end (ate) lets tellg give the file size with no extra seek.
FileSource::FileSource(const std::filesystem::path& path) : in_(path, std::ios::binary | std::ios::ate) {
    if (!in_) throw FileError("Cannot open file \"" + EngineName(path) + "\"");
    size_ = static_cast<std::uint64_t>(in_.tellg());
}

void FileSource::ReadChecked(std::uint64_t offset, std::size_t count, char* out) const {
    // Clears the eof or fail state an earlier short read left, without which seekg and read would
    // do nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(out, static_cast<std::streamsize>(count));
    // The file can still shrink after size_ was taken, so a short read is caught here too.
    if (static_cast<std::size_t>(in_.gcount()) != count) ThrowReadError();
}

bool HasPackMagic(const ByteSource& source) {
    char magic[4];
    source.Read(0, sizeof magic, magic);
    return std::memcmp(magic, kMagic, sizeof magic) == 0;
}

// Layout read here: magic at 0, version at 4, entry count at 8, then the records from byte 12.
std::optional<PackDirectory> ReadPackDirectory(const ByteSource& source) {
    if (!HasPackMagic(source)) return std::nullopt;
    char header[8];
    source.Read(4, sizeof header, header);
    PackDirectory directory;
    directory.version = static_cast<std::int32_t>(ReadInt(header, 4));
    const std::int64_t count = ReadInt(header + 4, 4);
    if (count < 0) throw FileError("Stream read error: negative entry count in the archive");
    // The count is at most 2^31 - 1, so multiplying by 272 cannot overflow 64 bits.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * kPackRecordSize;
    // Check the length before allocating, so that a huge count in a small file costs nothing.
    if (bytes > source.Size() - std::min<std::uint64_t>(source.Size(), kPackHeaderSize)) ThrowReadError();
    std::string records(static_cast<std::size_t>(bytes), '\0');
    source.Read(kPackHeaderSize, records.size(), records.data());
    directory.entries.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // Record layout: byte 0 is the scrambled name's length, bytes 1 to 255 the name, 256 to
        // 263 the offset, 264 to 271 the size.
        const char* record = records.data() + i * static_cast<std::int64_t>(kPackRecordSize);
        // A length byte is at most 255, so the name never reads past byte 255 of its record.
        const std::size_t length = static_cast<unsigned char>(record[0]);
        PackEntry entry;
        entry.name = UnscrambleText(kScramblerKey, std::string_view(record + 1, length));
        if (entry.name.size() > kPackMaxStoredName) entry.name.resize(kPackMaxStoredName);
        entry.offset = ReadInt(record + 256, 8);
        entry.size = ReadInt(record + 264, 8);
        directory.entries.push_back(std::move(entry));
    }
    return directory;
}

std::string ReadPackEntry(const ByteSource& source, const PackEntry& entry) {
    // A record may hold negative numbers; they are refused before the unsigned casts would turn
    // them huge.
    if (entry.offset < 0 || entry.size < 0) ThrowReadError();
    const auto offset = static_cast<std::uint64_t>(entry.offset);
    const auto size = static_cast<std::uint64_t>(entry.size);
    if (offset > source.Size() || size > source.Size() - offset) ThrowReadError();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    source.Read(offset, bytes.size(), bytes.data());
    return bytes;
}

std::int32_t ReadPackVersion(const std::filesystem::path& archive) {
    // Only bytes 4 to 7 are read; the magic is not checked.
    const FileSource source(archive);
    char version[4];
    source.Read(4, sizeof version, version);
    return static_cast<std::int32_t>(ReadInt(version, 4));
}

std::string BuildPack(std::int32_t version, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out(kMagic, sizeof kMagic);
    WriteInt(out, static_cast<std::uint32_t>(version), 4);
    WriteInt(out, static_cast<std::uint32_t>(files.size()), 4);
    // The first entry's data starts after the header and all records: two files give 12 + 2 * 272
    // = 556.
    std::uint64_t offset = kPackHeaderSize + files.size() * kPackRecordSize;
    for (const auto& [name, data] : files) {
        const std::string scrambled = ScrambleText(kScramblerKey, name);
        // The scrambled name's length must fit the single length byte record[0].
        if (scrambled.size() > 255) throw EngineError("Archive entry name too long (at most 127 characters): " + name);
        std::string record(kPackRecordSize, '\0');
        record[0] = static_cast<char>(scrambled.size());
        scrambled.copy(record.data() + 1, scrambled.size());
        std::string numbers;
        WriteInt(numbers, offset, 8);
        WriteInt(numbers, data.size(), 8);
        // The 16 bytes of offset and size fill bytes 256 to 271 of the record.
        numbers.copy(record.data() + 256, numbers.size());
        out.append(record);
        // Each entry's data follows the previous one's, matching the append order below.
        offset += data.size();
    }
    // Data goes in the same order as the records, so the offsets computed above hold.
    for (const auto& file : files)
        out.append(file.second);
    return out;
}

}  // namespace zeznik
