// The online update: the signed list from the maker's server (never older than one
// accepted before), every differing file downloaded, its signature for its own list
// line checked, its new content checked against the line's version and installed
// inside the program folder. Every transfer is bounded in size and time. The first
// failure ends the run; files installed before it stay.
#include "launcher/core/splash.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/CodePage.h"
#include "engine/TextFile.h"
#include "launcher/core/LocalVersion.h"
#include "launcher/core/UpdateList.h"

namespace zeznik::launcher {

namespace {

const QString kDownloadFailed = QStringLiteral("Błąd ściągania aktualizacji!");
const QString kTryAgain = QStringLiteral("Spróbuj jeszcze raz.");
const QString kWriteFailed = QStringLiteral("Błąd zapisu na dysk twardy!");
const QString kListFailed = QStringLiteral("Błąd aktualizacji!");
constexpr const char* kListName = "zeznik_update.txt";
// How long nothing may arrive during a transfer, and how many redirects it follows.
constexpr int kTransferSilenceMs = 30000;
constexpr int kMaxUpdateRedirects = 5;

QString FromEngine(std::string_view text) { return QString::fromStdString(Cp1250ToUtf8(text)); }

}  // namespace

// The transfer's events drive the progress bar.
class TSplash::Progress final : public platform::HttpProgress {
public:
    Progress(TGauge& gauge, SplashHost& host) : gauge_(gauge), host_(host) {}
    void HeaderEnd(std::int64_t contentLength) override { gauge_.SetMax(contentLength); }
    void DocData(std::int64_t received) override {
        gauge_.SetPosition(received);
        host_.ShowGauge(gauge_);
    }
    void DocEnd(std::int64_t received) override { gauge_.SetMax(received); }

private:
    TGauge& gauge_;
    SplashHost& host_;
};

QUrl TSplash::UpdateAddress(std::string_view fileName) const {
    QString server = settings_.updateServer;
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    const QByteArray name = QUrl::toPercentEncoding(FromEngine(fileName));
    return QUrl(server + QStringLiteral("/update/") + QString::fromLatin1(name));
}

void TSplash::SetGaugeToMax() {
    gauge_.SetPosition(gauge_.Max());
    host_.ShowGauge(gauge_);
}

void TSplash::CancelUpdate() {
    if (!updating_) return;
    cancel_ = true;
    httpCli1_.Abort();
}

void TSplash::RunUpdate() {
    if (updating_) return;
    if (SystemUpdates()) {
        SystemUpdateStart();
        return;
    }
    updating_ = true;
    httpCli1_.Abort();
    host_.ClearMessages();
    cancel_ = false;
    updateCount_ = 0;
    host_.SetUpdateButtonEnabled(false);
    host_.SetStartButtonsEnabled(false);

    runDeadline_ = QDeadlineTimer(settings_.updateTimeoutMs);

    Add(QStringLiteral("Sprawdzanie dostępnych wersji..."));
    gauge_.SetPosition(0);
    host_.ShowGauge(gauge_);
    Progress progress(gauge_, host_);
    const std::optional<std::string> list = Fetch(UpdateAddress(kListName), &progress, kMaxUpdateListSize);
    // The list's detached signature lies beside it.
    const std::optional<std::string> signature =
        list && !cancel_ ? Fetch(UpdateAddress(std::string(kListName) + ".sig"), nullptr, kUpdateSignatureSize)
                         : std::nullopt;
    if (!list || cancel_ || !AcceptList(*list, signature)) {
        Add(kListFailed);
    } else {
        SetGaugeToMax();
        if (UpdateFiles(*list) == Step::Done) {
            Add(updateCount_ == 0 ? QStringLiteral("Posiadasz najnowszą wersję programu.")
                                  : QStringLiteral("Aktualizacja zakończona."));
        }
    }
    host_.SetUpdateButtonEnabled(true);
    host_.SetStartButtonsEnabled(true);
    updating_ = false;
}

platform::HttpRequest UpdateTransfer(const QUrl& url, std::size_t maxSize, QDeadlineTimer deadline,
                                     platform::HttpProgress* progress) {
    platform::HttpRequest request;
    request.url = url;
    request.maxSize = maxSize;
    request.deadline = deadline;
    request.silenceMs = kTransferSilenceMs;
    request.maxRedirects = kMaxUpdateRedirects;
    request.progress = progress;
    return request;
}

std::optional<std::string> UpdateDocument(platform::HttpResponse response) {
    if (!response.Complete()) return std::nullopt;
    const int status = response.status;
    if (status >= 400 && status != 401 && status != 404 && status != 407) return std::nullopt;
    return std::move(response.body);
}

std::optional<std::string> TSplash::Fetch(const QUrl& url, platform::HttpProgress* progress, std::size_t maxSize) {
    const QDeadlineTimer deadline = std::min(QDeadlineTimer(settings_.documentTimeoutMs), runDeadline_);
    return UpdateDocument(httpCli1_.Send(UpdateTransfer(url, maxSize, deadline, progress)));
}

bool TSplash::AcceptList(const std::string& list, const std::optional<std::string>& signature) {
    if (!signature || !VerifyListSignature(list, *signature, updateKey_)) return false;
    // A list older than one accepted before is the maker's past, replayed.
    const std::optional<std::uint64_t> serial = ListSerial(list);
    if (!serial || *serial < serials_.Highest()) return false;
    serials_.Raise(*serial);
    return true;
}

void TSplash::InstallArchive(const std::filesystem::path& target, const UpdateLine& line,
                             const std::string& archive) const {
    ZipEntry entry = FirstZipEntry(archive);
    std::filesystem::create_directories(target.parent_path());
    AtomicWrite how;
    how.executableWhenNew = entry.program;
    // The new content must be what the line promises, or an older signed file for
    // the same name could come back.
    how.check = [&](const std::filesystem::path& written) {
        if (LocalVersion(written, line.kind, target) != line.expected)
            throw UpdateArchiveError("The update's content is not the listed version");
    };
    WriteNativeFileAtomically(target, entry.content, how);
}

TSplash::Step TSplash::UpdateFiles(const std::string& list) {
    Progress progress(gauge_, host_);
    for (const UpdateLine& line : ParseUpdateList(list)) {
        // A path that leads outside the program folder is never read nor written.
        const std::optional<std::filesystem::path> target = InstallTarget(programFolder_, line.path);
        if (target && LocalVersion(*target, line.kind) == line.expected) continue;

        Add(QStringLiteral("Aktualizacja ") + FromEngine(FileNameOf(line.path)));
        ++updateCount_;
        if (!target) {
            Add(kWriteFailed);
            return Step::Failed;
        }
        gauge_.SetPosition(0);
        host_.ShowGauge(gauge_);
        const std::string archiveName = ArchiveName(line.path);
        std::optional<std::string> archive = Fetch(UpdateAddress(archiveName), &progress, kMaxUpdateArchiveSize);
        if (archive && !cancel_) SetGaugeToMax();
        // The maker's detached signature of the archive for this line lies beside it.
        const std::optional<std::string> signature =
            archive && !cancel_ ? Fetch(UpdateAddress(archiveName + ".sig"), nullptr, kUpdateSignatureSize)
                                : std::nullopt;
        if (!archive || !signature || cancel_ || !VerifyArchiveSignature(line.path, *archive, *signature, updateKey_)) {
            Add(kDownloadFailed);
            Add(kTryAgain);
            return Step::Failed;
        }
        try {
            InstallArchive(*target, line, *archive);
        } catch (const std::exception&) {
            Add(kWriteFailed);
            return Step::Failed;
        }
    }
    return Step::Done;
}

}  // namespace zeznik::launcher
