// The wizard's pictures: the step list's background and markers, the progress
// markers, the picture buttons, the question window, the about and opinion windows
// and the banners.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <vector>

#include "tools/paint_pictures/PaintedPictures.h"

namespace zeznik::tools {

namespace {

// kAccent colours the current-step arrow, the lit gauge markers, the question disc and the 4-pixel
// top rule of windows.
const QColor kPanel(0x4F, 0x4F, 0x51);
const QColor kPanelDark(0x3A, 0x3A, 0x3C);
const QColor kAccent(0x89, 0xCA, 0x14);
const QColor kAccentDark(0x5E, 0x8F, 0x0A);
const QColor kGrey(0x9B, 0x9B, 0x9C);
// Faces that carry white text are dark enough for it to read (4.5:1 at least); the
// pointed-at face is a shade darker still.
const QColor kButtonGreen(88, 129, 13);
const QColor kButtonGreenOver(70, 105, 8);
const QColor kButtonGrey(116, 116, 117);
const QColor kButtonGreyOver(100, 100, 101);
// The step list is a shade darker than the panel around it, so that its coloured
// step texts read on it.
const QColor kListTop(50, 50, 52);
const QColor kListBottom(38, 38, 40);

// Pixmaps start transparent so rounded buttons and round markers keep clear corners. QPixmap needs
// the QGuiApplication that main creates before any painting.
QPixmap Blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QFont Face(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A dark panel with a soft vertical gradient and a thin accent line at the top.
QPixmap Panel(int width, int height, bool accentLine, const QColor& top = kPanel, const QColor& bottom = kPanelDark) {
    // The gradient covers every pixel, so the transparent start never shows. The accent line is a
    // 4-pixel strip over the top.
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(pixmap.rect(), gradient);
    if (accentLine) painter.fillRect(0, 0, width, 4, kAccent);
    return pixmap;
}

QPixmap ListBackground() {
    QPixmap pixmap = Panel(197, 1030, false, kListTop, kListBottom);
    QPainter painter(&pixmap);
    painter.setPen(QColor(255, 255, 255, 18));
    // A faint line every 39 pixels, from y 39 to 1014, gives 26 rows. The 4-pixel strip down the
    // left edge sits beside the lines, which start at x 12.
    for (int y = 39; y < 1030; y += 39)
        painter.drawLine(12, y, 185, y);
    painter.fillRect(0, 0, 4, 1030, kAccentDark);
    return pixmap;
}

QPixmap Marker(const QColor& colour, int size, bool arrow) {
    QPixmap pixmap = Blank(size, size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The arrow is a triangle whose corners are fractions of the size. For 24 pixels they are
    // (4.8, 3.6), (20.4, 12) and (4.8, 20.4), pointing right. The dot is inset 1 pixel on each
    // side, so a 12-pixel marker is a 10-pixel disc.
    if (arrow) {
        QPainterPath path;
        path.moveTo(size * 0.2, size * 0.15);
        path.lineTo(size * 0.85, size * 0.5);
        path.lineTo(size * 0.2, size * 0.85);
        path.closeSubpath();
        painter.drawPath(path);
    } else {
        painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    }
    return pixmap;
}

// A rounded button face with its text.
QPixmap Button(int width, int height, const QString& text, const QColor& face, int pixelSize) {
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    // The face is inset 2 pixels with 8-pixel corners. The text is centred on the whole pixmap
    // without wrapping, so it has to fit the width given in the table.
    painter.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), 8, 8);
    painter.setPen(Qt::white);
    painter.setFont(Face(pixelSize, true));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// A banner: an accent field with a title and a line of text.
QPixmap Banner(int width, int height, const QString& title, const QString& text, const QColor& colour) {
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the given colour to colour.darker(140) at the bottom-right
    // corner.
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, colour.darker(140));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0, 0, width, height), 6, 6);
    painter.setPen(Qt::white);
    // Banners taller than 100 pixels get 20- and 13-pixel fonts, the rest 14 and 10. The title
    // takes the top half and the text the bottom half less 8 pixels. For 172 by 152 the text box
    // is (8, 76, 156, 68); for 464 by 67 the integer half is 33, giving (8, 33, 448, 25).
    painter.setFont(Face(height > 100 ? 20 : 14, true));
    painter.drawText(QRect(8, 8, width - 16, height / 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    painter.setFont(Face(height > 100 ? 13 : 10));
    painter.drawText(QRect(8, height / 2, width - 16, height / 2 - 8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     text);
    return pixmap;
}

QPixmap Window(int width, int height, const QString& title, const QString& text) {
    // The title sits in a 60-pixel row from y 60 with 30-pixel side margins. The body starts at y
    // 130 and leaves 90 pixels below it: for 500 by 540 its box is 440 by 320, ending at y 450.
    QPixmap pixmap = Panel(width, height, true);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    painter.setFont(Face(26, true));
    painter.drawText(QRect(30, 60, width - 60, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(Face(14));
    painter.setPen(QColor(230, 230, 230));
    painter.drawText(QRect(30, 130, width - 60, height - 220), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return pixmap;
}

QPixmap About() {
    // The description wraps within the window's text box, which ends at y 450, so the link faces
    // painted at y 503 stay clear of it.
    QPixmap pixmap = Window(500, 540, QStringLiteral("Zeznik 2016"),
                            QStringLiteral("Kreator zeznania podatkowego PIT za rok 2016.\n\n"
                                           "Program prowadzi krok po kroku przez wypełnienie zeznania, "
                                           "oblicza podatek, drukuje formularze, zapisuje je jako PDF i "
                                           "przygotowuje je do wysłania przez internet."));
    QPainter painter(&pixmap);
    painter.setFont(Face(13, true));
    // Captions and rectangles are paired by index and the loop runs over areas, so both lists must
    // stay the same length. Each link is a green rounded face with its caption centred on it.
    const QStringList links = {QStringLiteral("Partner"), QStringLiteral("PIT"), QStringLiteral("NGO")};
    const QList<QRect> areas = {QRect(74, 503, 126, 31), QRect(223, 503, 70, 31), QRect(355, 503, 45, 31)};
    for (int i = 0; i < areas.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kButtonGreen);
        painter.drawRoundedRect(areas[i], 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(areas[i], Qt::AlignCenter, links[i]);
    }
    return pixmap;
}

QPixmap Question() {
    // The 44-pixel disc and its "?" share one rectangle, so the mark is centred on the disc; the
    // rest is the plain panel with its accent line.
    QPixmap pixmap = Panel(580, 175, true);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    painter.drawEllipse(QRectF(24, 30, 44, 44));
    painter.setPen(Qt::white);
    painter.setFont(Face(30, true));
    painter.drawText(QRect(24, 30, 44, 44), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

}  // namespace

std::vector<Picture> WizardPictures() {
    // Each entry pairs a resource name with a painter; the lambdas capture nothing, so they
    // convert to plain function pointers. GAUGE_1 and the _ON markers are painted alike, as are
    // the _OFF ones. Each _NORMAL and _OVER pair differs only in face colour.
    const std::pair<const char*, QPixmap (*)()> painters[] = {
        {"MENU_BG", ListBackground},
        {"MENU_DONE", [] { return Marker(kGrey, 12, false); }},
        {"MENU_CURR", [] { return Marker(kAccent, 24, true); }},
        {"GAUGE_1", [] { return Marker(kAccent, 19, false); }},
        {"GAUGE_2_ON", [] { return Marker(kAccent, 19, false); }},
        {"GAUGE_2_OFF", [] { return Marker(kGrey, 19, false); }},
        {"GAUGE_3_ON", [] { return Marker(kAccent, 19, false); }},
        {"GAUGE_3_OFF", [] { return Marker(kGrey, 19, false); }},
        {"BTN_NEXT", [] { return Button(100, 46, QStringLiteral("Dalej \u203A"), kButtonGreen, 16); }},
        {"BTN_BACK", [] { return Button(100, 46, QStringLiteral("\u2039 Wstecz"), kButtonGrey, 16); }},
        {"BTN_PREVIEW", [] { return Button(241, 46, QStringLiteral("Podgląd wydruku"), kPanel, 16); }},
        {"KONIEC", Question},
        {"YES_CLOSE_NORMAL", [] { return Button(288, 80, QStringLiteral("Zapisz i zakończ"), kButtonGreen, 18); }},
        {"YES_CLOSE_OVER", [] { return Button(288, 80, QStringLiteral("Zapisz i zakończ"), kButtonGreenOver, 18); }},
        {"NO_CLOSE_NORMAL", [] { return Button(292, 80, QStringLiteral("Zakończ bez zapisu"), kButtonGrey, 18); }},
        {"NO_CLOSE_OVER", [] { return Button(292, 80, QStringLiteral("Zakończ bez zapisu"), kButtonGreyOver, 18); }},
        {"YES_BTN_NORMAL", [] { return Button(288, 80, QStringLiteral("Zapisz"), kButtonGreen, 18); }},
        {"YES_BTN_OVER", [] { return Button(288, 80, QStringLiteral("Zapisz"), kButtonGreenOver, 18); }},
        {"NO_BTN_NORMAL", [] { return Button(292, 80, QStringLiteral("Nie zapisuj"), kButtonGrey, 18); }},
        {"NO_BTN_OVER", [] { return Button(292, 80, QStringLiteral("Nie zapisuj"), kButtonGreyOver, 18); }},
        {"ABOUT", About},
        {"EDEKLARACJE_BG", [] { return Window(591, 426, QString(), QString()); }},
        {"OPINIA_BG", [] { return Window(464, 386, QString(), QString()); }},
        {"AUDIT_LOGO",
         [] {
             // This banner is 67 pixels tall, so it takes the smaller fonts; the three 152-pixel
             // banners below take the larger ones.
             return Banner(464, 67, QStringLiteral("Zeznik 2016"), QStringLiteral("przykłady przeliczone ręcznie"),
                           kPanelDark);
         }},
        {"FUNDACJA_KRESKO",
         [] {
             return Banner(172, 152, QStringLiteral("Fundacja"), QStringLiteral("Przekaż 1% podatku"), kButtonGreen);
         }},
        {"NGO_KRESKO",
         [] {
             return Banner(172, 152, QStringLiteral("Organizacje"),
                           QStringLiteral("Znajdź organizację pożytku publicznego"), QColor(0x3B, 0x6E, 0xA8));
         }},
        {"FUNDACJA_KRESKO2",
         [] {
             return Banner(172, 152, QStringLiteral("1% dla potrzebujących"),
                           QStringLiteral("Wystarczy wpisać numer KRS"), kButtonGreen);
         }},
    };
    // Pictures are painted in table order and turned into QImage, the type Picture holds, so every
    // set is saved the same way.
    std::vector<Picture> pictures;
    for (const auto& [name, paint] : painters)
        pictures.push_back({name, paint().toImage()});
    return pictures;
}

}  // namespace zeznik::tools
