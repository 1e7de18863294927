// Writing and finding version blocks in program files.
#include "VersionBlock.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

namespace zeznik::version {

namespace {

// The marks are spelled backwards here and turned round at run time, so that this
// reader's own constants never look like a block in the reader's program file.
std::array<unsigned char, kVersionMarkSize> Mark(std::string_view reversed) {
    std::array<unsigned char, kVersionMarkSize> mark{};
    std::copy(reversed.rbegin(), reversed.rend(), mark.begin());
    return mark;
}

const std::array<unsigned char, kVersionMarkSize>& BeginMark() {
    static const auto mark = Mark("NGEVKZZ\x01");
    return mark;
}

const std::array<unsigned char, kVersionMarkSize>& EndMark() {
    static const auto mark = Mark("DNEVKZZ\x02");
    return mark;
}

}  // namespace

std::array<unsigned char, kVersionBlockSize> MakeVersionBlock(const VersionInfo& info) {
    std::array<unsigned char, kVersionBlockSize> block{};
    std::copy(BeginMark().begin(), BeginMark().end(), block.begin());
    for (std::size_t i = 0; i < 4; ++i) {
        block[kVersionMarkSize + 2 * i] = static_cast<unsigned char>(info.numbers[i] & 0xFF);
        block[kVersionMarkSize + 2 * i + 1] = static_cast<unsigned char>(info.numbers[i] >> 8);
    }
    const std::size_t length = std::min(info.description.size(), kVersionDescriptionSize - 1);
    std::copy_n(info.description.begin(), length, block.begin() + kVersionMarkSize + 8);
    std::copy(EndMark().begin(), EndMark().end(), block.end() - kVersionMarkSize);
    return block;
}

std::optional<VersionInfo> ReadVersionBlock(const std::filesystem::path& executable) {
    std::ifstream in(executable, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto& begin = BeginMark();
    const auto& end = EndMark();
    for (auto at = bytes.begin();; ++at) {
        at = std::search(at, bytes.end(), begin.begin(), begin.end(),
                         [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
        if (at == bytes.end() || static_cast<std::size_t>(bytes.end() - at) < kVersionBlockSize) return std::nullopt;
        const auto* block = reinterpret_cast<const unsigned char*>(&*at);
        if (!std::equal(end.begin(), end.end(), block + kVersionBlockSize - kVersionMarkSize)) continue;
        const unsigned char* description = block + kVersionMarkSize + 8;
        // The description ends with a zero inside its field.
        if (description[kVersionDescriptionSize - 1] != 0) continue;
        VersionInfo info;
        for (std::size_t i = 0; i < 4; ++i) {
            info.numbers[i] = static_cast<std::uint16_t>(block[kVersionMarkSize + 2 * i] |
                                                         (block[kVersionMarkSize + 2 * i + 1] << 8));
        }
        info.description.assign(reinterpret_cast<const char*>(description));
        return info;
    }
}

}  // namespace zeznik::version
