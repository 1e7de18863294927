// Contrast of the program's own text colours: every pair a page, the step list and the
// picture buttons draw reaches 4.5:1 (WCAG 2.1, normal text). The colours come from
// where the program takes them: the page model's constants, the step list's colour
// rule and the artwork the windows load, measured at their lightest.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "pages/core/PageModel.h"
#include "pages/ui/QtBridge.h"
#include "platform/PictureResources.h"
#include "wizard/core/glowna_steps.h"

namespace zeznik::wizard::ui {
namespace {

constexpr double kNormalText = 4.5;

double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Channel(colour.red()) + 0.7152 * Channel(colour.green()) + 0.0722 * Channel(colour.blue());
}

double Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, TheRatioIsTheWcagOne) {
    EXPECT_NEAR(Ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Ratio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(Ratio(QColor(0, 128, 0), Qt::white), 5.14, 0.01);
}

// The lightest opaque pixel of a picture's column range: what a light text has to beat.
QColor LightestIn(const QImage& image, int left, int right, int top, int bottom) {
    QColor lightest(Qt::black);
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
        for (int x = std::max(0, left); x < std::min(image.width(), right); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255 && Luminance(pixel) > Luminance(lightest)) lightest = pixel;
        }
    }
    return lightest;
}

TEST(Contrast, PageTextsOnThePage) {
    using namespace pages;
    struct Pair {
        const char* what;
        Colour text;
        Colour background;
    };
    const Pair pairs[] = {
        {"text", kBlack, kWhite},
        {"hint link", kGreen, kWhite},
        {"disabled label", kDisabledGrey, kWhite},
        {"disabled field", kDisabledGrey, kDisabledFieldBase},
    };
    for (const Pair& pair : pairs) {
        EXPECT_GE(Ratio(pages::ui::ToQColor(pair.text), pages::ui::ToQColor(pair.background)), kNormalText)
            << pair.what;
    }
}

TEST(Contrast, StepTextsOnTheStepList) {
    const QImage background = platform::PictureResource(QStringLiteral("MENU_BG")).toImage();
    ASSERT_FALSE(background.isNull());
    const THotpoint step = MakeHotpoint(ParseRootLine("HOTPOINT|x||Krok $krok: dochody"), 0);
    const THotpoint root = MakeHotpoint(ParseRootLine("HOTPOINT|x||Sekcja||ROOT"), 0);
    const int left = std::min(LookOfEntry(step, 0, false, 0, 39, 24, "").textLeft,
                              LookOfEntry(root, 0, false, 0, 60, 24, "").textLeft);
    const QColor lightest = LightestIn(background, left, background.width() - 16, 0, background.height());
    for (const EntryColour colour : {EntryColour::Unvisited, EntryColour::Selected, EntryColour::Ahead,
                                     EntryColour::Done, EntryColour::RootWhite}) {
        const QColor text = pages::ui::ToQColor(ColourOf(colour));
        EXPECT_GE(Ratio(text, lightest), kNormalText)
            << "step colour " << static_cast<int>(colour) << " " << text.name().toStdString() << " on "
            << lightest.name().toStdString();
    }
}

// White text on the faces of the picture buttons and on the windows' backgrounds, sampled
// down a column at the left that no text reaches.
TEST(Contrast, WhiteTextOnTheArtwork) {
    const char* const pictures[] = {"OK_BTN",          "SMALL_BTN",     "SMALL_BTN_GREY",   "BTN_NEXT",
                                    "BTN_BACK",        "BTN_PREVIEW",   "YES_BTN_NORMAL",   "YES_BTN_OVER",
                                    "NO_BTN_NORMAL",   "NO_BTN_OVER",   "YES_CLOSE_NORMAL", "YES_CLOSE_OVER",
                                    "NO_CLOSE_NORMAL", "NO_CLOSE_OVER", "SUMATOR",          "LITTLE_INFO_BG",
                                    "INFO_BG",         "EDIT_US_BG",    "OPP_BG",           "LOADING"};
    for (const char* name : pictures) {
        const QImage image = platform::PictureResource(QString::fromLatin1(name)).toImage();
        ASSERT_FALSE(image.isNull()) << name;
        const QColor face = LightestIn(image, 6, 9, 6, image.height() - 6);
        EXPECT_GE(Ratio(Qt::white, face), kNormalText) << name << " " << face.name().toStdString();
    }
}

}  // namespace
}  // namespace zeznik::wizard::ui
