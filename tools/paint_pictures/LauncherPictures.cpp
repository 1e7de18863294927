// The launcher's pictures: the top and bottom bands, the partners' logos and the
// buttons.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "tools/paint_pictures/PaintedPictures.h"

namespace zeznik::tools {

namespace {

const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kDarkGreen(0x1b, 0x4d, 0x20);
const QColor kLightGreen(0xa5, 0xd6, 0xa7);
const QColor kGrey(0x60, 0x66, 0x6b);

QFont Font(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// ARGB32 filled with transparency, so whatever a picture leaves unpainted, such as the corners
// outside a rounded rectangle, stays see-through in the PNG.
QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage TopSplash() {
    QImage image = Canvas(545, 102);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 545, 102);
    sky.setColorAt(0, kDarkGreen);
    sky.setColorAt(1, kGreen);
    p.fillRect(image.rect(), sky);
    // The two circles have no outline and are white at alpha 28 of 255, so they only lighten the
    // gradient; the larger one reaches past the right edge, where the canvas clips it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(470, 20), 110, 110);
    p.drawEllipse(QPointF(520, 95), 60, 60);
    // A sheet of paper with lines: the form.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(22, 16, 52, 70), 4, 4);
    p.setPen(QPen(kLightGreen, 3));
    // Ruled lines fall at y 32, 42, 52 and 62; the next, 72, is past the limit of 70, so four
    // lines sit inside the sheet, which ends at y 86.
    for (int y = 32; y <= 70; y += 10)
        p.drawLine(32, y, 64, y);
    p.setPen(Qt::white);
    p.setFont(Font(34, true));
    p.drawText(QRect(92, 14, 420, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zeznik 2016"));
    p.setFont(Font(15, false));
    p.drawText(QRect(94, 58, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Program startowy · rozliczenie PIT za rok 2016"));
    return image;
}

QImage PitInstall() {
    QImage image = Canvas(545, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 100);
    band.setColorAt(0, QColor(0xf1, 0xf8, 0xe9));
    band.setColorAt(1, QColor(0xdc, 0xed, 0xc8));
    p.fillRect(image.rect(), band);
    p.setPen(QPen(kLightGreen, 2));
    p.drawLine(0, 1, 545, 1);
    p.setPen(kDarkGreen);
    p.setFont(Font(20, true));
    p.drawText(QRect(24, 18, 500, 32), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Jak wypełnić zeznanie za 2016 rok?"));
    p.setPen(kGrey);
    p.setFont(Font(14, false));
    p.drawText(QRect(24, 52, 500, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Przeczytaj poradnik krok po kroku  »"));
    return image;
}

QImage Logos() {
    QImage image = Canvas(114, 196);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Band {
        int top, bottom;
        QString text;
        QColor colour;
    };
    const Band bands[] = {
        {1, 29, QStringLiteral("KWERDA"), kDarkGreen},
        {54, 76, QStringLiteral("kwerda.pl"), kGreen},
        {105, 134, QStringLiteral("KRESKO S.A."), QColor(0x1e, 0x4f, 0x8c)},
        {157, 194, QStringLiteral("organizacje\npozarządowe"), QColor(0xb2, 0x6a, 0x00)},
    };
    for (const Band& band : bands) {
        // Each box covers rows top through bottom inclusive, hence the +1: the first band is 29
        // pixels tall. The outline is drawn half a pixel inside, so the 1.5-pixel pen stays on the
        // 114-pixel-wide canvas.
        const QRectF box(1, band.top, 112, band.bottom - band.top + 1);
        p.setPen(QPen(band.colour, 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(band.colour);
        // Two-line text gets the smaller 11-pixel font so both lines fit its band.
        p.setFont(Font(band.text.contains(QLatin1Char('\n')) ? 11 : 13, true));
        p.drawText(box, Qt::AlignCenter, band.text);
    }
    return image;
}

QImage Button(int width, int height, const QString& text, const QColor& colour) {
    QImage image = Canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The face shades from a quarter lighter at the top to the given colour at the bottom, with an
    // edge 130% darker. The rectangle is inset half a pixel so the 1-pixel edge falls on whole
    // pixels.
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 8, 8);
    p.setPen(Qt::white);
    // All three launcher buttons are taller than 40 pixels (68 and 56), so each gets the 15-pixel
    // font.
    p.setFont(Font(height > 40 ? 15 : 12, true));
    // Text is centred inside 4-pixel side and 2-pixel top and bottom margins, and wraps when it is
    // too wide.
    p.drawText(QRect(4, 2, width - 8, height - 4), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

QImage CloseButton() {
    QImage image = Canvas(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    // The cross runs corner to corner between 6 and 14 on both axes, centred on the 20-pixel disc.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(14, 14));
    p.drawLine(QPointF(14, 6), QPointF(6, 14));
    return image;
}

}  // namespace

// These names become PNG file names, and the saving step rejects a name already used by another
// set, so they must differ from the page and wizard names.
std::vector<Picture> LauncherPictures() {
    return {
        {"TOP_SPLASH", TopSplash()},
        {"PIT_INSTALL", PitInstall()},
        {"LOGOS", Logos()},
        {"BTN_UPDATE", Button(114, 68, QStringLiteral("Aktualizuj"), kGreen)},
        {"BTN_START", Button(200, 56, QStringLiteral("Uruchom program"), kGreen)},
        {"BTN_OPEN", Button(200, 56, QStringLiteral("Otwórz zeznanie"), QColor(0x1e, 0x4f, 0x8c))},
        {"BTN_CLOSE", CloseButton()},
    };
}

}  // namespace zeznik::tools
