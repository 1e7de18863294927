// Fuzzes the rich text reader: any bytes read to paragraphs without crashing, hanging
// or undefined behaviour; every run has text, a size within the accepted range, and
// valid UTF-8 text (the Qt side takes it as such).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "pages/core/RtfReader.h"

namespace zeznik::fuzz {

namespace {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        }
        i += length;
    }
    return true;
}

void FuzzRtf(std::string_view input) {
    const auto paragraphs = pages::ReadRtf(input);
    for (const pages::RtfParagraph& paragraph : paragraphs) {
        for (const pages::RtfRun& run : paragraph.runs) {
            Check(!run.text.empty(), "a run holds text");
            Check(run.halfPoints > 0 && run.halfPoints <= 3200, "a run's size is in range");
            Check(IsValidUtf8(run.text), "a run's text is UTF-8");
        }
    }
    (void)pages::RtfPlainText(paragraphs);
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
