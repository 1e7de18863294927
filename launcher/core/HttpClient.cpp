// A synchronous GET over QNetworkAccessManager, waiting in a local event loop.
#include "HttpClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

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

QtHttpClient::QtHttpClient(int transferTimeoutMs, std::size_t maxDocumentSize)
    : transferTimeoutMs_(transferTimeoutMs), maxDocumentSize_(maxDocumentSize) {}

void QtHttpClient::Abort() {
    if (reply_) reply_->abort();
}

std::optional<std::string> QtHttpClient::Get(const QUrl& url, HttpProgress* progress) {
    Abort();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(transferTimeoutMs_);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");

    QNetworkReply* reply = manager_.get(request);
    reply_ = reply;
    std::string body;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) return;  // a redirection; its target answers next
        QList<QByteArray> lines;
        for (const auto& [name, value] : reply->rawHeaderPairs())
            lines.push_back(name + ": " + value);
        const auto length = ContentLengthOf(lines);
        if (!length) return;
        if (*length < 0) {
            failed = true;
            reply->abort();
            return;
        }
        if (progress) progress->HeaderEnd(*length);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray piece = reply->readAll();
        if (body.size() + static_cast<std::size_t>(piece.size()) > maxDocumentSize_) {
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
    if (failed || body.size() > maxDocumentSize_) return std::nullopt;
    if (progress) progress->DocEnd(static_cast<std::int64_t>(body.size()));
    return body;
}

}  // namespace zeznik::launcher
