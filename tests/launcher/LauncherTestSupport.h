// Shared pieces of the launcher tests: a local HTTP server, ZIP archives built in
// memory, signing keys, and a host that records what the window would show.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "launcher/core/UpdateArchive.h"
#include "launcher/core/UsagePing.h"
#include "launcher/core/splash.h"
#include "tests/support/TestSupport.h"

namespace zeznik::test {

// A Python http.server on 127.0.0.1 serving a temporary folder, started for one test.
class UpdateServer {
public:
    UpdateServer();
    ~UpdateServer();
    QString Address() const;  // "http://127.0.0.1:PORT"
    // Writes a file under the served folder (relative path like "update/x.zip").
    void Put(const std::string& relative, std::string_view bytes) const;
    void Remove(const std::string& relative) const;
    // The request paths seen so far, in order.
    QStringList Requests() const;
    // Waits (processing events) until a request path starts with prefix.
    bool WaitForRequest(const QString& prefix, int timeoutMs = 5000) const;

private:
    TempFolder root_;
    std::filesystem::path log_;
    QProcess process_;
    int port_ = 0;
};

// A ZIP archive of the entries in order (stored, or deflated when asked).
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& entries, bool deflate = false);

// A key pair of the test's own.
struct TestKey {
    std::array<unsigned char, launcher::kUpdateSeedSize> seed = launcher::NewUpdateSeed();
    launcher::UpdatePublicKey publicKey = launcher::PublicKeyOf(seed);
    std::string Sign(std::string_view bytes) const { return launcher::SignUpdate(bytes, seed); }
    std::string SignList(std::string_view list) const { return launcher::SignList(list, seed); }
    std::string SignArchive(std::string_view path, std::string_view archive) const {
        return launcher::SignArchive(path, archive, seed);
    }
};

// Publishes the update archive of the listed path (engine text) holding content,
// with its signature for that path beside it. unixMode 0 stores no permissions.
void PublishUpdate(const UpdateServer& server, const TestKey& key, const std::string& listedPath,
                   std::string_view content, unsigned unixMode = 0);

// Publishes the update list: the serial line, then the text, and its signature.
void PublishList(const UpdateServer& server, const TestKey& key, std::uint64_t serial, std::string_view text);

// The highest accepted list serial, in memory.
class MemorySerialStore final : public launcher::UpdateSerialStore {
public:
    std::uint64_t highest = 0;
    std::uint64_t Highest() const override { return highest; }
    void Raise(std::uint64_t serial) override { highest = std::max(highest, serial); }
};

// Records what the window would show.
class RecordingHost final : public launcher::SplashHost {
public:
    QString caption;
    QStringList messages;
    QStringList gaugeLabels;
    QStringList errors;
    bool updateButton = true;
    bool startButtons = true;
    bool picturesLoaded = false;
    int timerStarts = 0;
    // Called on every message added (the window repaints there).
    std::function<void(const QString&)> onMessage;

    void SetCaption(const QString& text) override { caption = text; }
    void LoadPictures() override { picturesLoaded = true; }
    void ClearMessages() override { messages.clear(); }
    void AddMessage(const QString& line) override {
        messages.push_back(line);
        if (onMessage) onMessage(line);
    }
    void ShowGauge(const launcher::TGauge& gauge) override { gaugeLabels.push_back(gauge.LabelText()); }
    void SetUpdateButtonEnabled(bool enabled) override { updateButton = enabled; }
    void SetStartButtonsEnabled(bool enabled) override { startButtons = enabled; }
    void StartTimer() override { ++timerStarts; }
    void ShowError(const QString& text) override { errors.push_back(text); }
};

struct SentPing {
    launcher::PingKind kind;
    std::string version;
};

class RecordingPing final : public launcher::UsagePingSender {
public:
    std::vector<SentPing> sent;
    void SendUsagePing(launcher::PingKind kind, std::string_view versionText) override {
        sent.push_back({kind, std::string(versionText)});
    }
};

// Processes events until the predicate holds or the time is up; its last answer.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

// The bytes of a version block for a fake program file.
std::string VersionBlockBytes(std::uint16_t major, std::uint16_t minor, const std::string& description);

}  // namespace zeznik::test
