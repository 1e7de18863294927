// VersionText: the program's version block and the pack archives' versions.
#include "version/VersionText.h"

#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "version/VersionBlock.h"

namespace zeznik::version {

namespace {

// Gives "0" when LocateFile finds nothing, otherwise the pack's version as decimal text.
std::string ArchiveVersion(const std::string& path) {
    const auto located = LocateFile(path);
    return located ? std::to_string(ReadPackVersion(*located)) : std::string("0");
}

}  // namespace

std::string VersionText(const std::filesystem::path& programFile, const std::string& programFolder) {
    const auto block = ReadVersionBlock(programFile);
    const auto number = [&](std::size_t i) { return block ? std::to_string(block->numbers[i]) : std::string("0"); };
    return number(0) + "." + number(1) + "." + ArchiveVersion(programFolder + "patterns.pak") + "." +
           ArchiveVersion(programFolder + "scripts.pak");
}

}  // namespace zeznik::version
