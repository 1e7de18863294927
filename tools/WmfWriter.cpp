// Metafile records as bytes.
#include "tools/WmfWriter.h"

#include <algorithm>
#include <stdexcept>

namespace zeznik::tools {

namespace {

// Stores the low 16 bits, low byte first; negatives wrap, so -42 becomes 0xFFD6 and is written D6
// FF.
void Put16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// Low half first, giving a little-endian 32-bit value.
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// Truncates to the 16 bits a record word holds; -1 gives 0xFFFF.
std::uint16_t W(int value) { return static_cast<std::uint16_t>(value); }

// A colour as two words, red | green << 8 and then blue, which Put16 writes as the bytes red,
// green, blue, 0; {0x1A, 0x2B, 0x3C} gives 0x2B1A and 0x003C.
std::vector<std::uint16_t> Color(WmfRgb c) { return {static_cast<std::uint16_t>(c.red | (c.green << 8)), c.blue}; }

}  // namespace

// The three setup records are written before anything else, so every drawing record follows them;
// the window extent equals the size that Finish writes into the placeable header.
WmfWriter::WmfWriter(int width, int height, int unitsPerInch)
    : placeable_(true), width_(width), height_(height), unitsPerInch_(unitsPerInch) {
    SetMapMode(8);
    SetWindowOrg(0, 0);
    SetWindowExt(width, height);
}

// The private default constructor leaves placeable_ false and records_ empty, so neither the
// placeable header nor any setup record is written.
WmfWriter WmfWriter::WithoutPlaceableHeader() { return WmfWriter(); }

void WmfWriter::Record(std::uint16_t function, const std::vector<std::uint16_t>& words) { Record(function, words, {}); }

// The size counts 16-bit words: two for the size, one for the function, the parameters, then the
// bytes rounded up to even. With 2 words and 5 bytes, padded is 6 and the size is 3 + 2 + 3 = 8;
// the sixth byte is the zero appended after the payload. maxRecordWords_ keeps the largest size
// for Finish.
void WmfWriter::Record(std::uint16_t function, const std::vector<std::uint16_t>& words, std::string_view bytes) {
    const std::size_t padded = bytes.size() + bytes.size() % 2;
    const auto size = static_cast<std::uint32_t>(3 + words.size() + padded / 2);
    Put32(records_, size);
    Put16(records_, function);
    for (const std::uint16_t w : words)
        Put16(records_, w);
    records_.append(bytes);
    if (bytes.size() % 2 != 0) records_ += '\0';
    maxRecordWords_ = std::max(maxRecordWords_, size);
}

void WmfWriter::SetWindowOrg(int x, int y) { Record(0x020B, {W(y), W(x)}); }
void WmfWriter::SetWindowExt(int width, int height) { Record(0x020C, {W(height), W(width)}); }
void WmfWriter::SetMapMode(int mode) { Record(0x0103, {W(mode)}); }
void WmfWriter::SetBkMode(int mode) { Record(0x0102, {W(mode)}); }
void WmfWriter::SetBkColor(WmfRgb color) { Record(0x0201, Color(color)); }
void WmfWriter::SetTextColor(WmfRgb color) { Record(0x0209, Color(color)); }
void WmfWriter::SetTextAlign(int align) { Record(0x012E, {W(align), 0}); }
void WmfWriter::SetTextCharExtra(int extra) { Record(0x0108, {W(extra)}); }
void WmfWriter::SetPolyFillMode(int mode) { Record(0x0106, {W(mode)}); }
void WmfWriter::SaveDC() { Record(0x001E, {}); }
void WmfWriter::RestoreDC(int which) { Record(0x0127, {W(which)}); }

// Returns the lowest free index, reusing one freed by DeleteObject: with slots true, false, true
// the result is 1. When none is free the table grows by one, and it never shrinks.
int WmfWriter::TakeObjectSlot() {
    const auto free = std::find(slots_.begin(), slots_.end(), false);
    if (free != slots_.end()) {
        *free = true;
        return static_cast<int>(free - slots_.begin());
    }
    slots_.push_back(true);
    return static_cast<int>(slots_.size() - 1);
}

int WmfWriter::CreatePen(int style, int width, WmfRgb color) {
    // Style, width, a zero word, then the two colour words: five parameter words.
    std::vector<std::uint16_t> words = {W(style), W(width), 0};
    const auto c = Color(color);
    words.insert(words.end(), c.begin(), c.end());
    Record(0x02FA, words);
    return TakeObjectSlot();
}

// hatch follows the colour, giving four parameter words.
int WmfWriter::CreateBrush(int style, WmfRgb color, int hatch) {
    std::vector<std::uint16_t> words = {W(style)};
    const auto c = Color(color);
    words.insert(words.end(), c.begin(), c.end());
    words.push_back(W(hatch));
    Record(0x02FC, words);
    return TakeObjectSlot();
}

int WmfWriter::CreateFont(int height, int weight, bool italic, std::string_view face, int charset, int escapement,
                          bool underline) {
    // 18 bytes of fixed fields and a 32-byte face make 50 bytes, so the record is 3 + 25 = 28
    // words; escapement fills two consecutive fields.
    std::string bytes;
    Put16(bytes, height);
    Put16(bytes, 0);
    Put16(bytes, escapement);
    Put16(bytes, escapement);
    Put16(bytes, weight);
    bytes += static_cast<char>(italic ? 1 : 0);
    bytes += static_cast<char>(underline ? 1 : 0);
    bytes += '\0';
    bytes += static_cast<char>(charset);
    bytes.append(4, '\0');
    // The face is cut to 31 bytes and padded with zeros to 32, so at least one zero always ends
    // it.
    std::string name(face.substr(0, 31));
    name.resize(32, '\0');
    bytes += name;
    Record(0x02FB, {}, bytes);
    return TakeObjectSlot();
}

int WmfWriter::CreatePalette(const std::vector<WmfRgb>& colors) {
    // Two leading words, then two words per colour; three colours give 8 words.
    std::vector<std::uint16_t> words = {0x0300, W(static_cast<int>(colors.size()))};
    for (const WmfRgb& c : colors) {
        const auto w = Color(c);
        words.insert(words.end(), w.begin(), w.end());
    }
    Record(0x00F7, words);
    return TakeObjectSlot();
}

// The edges appear twice, first as a bounding box and then inside the scan as top, bottom, left,
// right.
int WmfWriter::CreateRegion(int left, int top, int right, int bottom) {
    // One scan holding one span.
    Record(0x06FF,
           {0, 6, 0, 0, 0, 1, 2, W(left), W(top), W(right), W(bottom), 2, W(top), W(bottom), W(left), W(right), 2});
    return TakeObjectSlot();
}

void WmfWriter::SelectObject(int index) { Record(0x012D, {W(index)}); }

// The record is always written; the slot is freed only for an index inside the table, so a later
// object can take it.
void WmfWriter::DeleteObject(int index) {
    Record(0x01F0, {W(index)});
    if (index >= 0 && static_cast<std::size_t>(index) < slots_.size()) slots_[static_cast<std::size_t>(index)] = false;
}

void WmfWriter::SelectClipRegion(int index) { Record(0x012C, {W(index)}); }
// Point records store y before x, and the rectangle-shaped records store their parameters in
// reverse, from bottom back to left.
void WmfWriter::MoveTo(int x, int y) { Record(0x0214, {W(y), W(x)}); }
void WmfWriter::LineTo(int x, int y) { Record(0x0213, {W(y), W(x)}); }

namespace {

// Unlike MoveTo and LineTo, points in a list keep x before y.
std::vector<std::uint16_t> PointWords(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::uint16_t> words;
    for (const auto& [x, y] : points) {
        words.push_back(W(x));
        words.push_back(W(y));
    }
    return words;
}

}  // namespace

void WmfWriter::Polyline(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::uint16_t> words = {W(static_cast<int>(points.size()))};
    const auto p = PointWords(points);
    words.insert(words.end(), p.begin(), p.end());
    Record(0x0325, words);
}

void WmfWriter::Polygon(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::uint16_t> words = {W(static_cast<int>(points.size()))};
    const auto p = PointWords(points);
    words.insert(words.end(), p.begin(), p.end());
    Record(0x0324, words);
}

// The point counts of all polygons come first, then every polygon's points in the same order; two
// triangles give 1 + 2 + 12 words.
void WmfWriter::PolyPolygon(const std::vector<std::vector<std::pair<int, int>>>& polygons) {
    std::vector<std::uint16_t> words = {W(static_cast<int>(polygons.size()))};
    for (const auto& polygon : polygons)
        words.push_back(W(static_cast<int>(polygon.size())));
    for (const auto& polygon : polygons) {
        const auto p = PointWords(polygon);
        words.insert(words.end(), p.begin(), p.end());
    }
    Record(0x0538, words);
}

void WmfWriter::Rectangle(int left, int top, int right, int bottom) {
    Record(0x041B, {W(bottom), W(right), W(top), W(left)});
}

void WmfWriter::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    Record(0x061C, {W(cornerHeight), W(cornerWidth), W(bottom), W(right), W(top), W(left)});
}

void WmfWriter::Ellipse(int left, int top, int right, int bottom) {
    Record(0x0418, {W(bottom), W(right), W(top), W(left)});
}

void WmfWriter::ArcLike(std::uint16_t function, int left, int top, int right, int bottom, int xStart, int yStart,
                        int xEnd, int yEnd) {
    Record(function, {W(yEnd), W(xEnd), W(yStart), W(xStart), W(bottom), W(right), W(top), W(left)});
}

// The count word holds the real length, while the bytes are padded to even before y and x are
// appended, so the coordinates start on a word: "abc" becomes abc, a zero, y, x. Record then adds
// no further padding.
void WmfWriter::TextOut(int x, int y, std::string_view text) {
    std::string bytes(text);
    if (bytes.size() % 2 != 0) bytes += '\0';
    std::string tail;
    Put16(tail, y);
    Put16(tail, x);
    Record(0x0521, {W(static_cast<int>(text.size()))}, bytes + tail);
}

void WmfWriter::ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances, int options, int left,
                           int top, int right, int bottom) {
    // The four rectangle words are included only when options has bit 0x2 or 0x4 set. The advances
    // follow the padded text, one 16-bit value each.
    std::vector<std::uint16_t> words = {W(y), W(x), W(static_cast<int>(text.size())), W(options)};
    if ((options & 0x6) != 0) {
        words.insert(words.end(), {W(left), W(top), W(right), W(bottom)});
    }
    std::string bytes(text);
    if (bytes.size() % 2 != 0) bytes += '\0';
    for (const int a : advances)
        Put16(bytes, a);
    Record(0x0A32, words, bytes);
}

void WmfWriter::IntersectClipRect(int left, int top, int right, int bottom) {
    Record(0x0416, {W(bottom), W(right), W(top), W(left)});
}

void WmfWriter::ExcludeClipRect(int left, int top, int right, int bottom) {
    Record(0x0415, {W(bottom), W(right), W(top), W(left)});
}

namespace {

// Width and height of a DIB with a 40-byte header.
std::pair<int, int> DibSize(std::string_view dib) {
    // Reads only the low 16 bits of the 32-bit width at offset 4 and height at offset 8; shorter
    // input gives 0 by 0.
    if (dib.size() < 12) return {0, 0};
    const auto at = [dib](std::size_t i) { return static_cast<std::uint8_t>(dib[i]); };
    const int width = at(4) | (at(5) << 8);
    const int height = at(8) | (at(9) << 8);
    return {width, height};
}

}  // namespace

void WmfWriter::StretchDib(int x, int y, int width, int height, std::string_view dib, std::uint32_t rasterOp) {
    const auto [w, h] = DibSize(dib);
    // The raster operation goes low word first, so the default 0x00CC0020 becomes 0x0020, 0x00CC,
    // the same words DibStretchBlt writes as constants. The source size comes from the DIB, the
    // destination from the arguments.
    Record(0x0F43,
           {W(static_cast<int>(rasterOp & 0xFFFF)), W(static_cast<int>(rasterOp >> 16)), 0, W(h), W(w), 0, 0, W(height),
            W(width), W(y), W(x)},
           dib);
}

void WmfWriter::DibStretchBlt(int x, int y, int width, int height, std::string_view dib) {
    const auto [w, h] = DibSize(dib);
    Record(0x0B41, {0x0020, 0x00CC, W(h), W(w), 0, 0, W(height), W(width), W(y), W(x)}, dib);
}

void WmfWriter::SetDibToDevice(int x, int y, std::string_view dib) {
    const auto [w, h] = DibSize(dib);
    // The DIB's height fills two of the parameter words, its width one.
    Record(0x0D33, {0, W(h), 0, 0, 0, W(h), W(w), W(y), W(x)}, dib);
}

std::string WmfWriter::Finish() const {
    // Works on a copy so Finish stays const and can be called again; the end record appended is
    // three words with function 0.
    std::string body = records_;
    Put32(body, 3);
    Put16(body, 0);
    std::string out;
    if (placeable_) {
        std::string head;
        Put32(head, 0x9AC6CDD7u);
        Put16(head, 0);
        Put16(head, 0);
        Put16(head, 0);
        Put16(head, width_);
        Put16(head, height_);
        Put16(head, unitsPerInch_);
        Put32(head, 0);
        // The checksum XORs the ten words written so far, from the key through the zero 32-bit
        // field.
        std::uint16_t checksum = 0;
        for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
            checksum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(head[i]) |
                                                   (static_cast<std::uint8_t>(head[i + 1]) << 8));
        }
        Put16(head, checksum);
        out = head;
    }
    // The standard header is nine words, so the file size in words is (18 + body bytes) / 2; body
    // is even because every record is whole words.
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    // The object count is the table's size, the most slots ever in use at once.
    Put16(out, static_cast<int>(slots_.size()));
    Put32(out, maxRecordWords_);
    Put16(out, 0);
    return out + body;
}

std::string MakeDib(int width, int height, int bitCount, const std::vector<std::uint32_t>& pixels) {
    // Rejects a pixel vector whose length is not width × height before any bytes are built.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel count does not match the size");
    std::vector<std::uint32_t> table;
    // The table lists colours in order of first appearance, so at bitCount 1 the first pixel's
    // colour is index 0; three distinct colours at bitCount 1 throw.
    if (bitCount <= 8) {
        for (const std::uint32_t p : pixels) {
            if (std::find(table.begin(), table.end(), p) == table.end()) table.push_back(p);
        }
        if (table.size() > (1u << bitCount)) throw std::invalid_argument("too many colours for the bit count");
    }
    std::string dib;
    // The header: its size 40, width, a positive height for bottom-up rows, one plane, bitCount,
    // four zero fields, the table's length as the colours used, and a zero.
    Put32(dib, 40);
    Put32(dib, static_cast<std::uint32_t>(width));
    Put32(dib, static_cast<std::uint32_t>(height));
    Put16(dib, 1);
    Put16(dib, bitCount);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, 0);
    Put32(dib, static_cast<std::uint32_t>(table.size()));
    Put32(dib, 0);
    // Each table entry is blue, green, red and a zero byte.
    for (const std::uint32_t c : table) {
        dib += static_cast<char>(c & 0xFF);
        dib += static_cast<char>((c >> 8) & 0xFF);
        dib += static_cast<char>((c >> 16) & 0xFF);
        dib += '\0';
    }
    // Rows are padded to a multiple of 4 bytes: width 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2,
    // so 8 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    // Rows go out from the last to the first because the DIB stores the bottom row first.
    for (int row = height - 1; row >= 0; --row) {
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(row) * width + x];
            const auto index = static_cast<std::uint32_t>(std::find(table.begin(), table.end(), p) - table.begin());
            switch (bitCount) {
                case 1:
                    // At 1 bit the leftmost pixel takes the highest bit; at 4 bits an even x takes
                    // the high nibble.
                    line[x / 8] = static_cast<char>(line[x / 8] | (index << (7 - x % 8)));
                    break;
                case 4:
                    line[x / 2] = static_cast<char>(line[x / 2] | (index << (x % 2 == 0 ? 4 : 0)));
                    break;
                case 8:
                    line[x] = static_cast<char>(index);
                    break;
                case 24:
                    line[3 * x] = static_cast<char>(p & 0xFF);
                    line[3 * x + 1] = static_cast<char>((p >> 8) & 0xFF);
                    line[3 * x + 2] = static_cast<char>((p >> 16) & 0xFF);
                    break;
                // Any other bitCount, such as 32, writes blue, green and red and leaves the fourth
                // byte zero; from 24 bits up the table is empty and index is not used.
                default:
                    line[4 * x] = static_cast<char>(p & 0xFF);
                    line[4 * x + 1] = static_cast<char>((p >> 8) & 0xFF);
                    line[4 * x + 2] = static_cast<char>((p >> 16) & 0xFF);
                    break;
            }
        }
        dib += line;
    }
    return dib;
}

}  // namespace zeznik::tools
