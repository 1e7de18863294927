// The program's icons for the desktop: the application icon and the icon of a
// declaration file, painted at every size of the hicolor theme.
#pragma once

#include <QString>

namespace zeznik::tools {

// Writes FOLDER/hicolor/NxN/apps/APP_ICON.png and FOLDER/hicolor/NxN/mimetypes/
// FILE_ICON.png for the usual sizes; false (with a message on standard error) when a
// file cannot be written.
bool PaintIcons(const QString& folder, const QString& appIcon, const QString& fileIcon);

}  // namespace zeznik::tools
