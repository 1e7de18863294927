// The usage ping: both programs report the installation id and their version text to
// the maker's server, without waiting for the answer.
#pragma once

#include <QSettings>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace zeznik::launcher {

enum class PingKind {
    LauncherStart,  // the launcher when its window shows
    ProgramStart,   // the wizard at the end of its start-up
    Online,         // the wizard after handing a return to the e-filing application
};

// The query: an optional kind key ("program=1&" or "online=1&"), then "guid=" + id
// (unchanged, braces and all) + "&ver=" + the version text without surrounding spaces.
QString PingQuery(PingKind kind, const QString& installationId, std::string_view versionText);

// server + "/zeznik.php?" + PingQuery.
QUrl PingAddress(const QString& server, PingKind kind, const QString& installationId, std::string_view versionText);

// What the wizard calls; TUsagePing is the real one.
class UsagePingSender {
public:
    virtual ~UsagePingSender() = default;
    // versionText: the sending program's version text (engine text).
    virtual void SendUsagePing(PingKind kind, std::string_view versionText) = 0;
};

// The most of the server's answer to a ping that is read (and dropped), and how long a
// ping may take.
inline constexpr std::size_t kPingAnswerCap = 16 * 1024;
inline constexpr int kPingDeadlineMs = 30000;

// Sends the ping over HTTP GET and forgets it: the answer (read up to kPingAnswerCap
// and dropped) and every failure are ignored. The install store gives (and if need be receives) the installation id;
// it must outlive this object.
class TUsagePing final : public UsagePingSender {
public:
    TUsagePing(QSettings& install, QString server);
    void SendUsagePing(PingKind kind, std::string_view versionText) override;

private:
    QSettings& install_;
    QString server_;
    platform::QtHttpClient httpCli3_;
};

// The ping as a program sends it: the installation id from the user's install store
// and the server from the user's launcher settings (LauncherSettings.h).
std::unique_ptr<UsagePingSender> UserUsagePing();

}  // namespace zeznik::launcher
