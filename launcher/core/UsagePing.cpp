// Building and sending the usage ping.
#include "launcher/core/UsagePing.h"

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "launcher/core/LauncherSettings.h"

namespace zeznik::launcher {

namespace {

QString ServerBase(QString server) {
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

}  // namespace

// LauncherStart adds no kind key. The version text is engine text, so it is trimmed and converted
// from Windows-1250 to UTF-8. For example, ProgramStart, "{A}" and " 1.2 " give
// "program=1&guid={A}&ver=1.2".
QString PingQuery(PingKind kind, const QString& installationId, std::string_view versionText) {
    QString query;
    if (kind == PingKind::ProgramStart) query = QStringLiteral("program=1&");
    if (kind == PingKind::Online) query = QStringLiteral("online=1&");
    return query + QStringLiteral("guid=") + installationId + QStringLiteral("&ver=") +
           QString::fromStdString(Cp1250ToUtf8(Trim(versionText)));
}

QUrl PingAddress(const QString& server, PingKind kind, const QString& installationId, std::string_view versionText) {
    return QUrl(ServerBase(server) + QStringLiteral("/zeznik.php?") + PingQuery(kind, installationId, versionText));
}

TUsagePing::TUsagePing(QSettings& install, QString server) : install_(install), server_(std::move(server)) {}

// An address QUrl considers invalid, for example one built from a malformed server setting, sends
// nothing.
void TUsagePing::SendUsagePing(PingKind kind, std::string_view versionText) {
    const QUrl address = PingAddress(server_, kind, InstallationId(install_), versionText);
    if (!address.isValid()) return;
    platform::HttpRequest request;
    request.url = address;
    request.maxSize = kPingAnswerCap;
    request.deadline = QDeadlineTimer(kPingDeadlineMs);
    httpCli3_.SendAndForget(request);
}

namespace {

// Owns the user's stores for as long as the ping lives.
class UserPing final : public UsagePingSender {
public:
    // install_ is declared before ping_, so the store exists before ping_ takes a reference to it.
    // The launcher settings store is opened only to read the server.
    UserPing()
        : install_(OpenInstallSettings()),
          ping_(*install_, ReadLauncherSettings(*OpenLauncherSettings()).updateServer) {}
    void SendUsagePing(PingKind kind, std::string_view versionText) override { ping_.SendUsagePing(kind, versionText); }

private:
    std::unique_ptr<QSettings> install_;
    TUsagePing ping_;
};

}  // namespace

std::unique_ptr<UsagePingSender> UserUsagePing() { return std::make_unique<UserPing>(); }

}  // namespace zeznik::launcher
