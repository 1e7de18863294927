// Both icons are drawn on a 256-unit square and scaled, so every size shows the same
// picture; the smallest sizes leave out the lines that would only blur.
#include "tools/paint_pictures/Icons.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace zeznik::tools {

namespace {

// The launcher's greens, so the icon matches the window it opens.
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kDarkGreen(0x1b, 0x4d, 0x20);
const QColor kLightGreen(0xa5, 0xd6, 0xa7);
const QColor kGold(0xf9, 0xa8, 0x25);

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A transparent square of size pixels.
QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Lines(QPainter& p, qreal left, qreal right, qreal top, qreal pitch, int count, qreal width) {
    p.setPen(QPen(kLightGreen, width, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * pitch),
                   QPointF(i == count - 1 ? (left + right) / 2 : right, top + i * pitch));
}

// A green tile with a white form sheet and a gold tick: the return that is done.
QImage AppIcon(int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient tile(0, 0, 256, 256);
    tile.setColorAt(0, kGreen);
    tile.setColorAt(1, kDarkGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(62, 34, 132, 172), 12, 12);
    if (size >= 24) Lines(p, 84, 172, 72, 28, 4, size >= 48 ? 10 : 14);
    // The tick in a gold disc at the sheet's corner.
    p.setBrush(kGold);
    p.setPen(QPen(Qt::white, 10));
    p.drawEllipse(QPointF(178, 184), 48, 48);
    p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(156, 184);
    tick.lineTo(172, 202);
    tick.lineTo(202, 166);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

// A white page with a folded corner and a green band: a saved declaration.
QImage FileIcon(int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QPainterPath page;
    page.moveTo(44, 12);
    page.lineTo(164, 12);
    page.lineTo(212, 60);
    page.lineTo(212, 244);
    page.lineTo(44, 244);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x90, 0x96, 0x9b), 8, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(164, 12);
    corner.lineTo(164, 60);
    corner.lineTo(212, 60);
    corner.closeSubpath();
    p.setBrush(QColor(0xe0, 0xe4, 0xe6));
    p.drawPath(corner);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawRect(QRectF(48, 88, 160, 56));
    if (size >= 48) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(44);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(48, 88, 160, 56), Qt::AlignCenter, QStringLiteral("PIT"));
    }
    if (size >= 24) Lines(p, 72, 188, 176, 24, 3, size >= 48 ? 9 : 14);
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

bool PaintIcons(const QString& folder, const QString& appIcon, const QString& fileIcon) {
    bool ok = true;
    for (const int size : kSizes) {
        const QString theme = QStringLiteral("%1/hicolor/%2x%2/").arg(folder).arg(size);
        ok &= Save(AppIcon(size), theme + QStringLiteral("apps/") + appIcon + QStringLiteral(".png"));
        ok &= Save(FileIcon(size), theme + QStringLiteral("mimetypes/") + fileIcon + QStringLiteral(".png"));
    }
    return ok;
}

}  // namespace zeznik::tools
