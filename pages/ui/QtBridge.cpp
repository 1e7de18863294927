// Text, fonts and colours between the page model and Qt.
#include "pages/ui/QtBridge.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "engine/CodePage.h"

namespace zeznik::pages::ui {

// Both directions go through UTF-8: Cp1250ToUtf8 and Utf8ToCp1250 do the code-page step, and
// QString handles the UTF-8.
QString ToQt(std::string_view cp1250) { return QString::fromStdString(Cp1250ToUtf8(cp1250)); }

std::string FromQt(const QString& text) { return Utf8ToCp1250(text.toStdString()); }

QString DisplayText(std::string_view cp1250) {
    QString text = ToQt(cp1250);
    // LF CR is replaced first, so "a\n\rb" becomes "a\nb". Doing lone CR first would make it
    // "a\n\nb".
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString PageDisplayText(std::string_view cp1250) {
    QString text = DisplayText(cp1250);
    // i runs from 1 to size-2, so both neighbours exist. A space after a digit becomes U+00A0 when
    // a digit or "zł" follows it.
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char(' ') || !text[i - 1].isDigit()) continue;
        if (text[i + 1].isDigit() || text.mid(i + 1, 2) == QStringLiteral("zł")) text[i] = QChar(0x00A0);
    }
    return text;
}

// Adding 36, half of 72, rounds half up: 8 pt gives 804/72 = 11, and 9 pt gives 12.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

namespace {
constexpr double kDesignPoints = 9;
}

double DesktopTextPoints() {
    const QFont desktop = QGuiApplication::font();
    // pointSizeF is not positive for a font set in pixels; the pixels are then converted at 96
    // dpi.
    const double points = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : desktop.pixelSize() * 72.0 / 96.0;
    return std::max(kDesignPoints, points);
}

QFont ToQFont(const Font& font) {
    QFont qfont(ToQt(font.face));
    // Page notes of 8 points are hard to read, and the desktop may ask for more.
    const double points = std::max<double>(font.size, DesktopTextPoints());
    // For example, 9 pt becomes lround(12.0) = 12 pixels; at least 1.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

QFont WindowFont(const char* face, int pixels, bool bold) {
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor ToQColor(Colour colour) {
    // The low byte is red, the next green, the third blue; higher bits are dropped.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void InstallFontSubstitutes() {
    // Qt tries these families in order when the named one is not installed.
    QFont::insertSubstitutions(QStringLiteral("Calibri"), {QStringLiteral("Carlito"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

}  // namespace zeznik::pages::ui
