// Settings of the launcher and of the usage ping, kept in the user's settings
// (the registry on Windows) under "Zeznik2016": the installation id under
// "Zeznik2016/Install", the server addresses under "Zeznik2016/Launcher".
// The defaults point nowhere real, so an installation that nobody configured sends
// nothing to anybody's server.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace zeznik::launcher {

struct LauncherSettings {
    // The maker's server: updates under "/update/", the usage ping at "/zeznik.php".
    QString updateServer = QStringLiteral("http://update.example.invalid");
    // Tried in order by the connection check; "host", "host:port" or a URL.
    QStringList connectionAddresses = {
        QStringLiteral("http://check1.example.invalid/"), QStringLiteral("http://check2.example.invalid/"),
        QStringLiteral("http://check3.example.invalid/"), QStringLiteral("http://check4.example.invalid/")};
    int connectionTimeoutMs = 3000;  // per address
};

// The settings from the store (keys "UpdateServer", "ConnectionCheck1" to
// "ConnectionCheck4", "ConnectionTimeoutMs"); a missing or empty key keeps its default.
LauncherSettings ReadLauncherSettings(const QSettings& store);

// The user's own stores: "Zeznik2016/Launcher" and "Zeznik2016/Install".
std::unique_ptr<QSettings> OpenLauncherSettings();
std::unique_ptr<QSettings> OpenInstallSettings();

// The installation id ("GUID" in the install store): a braced upper-case GUID.
// When it is missing or empty a new one is made and written; a failed write is
// ignored (the new id serves this time only).
QString InstallationId(QSettings& install);

}  // namespace zeznik::launcher
