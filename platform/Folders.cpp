// Special folders from the environment and the user's home folder.
#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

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

std::filesystem::path DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh account often has no documents folder yet; the file dialogs would
    // otherwise open somewhere unexpected.
    if (!documents.isEmpty() && QDir().mkpath(documents)) return ToPath(QDir(documents).absolutePath());
    return ToPath(QDir::homePath());
}

std::filesystem::path UserDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(data.isEmpty() ? QDir::homePath() : data).filePath(QStringLiteral("Zeznik2016"));
    QDir().mkpath(folder);
    return ToPath(QDir(folder).absolutePath());
}

bool FolderWritable(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return false;
#if defined(Q_OS_UNIX)
    // The effective ids decide, as they do for the writes themselves; a read-only
    // mount answers EROFS. Nothing is created to find out.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    // Permissions there are access lists that only a real attempt answers reliably.
    QTemporaryFile probe(QString::fromStdU16String((folder / "zeznik-XXXXXX.tmp").u16string()));
    return probe.open();
#endif
}

}  // namespace zeznik::platform
