// Picture resources compiled into the program: the one loader of every window's
// artwork. Each ui library compiles its pictures/ folder in under ":/pictures/".
#pragma once

#include <QPixmap>
#include <QString>

namespace zeznik::platform {

// The picture resource of that name and kind ("BMP", "GIF" or "PNG", in any letter
// case); a null pixmap when the program has no such picture or the kind is another.
QPixmap PictureResource(const QString& name, const QString& kind = QStringLiteral("PNG"));

}  // namespace zeznik::platform
