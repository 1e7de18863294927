// Paints the window artwork of every program as PNG files. Run by hand when the
// artwork changes: "paint_pictures SOURCE_FOLDER" writes pages/ui/pictures/,
// wizard/ui/pictures/ and launcher/ui/pictures/ under the source tree; the files are
// committed and compiled in as Qt resources. "paint_pictures --icons OUTPUT_FOLDER"
// paints the desktop icons instead (committed under packaging/icons/).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <cstdio>
#include <cstring>

#include "tools/paint_pictures/Icons.h"
#include "tools/paint_pictures/PaintedPictures.h"

namespace zeznik::tools {

namespace {

const QColor kPanel(79, 79, 81);
const QColor kPanelDark(62, 62, 64);
const QColor kGreen(137, 202, 20);
// The faces of the buttons with white text: dark enough for 4.5:1 at their lightest.
const QColor kButtonGreen(80, 118, 12);
const QColor kButtonGrey(104, 104, 108);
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
    gradient.setColorAt(0, colour.lighter(108));
    gradient.setColorAt(1, colour.darker(112));
    painter.setBrush(gradient);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
    return image;
}

}  // namespace

std::vector<Picture> PagePictures() {
    return {
        {"LITTLE_INFO_BG", Background(305, 177, 0)},
        {"INFO_BG", Background(591, 426, 66)},
        {"SUMATOR", Background(249, 377, 58)},
        {"OPP_BG", Background(645, 500, 66)},
        {"EDIT_US_BG", Background(468, 344, 66)},
        {"LOADING", Background(353, 89, 0)},
        {"CLOSE_BTN", CloseButton(false)},
        {"CLOSE_BTN_OVER", CloseButton(true)},
        {"OK_BTN", ButtonFace(163, 46, kButtonGreen)},
        {"SMALL_BTN", ButtonFace(100, 46, kButtonGreen)},
        {"SMALL_BTN_GREY", ButtonFace(100, 46, kButtonGrey)},
    };
}

}  // namespace zeznik::tools

namespace {

// Writes the set into FOLDER; false when a file cannot be written or a name is taken
// already (every program's pictures share one resource folder).
bool Save(const std::vector<zeznik::tools::Picture>& pictures, const QString& folder, QSet<QString>& names) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return false;
    }
    bool ok = true;
    for (const zeznik::tools::Picture& picture : pictures) {
        const QString name = QLatin1String(picture.name);
        if (names.contains(name)) {
            std::fprintf(stderr, "the picture %s is painted twice\n", picture.name);
            ok = false;
            continue;
        }
        names.insert(name);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok;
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
        std::fprintf(stderr, "usage: paint_pictures SOURCE_FOLDER | paint_pictures --icons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QSet<QString> names;
    bool ok = true;
    ok &= Save(zeznik::tools::PagePictures(), root + QStringLiteral("/pages/ui/pictures"), names);
    ok &= Save(zeznik::tools::WizardPictures(), root + QStringLiteral("/wizard/ui/pictures"), names);
    ok &= Save(zeznik::tools::LauncherPictures(), root + QStringLiteral("/launcher/ui/pictures"), names);
    return ok ? 0 : 1;
}
