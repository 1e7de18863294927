// Writing and finding version blocks in program files.
#include "version/VersionBlock.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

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

namespace {

// The block at the start of the bytes, when they hold a whole, well-formed one.
std::optional<VersionInfo> BlockAt(const unsigned char* block) {
    const auto& end = EndMark();
    if (!std::equal(end.begin(), end.end(), block + kVersionBlockSize - kVersionMarkSize)) return std::nullopt;
    const unsigned char* description = block + kVersionMarkSize + 8;
    // The description ends with a zero inside its field.
    if (description[kVersionDescriptionSize - 1] != 0) return std::nullopt;
    VersionInfo info;
    for (std::size_t i = 0; i < 4; ++i) {
        info.numbers[i] =
            static_cast<std::uint16_t>(block[kVersionMarkSize + 2 * i] | (block[kVersionMarkSize + 2 * i + 1] << 8));
    }
    info.description.assign(reinterpret_cast<const char*>(description));
    return info;
}

}  // namespace

std::optional<VersionInfo> ReadVersionBlock(const std::filesystem::path& executable) {
    std::ifstream in(executable, std::ios::binary);
    if (!in) return std::nullopt;
    // A program file is megabytes and is read at every start: it goes through a piece
    // at a time, each piece keeping the last bytes of the one before, so that a block
    // across two pieces is still found whole.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    constexpr std::size_t kCarry = kVersionBlockSize - 1;
    const auto& begin = BeginMark();
    const std::boyer_moore_horspool_searcher searcher(begin.begin(), begin.end());
    std::vector<unsigned char> buffer(kCarry + kPiece);
    std::size_t carried = 0;
    for (;;) {
        in.read(reinterpret_cast<char*>(buffer.data() + carried), static_cast<std::streamsize>(kPiece));
        const std::size_t size = carried + static_cast<std::size_t>(in.gcount());
        const bool last = size < carried + kPiece;
        const auto filled = buffer.begin() + static_cast<std::ptrdiff_t>(size);
        for (auto at = std::search(buffer.begin(), filled, searcher); at != filled;
             at = std::search(at + 1, filled, searcher)) {
            if (static_cast<std::size_t>(filled - at) < kVersionBlockSize) {
                // Too near the end of the file for a whole block: no block after it
                // can be whole either. Before the end, the next piece sees it again.
                if (last) return std::nullopt;
                break;
            }
            if (auto info = BlockAt(&*at)) return info;
        }
        if (last) return std::nullopt;
        carried = std::min(size, kCarry);
        std::copy(filled - static_cast<std::ptrdiff_t>(carried), filled, buffer.begin());
    }
}

}  // namespace zeznik::version
