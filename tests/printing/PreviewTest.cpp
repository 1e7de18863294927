// The screen preview: its size at a zoom, the background under the fields, and
// the three placement rules with the print coefficients.
#include <gtest/gtest.h>

#include "tests/printing/PrintingTestSupport.h"
#include "tools/PatternCompiler.h"
#include "tools/WmfWriter.h"

namespace zeznik::test {
namespace {

using printing::PatternField;
using printing::TPrintManage;

class Preview : public testing::Test {
protected:
    // The parser is built before the test writes values into it; each Render makes a new manager,
    // so settings written between renders are read afresh.
    Preview() : parser_(folder_.EnginePath()) {}

    // A single-page pattern "P" on a blank background of width x height units at 96 per inch.
    void Write(int width, int height, const std::vector<PatternField>& fields) const {
        // The background is blank; only its width and height matter here.
        folder_.Write("Wzorce/P.wmf", tools::WmfWriter(width, height, 96).Finish());
        folder_.Write("Wzorce/P.fff", printing::WritePatternFields(fields));
    }
    QImage Render(double zoom) {
        TPrintManage manager(screen_, TestSettings(folder_));
        QImage image;
        manager.LoadPattern(folder_.EnginePath() + "Wzorce/P", &image, zoom, parser_);
        return image;
    }

    ProgramFolder folder_;
    FakeScreen screen_;
    TParser parser_;
};

// 795 times 0.5 is 397.5, which rounds to 398, and 793 times 0.5 is 396.5, which rounds to 396,
// both to the even neighbour. At 1.2 the sizes are 954 and 951.6, which rounds to 952.
TEST_F(Preview, SizeIsTheBackgroundTimesTheZoomRoundedHalvesToEven) {
    Write(795, 793, {});
    EXPECT_EQ(Render(1).size(), QSize(795, 793));
    EXPECT_EQ(Render(0.5).size(), QSize(398, 396));  // 397.5 and 396.5
    EXPECT_EQ(Render(1.2).size(), QSize(954, 952));
}

// No field list is written, yet the background is still drawn. At zoom 2 the 200-unit page becomes
// 400 pixels, so the rectangle from 100 to 200 covers pixels 200 to 400; (300,300) is blue and
// (100,100) stays white.
TEST_F(Preview, BackgroundIsDrawnUnderTheFields) {
    tools::WmfWriter w(200, 200, 96);
    w.SelectObject(w.CreatePen(5, 0, {}));
    w.SelectObject(w.CreateBrush(0, {0, 0, 255}));
    w.Rectangle(100, 100, 200, 200);
    folder_.Write("Wzorce/P.wmf", w.Finish());
    const QImage image = Render(2);
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_TRUE(Near(image, 300, 300, QColor(0, 0, 255)));
    EXPECT_TRUE(IsWhite(image, 100, 100));
}

// Where the ink of one field lies on a 400 x 400 page, as a box.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsDark(image, x, y)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The tolerances allow for the blank space inside a glyph. A coefficient of 1.25 moves the field's
// start from 100 to 125 on both axes without changing the size of its ink.
TEST_F(Preview, PlainFieldStartsAtItsPlaceAndCoefficientsMoveIt) {
    parser_.SetValue("A", Value::Text("H"));
    Write(400, 400, {{"A", 100, 100, 20, 0, 0, 0, 0}});
    const QRect plain = Ink(Render(1));
    EXPECT_NEAR(plain.left(), 100, 4);
    EXPECT_NEAR(plain.top(), 100, 8);
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_X", 1.25));
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_Y", 1.25));
    const QRect moved = Ink(Render(1));
    EXPECT_EQ(moved.left() - plain.left(), 25);
    EXPECT_EQ(moved.top() - plain.top(), 25);
    EXPECT_EQ(moved.size(), plain.size());
}

// The right edge of the ink lies at most 6 pixels short of x 300, and the width check shows that
// all three letters were drawn.
TEST_F(Preview, RightAlignedFieldEndsAtItsPlace) {
    parser_.SetValue("A", Value::Text("HHH"));
    Write(400, 400, {{"A", 300, 100, 20, 0, 0, 1, 0}});
    const QRect ink = Ink(Render(1));
    EXPECT_LE(ink.right(), 300);
    EXPECT_GE(ink.right(), 294);
    EXPECT_GT(ink.width(), 30);
}

// Box b spans x from 10 + 30b to 10 + 30b + 25. The eight characters fill boxes 0 to 7 from the
// left even though the right flag is set, so nothing lies past x 250 and nothing lies above row
// 94.
TEST_F(Preview, CharacterBoxesTakeOneCharacterEachAndIgnoreRightAlignment) {
    parser_.SetValue("A", Value::Double(1234.5));
    Write(400, 400, {{"A", 10, 100, 12, 30, 0, 1, 1}});
    const QImage image = Render(1);
    // "1 234,50": eight boxes, the separators in boxes of their own; box 2 holds the space.
    const int inked[] = {0, 2, 3, 4, 5, 6, 7};
    for (const int box : inked) {
        EXPECT_GT(DarkPixels(image, 10 + 30 * box, 95, 10 + 30 * box + 25, 125), 0) << "box " << box;
    }
    EXPECT_EQ(DarkPixels(image, 10 + 30 * 1, 95, 10 + 30 * 1 + 25, 125), 0) << "the space's box";
    EXPECT_EQ(DarkPixels(image, 0, 0, 400, 94), 0);
    EXPECT_EQ(DarkPixels(image, 10 + 30 * 8, 0, 400, 400), 0);
}

// Zoom scales the field's position and its glyph height alike; 3 pixels of tolerance absorb
// rounding.
TEST_F(Preview, FieldsFollowTheZoom) {
    parser_.SetValue("A", Value::Text("H"));
    Write(400, 400, {{"A", 100, 100, 20, 0, 0, 0, 0}});
    const QRect one = Ink(Render(1));
    const QRect two = Ink(Render(2));
    EXPECT_NEAR(two.left(), 2 * one.left(), 3);
    EXPECT_NEAR(two.height(), 2 * one.height(), 3);
}

}  // namespace
}  // namespace zeznik::test
