// Windows metafiles decoded into value records. The reader never paints: it turns
// bytes into a header and a list of records that WmfPlayer plays onto a painter.
// Damaged input never fails: the reader keeps what it could decode and stops.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zeznik::printing {

struct WmfPoint {
    int x = 0;
    int y = 0;
};

// Edges in logical units; right and bottom are exclusive as in the file.
struct WmfRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WmfColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(WmfColor, WmfColor) = default;
};

// A decoded device-independent bitmap: rows from the top, 0xAARRGGBB pixels.
struct WmfBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct WmfPen {
    std::uint16_t style = 0;  // PS_SOLID 0 ... PS_NULL 5, PS_INSIDEFRAME 6 (low 4 bits)
    int width = 0;            // logical units; 0 is the thinnest line the device draws
    WmfColor color;
};

struct WmfBrush {
    std::uint16_t style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3, BS_DIBPATTERN 5
    WmfColor color;
    std::uint16_t hatch = 0;
    std::shared_ptr<const WmfBitmap> pattern;  // for pattern brushes, when it could be decoded
};

struct WmfFont {
    int height = 0;  // negative: character height; positive: cell height; 0: default
    int width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint8_t charset = 0;
    std::string face;  // as stored (8-bit)
};

struct WmfPalette {
    std::vector<WmfColor> entries;
};

// A region as the rectangles that make it up.
struct WmfRegion {
    std::vector<WmfRect> rects;
};

// An object record whose content is not used for drawing still takes a slot of the
// object table, so that later indexes stay right.
struct WmfPlaceholder {};

using WmfObject = std::variant<WmfPen, WmfBrush, WmfFont, WmfPalette, WmfRegion, WmfPlaceholder>;

namespace wmf {

struct CreateObject {
    WmfObject object;
};
struct SelectObject {
    int index = 0;
};
struct DeleteObject {
    int index = 0;
};
struct SelectPalette {
    int index = 0;
};
struct SetWindowOrg {
    WmfPoint point;
};
struct SetWindowExt {
    WmfPoint point;
};
struct OffsetWindowOrg {
    WmfPoint offset;
};
struct ScaleWindowExt {
    int xNum = 1, xDenom = 1, yNum = 1, yDenom = 1;
};
struct SetMapMode {
    int mode = 0;
};
struct SetBkMode {
    int mode = 0;  // 1 transparent, 2 opaque
};
struct SetBkColor {
    WmfColor color;
};
struct SetTextColor {
    WmfColor color;
};
struct SetTextAlign {
    int align = 0;
};
struct SetTextCharExtra {
    int extra = 0;
};
struct SetPolyFillMode {
    int mode = 0;  // 1 alternate, 2 winding
};
struct SaveDC {};
struct RestoreDC {
    int which = -1;  // negative: relative to the current level
};
struct MoveTo {
    WmfPoint point;
};
struct LineTo {
    WmfPoint point;
};
struct Polyline {
    std::vector<WmfPoint> points;
};
struct Polygon {
    std::vector<WmfPoint> points;
};
struct PolyPolygon {
    std::vector<std::vector<WmfPoint>> polygons;
};
struct Rectangle {
    WmfRect rect;
};
struct Ellipse {
    WmfRect rect;
};
struct RoundRect {
    WmfRect rect;
    int cornerWidth = 0;
    int cornerHeight = 0;
};
// Arc, Pie and Chord share their geometry: the bounding box and the radial end points.
struct ArcShape {
    enum class Kind { Arc, Pie, Chord };
    Kind kind = Kind::Arc;
    WmfRect rect;
    WmfPoint start;
    WmfPoint end;
};
struct Text {
    WmfPoint at;
    std::string bytes;            // in the selected font's character set
    std::vector<int> advances;    // ExtTextOut distances between character origins, or empty
    int options = 0;              // ETO_OPAQUE 2, ETO_CLIPPED 4
    std::optional<WmfRect> rect;  // ExtTextOut's rectangle
};
struct ClipRect {
    bool exclude = false;  // true: ExcludeClipRect, false: IntersectClipRect
    WmfRect rect;
};
struct SelectClipRegion {
    int index = 0;  // an object index, or -1 for none
};
struct OffsetClipRegion {
    WmfPoint offset;
};
// StretchDIB, DIBStretchBlt, DIBBitBlt and SetDIBitsToDevice: a bitmap (or, without
// one, a pattern fill) from a source rectangle into a destination rectangle.
struct Bitmap {
    WmfRect dest;    // left, top, right, bottom in logical units
    WmfRect source;  // in bitmap pixels, rows counted from the top
    std::uint32_t rasterOp = 0x00CC0020;
    std::shared_ptr<const WmfBitmap> bitmap;  // none: PatBlt-like fill with the brush
};

}  // namespace wmf

using WmfRecord =
    std::variant<wmf::CreateObject, wmf::SelectObject, wmf::DeleteObject, wmf::SelectPalette, wmf::SetWindowOrg,
                 wmf::SetWindowExt, wmf::OffsetWindowOrg, wmf::ScaleWindowExt, wmf::SetMapMode, wmf::SetBkMode,
                 wmf::SetBkColor, wmf::SetTextColor, wmf::SetTextAlign, wmf::SetTextCharExtra, wmf::SetPolyFillMode,
                 wmf::SaveDC, wmf::RestoreDC, wmf::MoveTo, wmf::LineTo, wmf::Polyline, wmf::Polygon, wmf::PolyPolygon,
                 wmf::Rectangle, wmf::Ellipse, wmf::RoundRect, wmf::ArcShape, wmf::Text, wmf::ClipRect,
                 wmf::SelectClipRegion, wmf::OffsetClipRegion, wmf::Bitmap>;

// What the headers say.
struct WmfHeader {
    bool placeable = false;   // the file starts with the placeable (Aldus) header
    WmfRect bounds;           // placeable: its bounding box; otherwise the first window origin and extent
    int unitsPerInch = 1440;  // placeable: its units per inch; otherwise 96 (logical units taken as pixels)
    int objectCount = 0;      // the size of the object table the file asks for
};

struct WmfDocument {
    WmfHeader header;
    std::vector<WmfRecord> records;
    bool complete = false;  // the records ended with the end record, nothing was cut short
};

// Decodes a metafile. Unknown records are skipped; a record that claims more bytes
// than the file holds ends the list. std::nullopt when the bytes hold no metafile
// header at all.
std::optional<WmfDocument> ReadWmf(std::string_view bytes);

// Decodes a DIB (BITMAPINFOHEADER or BITMAPCOREHEADER, then colours, then pixels)
// of 1, 4, 8, 16, 24 or 32 bits; nullptr when it is damaged or compressed.
// paletteIndexes: the colour table holds 16-bit palette indexes (drawn as greys).
std::shared_ptr<const WmfBitmap> DecodeDib(std::string_view bytes, bool paletteIndexes);

// The physical size in hundredths of a millimetre, and the size "as loaded" in
// pixels at the given dots per inch, both rounded like the system's MulDiv.
struct WmfSize {
    int widthHundredthsMm = 0;
    int heightHundredthsMm = 0;
    int width = 0;
    int height = 0;
};
WmfSize MetafileSize(const WmfHeader& header, double dotsPerInch);

}  // namespace zeznik::printing
