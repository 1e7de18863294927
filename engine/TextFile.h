// Text lines and files as the script readers see them: CR LF, CR or LF line ends,
// engine paths in Windows-1250, a case-insensitive fallback for file names on disk.
#pragma once

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "SplitLib.h"

namespace zeznik {

// Calls visit(line) for each line of the text: lines end at CR LF, CR or LF, and
// a final line break does not start another line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    const char* start = text.data();
    const char* const end = start + text.size();
    while (start < end) {
        // LF ends most lines; a CR before it belongs to the break, a CR elsewhere is a break of its own.
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        const char* stop = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(stop - start)));
        if (cr != nullptr) {
            visit(std::string_view(start, static_cast<std::size_t>(cr - start)));
            start = (cr + 1 == lf) ? lf + 1 : cr + 1;
        } else {
            visit(std::string_view(start, static_cast<std::size_t>(stop - start)));
            start = lf ? lf + 1 : end;
        }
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

// Removes the file if it exists; FileError when it exists and cannot be removed.
void RemoveFileIfPresent(std::string_view enginePath);

}  // namespace zeznik
