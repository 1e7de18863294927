// The launcher without its window: version text, connection check, usage ping, the
// online update and the start of the wizard. The window (TForm8) implements
// SplashHost and forwards its events here, so tests drive the same code headlessly.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "launcher/core/LauncherSettings.h"
#include "launcher/core/UpdateArchive.h"
#include "launcher/core/UpdateList.h"
#include "launcher/core/UsagePing.h"
#include "platform/http/HttpClient.h"

namespace zeznik::launcher {

// The update progress bar: a maximum and a position kept between 0 and it.
class TGauge {
public:
    std::int64_t Max() const { return max_; }
    std::int64_t Position() const { return position_; }
    void SetMax(std::int64_t max);
    void SetPosition(std::int64_t position);
    int Percent() const;  // whole percent of the way, 0 when the maximum is 0
    // "Postęp aktualizacji N%".
    QString LabelText() const;

private:
    std::int64_t max_ = 100;
    std::int64_t position_ = 0;
};

// What the core asks of its window.
class SplashHost {
public:
    virtual ~SplashHost() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void LoadPictures() = 0;
    // Memo1: a line is added, then the window repaints before the caller goes on.
    virtual void ClearMessages() = 0;
    virtual void AddMessage(const QString& line) = 0;
    virtual void ShowGauge(const TGauge& gauge) = 0;
    virtual void SetUpdateButtonEnabled(bool enabled) = 0;  // PNGButton1
    virtual void SetStartButtonsEnabled(bool enabled) = 0;  // PNGButton2 and PNGButton3
    virtual void StartTimer() = 0;                          // Timer1, fires once after 100 ms
    virtual void ShowError(const QString& text) = 0;
};

// The wizard's version as the launcher shows it.
struct LauncherVersion {
    std::string text;         // "major.minor.P.S" (P, S: patterns.pak's and scripts.pak's versions)
    std::string description;  // the wizard's description (UTF-8); empty without a version block
};

// Raised when the launcher's version text cannot be built: an archive is missing.
class MissingArchiveError : public std::runtime_error {
public:
    explicit MissingArchiveError(std::filesystem::path archive);
    const std::filesystem::path& Archive() const { return archive_; }

private:
    std::filesystem::path archive_;
};

// The wizard's program file in a program folder ("zeznik", "zeznik.exe" on Windows).
std::filesystem::path WizardProgram(const std::filesystem::path& programFolder);

// The file the system's package puts into its program folder: that folder belongs to
// the package manager, which alone replaces its files (also when root runs the launcher).
inline constexpr const char* kSystemPackageMark = "PAKIET_SYSTEMOWY.txt";

// True when the launcher must not update the program folder: it is not writable by
// this user, or it carries kSystemPackageMark.
bool UpdatedBySystem(const std::filesystem::path& programFolder);

// The version of the wizard in programFolder. MissingArchiveError when
// patterns.pak or scripts.pak is absent; FileError when one has no header.
LauncherVersion ReadLauncherVersion(const std::filesystem::path& programFolder);

// The request for one document of the update: at most maxSize bytes by the deadline,
// up to 5 redirects followed (never to a less safe scheme): the maker's server may
// move its files, and what comes back is checked against its signature whatever
// address it came from.
platform::HttpRequest UpdateTransfer(const QUrl& url, std::size_t maxSize, QDeadlineTimer deadline,
                                     platform::HttpProgress* progress);
// The document of an answer: nothing when the transfer failed or the status is 400 or
// more, except 401, 404 and 407, whose body is the document.
std::optional<std::string> UpdateDocument(platform::HttpResponse response);

class TSplash {
public:
    // programFolder: the launcher's own folder. httpCli1 carries the update; ping sends
    // the usage ping. serials keeps the highest update-list serial accepted. updateKey
    // checks the signatures of the update list and archives.
    TSplash(SplashHost& host, platform::HttpClient& httpCli1, UsagePingSender& ping,
            std::filesystem::path programFolder, LauncherSettings settings, UpdateSerialStore& serials,
            const UpdatePublicKey& updateKey = CompiledInUpdateKey());

    // Shows the window's state: version text (on failure the error is shown and false
    // returned, nothing else done), "-noupdate" from the arguments (those after the
    // program name), caption, pictures, ping, start buttons off, timer on.
    bool FormShow(const QStringList& arguments);
    // Once, 100 ms after showing: update when online, otherwise offline mode; on a
    // folder the system updates, its message and then offline mode.
    void Timer1Timer();
    // The whole update (the update button and the update event). Ignored while an
    // update runs; on a folder the system updates it only says so (SystemUpdateStart).
    void RunUpdate();
    // Ends a running update at its next step without writing anything more.
    void CancelUpdate();

    // The version text, computed once; MissingArchiveError/FileError as ReadLauncherVersion.
    const LauncherVersion& VersionText();
    // False with the no-update flag or when the system updates the program folder;
    // true after one success; otherwise tries each configured address in order until
    // one answers.
    bool CheckConnection();

    // Starts the wizard from the program folder, with "loadfile" when asked, after
    // ending any transfer. False (and the error shown) when it cannot be started.
    bool StartWizard(bool loadFile);

    bool NoUpdate() const { return noUpdate_; }
    bool Online() const { return online_; }
    bool Updating() const { return updating_; }
    int UpdateCount() const { return updateCount_; }
    const TGauge& Gauge() const { return gauge_; }
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }

private:
    class Progress;
    enum class Step { Done, Failed };
    bool AcceptList(const std::string& list, const std::optional<std::string>& signature);
    Step UpdateFiles(const std::string& list);
    // Whether the system updates the program folder, found out once.
    bool SystemUpdates();
    // Says that the system's packages update the program and goes on as offline,
    // without touching the program folder.
    void SystemUpdateStart();
    void InstallArchive(const std::filesystem::path& target, const UpdateLine& line, const std::string& archive) const;
    // UpdateDocument of UpdateTransfer, by the earlier of the document's and the run's
    // deadline.
    std::optional<std::string> Fetch(const QUrl& url, platform::HttpProgress* progress, std::size_t maxSize);
    QUrl UpdateAddress(std::string_view fileName) const;
    void Add(const QString& line);
    void SetGaugeToMax();

    SplashHost& host_;
    platform::HttpClient& httpCli1_;
    UsagePingSender& ping_;
    std::filesystem::path programFolder_;
    LauncherSettings settings_;
    UpdateSerialStore& serials_;
    UpdatePublicKey updateKey_;
    QDeadlineTimer runDeadline_;
    std::optional<LauncherVersion> version_;
    std::optional<bool> systemUpdates_;
    bool noUpdate_ = false;
    bool online_ = false;
    bool updating_ = false;
    bool cancel_ = false;
    int updateCount_ = 0;
    TGauge gauge_;
};

}  // namespace zeznik::launcher
