// Settings of the launcher and of the usage ping, kept in the user's settings
// (the registry on Windows) under "Zeznik2016": the installation id under
// "Zeznik2016/Install", the server addresses under "Zeznik2016/Launcher".
// The defaults point nowhere real, so an installation that nobody configured sends
// nothing to anybody's server.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>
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
    // An update never keeps the window busy longer than this, whatever a server does:
    // each document (list, archive, signature) must be complete within the first, the
    // whole run within the second.
    int documentTimeoutMs = 120000;
    int updateTimeoutMs = 600000;
};

// The settings from the store (keys "UpdateServer", "ConnectionCheck1" to
// "ConnectionCheck4", "ConnectionTimeoutMs", "DocumentTimeoutMs", "UpdateTimeoutMs");
// a missing, empty or non-positive key keeps its default.
LauncherSettings ReadLauncherSettings(const QSettings& store);

// The highest update-list serial this user's installation has accepted, so that an
// older list (an earlier state of the maker's server replayed) is refused.
class UpdateSerialStore {
public:
    virtual ~UpdateSerialStore() = default;
    virtual std::uint64_t Highest() const = 0;  // 0 before any list was accepted
    virtual void Raise(std::uint64_t serial) = 0;
};

// UpdateSerialStore in the launcher's settings store, key "UpdateSerial". A value
// that cannot be written leaves the protection at its previous serial.
class SettingsSerialStore final : public UpdateSerialStore {
public:
    explicit SettingsSerialStore(QSettings& store) : store_(store) {}
    std::uint64_t Highest() const override;
    void Raise(std::uint64_t serial) override;

private:
    QSettings& store_;
};

// The user's own stores: "Zeznik2016/Launcher" and "Zeznik2016/Install".
std::unique_ptr<QSettings> OpenLauncherSettings();
std::unique_ptr<QSettings> OpenInstallSettings();

// The installation id ("GUID" in the install store): a braced upper-case GUID.
// When it is missing or empty a new one is made and written; a failed write is
// ignored (the new id serves this time only).
QString InstallationId(QSettings& install);

}  // namespace zeznik::launcher
