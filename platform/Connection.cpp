// The connection attempt behind the launcher's online check.
#include "platform/Connection.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace zeznik::platform {

// Splits the address into host and port, then starts a TCP connection and waits in a local event
// loop until it connects, fails or the timer ends, whichever comes first.
bool TryConnection(std::string_view text, int timeoutMs) {
    const QString address = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString host;
    int port = 80;
    if (address.contains(QStringLiteral("://"))) {
        const QUrl url(address);
        host = url.host();
        port = url.port(url.scheme() == QStringLiteral("https") ? 443 : 80);
    } else {
        const QUrl url(QStringLiteral("tcp://") + address);
        host = url.host();
        port = url.port(80);
    }
    // Without a host, or without a positive port, the function returns false and makes no
    // connection attempt.
    if (host.isEmpty() || port <= 0) return false;

    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(host, static_cast<quint16>(port));
    timer.start(timeoutMs);
    // The loop runs only while the attempt is still pending. If connectToHost has already
    // connected or failed, the quitting signals have already fired, and waiting would last the
    // whole timeout.
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState) {
        loop.exec();
    }
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    // abort closes the socket at once, discarding anything pending, before the result is returned.
    socket.abort();
    return connected;
}

}  // namespace zeznik::platform
