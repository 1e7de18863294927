// Fuzzes the update archive reader: the first entry of an in-memory ZIP archive is
// either read whole within the size limit or refused with UpdateArchiveError; a
// signature check of unsigned bytes never passes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "launcher/core/UpdateArchive.h"

namespace zeznik::fuzz {

namespace {

constexpr std::size_t kLimit = std::size_t{1} << 20;

void FuzzZip(std::string_view bytes) {
    try {
        const launcher::ZipEntry entry = launcher::FirstZipEntry(bytes, kLimit);
        Check(entry.content.size() <= kLimit, "an entry read stays within the limit");
    } catch (const launcher::UpdateArchiveError&) {
        // refused: not an archive, no entries, a folder, damaged, too large
    }
    if (bytes.size() >= launcher::kUpdateSignatureSize) {
        const std::string_view signature = bytes.substr(0, launcher::kUpdateSignatureSize);
        const std::string_view rest = bytes.substr(launcher::kUpdateSignatureSize);
        const auto& key = launcher::CompiledInUpdateKey();
        Check(!launcher::VerifyArchiveSignature("scripts.pak", rest, signature, key) &&
                  !launcher::VerifyListSignature(rest, signature, key),
              "bytes nobody signed never pass");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzZip(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
