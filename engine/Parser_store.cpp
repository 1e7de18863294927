// TParser: filling the script store, reading the patterns archive, reading scripts.
#include <filesystem>
#include <system_error>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"

namespace zeznik {

namespace {

// The lists of tax offices and organisations are read and written on disk only.
bool IsStoredScriptName(const std::string& name) {
    // The match is case-sensitive and finds ".pit" anywhere in the name. Only the two list files
    // are excluded by exact name.
    return name.find(".pit") != std::string::npos && name != "opp.pit" && name != "us.pit";
}

}  // namespace

std::string TParser::StoreKey(std::string_view path) {
    // Only the file name is upper-cased, ASCII only, and the folder part is kept as given:
    // "Dane/abc.pit" becomes "Dane/ABC.PIT". Either slash counts as the separator.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string key(path.substr(0, nameStart));
    key.append(AsciiUpper(path.substr(nameStart)));
    return key;
}

void TParser::LoadScriptStore() {
    // The store and both caches are emptied first, so a failed load leaves an empty store and
    // scripts fall back to the disk.
    store_.Clear();
    lineCache_.Clear();
    flatCache_.Clear();
    const std::string danePrefix = programFolder_ + "Dane/";
    const auto archivePath = LocateFile(programFolder_ + "scripts.pak");
    if (!archivePath) {
        std::error_code ec;
        std::filesystem::directory_iterator it(NativePath(danePrefix), ec);
        // Without the archive, an unreadable Dane folder leaves the store empty, with no error and
        // no progress reports.
        if (ec) return;
        for (const auto& entry : it) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string name = EngineName(entry.path().filename());
            if (!IsStoredScriptName(name)) continue;
            store_.Put(danePrefix + AsciiUpper(name), Value::Text(NormalizeLineBreaks(ReadNativeFile(entry.path()))));
        }
        return;
    }

    Report(kProgressStart, 0);
    const FileSource archive(*archivePath);
    // An unreadable archive directory still reports start and end, with an empty store in between.
    // Keys use the same upper-case form as StoreKey so look-ups by path find them.
    if (const auto directory = ReadPackDirectory(archive)) {
        Report(kProgressCount, static_cast<std::int64_t>(directory->entries.size()));
        std::int64_t index = 0;
        for (const PackEntry& entry : directory->entries) {
            Report(kProgressEntry, ++index);
            store_.Put(danePrefix + AsciiUpper(entry.name),
                       Value::Text(NormalizeLineBreaks(ReadPackEntry(archive, entry))));
        }
    }
    Report(kProgressEnd, 0);
}

void TParser::LoadPatterns() {
    patterns_.reset();
    const auto archivePath = LocateFile(programFolder_ + "patterns.pak");
    if (!archivePath) return;
    Report(kProgressStart, 0);
    // The patterns file is kept as raw bytes and is not unpacked here; progress reports it as
    // entry 1 of 2.
    Report(kProgressCount, 2);
    Report(kProgressEntry, 1);
    patterns_ = ReadNativeFile(*archivePath);
    Report(kProgressEnd, 0);
}

void TParser::ForEachScriptLine(std::string_view path, const std::function<void(std::string_view)>& visit) const {
    std::string fromDisk;
    std::string_view text;
    // A stored value is used only when it is text; otherwise the file is read from disk, and
    // fromDisk keeps that text alive while the view is read.
    if (const Value* stored = store_.Find(StoreKey(path)); stored != nullptr && stored->AsText() != nullptr) {
        text = *stored->AsText();
    } else {
        fromDisk = ReadWholeFile(path);
        text = fromDisk;
    }
    // Plain files come back line by line; a file opened by the marker line has
    // every following line unscrambled on the way.
    bool first = true;
    bool scrambled = false;
    ForEachLine(text, [&](std::string_view line) {
        if (first) {
            first = false;
            scrambled = IsScrambleMarker(line);
            // The marker line itself is never passed on.
            if (scrambled) return;
        }
        if (scrambled) {
            visit(UnscrambleText(kScramblerKey, line));
        } else {
            visit(line);
        }
    });
    // The first line is always examined, so a file without lines cannot be read.
    if (first) throw IndexError("List index out of bounds (0)");
}

StringArray TParser::ReadScriptLines(std::string_view path) const {
    StringArray lines;
    ForEachScriptLine(path, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The text comes back already unscrambled, without the marker line.
std::string TParser::GetScriptText(std::string_view path) const { return JoinLines(ReadScriptLines(path)); }

}  // namespace zeznik
