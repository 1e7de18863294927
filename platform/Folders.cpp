// Special folders from the environment and the user's home folder.
#include "Folders.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace zeznik::platform {

namespace {

std::filesystem::path ToPath(const QString& folder) { return std::filesystem::path(folder.toStdU16String()); }

}  // namespace

std::filesystem::path ApplicationDataFolder() {
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty()) return ToPath(appData);
#if defined(Q_OS_WIN)
    return ToPath(QDir::homePath() + QStringLiteral("/AppData/Roaming"));
#elif defined(Q_OS_MACOS)
    return ToPath(QDir::homePath() + QStringLiteral("/Library/Application Support"));
#else
    return ToPath(QDir::homePath() + QStringLiteral("/.appdata"));
#endif
}

}  // namespace zeznik::platform
