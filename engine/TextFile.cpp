// Line splitting and file access for the engine.
#include "TextFile.h"

#include <fstream>
#include <system_error>

#include "CodePage.h"
#include "Errors.h"

namespace zeznik {

StringArray SplitLines(std::string_view text) {
    StringArray lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            ++i;
            if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const StringArray& lines) {
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

std::filesystem::path NativePath(std::string_view enginePath) {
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
    if (std::filesystem::is_regular_file(path, ec)) return path;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = PolishUpper(EngineName(path.filename()));
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        if (PolishUpper(EngineName(entry.path().filename())) != wanted) continue;
        if (entry.is_regular_file(ec)) return entry.path();
    }
    return std::nullopt;
}

bool FileExists(std::string_view enginePath) { return LocateFile(enginePath).has_value(); }

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw FileError("Cannot open file \"" + EngineName(path) + "\"");
    const std::streamoff size = in.tellg();
    std::string bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        if (in.gcount() != size) throw FileError("Cannot read file \"" + EngineName(path) + "\"");
    }
    return bytes;
}

std::string ReadWholeFile(std::string_view enginePath) {
    const auto located = LocateFile(enginePath);
    if (!located) throw FileError("Cannot open file \"" + std::string(enginePath) + "\". No such file or directory");
    return ReadWholeFile(*located);
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("Cannot create file \"" + EngineName(path) + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw FileError("Cannot write file \"" + EngineName(path) + "\"");
}

}  // namespace zeznik
