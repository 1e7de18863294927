// "launcher --update" from outside: a second launcher started with --update asks the
// running launcher of the same installation and user to start its update, over a
// local socket that only this user can reach. The portable form of the update
// window message.
#pragma once

#include <QLocalServer>
#include <QString>
#include <filesystem>
#include <functional>

namespace zeznik::launcher {

// The socket's name for a program folder: one per user and installation.
QString UpdateRequestName(const std::filesystem::path& programFolder);

// Asks the launcher listening at name to update; true once it has confirmed, false
// when none listens or it does not answer within timeoutMs.
bool SendUpdateRequest(const QString& name, int timeoutMs = 3000);

// The running launcher's side: calls onRequest (from the event loop) for every
// request that arrives.
class UpdateRequestServer final : public QObject {
public:
    explicit UpdateRequestServer(std::function<void()> onRequest);
    // Starts listening at name, taking it over from a launcher that died without
    // closing it; the caller has found that none answers there. False on failure (the
    // launcher then works without outside requests).
    bool Listen(const QString& name);

private:
    void Accept();
    QLocalServer server_;
    std::function<void()> onRequest_;
};

}  // namespace zeznik::launcher
