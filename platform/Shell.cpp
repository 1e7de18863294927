// The shell's services through Qt: QDesktopServices, QProcess and QStorageInfo.
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QUrl>

namespace zeznik::platform {

bool OpenLink(const QString& address) {
    const QUrl url = address.contains(QStringLiteral("://")) ? QUrl(address) : QUrl::fromLocalFile(address);
    return QDesktopServices::openUrl(url);
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    // The started program runs in its own folder as its working directory, not in this program's.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

std::optional<QString> FindDiscByLabel(const QString& label) {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Drives that are not ready, such as an empty tray, are skipped.
        if (!volume.isValid() || !volume.isReady()) continue;
        const QByteArray type = volume.fileSystemType().toLower();
        // Only optical file systems count. The type is lower-cased first, so "ISO9660" matches
        // too.
        const bool optical = type == "iso9660" || type == "udf" || type == "cdfs";
        // The label must match exactly, letter case included. The first matching volume in
        // mountedVolumes order wins.
        if (optical && volume.name() == label) return volume.rootPath();
    }
    return std::nullopt;
}

}  // namespace zeznik::platform
