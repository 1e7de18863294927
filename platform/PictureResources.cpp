// Picture resources by name.
#include "platform/PictureResources.h"

namespace zeznik::platform {

// Only the three listed kinds give an extension; any other kind returns a null pixmap before any
// lookup. For example, kind "png" becomes ".png" and looks up ":/pictures/<name>.png".
QPixmap PictureResource(const QString& name, const QString& kind) {
    const QString upper = kind.toUpper();
    QString extension;
    if (upper == QLatin1String("PNG")) extension = QStringLiteral(".png");
    if (upper == QLatin1String("BMP")) extension = QStringLiteral(".bmp");
    if (upper == QLatin1String("GIF")) extension = QStringLiteral(".gif");
    if (extension.isEmpty()) return {};
    return QPixmap(QStringLiteral(":/pictures/") + name + extension);
}

}  // namespace zeznik::platform
