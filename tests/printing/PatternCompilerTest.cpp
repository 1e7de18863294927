// The pattern compiler: what a description becomes, and the lines it refuses.
#include <gtest/gtest.h>

#include <QPainter>

#include "engine/CodePage.h"
#include "printing/core/WmfPlayer.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tools/PatternCompiler.h"

namespace zeznik::test {
namespace {

// Millimetres become pixels at 96 per inch, rounded to the nearest: 25,4 mm gives 96, 50.8 gives
// 192, 100 gives 378 (377.95) and a pitch of 5 gives 19 (18.9). A comma and a full stop are both
// accepted as the decimal separator.
TEST(PatternCompiler, FieldsGetPixelPositionsAndTheirOptions) {
    const auto compiled = tools::CompilePattern(
        "page 210 297  # A4\n"
        "field PIT36_11 25,4 50.8 10 text\n"
        "field KWOTA 100 20 9 amount right bold italic\n"
        "field PESEL 20 30 12 pitch 5 underline strikeout\n"
        "field \xC5\xBB\x4F\x4E\x41 1 1 8 checkbox\n");
    const auto fields = printing::ReadPatternFields(compiled.fff);
    ASSERT_EQ(fields.size(), 4u);
    // The last three members, as these rows show, are a style mask, the right-alignment flag and
    // the kind. Bold and italic give 3; underline and strikeout give 12. Here "amount right" gives
    // the right flag 1 and kind 1.
    EXPECT_EQ(fields[0], (printing::PatternField{"PIT36_11", 96, 192, 10, 0, 0, 0, 0}));
    EXPECT_EQ(fields[1], (printing::PatternField{"KWOTA", 378, 76, 9, 0, 3, 1, 1}));
    EXPECT_EQ(fields[2], (printing::PatternField{"PESEL", 76, 113, 12, 19, 12, 0, 0}));
    // The name is kept in the single-byte code page, so it is compared after the same Utf8ToCp1250
    // conversion.
    EXPECT_EQ(fields[3].name, Utf8ToCp1250("\xC5\xBBONA"));
    EXPECT_EQ(fields[3].kind, 2);
}

// The page is 100 by 50 mm, which is 10000 by 5000 hundredths of a millimetre. The 200 by 100
// image then holds 2 pixels per millimetre: pixel (50,50) is 25 mm inside the rectangle, x 20 is
// its 10 mm edge, x 120 is the line at 60 mm, and x 140 is the first box at 70 mm.
TEST(PatternCompiler, BackgroundHasThePageSizeAndItsDrawing) {
    const auto compiled = tools::CompilePattern(
        "page 100 50\n"
        "pen 1\n"
        "color #FF0000\n"
        "rect 10 10 30 30 fill #0000FF\n"
        "line 60 0 60 50\n"
        "boxes 70 10 5 5 3\n"
        "font \"Liberation Sans\"\n"
        "text 5 45 8 \"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\" bold\n");
    const auto document = printing::ReadWmf(compiled.wmf);
    ASSERT_TRUE(document);
    const printing::WmfSize size = printing::MetafileSize(document->header, 96);
    EXPECT_EQ(size.widthHundredthsMm, 10000);
    EXPECT_EQ(size.heightHundredthsMm, 5000);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        printing::PlayWmf(*document, painter, QRectF(0, 0, 200, 100));
    }
    EXPECT_TRUE(Near(image, 50, 50, QColor(0, 0, 255)));   // inside the filled rectangle
    EXPECT_TRUE(Near(image, 20, 50, QColor(255, 0, 0)));   // its red frame
    EXPECT_TRUE(Near(image, 120, 70, QColor(255, 0, 0)));  // the line
    EXPECT_TRUE(Near(image, 140, 25, QColor(255, 0, 0)));  // the first box's top-left corner
    // The text starts at 5 mm, 45 mm, which is about pixel (10, 90), so rows 88 to 99 and columns
    // 10 to 59 are counted for non-white pixels.
    int inked = 0;                                         // the small text at the bottom left
    for (int y = 88; y < 100; ++y) {
        for (int x = 10; x < 60; ++x)
            inked += IsWhite(image, x, y) ? 0 : 1;
    }
    EXPECT_GT(inked, 20);
    // The background keeps its text as a text record, whose bytes are in the single-byte code page
    // rather than UTF-8.
    EXPECT_TRUE(std::any_of(document->records.begin(), document->records.end(), [](const auto& r) {
        const auto* text = std::get_if<printing::wmf::Text>(&r);
        return text && text->bytes == Utf8ToCp1250("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
    }));
}

// Each description must be refused with a message naming the offending line. The cases are a field
// before any page, a second page, a non-numeric coordinate, an unknown option, an unknown command,
// an unclosed quote, a colour given by name, zero boxes and an oversized page. An empty
// description is reported as "no page".
TEST(PatternCompiler, RefusesWhatItDoesNotUnderstandNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"field A 1 1 10\n", "line 1"},
        {"page 210 297\npage 1 1\n", "line 2"},
        {"page 210 297\nfield A 1 x 10\n", "line 2"},
        {"page 210 297\nfield A 1 1 10 sideways\n", "line 2"},
        {"page 210 297\ncircle 1 1 1\n", "line 2"},
        {"page 210 297\ntext 1 1 10 \"open\n", "line 2"},
        {"page 210 297\ncolor red\n", "line 2"},
        {"page 210 297\nboxes 1 1 5 5 0\n", "line 2"},
        {"page 9999 297\n", "line 1"},
        {"", "no page"},
    };
    // Only PatternSyntaxError is caught, so any other exception ends the test as a failure, just
    // as an accepted description does.
    for (const auto& [description, where] : cases) {
        try {
            tools::CompilePattern(description);
            ADD_FAILURE() << "accepted: " << description;
        } catch (const tools::PatternSyntaxError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zeznik::test
