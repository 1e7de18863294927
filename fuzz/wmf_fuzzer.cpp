// Fuzzes the metafile reader and player: any bytes decode without reading past
// the end or allocating beyond what the input can describe, and the records play
// onto a small image without failing.
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGui.h"
#include "printing/core/WmfPlayer.h"

namespace zeznik::fuzz {

namespace {

void FuzzWmf(std::string_view bytes) {
    const auto document = printing::ReadWmf(bytes);
    if (!document) return;
    Check(document->records.size() <= bytes.size() / 6, "at most one record per six bytes");
    for (const printing::WmfRecord& record : document->records) {
        if (const auto* bitmap = std::get_if<printing::wmf::Bitmap>(&record); bitmap && bitmap->bitmap) {
            const auto& b = *bitmap->bitmap;
            Check(b.pixels.size() == static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height),
                  "a bitmap holds width x height pixels");
            Check(b.pixels.size() <= bytes.size() * 8, "a bitmap is never larger than its bits allow");
        }
        if (const auto* polygon = std::get_if<printing::wmf::Polygon>(&record)) {
            Check(polygon->points.size() * 4 <= bytes.size(), "points come from the record's bytes");
        }
    }
    const printing::WmfSize size = printing::MetafileSize(document->header, 96);
    Check(size.width >= 1 && size.height >= 1 && size.width <= 8192 && size.height <= 8192, "sizes are bounded");
    EnsureGuiApplication();
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    printing::PlayWmf(*document, painter, QRectF(0, 0, 48, 48));
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzWmf(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
