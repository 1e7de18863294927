// Line splitting and file access for the engine.
#include "engine/TextFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zeznik {

StringArray SplitLines(std::string_view text) {
    StringArray lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

namespace {

// Occurrences of c in text (memchr runs fast over long texts).
std::size_t CountByte(std::string_view text, char c) {
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    // Each memchr call searches only past the last match, so the whole count takes one pass.
    while ((at = static_cast<const char*>(std::memchr(at, c, static_cast<std::size_t>(end - at)))) != nullptr) {
        ++count;
        ++at;
    }
    return count;
}

// True when every line ends with CR LF, the last one included.
bool HasOnlyCrLfBreaks(std::string_view text) {
    if (text.empty()) return true;
    // A text that does not end in CR LF fails here, before any scan; a last line without a break
    // must go through normalizing.
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return false;
    // Example: "a\rb\r\n" has one LF with a CR before it but two CRs, so it fails the final count.
    std::size_t lineFeeds = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
        // An LF at the very start, or after any byte other than CR, is a lone LF break.
        if (at == text.data() || at[-1] != '\r') return false;
        ++lineFeeds;
        ++at;
    }
    // Every CR must be one of those before an LF.
    return CountByte(text, '\r') == lineFeeds;
}

}  // namespace

std::string NormalizeLineBreaks(std::string text) {
    // Returned as it is, the text is moved, not copied (a script can be megabytes).
    if (HasOnlyCrLfBreaks(text)) return text;
    // Example: "a\nb" and "a\r\nb" both become "a\r\nb\r\n".
    return JoinLines(SplitLines(text));
}

std::string JoinLines(const StringArray& lines) {
    // The size is counted first, so the text is allocated only once; each line adds two bytes for
    // CR LF.
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::filesystem::path NativePath(std::string_view enginePath) {
    // The path is built from UTF-8 through u8string, so the Windows-1250 text does not go through
    // the system's narrow encoding on its way to a native name.
    const std::string utf8 = Cp1250ToUtf8(enginePath);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string EngineName(const std::filesystem::path& name) {
    const std::u8string utf8 = name.u8string();
    return Utf8ToCp1250(std::string(utf8.begin(), utf8.end()));
}

std::optional<std::filesystem::path> LocateFile(std::string_view enginePath) {
    const std::filesystem::path path = NativePath(enginePath);
    std::error_code ec;
    // The exact name is tried first; the folder is scanned only when that is not a regular file.
    if (std::filesystem::is_regular_file(path, ec)) return path;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = PolishUpper(EngineName(path.filename()));
    std::filesystem::directory_iterator it(folder, ec);
    // A folder that is missing or cannot be listed means no file, not an error.
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        // Names are compared after PolishUpper. The first entry in directory order that matches
        // and is a regular file is returned; a matching folder is passed over.
        if (PolishUpper(EngineName(entry.path().filename())) != wanted) continue;
        if (entry.is_regular_file(ec)) return entry.path();
    }
    return std::nullopt;
}

bool FileExists(std::string_view enginePath) { return LocateFile(enginePath).has_value(); }

StringArray ReadListFile(std::string_view enginePath) {
    const auto located = LocateFile(enginePath);
    if (!located) return {};
    StringArray lines = SplitLines(ReadNativeFile(*located));
    // Only the first line is checked for the marker. That line is dropped, and every remaining
    // line is unscrambled with the same key.
    if (!lines.empty() && IsScrambleMarker(lines.front())) {
        lines.erase(lines.begin());
        for (std::string& line : lines)
            line = UnscrambleText(kScramblerKey, line);
    }
    return lines;
}

namespace {

// A file of megabytes (a long statement block) is mostly the cost of faulting in its
// pages one by one; where the system offers large pages for such a buffer, ask for them.
void AdviseLargeBuffer([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Example: a 5 MiB buffer at 0x600100 gives first 0x800000 and last 0xA00000, so only the one
    // whole 2 MiB page between them is advised. Buffers under 4 MiB are left alone.
    constexpr std::size_t kLarge = std::size_t{2} << 20;
    if (size < 2 * kLarge) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
    const std::uintptr_t last = (start + size) & ~(kLarge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::string ReadNativeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw FileError("Cannot open file \"" + EngineName(path) + "\"");
    // The file is opened at its end (ate), so tellg gives its size; an empty file skips the read
    // and returns an empty string.
    const std::streamoff size = in.tellg();
    std::string bytes;
    if (size > 0) {
        bytes.reserve(static_cast<std::size_t>(size));
        // The advice is given after reserve, when the memory exists, and before resize, because
        // filling the buffer is what faults its pages in.
        AdviseLargeBuffer(bytes.data(), static_cast<std::size_t>(size));
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        // A short read raises FileError instead of returning the zero bytes that resize put in.
        if (in.gcount() != size) throw FileError("Cannot read file \"" + EngineName(path) + "\"");
    }
    return bytes;
}

std::string ReadWholeFile(std::string_view enginePath) {
    const auto located = LocateFile(enginePath);
    // A missing file is an error here, while ReadListFile returns no lines for one.
    if (!located) throw FileError("Cannot open file \"" + std::string(enginePath) + "\". No such file or directory");
    return ReadNativeFile(*located);
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("Cannot create file \"" + EngineName(path) + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so checking after close also catches a write that failed during
    // that flush.
    out.close();
    if (!out) throw FileError("Cannot write file \"" + EngineName(path) + "\"");
}

namespace {

// Flushes what the system holds of the file (or folder) to the disk.
bool SyncToDisk(const std::filesystem::path& path, bool isFolder) {
#if defined(_WIN32)
    if (isFolder) return true;  // folder entries are written through on this system
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) return false;
    const bool ok = _commit(fd) == 0;
    _close(fd);
    return ok;
#else
    const int fd = ::open(path.c_str(), isFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return isFolder;  // a folder that cannot be opened for syncing is not an error
    // For a folder, a failed open or fsync still counts as success; for a file, only a successful
    // fsync returns true.
    const bool ok = ::fsync(fd) == 0 || isFolder;
    ::close(fd);
    return ok;
#endif
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 8;

// When this program started, as the file system's clock reads it: temporary files
// older than this belong to runs that ended.
const std::filesystem::file_time_type kProgramStart = std::filesystem::file_time_type::clock::now();

bool IsTemporaryOf(const std::string& name, const std::string& target) {
    // Example: for the target "a.txte", only a name such as "a.txte.tmp-0f3c9a21", exactly 13
    // bytes longer, matches; uppercase hex digits do not.
    if (name.size() != target.size() + kTemporaryMark.size() + kTemporaryDigits) return false;
    if (name.compare(0, target.size(), target) != 0) return false;
    if (name.compare(target.size(), kTemporaryMark.size(), kTemporaryMark) != 0) return false;
    return name.find_first_not_of("0123456789abcdef", target.size() + kTemporaryMark.size()) == std::string::npos;
}

// Removes what killed writes of the target left; failures are ignored (a leftover
// costs only space, and the write itself has succeeded).
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    std::error_code ec;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string name = target.filename().string();
    // The scan stops at the first error in iterating the folder; an error on a single entry only
    // skips that entry.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryOf(it->path().filename().string(), name)) continue;
        std::error_code fileError;
        // Symbolic links are skipped even when they lead to a regular file, so only plain files
        // are removed.
        if (!it->is_regular_file(fileError) || it->is_symlink(fileError)) continue;
        const auto written = it->last_write_time(fileError);
        if (!fileError && written < kProgramStart) std::filesystem::remove(it->path(), fileError);
    }
}

// Execute permission for everybody who may read the file.
std::filesystem::perms Runnable(std::filesystem::perms mode) {
    using std::filesystem::perms;
    // Example: rw-r--r-- becomes rwxr-xr-x; a class without read permission gains no execute
    // permission.
    if ((mode & perms::owner_read) != perms::none) mode |= perms::owner_exec;
    if ((mode & perms::group_read) != perms::none) mode |= perms::group_exec;
    if ((mode & perms::others_read) != perms::none) mode |= perms::others_exec;
    return mode;
}

std::filesystem::path TemporarySibling(const std::filesystem::path& target) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporaryDigits; ++i)
        suffix.push_back(kHex[random() % 16]);
    std::filesystem::path temporary = target;
    temporary += suffix;
    return temporary;
}

}  // namespace

void WriteFileAtomically(std::string_view enginePath, std::string_view bytes) {
    WriteNativeFileAtomically(NativePath(enginePath), bytes);
}

void WriteNativeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    WriteNativeFileAtomically(target, bytes, AtomicWrite{});
}

void WriteNativeFileAtomically(const std::filesystem::path& target, std::string_view bytes, const AtomicWrite& how) {
    const std::filesystem::path temporary = TemporarySibling(target);
    std::error_code ec;
    try {
        // The steps run in this order: write, permissions, flush, check, rename. The rename comes
        // last, so the target changes only after the new bytes are flushed and checked.
        WriteWholeFile(temporary, bytes);
        // A replaced program must stay runnable: the new file keeps the old one's permissions.
        const auto old = std::filesystem::status(target, ec);
        if (!ec && std::filesystem::is_regular_file(old)) {
            // The old permissions are copied on a best-effort basis, because this error code is
            // never examined.
            std::filesystem::permissions(temporary, old.permissions(), ec);
        } else if (how.executableWhenNew) {
            // Without an error code, status throws filesystem_error on failure; the catch below
            // then removes the temporary file and rethrows.
            const auto mode = std::filesystem::status(temporary).permissions();
            std::filesystem::permissions(temporary, Runnable(mode), ec);
            if (ec) throw FileError("Cannot make file \"" + EngineName(target) + "\" runnable: " + ec.message());
        }
        if (!SyncToDisk(temporary, false)) throw FileError("Cannot flush file \"" + EngineName(target) + "\"");
        if (how.check) how.check(temporary);
        // rename overwrites an existing target file, so the old file needs no separate delete.
        std::filesystem::rename(temporary, target, ec);
        if (ec) throw FileError("Cannot replace file \"" + EngineName(target) + "\": " + ec.message());
    } catch (...) {
        // Removal takes an error code, so it cannot throw over the exception being rethrown.
        std::filesystem::remove(temporary, ec);
        throw;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The folder is synced so that the rename itself reaches the disk; the result is ignored
    // because the new file is already in place.
    SyncToDisk(folder, true);
    // Cleanup runs only after success; a failed write leaves through the rethrow and never reaches
    // this point.
    RemoveStaleTemporaries(target);
}

void RemoveFileIfPresent(std::string_view enginePath) {
    std::error_code ec;
    const std::filesystem::path path = NativePath(enginePath);
    // Only the exact path is checked, without the case-insensitive match that FileExists uses. An
    // error while checking counts as absent.
    if (!std::filesystem::exists(path, ec)) return;
    // remove returns false with no error when the file disappeared in the meantime, and that case
    // raises nothing.
    if (!std::filesystem::remove(path, ec) && ec) {
        throw FileError("Cannot delete file \"" + std::string(enginePath) + "\": " + ec.message());
    }
}

}  // namespace zeznik
