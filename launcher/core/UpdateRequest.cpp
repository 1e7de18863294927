// The update request over QLocalSocket: one line "update" asked, one line "ok" answered.
#include "launcher/core/UpdateRequest.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QTimer>

namespace zeznik::launcher {

namespace {

constexpr char kRequest[] = "update\n";
constexpr char kAnswer[] = "ok\n";
constexpr int kAnswerTimeoutMs = 3000;

}  // namespace

QString UpdateRequestName(const std::filesystem::path& programFolder) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::weakly_canonical(programFolder, ec);
    if (ec) folder = programFolder;
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    const QByteArray key = user.toUtf8() + '\n' + QString::fromStdU16String(folder.u16string()).toUtf8();
    // The user's name is also part of the name: on some systems every user's sockets
    // share one folder.
    return QStringLiteral("Zeznik2016-launcher-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

bool SendUpdateRequest(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer == QByteArray(kAnswer);
}

UpdateRequestServer::UpdateRequestServer(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, this, &UpdateRequestServer::Accept);
}

bool UpdateRequestServer::Listen(const QString& name) {
    if (server_.listen(name)) return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError) return false;
    QLocalServer::removeServer(name);  // left by a launcher that ended without closing it
    return server_.listen(name);
}

void UpdateRequestServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never completes its line is dropped after a while.
        QTimer::singleShot(kAnswerTimeoutMs, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line != QByteArray(kRequest)) {
                socket->abort();
                return;
            }
            socket->write(kAnswer);
            socket->disconnectFromServer();
            onRequest_();
        });
    }
}

}  // namespace zeznik::launcher
