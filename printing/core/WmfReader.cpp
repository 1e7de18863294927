// Decodes metafile bytes into WmfDocument records, with every read bounds-checked.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "printing/core/Wmf.h"

namespace zeznik::printing {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kStandardHeaderSize = 18;
// Bitmaps larger than this many pixels are not decoded (a hostile header could
// otherwise ask for gigabytes from a few bytes of data).
constexpr std::uint64_t kMaxBitmapPixels = 1u << 26;

// Little-endian reads inside one span; a read past its end yields 0 and marks the
// reader as exhausted, so a short record decodes to harmless values.
class Cursor {
public:
    // The view is not copied, so the bytes must outlive the cursor; Decode and ReadWmf each build
    // their cursors over slices of the caller's bytes.
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // Bytes 0x34, 0x12 read as 0x1234. After one failed read, pos_ sits at the end, so every later
    // read fails too.
    std::uint16_t U16() {
        if (pos_ + 2 > bytes_.size()) return Fail<std::uint16_t>();
        const auto b0 = static_cast<std::uint8_t>(bytes_[pos_]);
        const auto b1 = static_cast<std::uint8_t>(bytes_[pos_ + 1]);
        pos_ += 2;
        return static_cast<std::uint16_t>(b0 | (b1 << 8));
    }
    // Reinterprets the 16 bits as two's complement, so 0xFFFF gives -1 and 0x8000 gives -32768.
    int S16() { return static_cast<std::int16_t>(U16()); }
    // The low word comes first. If only the high half is missing, the result keeps the low half,
    // but Ok() reports the failure.
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | (high << 16);
    }
    std::uint8_t U8() {
        if (pos_ + 1 > bytes_.size()) return Fail<std::uint8_t>();
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    // Four bytes: red, green, blue and one unused byte that is read and dropped.
    WmfColor Color() {
        WmfColor c;
        c.red = U8();
        c.green = U8();
        c.blue = U8();
        U8();
        return c;
    }
    // Records store y before x. This is the reverse of the x-then-y order ReadPoints uses for
    // point lists.
    WmfPoint PointYX() {
        WmfPoint p;
        p.y = S16();
        p.x = S16();
        return p;
    }
    // Four values stored bottom, right, top, left.
    WmfRect RectBRTL() {
        WmfRect r;
        r.bottom = S16();
        r.right = S16();
        r.top = S16();
        r.left = S16();
        return r;
    }
    // Unlike the fixed-size reads, a short Take is clamped to what is left and does not clear
    // Ok(), so text and bitmap tails that are cut short still decode.
    std::string_view Take(std::size_t count) {
        count = std::min(count, Remaining());
        const std::string_view part = bytes_.substr(pos_, count);
        pos_ += count;
        return part;
    }
    std::string_view Rest() { return Take(Remaining()); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool Ok() const { return ok_; }

private:
    // Jumps to the end so that every later read also fails, instead of going on to read misaligned
    // bytes as values.
    template <typename T>
    T Fail() {
        ok_ = false;
        pos_ = bytes_.size();
        return T{};
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The count is capped at the remaining bytes over four. A record claiming 30000 points with 40
// bytes left yields 10 points and allocates no more.
std::vector<WmfPoint> ReadPoints(Cursor& in, std::size_t count) {
    count = std::min(count, in.Remaining() / 4);
    std::vector<WmfPoint> points(count);
    for (WmfPoint& p : points) {
        p.x = in.S16();
        p.y = in.S16();
    }
    return points;
}

// Reads the font record's fields in stored order. The 32-byte face is cut at its first NUL, or
// kept whole when it has none, because find then returns npos and the min keeps the size.
WmfFont ReadFont(Cursor& in) {
    WmfFont font;
    font.height = in.S16();
    font.width = in.S16();
    font.escapement = in.S16();
    in.S16();  // orientation
    font.weight = in.S16();
    font.italic = in.U8() != 0;
    font.underline = in.U8() != 0;
    font.strikeout = in.U8() != 0;
    font.charset = in.U8();
    in.Take(4);  // precision, clipping, quality, pitch and family
    const std::string_view face = in.Take(32);
    font.face.assign(face.data(), std::min(face.size(), face.find('\0')));
    return font;
}

// Each scan holds a count of x values, its top and bottom, then left/right pairs and the count
// again. Every pair becomes one rectangle spanning the scan's height.
WmfRegion ReadRegion(Cursor& in) {
    WmfRegion region;
    in.Take(10);  // next in chain, object type, object count, region size
    const int scanCount = in.S16();
    in.S16();    // largest scan
    in.Take(8);  // bounding rectangle
    for (int s = 0; s < scanCount && in.Remaining() >= 6; ++s) {
        const std::uint16_t count = in.U16();
        const int top = in.S16();
        const int bottom = in.S16();
        // An odd count drops its last unpaired value. Both loops stop when fewer bytes remain than
        // one more scan header or pair needs.
        for (int i = 0; i + 1 < count && in.Remaining() >= 4; i += 2) {
            const int left = in.S16();
            const int right = in.S16();
            region.rects.push_back({left, top, right, bottom});
        }
        in.U16();  // count again
    }
    return region;
}

// Packs an opaque pixel as 0xAARRGGBB, the layout DecodeDib writes into its table and output
// pixels.
std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// A contiguous run of bits of a mask, as a shift and a width, for BI_BITFIELDS.
struct Channel {
    int shift = 0;
    int bits = 0;
    // Scales a field of 'bits' width to 0..255 with rounding. A 5-bit value 16 gives (16*255 + 15)
    // / 31 = 132, and 31 gives 255.
    std::uint8_t Extract(std::uint32_t v, std::uint32_t mask) const {
        if (bits == 0) return 0;
        const std::uint32_t raw = (v & mask) >> shift;
        const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(raw) * 255 + max / 2) / max);
    }
};

// The shift is the lowest set bit, and bits is the length of the run of ones above it; mask 0x03E0
// gives shift 5, bits 5. A zero mask gives 0 bits, so that channel reads as 0.
Channel ChannelOf(std::uint32_t mask) {
    Channel c;
    if (mask == 0) return c;
    while (((mask >> c.shift) & 1u) == 0)
        ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1u) != 0)
        ++c.bits;
    return c;
}

}  // namespace

// Reads a DIB header, optional masks and a color table, then the pixel rows, into top-down opaque
// ARGB pixels. It returns null for unsupported or truncated data. paletteIndexes means the table
// holds 16-bit indexes, drawn here as greys from their low byte.
std::shared_ptr<const WmfBitmap> DecodeDib(std::string_view bytes, bool paletteIndexes) {
    Cursor in(bytes);
    const std::uint32_t headerSize = in.U32();
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    bool core = false;
    // A 12-byte core header has unsigned 16-bit sizes and three-byte table entries. A header of 40
    // bytes or more has signed 32-bit sizes and four-byte entries, and any header bytes past 40
    // are skipped.
    if (headerSize == 12) {
        core = true;
        width = in.U16();
        height = in.U16();
        in.U16();
        bitCount = in.U16();
    } else if (headerSize >= 40 && headerSize <= bytes.size()) {
        width = static_cast<std::int32_t>(in.U32());
        height = static_cast<std::int32_t>(in.U32());
        in.U16();
        bitCount = in.U16();
        compression = in.U32();
        in.Take(12);  // image size, resolution
        colorsUsed = in.U32();
        in.U32();
        in.Take(headerSize - 40);
    } else {
        return nullptr;
    }
    if (!in.Ok()) return nullptr;
    // A negative height marks rows stored top first; otherwise the first stored row is the bottom
    // one.
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return nullptr;
    // Both limits apply: 65535 by 65535 passes the side check but, at over four billion pixels,
    // fails the 2^26 pixel cap.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxBitmapPixels) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return nullptr;

    // These masks are used when none are read: 5-5-5 for 16 bits and 8-8-8 for 32 bits, with red
    // in the highest channel.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    // Masks are read from the data only after a header of exactly 40 bytes; with a larger header
    // the defaults set above stay.
    if (compression == 3 && (bitCount == 16 || bitCount == 32)) {
        // BI_BITFIELDS: the three masks follow a plain 40-byte header.
        if (headerSize == 40) {
            for (std::uint32_t& mask : masks)
                mask = in.U32();
        }
    } else if (compression != 0) {
        return nullptr;  // run-length and embedded formats are not drawn
    }

    std::vector<std::uint32_t> table;
    if (bitCount <= 8) {
        // A zero colors-used value means the full table for the depth, and a larger value is cut
        // to it, so 8 bits with colorsUsed 300 reads 256 entries.
        std::uint32_t entries = colorsUsed != 0 ? colorsUsed : (1u << bitCount);
        entries = std::min<std::uint32_t>(entries, 1u << bitCount);
        table.reserve(entries);
        for (std::uint32_t i = 0; i < entries; ++i) {
            if (paletteIndexes) {
                // Each index is a 16-bit word, and only its low byte becomes the grey level.
                const auto grey = static_cast<std::uint8_t>(in.U16() & 0xFF);
                table.push_back(Argb(grey, grey, grey));
            } else {
                const std::uint8_t b = in.U8();
                const std::uint8_t g = in.U8();
                const std::uint8_t r = in.U8();
                if (!core) in.U8();
                table.push_back(Argb(r, g, b));
            }
        }
        if (!in.Ok()) return nullptr;
    }

    // Rows are padded to four bytes. Width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes; at
    // 1 bit it gives 4 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::string_view data = in.Rest();
    // Every row must be present in full, which is what lets the per-pixel reads below index the
    // data without further checks.
    if (stride * static_cast<std::uint64_t>(height) > data.size()) return nullptr;

    auto bitmap = std::make_shared<WmfBitmap>();
    bitmap->width = static_cast<int>(width);
    bitmap->height = static_cast<int>(height);
    bitmap->pixels.resize(static_cast<std::size_t>(width * height));
    const Channel channels[3] = {ChannelOf(masks[0]), ChannelOf(masks[1]), ChannelOf(masks[2])};
    // A pixel whose index is past the table, as with a 16-entry table and 8-bit data, becomes
    // opaque black.
    const auto colorAt = [&table](std::uint32_t index) { return index < table.size() ? table[index] : 0xFF000000u; };
    for (std::int64_t row = 0; row < height; ++row) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(data.data()) + row * static_cast<std::int64_t>(stride);
        // A bottom-up DIB writes its first stored row to the last output row.
        const std::int64_t y = topDown ? row : height - 1 - row;
        std::uint32_t* out = bitmap->pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bitCount) {
                case 1:
                    // The leftmost pixel is the byte's highest bit.
                    out[x] = colorAt((line[x / 8] >> (7 - x % 8)) & 1u);
                    break;
                case 4:
                    // High nibble first: byte 0xA3 gives index 10 at even x and 3 at odd x.
                    out[x] = colorAt((line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu);
                    break;
                case 8:
                    out[x] = colorAt(line[x]);
                    break;
                case 16: {
                    const std::uint32_t v = line[2 * x] | (std::uint32_t{line[2 * x + 1]} << 8);
                    out[x] = Argb(channels[0].Extract(v, masks[0]), channels[1].Extract(v, masks[1]),
                                  channels[2].Extract(v, masks[2]));
                    break;
                }
                case 24:
                    // Stored order is blue, green, red.
                    out[x] = Argb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                    break;
                default: {
                    const std::uint8_t* p = line + 4 * x;
                    const std::uint32_t v =
                        p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
                    out[x] = Argb(channels[0].Extract(v, masks[0]), channels[1].Extract(v, masks[1]),
                                  channels[2].Extract(v, masks[2]));
                    break;
                }
            }
        }
    }
    return bitmap;
}

namespace {

// Source rectangle (x, y, width, height in DIB rows counted from the bottom) as
// rows from the top of the decoded bitmap.
WmfRect SourceRect(const WmfBitmap* bitmap, int x, int y, int width, int height) {
    // Without a decoded bitmap, the source rectangle stays empty.
    if (bitmap == nullptr) return {};
    // Flips y. With a bitmap 100 rows high, y 10 and height 20, this gives top 70 and bottom 90.
    const int top = bitmap->height - y - height;
    return {x, top, x + width, top + height};
}

// Turns one record's parameter bytes into a WmfRecord, or nullopt to drop it. recordWords is the
// record's whole size in 16-bit words and is used only to tell bitmap-carrying blits apart.
std::optional<WmfRecord> Decode(std::uint16_t function, std::string_view params, std::uint32_t recordWords) {
    Cursor in(params);
    switch (function) {
        case 0x012D:
            return wmf::SelectObject{in.U16()};
        case 0x01F0:
            return wmf::DeleteObject{in.U16()};
        case 0x0234:
            return wmf::SelectPalette{in.U16()};
        case 0x020B:
            return wmf::SetWindowOrg{in.PointYX()};
        case 0x020C:
            return wmf::SetWindowExt{in.PointYX()};
        case 0x020F:
            return wmf::OffsetWindowOrg{in.PointYX()};
        // The four values are stored in reverse: y denominator, y numerator, x denominator, x
        // numerator.
        case 0x0410: {
            wmf::ScaleWindowExt s;
            s.yDenom = in.S16();
            s.yNum = in.S16();
            s.xDenom = in.S16();
            s.xNum = in.S16();
            return s;
        }
        case 0x0103:
            return wmf::SetMapMode{in.U16()};
        case 0x0102:
            return wmf::SetBkMode{in.U16()};
        case 0x0201:
            return wmf::SetBkColor{in.Color()};
        case 0x0209:
            return wmf::SetTextColor{in.Color()};
        case 0x012E:
            return wmf::SetTextAlign{in.U16()};
        case 0x0108:
            return wmf::SetTextCharExtra{in.S16()};
        case 0x0106:
            return wmf::SetPolyFillMode{in.U16()};
        case 0x001E:
            return wmf::SaveDC{};
        case 0x0127:
            return wmf::RestoreDC{in.S16()};
        case 0x0214:
            return wmf::MoveTo{in.PointYX()};
        case 0x0213:
            return wmf::LineTo{in.PointYX()};
        case 0x0325:
        case 0x0324: {
            const std::size_t count = in.U16();
            std::vector<WmfPoint> points = ReadPoints(in, count);
            if (function == 0x0325) return wmf::Polyline{std::move(points)};
            return wmf::Polygon{std::move(points)};
        }
        case 0x0538: {
            // The polygon count is capped at the remaining bytes over two. Each polygon's points
            // are then capped again by ReadPoints, so later polygons may come out short or empty.
            const std::size_t polygons = std::min<std::size_t>(in.U16(), in.Remaining() / 2);
            std::vector<std::size_t> counts(polygons);
            for (std::size_t& c : counts)
                c = in.U16();
            wmf::PolyPolygon p;
            for (const std::size_t c : counts)
                p.polygons.push_back(ReadPoints(in, c));
            return p;
        }
        case 0x041B:
            return wmf::Rectangle{in.RectBRTL()};
        case 0x0418:
            return wmf::Ellipse{in.RectBRTL()};
        // Corner height precedes width, and both precede the rectangle.
        case 0x061C: {
            wmf::RoundRect r;
            r.cornerHeight = in.S16();
            r.cornerWidth = in.S16();
            r.rect = in.RectBRTL();
            return r;
        }
        case 0x0817:
        case 0x081A:
        case 0x0830: {
            wmf::ArcShape a;
            a.kind = function == 0x0817   ? wmf::ArcShape::Kind::Arc
                     : function == 0x081A ? wmf::ArcShape::Kind::Pie
                                          : wmf::ArcShape::Kind::Chord;
            // The end point is stored before the start point.
            a.end = in.PointYX();
            a.start = in.PointYX();
            a.rect = in.RectBRTL();
            return a;
        }
        case 0x0521: {
            wmf::Text t;
            // Text of odd length is followed by one pad byte, so the point that follows begins on
            // a word boundary.
            const std::size_t length = in.U16();
            t.bytes = std::string(in.Take(length));
            in.Take(length % 2);
            t.at = in.PointYX();
            return t;
        }
        case 0x0A32: {
            wmf::Text t;
            t.at = in.PointYX();
            const std::size_t length = in.U16();
            t.options = in.U16();
            // If bit 0x0002 or 0x0004 is set, a rectangle stored left, top, right, bottom (unlike
            // RectBRTL) comes before the string.
            if ((t.options & 0x0006) != 0) {
                WmfRect r;
                r.left = in.S16();
                r.top = in.S16();
                r.right = in.S16();
                r.bottom = in.S16();
                t.rect = r;
            }
            t.bytes = std::string(in.Take(length));
            in.Take(length % 2);
            // Per-character advances are kept only when all of them are present; otherwise the
            // list stays empty.
            if (in.Remaining() >= length * 2) {
                t.advances.resize(length);
                for (int& a : t.advances)
                    a = in.S16();
            }
            return t;
        }
        case 0x0416:
            return wmf::ClipRect{false, in.RectBRTL()};
        case 0x0415:
            return wmf::ClipRect{true, in.RectBRTL()};
        case 0x012C: {
            const std::uint16_t index = in.U16();
            return wmf::SelectClipRegion{index};
        }
        case 0x0220:
            return wmf::OffsetClipRegion{in.PointYX()};
        case 0x02FA: {
            WmfPen pen;
            pen.style = in.U16();
            pen.width = in.S16();
            // The pen's second width value is read and dropped.
            in.S16();
            pen.color = in.Color();
            return wmf::CreateObject{pen};
        }
        case 0x02FC: {
            WmfBrush brush;
            brush.style = in.U16();
            brush.color = in.Color();
            brush.hatch = in.U16();
            return wmf::CreateObject{brush};
        }
        // For a pattern brush, a second word of 1 means the DIB's table holds palette indexes. A
        // decoded pattern turns any nonzero style into 5; a pattern that fails to decode leaves
        // style 0.
        case 0x0142: {
            WmfBrush brush;
            brush.style = in.U16();
            const bool indexes = in.U16() == 1;
            brush.pattern = DecodeDib(in.Rest(), indexes);
            if (!brush.pattern) brush.style = 0;  // drawn as a solid black brush
            if (brush.style != 0) brush.style = 5;
            return wmf::CreateObject{brush};
        }
        case 0x02FB:
            return wmf::CreateObject{ReadFont(in)};
        case 0x00F7: {
            WmfPalette palette;
            in.U16();
            // The entry count is capped at the remaining bytes over four, one four-byte color per
            // entry.
            const std::size_t count = std::min<std::size_t>(in.U16(), in.Remaining() / 4);
            for (std::size_t i = 0; i < count; ++i)
                palette.entries.push_back(in.Color());
            return wmf::CreateObject{palette};
        }
        case 0x06FF:
            return wmf::CreateObject{ReadRegion(in)};
        // Stored as a placeholder so it still takes a table slot like the other object-creating
        // records.
        case 0x01F9:
            return wmf::CreateObject{WmfPlaceholder{}};
        // Sizes and positions are stored in reverse, heights before widths. The source rectangle
        // is then flipped to top-down rows.
        case 0x0F43: {  // StretchDIB
            wmf::Bitmap b;
            b.rasterOp = in.U32();
            const bool indexes = in.U16() == 1;
            const int srcHeight = in.S16();
            const int srcWidth = in.S16();
            const int ySrc = in.S16();
            const int xSrc = in.S16();
            const int destHeight = in.S16();
            const int destWidth = in.S16();
            const int yDest = in.S16();
            const int xDest = in.S16();
            b.bitmap = DecodeDib(in.Rest(), indexes);
            // A bitmap that does not decode drops the whole record.
            if (!b.bitmap) return std::nullopt;
            b.dest = {xDest, yDest, xDest + destWidth, yDest + destHeight};
            b.source = SourceRect(b.bitmap.get(), xSrc, ySrc, srcWidth, srcHeight);
            return b;
        }
        case 0x0B41:    // DIBStretchBlt
        case 0x0940: {  // DIBBitBlt
            wmf::Bitmap b;
            const bool stretch = function == 0x0B41;
            // A record of exactly its high byte plus 3 words (12 for DIBBitBlt, 14 for
            // DIBStretchBlt) carries no bitmap and has one extra word before the destination
            // height.
            const bool hasBitmap = recordWords != static_cast<std::uint32_t>((function >> 8) + 3);
            b.rasterOp = in.U32();
            int srcHeight = 0;
            int srcWidth = 0;
            if (stretch) {
                srcHeight = in.S16();
                srcWidth = in.S16();
            }
            const int ySrc = in.S16();
            const int xSrc = in.S16();
            if (!hasBitmap) in.S16();
            const int height = in.S16();
            const int width = in.S16();
            const int yDest = in.S16();
            const int xDest = in.S16();
            // A plain blit copies an area the size of the destination.
            if (!stretch) {
                srcHeight = height;
                srcWidth = width;
            }
            if (hasBitmap) b.bitmap = DecodeDib(in.Rest(), false);
            b.dest = {xDest, yDest, xDest + width, yDest + height};
            b.source = SourceRect(b.bitmap.get(), xSrc, ySrc, srcWidth, srcHeight);
            // A missing bitmap is accepted only when the record carried none; then the source
            // stays empty and only the raster operation and destination remain.
            if (hasBitmap && !b.bitmap) return std::nullopt;
            return b;
        }
        // Holds only a raster operation and a destination, so the record has no bitmap and an
        // empty source.
        case 0x061D: {  // PatBlt
            wmf::Bitmap b;
            b.rasterOp = in.U32();
            const int height = in.S16();
            const int width = in.S16();
            const int y = in.S16();
            const int x = in.S16();
            b.dest = {x, y, x + width, y + height};
            return b;
        }
        case 0x0D33: {  // SetDIBitsToDevice
            wmf::Bitmap b;
            const bool indexes = in.U16() == 1;
            // Scan count and start scan are skipped; the source is an area the size of the
            // destination at the DIB offset.
            in.U16();  // scan count
            in.U16();  // start scan
            const int yDib = in.S16();
            const int xDib = in.S16();
            const int height = in.S16();
            const int width = in.S16();
            const int yDest = in.S16();
            const int xDest = in.S16();
            b.bitmap = DecodeDib(in.Rest(), indexes);
            if (!b.bitmap) return std::nullopt;
            b.dest = {xDest, yDest, xDest + width, yDest + height};
            b.source = SourceRect(b.bitmap.get(), xDib, yDib, width, height);
            return b;
        }
        default:
            // Other object-creating records (0x..F.) still take a table slot.
            if ((function & 0x00F0) == 0x00F0 && (function & 0x000F) >= 0x7) return wmf::CreateObject{WmfPlaceholder{}};
            return std::nullopt;
    }
}

}  // namespace

// Reads the optional placeable header and the 18-byte standard header, then records until the end
// record, a bad record size, or too few bytes for another record header. A document cut short is
// still returned; complete is set only when the end record was seen.
std::optional<WmfDocument> ReadWmf(std::string_view bytes) {
    WmfDocument document;
    Cursor head(bytes);
    std::size_t offset = 0;
    // With this header, units per inch fall back to 1440 when stored as 0; files without it get
    // 96.
    if (head.U32() == kPlaceableKey) {
        if (bytes.size() < kPlaceableSize) return std::nullopt;
        document.header.placeable = true;
        // The handle word is skipped; the bounds follow in left, top, right, bottom order.
        head.U16();
        document.header.bounds.left = head.S16();
        document.header.bounds.top = head.S16();
        document.header.bounds.right = head.S16();
        document.header.bounds.bottom = head.S16();
        const int inch = head.U16();
        document.header.unitsPerInch = inch > 0 ? inch : 1440;
        offset = kPlaceableSize;
    } else {
        document.header.unitsPerInch = 96;
    }
    if (bytes.size() < offset + kStandardHeaderSize) return std::nullopt;
    Cursor standard(bytes.substr(offset, kStandardHeaderSize));
    const std::uint16_t type = standard.U16();
    const std::uint16_t headerWords = standard.U16();
    // The type must be 1 or 2 and the header's own word count 9; anything else is not read as a
    // metafile.
    if ((type != 1 && type != 2) || headerWords != 9) return std::nullopt;
    standard.U16();  // version
    standard.U32();  // size
    document.header.objectCount = standard.U16();
    offset += kStandardHeaderSize;

    std::optional<WmfPoint> windowOrg;
    std::optional<WmfPoint> windowExt;
    // Each record begins with a 32-bit size in words and a 16-bit function.
    while (offset + 6 <= bytes.size()) {
        Cursor record(bytes.substr(offset, 6));
        const std::uint32_t words = record.U32();
        const std::uint16_t function = record.U16();
        if (function == 0x0000) {
            document.complete = true;
            break;
        }
        // A record must at least hold its own size and function, and lie inside the file.
        if (words < 3 || words > (bytes.size() - offset) / 2) break;
        // A size of 3 words means no parameters, and the parameter view is then empty.
        const std::size_t size = static_cast<std::size_t>(words) * 2;
        std::optional<WmfRecord> decoded = Decode(function, bytes.substr(offset + 6, size - 6), words);
        if (decoded) {
            // Only the first window origin and extent are kept; they give the bounds of files
            // without the placeable header.
            if (const auto* org = std::get_if<wmf::SetWindowOrg>(&*decoded); org && !windowOrg) windowOrg = org->point;
            if (const auto* ext = std::get_if<wmf::SetWindowExt>(&*decoded); ext && !windowExt) windowExt = ext->point;
            document.records.push_back(std::move(*decoded));
        }
        // Records that do not decode are still skipped by their full size, so the next record
        // stays aligned.
        offset += size;
    }
    if (!document.header.placeable) {
        const WmfPoint org = windowOrg.value_or(WmfPoint{});
        // With no window extent, the bounds default to 1000 by 1000 from the origin.
        const WmfPoint ext = windowExt.value_or(WmfPoint{1000, 1000});
        document.header.bounds = {org.x, org.y, org.x + ext.x, org.y + ext.y};
    }
    return document;
}

// Computes the physical size from the bounds and units per inch, then the device pixels. Bounds
// 1440 wide at 1440 units per inch give 2540 hundredths of a millimetre, which at 96 dots per inch
// is 96 pixels.
WmfSize MetafileSize(const WmfHeader& header, double dotsPerInch) {
    // The system's MulDiv: a * b / c rounded to the nearest, halves away from zero.
    const auto mulDiv = [](double a, double b, double c) { return static_cast<int>(std::lround(a * b / c)); };
    constexpr int kMaxPixels = 8192;
    WmfSize size;
    const int width = std::abs(header.bounds.right - header.bounds.left);
    const int height = std::abs(header.bounds.bottom - header.bounds.top);
    size.widthHundredthsMm = mulDiv(width, 2540, header.unitsPerInch);
    size.heightHundredthsMm = mulDiv(height, 2540, header.unitsPerInch);
    // Pixel sizes are clamped so they are never zero and never above 8192, even for empty or very
    // large bounds.
    size.width = std::clamp(mulDiv(size.widthHundredthsMm, dotsPerInch, 2540), 1, kMaxPixels);
    size.height = std::clamp(mulDiv(size.heightHundredthsMm, dotsPerInch, 2540), 1, kMaxPixels);
    return size;
}

}  // namespace zeznik::printing
