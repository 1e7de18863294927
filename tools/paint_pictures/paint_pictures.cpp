// Paints the program's own window backgrounds and picture-button images as PNG files.
// Run by hand when the artwork changes: paint_pictures OUTPUT_FOLDER; the files it
// writes are committed under pages/ui/pictures/ and compiled in as Qt resources.
// "paint_pictures --icons OUTPUT_FOLDER" paints the desktop icons instead (committed
// under packaging/icons/).
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstring>

#include "Icons.h"

namespace {

const QColor kPanel(79, 79, 81);
const QColor kPanelDark(62, 62, 64);
const QColor kGreen(137, 202, 20);
const QColor kEdge(104, 104, 107);

// A window background: the dark panel colour with a soft gradient, a thin edge and a
// green rule under the title area.
QImage Background(int width, int height, int ruleY) {
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, kPanel);
    gradient.setColorAt(1, kPanelDark);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(kEdge, 1));
    painter.drawRect(0, 0, width - 1, height - 1);
    if (ruleY > 0) {
        painter.fillRect(18, ruleY, 56, 3, kGreen);
        painter.fillRect(74, ruleY + 1, width - 92, 1, kEdge);
    }
    return image;
}

// The round close button: a light ring with a cross.
QImage CloseButton(bool hover) {
    QImage image(34, 34, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(hover ? kGreen : QColor(96, 96, 99));
    painter.setPen(QPen(QColor(200, 200, 200), 1.5));
    painter.drawEllipse(QRectF(2, 2, 30, 30));
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 12), QPointF(22, 22));
    painter.drawLine(QPointF(22, 12), QPointF(12, 22));
    return image;
}

// A wide picture button face: rounded green (or grey) with a light top edge.
QImage ButtonFace(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, colour.lighter(118));
    gradient.setColorAt(1, colour.darker(112));
    painter.setBrush(gradient);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
    return image;
}

bool Save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        // The names the desktop entries and the file type refer to.
        return zeznik::tools::PaintIcons(QString::fromLocal8Bit(argv[2]), QStringLiteral("pl.zeznik.Zeznik2016"),
                                         QStringLiteral("application-x-zeznik-dpit"))
                   ? 0
                   : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_pictures OUTPUT_FOLDER | paint_pictures --icons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    ok &= Save(Background(305, 177, 0), out, "LITTLE_INFO_BG");
    ok &= Save(Background(591, 426, 66), out, "INFO_BG");
    ok &= Save(Background(249, 377, 58), out, "SUMATOR");
    ok &= Save(Background(645, 500, 66), out, "OPP_BG");
    ok &= Save(Background(468, 344, 66), out, "EDIT_US_BG");
    ok &= Save(Background(353, 89, 0), out, "LOADING");
    ok &= Save(Background(580, 175, 0), out, "KONIEC");
    ok &= Save(Background(464, 386, 66), out, "OPINIA_BG");
    ok &= Save(CloseButton(false), out, "CLOSE_BTN");
    ok &= Save(CloseButton(true), out, "CLOSE_BTN_OVER");
    ok &= Save(ButtonFace(163, 46, kGreen), out, "OK_BTN");
    ok &= Save(ButtonFace(100, 46, kGreen), out, "SMALL_BTN");
    ok &= Save(ButtonFace(100, 46, QColor(120, 120, 124)), out, "SMALL_BTN_GREY");
    return ok ? 0 : 1;
}
