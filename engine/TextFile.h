// Text lines and files as the script readers see them: CR LF, CR or LF line ends,
// engine paths in Windows-1250, a case-insensitive fallback for file names on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "SplitLib.h"

namespace zeznik {

// Splits at CR LF, CR or LF; a final line break does not start another line.
StringArray SplitLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinLines(const StringArray& lines);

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
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes the bytes, replacing the file; FileError on failure.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zeznik
