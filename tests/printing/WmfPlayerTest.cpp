// The metafile reader and player: every record kind drawn into a small image and
// checked at known pixels, the real sample files, and damaged input.
#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>
#include <functional>

#include "engine/TextFile.h"
#include "printing/core/WmfPlayer.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tools/WmfWriter.h"

namespace zeznik::test {
namespace {

using printing::PlayWmf;
using printing::ReadWmf;
using tools::WmfRgb;
using tools::WmfWriter;

constexpr WmfRgb kRed{255, 0, 0};
constexpr WmfRgb kBlue{0, 0, 255};
constexpr WmfRgb kBlack{0, 0, 0};

// Plays the bytes into a white 100 x 100 image; the metafiles below are 100 x 100 units.
QImage Play(const std::string& bytes, int size = 100) {
    // Pixels that nothing draws on stay white, which is the kW the cases expect.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Bytes that do not read as a metafile leave the image white. This lets the damaged-input
    // tests call Play without checking the result.
    const auto document = ReadWmf(bytes);
    if (document) {
        QPainter painter(&image);
        // The whole image is the target rectangle, so at size 200 every unit covers two pixels.
        PlayWmf(*document, painter, QRectF(0, 0, size, size));
    }
    return image;
}

// Selects a pen and a solid brush of the colours.
void Tools(WmfWriter& w, WmfRgb fill, int penStyle = 5, int penWidth = 0) {
    // The default pen style is the one the "null pen and brush draw nothing" case shows drawing
    // nothing, so only the brush fill lands on the checked pixels.
    w.SelectObject(w.CreatePen(penStyle, penWidth, kBlack));
    w.SelectObject(w.CreateBrush(0, fill));
}

// One record case: the name becomes the test name, and each expected pixel is checked with Near at
// its default tolerance of 40.
struct PixelCase {
    const char* name;
    std::function<void(WmfWriter&)> draw;
    std::vector<std::tuple<int, int, QColor>> expected;
};

const QColor kR(255, 0, 0);
const QColor kB(0, 0, 255);
const QColor kW(255, 255, 255);
const QColor kK(0, 0, 0);
const QColor kG(0, 255, 0);

class WmfPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(WmfPixels, DrawsWhereTheRecordsSay) {
    // 100 x 100 units, to match the size Play assumes.
    WmfWriter w(100, 100, 96);
    GetParam().draw(w);
    const QImage image = Play(w.Finish());
    for (const auto& [x, y, color] : GetParam().expected) {
        EXPECT_TRUE(Near(image, x, y, color))
            << GetParam().name << " at " << x << "," << y << " is " << image.pixelColor(x, y).name().toStdString();
    }
}

std::string Dib2x2(int bitCount) {
    // Top row red, green; bottom row blue, black.
    return tools::MakeDib(2, 2, bitCount, {0xFF0000, 0x00FF00, 0x0000FF, 0x000000});
}

// Points a quarter of the way into each quadrant of the box, in the colours Dib2x2 uses.
// Quadrants(20, 20, 80, 80) has qx = 15 and gives (35,35) red, (65,35) green, (35,65) blue and
// (65,65) black.
std::vector<std::tuple<int, int, QColor>> Quadrants(int x0, int y0, int x1, int y1) {
    const int qx = (x1 - x0) / 4;
    const int qy = (y1 - y0) / 4;
    return {{x0 + qx, y0 + qy, kR}, {x1 - qx, y0 + qy, kG}, {x0 + qx, y1 - qy, kB}, {x1 - qx, y1 - qy, kK}};
}

const PixelCase kPixelCases[] = {
    {"rectangle",
     [](WmfWriter& w) {
         Tools(w, kRed);
         w.Rectangle(20, 20, 80, 80);
     },
     {{50, 50, kR}, {25, 25, kR}, {10, 10, kW}, {90, 50, kW}}},
    {"ellipse",
     [](WmfWriter& w) {
         Tools(w, kRed);
         w.Ellipse(10, 10, 90, 90);
     },
     {{50, 50, kR}, {50, 15, kR}, {14, 14, kW}, {86, 86, kW}}},
    {"round rectangle",
     [](WmfWriter& w) {
         Tools(w, kRed);
         w.RoundRect(10, 10, 90, 90, 40, 40);
     },
     {{50, 50, kR}, {50, 12, kR}, {12, 12, kW}, {88, 88, kW}}},
    {"polygon",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.Polygon({{10, 90}, {90, 90}, {50, 10}});
     },
     {{50, 80, kB}, {15, 15, kW}, {85, 15, kW}}},
    {"polypolygon",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.PolyPolygon({{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{60, 60}, {100, 60}, {100, 100}, {60, 100}}});
     },
     {{20, 20, kB}, {80, 80, kB}, {50, 50, kW}, {80, 20, kW}}},
    {"move and line",
     [](WmfWriter& w) {
         w.SelectObject(w.CreatePen(0, 6, kRed));
         w.MoveTo(10, 50);
         w.LineTo(90, 50);
     },
     {{50, 50, kR}, {20, 50, kR}, {50, 40, kW}, {95, 50, kW}}},
    {"polyline",
     [](WmfWriter& w) {
         w.SelectObject(w.CreatePen(0, 6, kBlue));
         w.Polyline({{10, 10}, {90, 10}, {90, 90}});
     },
     {{50, 10, kB}, {90, 50, kB}, {50, 50, kW}}},
    {"pie",
     [](WmfWriter& w) {
         Tools(w, kRed);
         // The radial points (90,50) and (50,10) mark off the upper right quarter of the circle
         // centred at (50,50), so only that quarter is filled.
         w.ArcLike(0x081A, 10, 10, 90, 90, 90, 50, 50, 10);
     },
     {{65, 35, kR}, {35, 65, kW}, {35, 35, kW}, {65, 65, kW}}},
    {"chord",
     [](WmfWriter& w) {
         Tools(w, kRed);
         // The chord joins (90,50) and (50,10), on the line y = x - 40. (72,28) lies beyond it,
         // away from the centre, and is filled; (60,40) lies on the centre's side and stays white.
         w.ArcLike(0x0830, 10, 10, 90, 90, 90, 50, 50, 10);
     },
     {{72, 28, kR}, {60, 40, kW}, {35, 65, kW}}},
    {"arc",
     [](WmfWriter& w) {
         w.SelectObject(w.CreatePen(0, 6, kBlue));
         // Only the outline is drawn: (78,22) is about 39.6 units from the centre, on the
         // radius-40 curve.
         w.ArcLike(0x0817, 10, 10, 90, 90, 90, 50, 50, 10);
     },
     {{78, 22, kB}, {50, 50, kW}, {22, 78, kW}}},
    {"null pen and brush draw nothing",
     [](WmfWriter& w) {
         w.SelectObject(w.CreatePen(5, 0, kBlack));
         w.SelectObject(w.CreateBrush(1, kRed));
         w.Rectangle(10, 10, 90, 90);
     },
     {{50, 50, kW}, {10, 50, kW}}},
    {"saved and restored state",
     [](WmfWriter& w) {
         Tools(w, kRed);
         w.SaveDC();
         w.SelectObject(w.CreateBrush(0, kBlue));
         // Restoring drops the blue brush selected after the save, so the red brush fills the
         // rectangle.
         w.RestoreDC(-1);
         w.Rectangle(0, 0, 100, 100);
     },
     {{50, 50, kR}}},
    {"deleted and unknown objects are not selected",
     [](WmfWriter& w) {
         Tools(w, kRed);
         const int blue = w.CreateBrush(0, kBlue);
         w.DeleteObject(blue);
         // Selecting a deleted handle, or handle 400 that was never created, leaves the red brush
         // in place.
         w.SelectObject(blue);
         w.SelectObject(400);
         w.Rectangle(0, 0, 100, 100);
     },
     {{50, 50, kR}}},
    {"intersect clip",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.IntersectClipRect(0, 0, 50, 100);
         w.Rectangle(0, 0, 100, 100);
     },
     {{25, 50, kB}, {75, 50, kW}}},
    {"exclude clip",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.ExcludeClipRect(30, 30, 70, 70);
         w.Rectangle(0, 0, 100, 100);
     },
     {{50, 50, kW}, {15, 50, kB}}},
    {"clip region",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.SelectClipRegion(w.CreateRegion(50, 0, 100, 100));
         w.Rectangle(0, 0, 100, 100);
     },
     {{75, 50, kB}, {25, 50, kW}}},
    {"clip restored with the state",
     [](WmfWriter& w) {
         Tools(w, kBlue);
         w.SaveDC();
         w.IntersectClipRect(0, 0, 10, 10);
         w.RestoreDC(-1);
         w.Rectangle(0, 0, 100, 100);
     },
     {{50, 50, kB}}},
    {"window origin and extent",
     [](WmfWriter& w) {
         // Units 100 to 300 map onto pixels 0 to 100, so the rectangle from 100 to 200 covers only
         // the top-left quarter.
         w.SetWindowOrg(100, 100);
         w.SetWindowExt(200, 200);
         Tools(w, kRed);
         w.Rectangle(100, 100, 200, 200);
     },
     {{25, 25, kR}, {75, 75, kW}}},
    {"stretched 1-bit bitmap",
     [](WmfWriter& w) {
         // A 2 x 1 bitmap stretched over the page: the left half is red and the right half is
         // blue.
         w.StretchDib(0, 0, 100, 100, tools::MakeDib(2, 1, 1, {0xFF0000, 0x0000FF}));
     },
     {{25, 50, kR}, {75, 50, kB}}},
    {"stretched 4-bit bitmap", [](WmfWriter& w) { w.StretchDib(0, 0, 100, 100, Dib2x2(4)); },
     Quadrants(0, 0, 100, 100)},
    {"stretched 8-bit bitmap", [](WmfWriter& w) { w.StretchDib(0, 0, 100, 100, Dib2x2(8)); },
     Quadrants(0, 0, 100, 100)},
    {"stretched 24-bit bitmap", [](WmfWriter& w) { w.StretchDib(0, 0, 100, 100, Dib2x2(24)); },
     Quadrants(0, 0, 100, 100)},
    {"stretched 32-bit bitmap", [](WmfWriter& w) { w.StretchDib(0, 0, 100, 100, Dib2x2(32)); },
     Quadrants(0, 0, 100, 100)},
    {"DIB stretch blit", [](WmfWriter& w) { w.DibStretchBlt(20, 20, 60, 60, Dib2x2(24)); }, Quadrants(20, 20, 80, 80)},
    {"DIB bits to device",
     [](WmfWriter& w) { w.SetDibToDevice(10, 10, Dib2x2(24)); },
     {{10, 10, kR}, {11, 10, kG}, {10, 11, kB}, {11, 11, kK}, {13, 13, kW}}},
};

// CaseName turns "move and line" into "move_and_line".
INSTANTIATE_TEST_SUITE_P(Records, WmfPixels, testing::ValuesIn(kPixelCases), CaseName<PixelCase>);

TEST(WmfPlayer, HatchedBrushLeavesGapsBetweenLines) {
    WmfWriter w(100, 100, 96);
    w.SelectObject(w.CreatePen(5, 0, kBlack));
    w.SelectObject(w.CreateBrush(2, kBlack, 0));
    w.Rectangle(0, 0, 100, 100);
    const QImage image = Play(w.Finish());
    // The hatch lines must leave ink (more than 200 pixels) but cover less than half of the 80 x
    // 80 area a solid fill would.
    const int dark = DarkPixels(image, 10, 10, 90, 90);
    EXPECT_GT(dark, 200);
    EXPECT_LT(dark, 80 * 80 / 2);
}

// Text: a font 40 units high, dark pixels only where the text's box lies.
struct TextCase {
    const char* name;
    std::function<void(WmfWriter&)> draw;
    QRect inked;  // the text's pixels lie in here
    QRect blank;  // and none here
};

class WmfText : public testing::TestWithParam<TextCase> {};

TEST_P(WmfText, LandsInItsBox) {
    WmfWriter w(100, 100, 96);
    // A 40-unit bold font is selected before each case draws.
    w.SelectObject(w.CreateFont(-40, 700, false, "Arial"));
    GetParam().draw(w);
    const QImage image = Play(w.Finish());
    const QRect& in = GetParam().inked;
    const QRect& out = GetParam().blank;
    // DarkPixels stops before its end coordinates, so QRect's right() and bottom() are left out of
    // the count.
    EXPECT_GT(DarkPixels(image, in.left(), in.top(), in.right(), in.bottom()), 20) << GetParam().name;
    EXPECT_EQ(DarkPixels(image, out.left(), out.top(), out.right(), out.bottom()), 0) << GetParam().name;
}

const TextCase kTextCases[] = {
    {"text out from the top left", [](WmfWriter& w) { w.TextOut(10, 10, "H"); }, QRect(10, 10, 35, 45),
     QRect(0, 60, 100, 40)},
    {"right aligned",
     [](WmfWriter& w) {
         // Right alignment ends the glyph at x = 90, so nothing is inked from 93 onwards.
         w.SetTextAlign(2);
         w.TextOut(90, 10, "H");
     },
     QRect(50, 10, 41, 45), QRect(93, 0, 7, 100)},
    {"centred at the baseline",
     [](WmfWriter& w) {
         // Centred on x = 50, with the baseline at y = 80, so the glyph sits above 80 and below 85
         // stays blank.
         w.SetTextAlign(6 | 24);
         w.TextOut(50, 80, "H");
     },
     QRect(30, 45, 40, 36), QRect(0, 85, 100, 15)},
    {"ext text out with distances",
     [](WmfWriter& w) {
         // The first distance moves the second glyph 70 units along, from 5 to 75, so the gap from
         // 30 to 70 stays blank.
         w.ExtTextOut(5, 10, "II", {70, 10});
     },
     QRect(75, 10, 20, 45), QRect(30, 0, 40, 100)},
    {"character spacing",
     [](WmfWriter& w) {
         w.SetTextCharExtra(60);
         w.TextOut(5, 10, "II");
     },
     QRect(65, 10, 30, 45), QRect(30, 0, 30, 100)},
    {"clipped ext text out", [](WmfWriter& w) { w.ExtTextOut(10, 10, "HH", {}, 4, 0, 0, 30, 100); },
     QRect(10, 10, 20, 45), QRect(32, 0, 68, 100)},
};

INSTANTIATE_TEST_SUITE_P(Records, WmfText, testing::ValuesIn(kTextCases), CaseName<TextCase>);

TEST(WmfPlayer, TextColourAndOpaqueBackground) {
    WmfWriter w(100, 100, 96);
    w.SelectObject(w.CreateFont(-60, 900, false, "Arial"));
    w.SetTextColor(kRed);
    // An opaque background mode paints the blue cell behind the red glyph, so both colours must
    // appear inside the cell.
    w.SetBkMode(2);
    w.SetBkColor(kBlue);
    w.TextOut(10, 10, "I");
    const QImage image = Play(w.Finish());
    int red = 0;
    int blue = 0;
    for (int y = 10; y < 70; ++y) {
        for (int x = 10; x < 40; ++x) {
            red += Near(image, x, y, kR, 60) ? 1 : 0;
            blue += Near(image, x, y, kB, 60) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
}

TEST(WmfPlayer, TextIsReadInTheFontsCharacterSet) {
    printing::WmfFont font;
    // The same byte string is read according to the font's charset and face.
    font.charset = 238;
    EXPECT_EQ(printing::MetafileText("Za\xBF\xF3\xB3\xE6", font), QString::fromUtf8("Za\u017C\u00F3\u0142\u0107"));
    font.charset = 2;
    font.face = "Symbol";
    EXPECT_EQ(printing::MetafileText("a+\xE5\xA3p", font), QString::fromUtf8("\u03B1+\u2211\u2264\u03C0"));
    font.face = "Wingdings";
    // With this face the bytes are passed through unchanged as Latin-1.
    EXPECT_EQ(printing::MetafileText("a\xE5", font), QString::fromLatin1("a\xE5"));
    font.charset = 0;
    font.face = "Arial";
    EXPECT_EQ(printing::MetafileText("\xE9t\xE9", font), QString::fromUtf8("\u00E9t\u00E9"));
}

TEST(WmfReader, HeaderGivesTheSizeAsLoadedAndThePhysicalSize) {
    // 2100 units at 254 per inch make 210 mm. At 96 dpi that is 793.7, reported as 794; 297 mm
    // gives 1122.5, reported as 1123; at 120 dpi the width is 992.
    const WmfWriter a4(2100, 2970, 254);
    const auto document = ReadWmf(a4.Finish());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->header.placeable);
    EXPECT_TRUE(document->complete);
    const printing::WmfSize at96 = printing::MetafileSize(document->header, 96);
    EXPECT_EQ(at96.widthHundredthsMm, 21000);
    EXPECT_EQ(at96.heightHundredthsMm, 29700);
    EXPECT_EQ(at96.width, 794);
    EXPECT_EQ(at96.height, 1123);
    EXPECT_EQ(printing::MetafileSize(document->header, 120).width, 992);
}

TEST(WmfReader, WithoutPlaceableHeaderTheWindowGivesTheBounds) {
    WmfWriter w = WmfWriter::WithoutPlaceableHeader();
    w.SetWindowOrg(10, 20);
    // Without a placeable header, the window extent at 96 dpi gives the size in pixels. The
    // rectangle covers the window's top-left half in each direction, pixels 0 to 50.
    w.SetWindowExt(96, 192);
    Tools(w, kRed);
    w.Rectangle(10, 20, 58, 116);
    const std::string bytes = w.Finish();
    const auto document = ReadWmf(bytes);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->header.placeable);
    const printing::WmfSize size = printing::MetafileSize(document->header, 96);
    EXPECT_EQ(size.width, 96);
    EXPECT_EQ(size.height, 192);
    const QImage image = Play(bytes);
    EXPECT_TRUE(Near(image, 25, 25, kR));
    EXPECT_TRUE(Near(image, 75, 75, kW));
}

TEST(WmfReader, NoHeaderIsNoMetafile) {
    EXPECT_FALSE(ReadWmf(""));
    EXPECT_FALSE(ReadWmf("not a metafile at all, just text"));
    // A bare four-byte string is not a readable metafile either.
    EXPECT_FALSE(ReadWmf(std::string("\xD7\xCD\xC6\x9A", 4)));
}

// Damaged records: the ones before the damage are kept, nothing is read past the end.
TEST(WmfReader, DamagedRecordsEndTheList) {
    WmfWriter w(100, 100, 96);
    Tools(w, kRed);
    w.Rectangle(0, 0, 50, 50);
    std::string good = w.Finish();
    // The record count of the intact file, to compare the damaged copies against.
    const std::size_t before = ReadWmf(good)->records.size();

    // A record claiming far more words than the file holds.
    WmfWriter past(100, 100, 96);
    Tools(past, kRed);
    past.Rectangle(0, 0, 50, 50);
    past.Record(0x041B, {1, 2, 3, 4});
    std::string bytes = past.Finish();
    bytes[bytes.size() - 6 - 14] = '\x7F';  // size of the last rectangle
    bytes[bytes.size() - 6 - 13] = '\x7F';
    // The oversized record stops the read and marks the document incomplete, but the records read
    // before it are kept.
    auto document = ReadWmf(bytes);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->complete);
    EXPECT_EQ(document->records.size(), before);

    // A zero-sized record.
    bytes[bytes.size() - 6 - 14] = 0;
    bytes[bytes.size() - 6 - 13] = 0;
    document = ReadWmf(bytes);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->complete);
    EXPECT_EQ(document->records.size(), before);

    // Cut anywhere: never more records than the whole file has.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const auto partial = ReadWmf(good.substr(0, cut));
        if (partial) {
            EXPECT_LE(partial->records.size(), before);
        }
        Play(good.substr(0, cut));
    }
}

TEST(WmfReader, CountsLargerThanTheRecordAreCut) {
    WmfWriter w(100, 100, 96);
    Tools(w, kBlue);
    w.Record(0x0324, {60000, 10, 10, 90, 10, 50, 90});  // polygon: 60000 points claimed, 3 there
    w.Record(0x0538, {65535, 3, 0});                    // polypolygon with an absurd count
    w.Record(0x0A32, {10, 10, 5000, 0}, "AB");          // text longer than the record
    // A bitmap record whose bitmap data is cut to 20 bytes.
    w.Record(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 10, 10, 0, 0}, tools::MakeDib(1, 1, 24, {0}).substr(0, 20));
    const std::string dib = tools::MakeDib(2, 2, 24, {0, 0, 0, 0});
    std::string huge = dib;
    huge[4] = '\xFF';  // width 65535 x height 2, data for 2 x 2
    huge[5] = '\xFF';
    w.StretchDib(0, 0, 10, 10, huge);
    const auto document = ReadWmf(w.Finish());
    ASSERT_TRUE(document);
    // Oversized counts are trimmed within their own record and do not end the read, so the
    // document stays complete.
    EXPECT_TRUE(document->complete);
    const auto polygon = std::find_if(document->records.begin(), document->records.end(),
                                      [](const auto& r) { return std::holds_alternative<printing::wmf::Polygon>(r); });
    ASSERT_NE(polygon, document->records.end());
    EXPECT_EQ(std::get<printing::wmf::Polygon>(*polygon).points.size(), 3u);
    const QImage image = Play(w.Finish());
    // The polygon, cut down to its three real points, still fills its triangle.
    EXPECT_TRUE(Near(image, 50, 80, kB));
}

TEST(WmfReader, DibHeaderWithNegativeHeightIsTopDown) {
    std::string dib = tools::MakeDib(1, 2, 24, {0xFF0000, 0x0000FF});
    // Stored bottom-up: blue row first. Claim top-down instead: red and blue swap.
    dib[8] = '\xFE';
    dib[9] = dib[10] = dib[11] = '\xFF';
    // The first pixel is the top row. Its value is blue where bottom-up order would give red.
    const auto bitmap = printing::DecodeDib(dib, false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixels[0], 0xFF0000FFu);
    EXPECT_EQ(bitmap->pixels[1], 0xFFFF0000u);
    // A bitmap one byte short of its rows is rejected.
    EXPECT_FALSE(printing::DecodeDib(dib.substr(0, dib.size() - 1), false));
}

// The folder of sample files is set by the build; when it is missing, both sample tests are
// skipped.
std::filesystem::path SampleFolder() { return std::filesystem::path(ZEZNIK_WMF_SAMPLES); }

TEST(WmfSamples, EverySampleDecodesAndDraws) {
    if (!std::filesystem::is_directory(SampleFolder())) GTEST_SKIP() << "no sample folder";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SampleFolder())) {
        const std::string bytes = ReadNativeFile(entry.path());
        const auto document = ReadWmf(bytes);
        ASSERT_TRUE(document) << entry.path();
        EXPECT_TRUE(document->complete) << entry.path();
        EXPECT_FALSE(document->records.empty()) << entry.path();
        const QImage image = Play(bytes, 200);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += IsWhite(image, x, y) ? 0 : 1;
        }
        EXPECT_GT(inked, 0) << entry.path() << " drew nothing";
        ++files;
    }
    // At least 17 sample files must be present and checked.
    EXPECT_GE(files, 17);
}

TEST(WmfSamples, DamagedSamplesNeverFail) {
    if (!std::filesystem::is_directory(SampleFolder())) GTEST_SKIP() << "no sample folder";
    for (const auto& entry : std::filesystem::directory_iterator(SampleFolder())) {
        const std::string bytes = ReadNativeFile(entry.path());
        // Prefixes every 97 bytes are played at 40 px to keep the loop quick. Only the absence of
        // a crash is checked.
        for (std::size_t cut = 1; cut < bytes.size(); cut += 97)
            Play(bytes.substr(0, cut), 40);
        std::string flipped = bytes;
        // Every 13th byte from offset 40 onwards is changed, and the damaged copy must play
        // without failing.
        for (std::size_t i = 40; i < flipped.size(); i += 13)
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        Play(flipped, 40);
    }
}

}  // namespace
}  // namespace zeznik::test
