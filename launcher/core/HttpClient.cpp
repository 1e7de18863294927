// A synchronous GET over QNetworkAccessManager, waiting in a local event loop.
#include "launcher/core/HttpClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace zeznik::launcher {

std::optional<std::int64_t> ContentLengthOf(const QList<QByteArray>& headerLines) {
    for (const QByteArray& line : headerLines) {
        if (!line.contains("Content-Length")) continue;
        const qsizetype at = line.indexOf(": ");
        if (at < 0) return -1;
        bool ok = false;
        const qint64 length = line.mid(at + 2).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? length : -1;
    }
    return std::nullopt;
}

QtHttpClient::QtHttpClient(int transferTimeoutMs) : transferTimeoutMs_(transferTimeoutMs) {}

void QtHttpClient::Abort() {
    if (reply_) reply_->abort();
}

std::optional<std::string> QtHttpClient::Get(const QUrl& url, HttpProgress* progress, const TransferLimits& limits) {
    Abort();
    if (limits.deadline.hasExpired()) return std::nullopt;
    const std::size_t maxSize = limits.maxSize;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(transferTimeoutMs_);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // The bytes as sent, so that the announced length counts what arrives.
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply* reply = manager_.get(request);
    reply_ = reply;
    std::string body;
    bool failed = false;
    std::optional<std::int64_t> announced;
    QEventLoop loop;
    // The deadline holds however slowly the bytes trickle in; the transfer timeout
    // above only notices silence.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        failed = true;
        reply->abort();
    });
    if (!limits.deadline.isForever()) {
        deadline.start(std::chrono::milliseconds(std::max<qint64>(limits.deadline.remainingTime(), 0)));
    }
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) return;  // a redirection; its target answers next
        QList<QByteArray> lines;
        for (const auto& [name, value] : reply->rawHeaderPairs())
            lines.push_back(name + ": " + value);
        announced = ContentLengthOf(lines);
        if (!announced) return;
        // A length that is no number, or more than will be taken, ends it before the body.
        if (*announced < 0 || static_cast<std::uint64_t>(*announced) > maxSize) {
            failed = true;
            reply->abort();
            return;
        }
        if (progress) progress->HeaderEnd(*announced);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray piece = reply->readAll();
        if (body.size() + static_cast<std::size_t>(piece.size()) > maxSize) {
            failed = true;
            reply->abort();
            return;
        }
        body.append(piece.constData(), static_cast<std::size_t>(piece.size()));
        if (progress) progress->DocData(static_cast<std::int64_t>(body.size()));
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();

    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    body.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    // 401, 404 and 407 are read as documents; Qt reports them as errors of their own kinds.
    const QNetworkReply::NetworkError error = reply->error();
    const bool documentAnyway = (status == 401 && error == QNetworkReply::AuthenticationRequiredError) ||
                                (status == 404 && error == QNetworkReply::ContentNotFoundError) ||
                                (status == 407 && error == QNetworkReply::ProxyAuthenticationRequiredError);
    if (status == 0 || (!documentAnyway && (status >= 400 || error != QNetworkReply::NoError))) failed = true;
    reply->deleteLater();
    reply_ = nullptr;
    if (failed || body.size() > maxSize) return std::nullopt;
    // A connection cut before the announced end is no complete document. The final
    // answer's own header counts (not one seen on the way through redirections).
    QList<QByteArray> finalLines;
    for (const auto& [name, value] : reply->rawHeaderPairs())
        finalLines.push_back(name + ": " + value);
    announced = ContentLengthOf(finalLines);
    if (announced && static_cast<std::uint64_t>(*announced) != body.size()) return std::nullopt;
    if (progress) progress->DocEnd(static_cast<std::int64_t>(body.size()));
    return body;
}

}  // namespace zeznik::launcher
