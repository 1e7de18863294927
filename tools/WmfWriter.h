// Writes Windows metafiles record by record: the pattern compiler's backgrounds
// and the test fixtures. Coordinates are logical units (int16).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeznik::tools {

struct WmfRgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

class WmfWriter {
public:
    // A placeable metafile whose bounding box is (0, 0) to (width, height) at the
    // given logical units per inch; the window is set to the same box.
    WmfWriter(int width, int height, int unitsPerInch);
    // A metafile with the standard header only (no placeable header, no window).
    static WmfWriter WithoutPlaceableHeader();

    // Any record: the function number and its 16-bit parameters as stored.
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& words);
    // Any record with a byte payload after its words (padded to an even length).
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& words, std::string_view bytes);

    void SetWindowOrg(int x, int y);
    void SetWindowExt(int width, int height);
    void SetMapMode(int mode);
    void SetBkMode(int mode);
    void SetBkColor(WmfRgb color);
    void SetTextColor(WmfRgb color);
    void SetTextAlign(int align);
    void SetTextCharExtra(int extra);
    void SetPolyFillMode(int mode);
    void SaveDC();
    void RestoreDC(int which);
    // Object records return the index the object takes in the table (lowest free).
    int CreatePen(int style, int width, WmfRgb color);
    int CreateBrush(int style, WmfRgb color, int hatch = 0);
    // height: negative for the character height; weight 400 normal, 700 bold.
    int CreateFont(int height, int weight, bool italic, std::string_view face, int charset = 238, int escapement = 0,
                   bool underline = false);
    int CreatePalette(const std::vector<WmfRgb>& colors);
    int CreateRegion(int left, int top, int right, int bottom);
    void SelectObject(int index);
    void DeleteObject(int index);
    void SelectClipRegion(int index);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<std::pair<int, int>>& points);
    void Polygon(const std::vector<std::pair<int, int>>& points);
    void PolyPolygon(const std::vector<std::vector<std::pair<int, int>>>& polygons);
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // function: 0x0817 Arc, 0x081A Pie, 0x0830 Chord.
    void ArcLike(std::uint16_t function, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                 int yEnd);
    // Text bytes in the selected font's character set (Windows-1250 for charset 238).
    void TextOut(int x, int y, std::string_view text);
    void ExtTextOut(int x, int y, std::string_view text, const std::vector<int>& advances, int options = 0,
                    int left = 0, int top = 0, int right = 0, int bottom = 0);
    void IntersectClipRect(int left, int top, int right, int bottom);
    void ExcludeClipRect(int left, int top, int right, int bottom);
    // Bitmap records over a packed DIB (header, colours, pixels).
    void StretchDib(int x, int y, int width, int height, std::string_view dib, std::uint32_t rasterOp = 0x00CC0020);
    void DibStretchBlt(int x, int y, int width, int height, std::string_view dib);
    void SetDibToDevice(int x, int y, std::string_view dib);

    // The finished file: the end record appended and the header sizes filled in.
    std::string Finish() const;

private:
    WmfWriter() = default;
    int TakeObjectSlot();

    bool placeable_ = false;
    int width_ = 0, height_ = 0, unitsPerInch_ = 0;
    std::string records_;
    std::uint32_t maxRecordWords_ = 3;
    std::vector<bool> slots_;
};

// A bottom-up DIB with a 40-byte header. pixels: rows from the top, 0xRRGGBB;
// bitCount 1, 4 or 8 builds a colour table from the distinct colours (at most 2^bitCount).
std::string MakeDib(int width, int height, int bitCount, const std::vector<std::uint32_t>& pixels);

}  // namespace zeznik::tools
