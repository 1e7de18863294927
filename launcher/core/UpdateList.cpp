// Reading the update list and placing its files inside the program folder.
#include "launcher/core/UpdateList.h"

#include <system_error>

#include "engine/Biblioteka.h"
#include "engine/SplitLib.h"
#include "engine/TextFile.h"

namespace zeznik::launcher {

// Splits each line on TAB and keeps the first three fields; any extra fields are ignored. Lines
// with fewer than three fields are skipped, and this includes the two-field "#serial" line.
std::vector<UpdateLine> ParseUpdateList(std::string_view text) {
    std::vector<UpdateLine> lines;
    ForEachLine(text, [&](std::string_view line) {
        const StringArray fields = SplitText(line, "\t");
        if (fields.size() < 3) return;
        lines.push_back({fields[0], fields[1], fields[2]});
    });
    return lines;
}

// Only lines with exactly two fields whose first field is "#serial" count. Once valid turns false
// it stays false for the rest of the text. For example, "#serial\t42" gives 42, but the same line
// appearing twice, or "#serial\t4x", gives nothing. The 18-digit limit keeps N below 10^18, so the
// uint64 arithmetic cannot overflow.
std::optional<std::uint64_t> ListSerial(std::string_view text) {
    std::optional<std::uint64_t> serial;
    bool valid = true;
    ForEachLine(text, [&](std::string_view line) {
        const StringArray fields = SplitText(line, "\t");
        if (fields.size() != 2 || fields[0] != "#serial") return;
        const std::string& digits = fields[1];
        std::uint64_t number = 0;
        const bool digitsOnly =
            !digits.empty() && digits.size() <= 18 && digits.find_first_not_of("0123456789") == std::string::npos;
        if (serial || !digitsOnly) valid = false;
        // For a value that is not all digits, the loop runs over an empty string and number stays
        // 0. That value is never returned, because valid is already false.
        for (const char c : digitsOnly ? digits : std::string())
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
        serial = number;
    });
    return valid ? serial : std::nullopt;
}

// Either separator counts, so "a\\b/c.exe" gives "c.exe". A path without a separator is returned
// whole, and one ending in a separator gives an empty name.
std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Only the file name is searched, so a dot in a folder name is ignored: "dir.v2/prog" gives "",
// and "a.tar.gz" gives ".gz".
std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// For example, "bin/setup.exe" gives "setup.zip".
std::string ArchiveName(std::string_view path) {
    const std::string name = FileNameOf(path);
    const std::string extension = ExtensionOf(name);
    return extension.empty() ? name : ReplaceAll(name, extension, ".zip");
}

namespace {

// True when every non-empty part of folder equals the part at the same place in path, that is,
// when folder is a leading part of path. Equal paths also count as inside.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last part of a folder ending in a separator
        if (p == path.end() || *f != *p) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> InstallTarget(const std::filesystem::path& programFolder, std::string_view path) {
    std::string relative(path);
    for (char& c : relative)
        if (c == '\\') c = '/';
    // Checked on the text before conversion: a leading '/' and any ':' (a drive letter or similar)
    // are refused outright.
    if (relative.empty() || relative.front() == '/' || relative.find(':') != std::string::npos) return std::nullopt;
    const std::filesystem::path listed = NativePath(relative);
    if (listed.is_absolute() || listed.has_root_name() || listed.has_root_directory()) return std::nullopt;
    for (const auto& part : listed) {
        if (part == "..") return std::nullopt;
    }
    // A path ending in a separator, such as "dir/", has no file name. A path whose last part is
    // "." names the folder itself; both are refused.
    if (!listed.has_filename() || listed.filename() == ".") return std::nullopt;

    std::error_code ec;
    // The program folder must exist, because canonical fails otherwise and nothing is returned.
    const std::filesystem::path folder = std::filesystem::canonical(programFolder, ec);
    if (ec) return std::nullopt;
    // ".." parts are already excluded, so normalising here only removes "." parts and doubled
    // separators.
    const std::filesystem::path target = (folder / listed).lexically_normal();
    // Links in the folders on the way are followed to see where the file really lands;
    // the file itself must not be a link at all.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) return std::nullopt;
    // weakly_canonical resolves the links in the existing part of the parent folder. Inside then
    // checks that the resolved folder still lies below the program folder, so "data/x" where data
    // links elsewhere is refused.
    const std::filesystem::path parent = std::filesystem::weakly_canonical(target.parent_path(), ec);
    if (ec || !Inside(folder, parent)) return std::nullopt;
    // The result joins the resolved parent with the file name, so it names the real place the file
    // is written.
    return parent / target.filename();
}

}  // namespace zeznik::launcher
