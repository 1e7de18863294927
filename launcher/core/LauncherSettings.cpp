// Reading the launcher's settings and the installation id.
#include "LauncherSettings.h"

#include <QUuid>

namespace zeznik::launcher {

namespace {

const QString kOrganisation = QStringLiteral("Zeznik2016");

}  // namespace

LauncherSettings ReadLauncherSettings(const QSettings& store) {
    LauncherSettings settings;
    const QString server = store.value(QStringLiteral("UpdateServer")).toString().trimmed();
    if (!server.isEmpty()) settings.updateServer = server;
    for (int i = 0; i < settings.connectionAddresses.size(); ++i) {
        const QString address = store.value(QStringLiteral("ConnectionCheck%1").arg(i + 1)).toString().trimmed();
        if (!address.isEmpty()) settings.connectionAddresses[i] = address;
    }
    bool ok = false;
    const int timeout = store.value(QStringLiteral("ConnectionTimeoutMs")).toInt(&ok);
    if (ok && timeout > 0) settings.connectionTimeoutMs = timeout;
    return settings;
}

std::unique_ptr<QSettings> OpenLauncherSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                       QStringLiteral("Launcher"));
}

std::unique_ptr<QSettings> OpenInstallSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                       QStringLiteral("Install"));
}

QString InstallationId(QSettings& install) {
    const QString key = QStringLiteral("GUID");
    QString id = install.status() == QSettings::NoError ? install.value(key).toString() : QString();
    if (!id.isEmpty()) return id;
    id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    install.setValue(key, id);
    install.sync();
    return id;
}

}  // namespace zeznik::launcher
