// The launcher's start: version text, connection check, ping, offline mode and the
// start of the wizard.
#include "launcher/core/splash.h"

#include <QLocale>
#include <QProcess>

#include "engine/TextFile.h"
#include "platform/Connection.h"
#include "version/VersionBlock.h"
#include "version/VersionText.h"

namespace zeznik::launcher {

// A negative max becomes 0, and position is lowered so that it never exceeds max.
void TGauge::SetMax(std::int64_t max) {
    max_ = std::max<std::int64_t>(max, 0);
    position_ = std::min(position_, max_);
}

// The position is kept within 0 to max; with max 0 it is always 0.
void TGauge::SetPosition(std::int64_t position) { position_ = std::clamp<std::int64_t>(position, 0, max_); }

// A max of 0 gives 0 instead of dividing by zero. Division is integer, so position 3 of max 8
// gives 37.
int TGauge::Percent() const { return max_ == 0 ? 0 : static_cast<int>(position_ * 100 / max_); }

QString TGauge::LabelText() const { return QStringLiteral("Postęp aktualizacji %1%").arg(Percent()); }

MissingArchiveError::MissingArchiveError(std::filesystem::path archive)
    : std::runtime_error("Missing archive " + archive.string()), archive_(std::move(archive)) {}

std::filesystem::path WizardProgram(const std::filesystem::path& programFolder) {
#if defined(_WIN32)
    return programFolder / "zeznik.exe";
#else
    return programFolder / "zeznik";
#endif
}

// The engine name of the folder gets a trailing '/' so that archive names can be appended
// directly. The first .pak file not found raises MissingArchiveError before any version is read.
// The description stays empty when the program has no version block.
LauncherVersion ReadLauncherVersion(const std::filesystem::path& programFolder) {
    std::string folder = EngineName(programFolder);
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    // The wizard shows "0" for a missing archive; the launcher cannot go on without it.
    for (const char* archive : {"patterns.pak", "scripts.pak"}) {
        if (!LocateFile(folder + archive)) throw MissingArchiveError(programFolder / archive);
    }
    const std::filesystem::path program = WizardProgram(programFolder);
    LauncherVersion version;
    version.text = version::VersionText(program, folder);
    if (const auto block = version::ReadVersionBlock(program)) version.description = block->description;
    return version;
}

TSplash::TSplash(SplashHost& host, platform::HttpClient& httpCli1, UsagePingSender& ping,
                 std::filesystem::path programFolder, LauncherSettings settings, UpdateSerialStore& serials,
                 const UpdatePublicKey& updateKey)
    : host_(host),
      httpCli1_(httpCli1),
      ping_(ping),
      programFolder_(std::move(programFolder)),
      settings_(std::move(settings)),
      serials_(serials),
      updateKey_(updateKey) {}

// Read once and cached. If reading throws, version_ stays empty and the next call tries again.
const LauncherVersion& TSplash::VersionText() {
    if (!version_) version_ = ReadLauncherVersion(programFolder_);
    return *version_;
}

// The version must be read first, because the caption below uses version_. "-noupdate" counts only
// as the first argument. The ping is sent whether or not a connection was found. The start buttons
// stay disabled until the timer decides between update and offline mode.
bool TSplash::FormShow(const QStringList& arguments) {
    try {
        VersionText();
    } catch (const MissingArchiveError& error) {
        host_.ShowError(QStringLiteral("Nie można otworzyć pliku %1.\nZainstaluj program ponownie.")
                            .arg(QString::fromStdU16String(error.Archive().u16string())));
        return false;
    } catch (const std::exception&) {
        host_.ShowError(
            QStringLiteral("Nie można odczytać wersji programu: plik z danymi programu jest uszkodzony.\n"
                           "Zainstaluj program ponownie."));
        return false;
    }
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("-noupdate")) noUpdate_ = true;
    const bool connected = CheckConnection();
    host_.SetCaption(QString::fromStdString(version_->description) + QStringLiteral(" ver ") +
                     QString::fromStdString(version_->text) +
                     (connected ? QStringLiteral(" Online") : QStringLiteral(" Offline")));
    host_.LoadPictures();
    QLocale locale(QLocale::Polish, QLocale::Poland);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    host_.ClearMessages();
    ping_.SendUsagePing(PingKind::LauncherStart, version_->text);
    host_.SetStartButtonsEnabled(false);
    host_.StartTimer();
    return true;
}

// With -noupdate, or when SystemUpdates is true, the answer is always false. After one address
// answers, online_ stays true and no address is tried again. While offline, every call tries the
// addresses again in order.
bool TSplash::CheckConnection() {
    if (noUpdate_ || SystemUpdates()) return false;
    if (online_) return true;
    for (const QString& address : settings_.connectionAddresses) {
        if (platform::TryConnection(address.toStdString(), settings_.connectionTimeoutMs)) {
            online_ = true;
            break;
        }
    }
    return online_;
}

// Offline path: a gauge with max 0 shows 0%, updating is disabled and the wizard may be started at
// once.
void TSplash::Timer1Timer() {
    if (!noUpdate_ && SystemUpdates()) {
        SystemUpdateStart();
        return;
    }
    if (CheckConnection()) {
        RunUpdate();
        return;
    }
    gauge_.SetMax(0);
    host_.ShowGauge(gauge_);
    // Skipping the update was the user's choice: no fault of the network to report.
    Add(noUpdate_ ? QStringLiteral("Aktualizacja pominięta (program uruchomiono z opcją -noupdate).")
                  : QStringLiteral("Brak połączenia z siecią Internet"));
    host_.SetUpdateButtonEnabled(false);
    host_.SetStartButtonsEnabled(true);
}

// Any pending request on httpCli1_ is aborted before the wizard starts. The wizard runs detached,
// with the program folder as its working folder and "loadfile" as its only argument when asked.
bool TSplash::StartWizard(bool loadFile) {
    httpCli1_.Abort();
    const std::filesystem::path program = WizardProgram(programFolder_);
    const QString path = QString::fromStdU16String(program.u16string());
    const QStringList arguments = loadFile ? QStringList{QStringLiteral("loadfile")} : QStringList{};
    if (QProcess::startDetached(path, arguments, QString::fromStdU16String(programFolder_.u16string()))) return true;
    host_.ShowError(QStringLiteral("Nie można uruchomić programu Zeznik 2016 (%1).\n"
                                   "Sprawdź, czy program jest poprawnie zainstalowany.")
                        .arg(path));
    return false;
}

void TSplash::Add(const QString& line) { host_.AddMessage(line); }

}  // namespace zeznik::launcher
