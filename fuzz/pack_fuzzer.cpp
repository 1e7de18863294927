// Fuzzes the pack archive reader: the directory and every entry of an in-memory
// archive, the line handling the script store applies to each entry, and a
// rebuild of what was read, which must read back the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"

namespace zeznik::fuzz {

namespace {

// What the store and a later script read do with an entry's bytes.
void ReadAsScript(std::string_view bytes) {
    const StringArray lines = SplitLines(bytes);
    Check(SplitLines(JoinLines(lines)) == lines, "lines survive joining with CR LF");
    if (lines.empty() || TrimView(lines.front()) != kScrambleMarker) return;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string plain = UnscrambleText(kScramblerKey, lines[i]);
        Check(plain.size() == lines[i].size() / 2, "one plain byte per scrambled pair");
    }
}

void FuzzPack(std::string_view bytes) {
    const MemorySource source(bytes);
    std::optional<PackDirectory> directory;
    try {
        directory = ReadPackDirectory(source);
    } catch (const EngineError&) {
        return;  // too short for the magic, or a directory past the end
    }
    if (!directory) return;

    std::vector<std::pair<std::string, std::string>> files;
    for (const PackEntry& entry : directory->entries) {
        Check(entry.name.size() <= kPackMaxStoredName, "entry names are cut to 250 characters");
        std::string content;
        try {
            content = ReadPackEntry(source, entry);
        } catch (const EngineError&) {
            continue;  // an entry reaching outside the archive
        }
        Check(entry.offset >= 0 && entry.size >= 0, "an entry read lies inside the archive");
        Check(content.size() == static_cast<std::uint64_t>(entry.size), "an entry read has its whole size");
        Check(content == bytes.substr(static_cast<std::size_t>(entry.offset), content.size()),
              "an entry read is the archive's bytes at its offset");
        ReadAsScript(content);
        files.emplace_back(entry.name, std::move(content));
    }

    // Names come from at most 255 scrambled characters, so they always fit a rebuilt archive.
    const std::string rebuilt = BuildPack(directory->version, files);
    const MemorySource rebuiltSource(rebuilt);
    const std::optional<PackDirectory> again = ReadPackDirectory(rebuiltSource);
    Check(again.has_value(), "a built archive has the magic");
    Check(again->version == directory->version, "the version survives a rebuild");
    Check(again->entries.size() == files.size(), "every readable entry survives a rebuild");
    for (std::size_t i = 0; i < files.size(); ++i) {
        Check(again->entries[i].name == files[i].first, "names survive a rebuild");
        Check(ReadPackEntry(rebuiltSource, again->entries[i]) == files[i].second, "data survives a rebuild");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzPack(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
