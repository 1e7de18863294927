// Local versions: zlib's CRC-32, our programs' version blocks, the archives' versions.
#include "launcher/core/LocalVersion.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "launcher/core/UpdateList.h"
#include "version/VersionBlock.h"

namespace zeznik::launcher {

namespace {

// Masks to 32 bits and pads with zeros to exactly eight upper-case digits, so a CRC of 0xABC gives
// "00000ABC" and matches the list's text.
std::string Hex8(unsigned long crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", crc & 0xFFFFFFFFUL);
    return text;
}

// Streams the file in 64 KiB pieces so a large file is never held in memory. A file that cannot be
// opened, or a read error, gives the empty text, which LocalVersion passes on.
std::string FileCrc(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[1 << 16];
    // The final short read sets eof, but gcount still holds that piece's length, so the file's
    // tail is included before the loop ends.
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        if (got > 0) crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
    }
    if (in.bad()) return {};
    return Hex8(crc);
}

// Programs are told apart by extension only; where programs carry no extension, a file without one
// also counts.
bool IsProgram(const std::string& extension) {
#if defined(_WIN32)
    return extension == ".exe";
#else
    return extension == ".exe" || extension.empty();
#endif
}

}  // namespace

// zlib's crc32 takes a uInt length, so longer views are fed in pieces of at most 2^30 bytes. The
// running value chains the pieces, giving the same result as a single call.
std::string Crc32Text(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        const std::size_t part = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
        bytes.remove_prefix(part);
    }
    return Hex8(crc);
}

std::string LocalVersion(const std::filesystem::path& file, std::string_view kind) {
    return LocalVersion(file, kind, file);
}

// The extension comes from listedAs, not from file, so a downloaded temporary file is read as the
// kind of file it will replace.
std::string LocalVersion(const std::filesystem::path& file, std::string_view kind,
                         const std::filesystem::path& listedAs) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    // Kind "c" checksums any file, whatever its extension.
    if (kind == "c") return FileCrc(file);
    const std::string extension = ExtensionOf(EngineName(listedAs.filename()));
    // A malformed version block or pack header surfaces as EngineError and becomes the empty text,
    // the same as an unreadable file.
    try {
        if (IsProgram(extension)) {
            const auto block = version::ReadVersionBlock(file);
            if (!block) return {};
            const auto& n = block->numbers;
            return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." +
                   std::to_string(n[3]);
        }
        if (extension == ".pak") return std::to_string(ReadPackVersion(file));
    } catch (const EngineError&) {
        return {};
    }
    return {};
}

}  // namespace zeznik::launcher
