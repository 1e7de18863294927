// Text lines and files as the script readers see them: CR LF, CR or LF line ends,
// engine paths in Windows-1250, a case-insensitive fallback for file names on disk.
#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SplitLib.h"

namespace zeznik {

// Calls visit(line) for each line of the text: lines end at CR LF, CR or LF, and
// a final line break does not start another line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    const char* start = text.data();
    const char* const end = start + text.size();
    // The next CR and LF at or after start; each is searched again only once passed,
    // so the whole walk stays linear whatever the line ends are.
    const auto find = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* cr = find(start, '\r');
    const char* lf = find(start, '\n');
    while (start < end) {
        if (cr < start) cr = find(start, '\r');
        if (lf < start) lf = find(start, '\n');
        const char* stop = cr < lf ? cr : lf;
        visit(std::string_view(start, static_cast<std::size_t>(stop - start)));
        // CR LF is one break; a lone CR or LF is a break of its own.
        start = (stop == cr && cr + 1 == lf) ? lf + 1 : stop + 1;
    }
}

// The lines of the text, as ForEachLine sees them.
StringArray SplitLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinLines(const StringArray& lines);
// JoinLines(SplitLines(text)), without the work when the text already has that form.
std::string NormalizeLineBreaks(std::string text);

// An engine path (Windows-1250 text, '/' separators) as a native file-system path.
std::filesystem::path NativePath(std::string_view enginePath);
// A native file name as engine text.
std::string EngineName(const std::filesystem::path& name);

// The file at the path; when no file has that exact name, the one file in the same
// folder whose name matches it ignoring letter case. std::nullopt when there is none.
std::optional<std::filesystem::path> LocateFile(std::string_view enginePath);
bool FileExists(std::string_view enginePath);

// A list file read from the disk (never from the script store): its plain lines,
// unscrambled when its first line is the marker; no lines when there is no file.
StringArray ReadListFile(std::string_view enginePath);

// The whole file as bytes; FileError when it cannot be opened or read.
std::string ReadWholeFile(std::string_view enginePath);
std::string ReadNativeFile(const std::filesystem::path& path);
// Writes the bytes, replacing the file; FileError on failure.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file so that a crash or a failed write never leaves it half
// written: the bytes go to a temporary file in the same folder, are flushed to
// the disk, and the temporary file then takes the target's name in one rename.
// On failure the previous file is untouched and FileError is raised.
void WriteFileAtomically(std::string_view enginePath, std::string_view bytes);
// The same for a native path. The new file keeps the permissions of the file it replaces.
void WriteNativeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// How WriteNativeFileAtomically treats the new file beyond the plain case.
struct AtomicWrite {
    // A file that did not exist before becomes runnable: execute permission wherever
    // it may be read. A replaced file keeps its permissions either way.
    bool executableWhenNew = false;
    // Called with the written, flushed temporary file before it takes the target's
    // name; an exception from it removes the temporary file and leaves the target as
    // it was.
    std::function<void(const std::filesystem::path& temporary)> check;
};
void WriteNativeFileAtomically(const std::filesystem::path& target, std::string_view bytes, const AtomicWrite& how);

// Every successful atomic write also removes the temporary files of earlier writes
// of the same target ("NAME.tmp-" and 8 hexadecimal digits) that a killed program
// left behind: those older than the start of this program, so a write in progress
// by another running copy is never touched.

// Removes the file if it exists; FileError when it exists and cannot be removed.
void RemoveFileIfPresent(std::string_view enginePath);

}  // namespace zeznik
