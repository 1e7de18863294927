// Fuzzes the update list reader and the placing of listed paths: every line read
// has three fields, and a path accepted for installing lies inside the program folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TempFolder.h"
#include "launcher/core/UpdateList.h"

namespace zeznik::fuzz {

namespace {

void FuzzUpdateList(std::string_view bytes) {
    static const ProcessFolder folder("zeznik-update-list-fuzz-");
    static const std::filesystem::path root = std::filesystem::canonical(folder.Path());
    if (const auto serial = launcher::ListSerial(bytes)) Check(*serial < 1000000000000000000ULL, "at most 18 digits");
    for (const launcher::UpdateLine& line : launcher::ParseUpdateList(bytes)) {
        Check(line.path.find('\n') == std::string::npos && line.path.find('\r') == std::string::npos,
              "a field never holds a line break");
        Check(line.kind.find('\t') == std::string::npos, "the kind is one field");
        const std::string archive = launcher::ArchiveName(line.path);
        Check(archive.find_first_of("/\\") == std::string::npos, "an archive name has no folder");
        const auto target = launcher::InstallTarget(root, line.path);
        if (!target) continue;
        const auto relative = target->lexically_relative(root);
        Check(!relative.empty() && *relative.begin() != "..", "an accepted path lies inside the folder");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzUpdateList(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
