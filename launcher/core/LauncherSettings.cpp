// Reading the launcher's settings and the installation id.
#include "launcher/core/LauncherSettings.h"

#include <QUuid>
#include <utility>

namespace zeznik::launcher {

namespace {

// One organisation name shared by both stores, so the launcher and install settings are kept under
// the same parent in the user's settings.
const QString kOrganisation = QStringLiteral("Zeznik2016");

}  // namespace

// Starts from the struct's defaults and overrides only what the store holds. Each text is trimmed
// first, so a key holding only spaces keeps its default like a missing one.
LauncherSettings ReadLauncherSettings(const QSettings& store) {
    LauncherSettings settings;
    const QString server = store.value(QStringLiteral("UpdateServer")).toString().trimmed();
    if (!server.isEmpty()) settings.updateServer = server;
    // The loop runs over the length of the default address list, four entries, so keys
    // ConnectionCheck1 to ConnectionCheck4 map to indices 0 to 3; a key such as ConnectionCheck5
    // is never read.
    for (int i = 0; i < settings.connectionAddresses.size(); ++i) {
        const QString address = store.value(QStringLiteral("ConnectionCheck%1").arg(i + 1)).toString().trimmed();
        if (!address.isEmpty()) settings.connectionAddresses[i] = address;
    }
    // Each pair binds a key to a member pointer, so one check covers all three timeouts. A value
    // such as "abc", "0" or "-5" fails toInt or the positive test and leaves that default in
    // place.
    for (const auto& [key, field] : {std::pair{"ConnectionTimeoutMs", &LauncherSettings::connectionTimeoutMs},
                                     std::pair{"DocumentTimeoutMs", &LauncherSettings::documentTimeoutMs},
                                     std::pair{"UpdateTimeoutMs", &LauncherSettings::updateTimeoutMs}}) {
        bool ok = false;
        const int timeout = store.value(QLatin1String(key)).toInt(&ok);
        if (ok && timeout > 0) settings.*field = timeout;
    }
    return settings;
}

namespace {

const QString kSerialKey = QStringLiteral("UpdateSerial");

}  // namespace

// The serial is stored as text and parsed back. A missing key or a non-numeric value gives 0, the
// same as no list ever accepted.
std::uint64_t SettingsSerialStore::Highest() const {
    bool ok = false;
    const qulonglong serial = store_.value(kSerialKey).toString().toULongLong(&ok);
    return ok ? serial : 0;
}

// The serial only ever rises: raising to 7 while 9 is stored leaves 9. sync flushes the new value
// at once rather than when the store is destroyed.
void SettingsSerialStore::Raise(std::uint64_t serial) {
    if (serial <= Highest()) return;
    // Kept as text: the native stores of some systems hold no 64-bit numbers.
    store_.setValue(kSerialKey, QString::number(static_cast<qulonglong>(serial)));
    store_.sync();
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
    // The stored id is trusted only when the store opened without error; otherwise a fresh id is
    // made on every call.
    QString id = install.status() == QSettings::NoError ? install.value(key).toString() : QString();
    if (!id.isEmpty()) return id;
    id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    install.setValue(key, id);
    install.sync();
    return id;
}

}  // namespace zeznik::launcher
