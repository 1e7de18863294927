// Requests over QNetworkAccessManager, synchronous ones waiting in a local event loop.
#include "platform/http/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace zeznik::platform {

namespace {

using Outcome = HttpResponse::Outcome;

std::optional<std::int64_t> ParseLength(const QByteArray& text) {
    const QByteArray value = text.trimmed();
    if (value.isEmpty() || value.size() > 18) return -1;
    std::int64_t length = 0;
    for (const char digit : value) {
        if (digit < '0' || digit > '9') return -1;
        length = length * 10 + (digit - '0');
    }
    return length;
}

bool IsHttp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The body read once from memory; it cannot be rewound, so Qt cannot send it again.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return (bytes_.size() - at_) + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, bytes_.size() - at_);
        std::memcpy(data, bytes_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

QNetworkRequest QtRequest(const HttpRequest& request) {
    QNetworkRequest http(request.url);
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    http.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (request.maxRedirects > 0) {
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        http.setMaximumRedirectsAllowed(request.maxRedirects);
    } else {
        // A redirect could carry a POST body (authorisation data) somewhere else.
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    }
    http.setTransferTimeout(request.silenceMs);
    http.setRawHeader("Cache-Control", "no-cache");
    http.setRawHeader("Pragma", "no-cache");
    // The bytes as sent, so that the announced length counts what arrives and the cap
    // counts what is kept.
    http.setRawHeader("Accept-Encoding", "identity");
    if (request.method == HttpRequest::Method::Post)
        http.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    if (request.sendOnce) {
        // Streamed from a device that cannot rewind, not from Qt's own copy, which it
        // would send again after a reset.
        http.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        http.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!request.extraAuthorities.isEmpty()) tls.addCaCertificates(request.extraAuthorities);
    http.setSslConfiguration(tls);
    return http;
}

int StatusOf(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// Qt reports answers with 4xx and 5xx statuses as errors of their own kinds; their
// body still came whole. Everything below 100 and the protocol failure are no answer.
bool IsStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::ProxyAuthenticationRequiredError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

}  // namespace

std::optional<std::int64_t> ContentLengthOf(const QList<QNetworkReply::RawHeaderPair>& headers) {
    for (const auto& [name, value] : headers) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) return ParseLength(value);
    }
    return std::nullopt;
}

QtHttpClient::QtHttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::Abort() {
    if (!reply_) return;
    aborted_ = true;
    reply_->abort();
}

QNetworkReply* QtHttpClient::Start(const HttpRequest& request) {
    const QNetworkRequest http = QtRequest(request);
    QNetworkReply* reply = nullptr;
    if (request.method != HttpRequest::Method::Post) {
        reply = manager_->get(http);
    } else if (request.sendOnce) {
        auto* body = new OneShotBody(request.body, nullptr);
        reply = manager_->post(http, body);
        body->setParent(reply);
    } else {
        reply = manager_->post(http, request.body);
    }
    // Without this Qt reads the socket as fast as it can into the reply's buffer,
    // however slowly we take the bytes out. Qt passes the size to its network thread
    // only once that has taken the request: a GET has, a POST starts later and the
    // size set now is lost. So it is set again when the answer's header is in; Qt
    // ignores a size equal to the last one, hence the smaller second value.
    reply->setReadBufferSize(kReadBufferSize);
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply] { reply->setReadBufferSize(kReadBufferSize / 2); },
        Qt::SingleShotConnection);
    return reply;
}

HttpResponse QtHttpClient::Send(const HttpRequest& request) {
    Abort();
    HttpResponse response;
    if (!IsHttp(request.url)) {
        response.errorText = QStringLiteral("not an http or https address");
        return response;
    }
    if (request.deadline.hasExpired()) {
        response.outcome = Outcome::TimedOut;
        return response;
    }

    aborted_ = false;
    QNetworkReply* reply = Start(request);
    reply_ = reply;
    std::optional<Outcome> stopped;
    bool certificateFailed = false;
    const auto stop = [&](Outcome why) {
        if (!stopped) stopped = why;
        reply->abort();
    };

    QEventLoop loop;
    // The deadline holds however slowly the bytes trickle in; the transfer timeout
    // only notices silence.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(Outcome::TimedOut); });
    if (!request.deadline.isForever())
        deadline.start(std::chrono::milliseconds(std::max<qint64>(request.deadline.remainingTime(), 0)));

    const qint64 bodySize = request.body.size();
    // Only where it matters: watching the upload changes how much of an answer Qt's
    // network thread reads ahead.
    if (request.sendOnce && request.method == HttpRequest::Method::Post)
        QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) {
            if (sent >= bodySize) response.bodySent = true;
        });
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError>&) { certificateFailed = true; });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const int status = StatusOf(*reply);
        if (status >= 300 && status < 400) {
            // With redirects allowed Qt follows this one itself; its target answers next.
            if (request.maxRedirects <= 0) stop(Outcome::Redirected);
            return;
        }
        const std::optional<std::int64_t> announced = ContentLengthOf(reply->rawHeaderPairs());
        if (!announced) return;
        // A length that is no number, or more than will be taken, ends it before the body.
        if (*announced < 0) return stop(Outcome::BadLength);
        if (static_cast<std::uint64_t>(*announced) > request.maxSize) return stop(Outcome::TooLarge);
        if (request.progress) request.progress->HeaderEnd(*announced);
    });
    std::string& body = response.body;
    const auto take = [&] {
        if (stopped) return;
        const qint64 available = reply->bytesAvailable();
        if (available <= 0) return;
        if (body.size() + static_cast<std::size_t>(available) > request.maxSize) return stop(Outcome::TooLarge);
        const std::size_t at = body.size();
        body.resize(at + static_cast<std::size_t>(available));
        const qint64 read = reply->read(body.data() + at, available);
        body.resize(at + static_cast<std::size_t>(std::max<qint64>(read, 0)));
        if (request.progress) request.progress->DocData(static_cast<std::int64_t>(body.size()));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    deadline.stop();
    if (reply->isOpen()) take();

    response.status = StatusOf(*reply);
    const QNetworkReply::NetworkError error = reply->error();
    response.errorText = reply->errorString();
    const std::optional<std::int64_t> announced = ContentLengthOf(reply->rawHeaderPairs());
    reply->deleteLater();
    reply_ = nullptr;

    if (aborted_) {
        response.outcome = Outcome::Aborted;
    } else if (stopped) {
        response.outcome = *stopped;
    } else if (certificateFailed || error == QNetworkReply::SslHandshakeFailedError) {
        response.outcome = Outcome::Untrusted;
    } else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError) {
        response.outcome = Outcome::TimedOut;
    } else if (response.status != 0 && announced && static_cast<std::uint64_t>(*announced) != body.size()) {
        // A connection cut before the announced end is no complete answer.
        response.outcome = Outcome::Truncated;
    } else if (response.status == 0 || (error != QNetworkReply::NoError && !IsStatusError(error))) {
        response.outcome = Outcome::Failed;
    } else if (response.status >= 300 && response.status < 400 && request.maxRedirects <= 0) {
        response.outcome = Outcome::Redirected;
    } else {
        response.outcome = Outcome::Complete;
        if (request.progress) request.progress->DocEnd(static_cast<std::int64_t>(body.size()));
        return response;
    }
    response.body.clear();
    return response;
}

void QtHttpClient::SendAndForget(const HttpRequest& request) {
    if (!IsHttp(request.url) || request.deadline.hasExpired()) return;
    QNetworkReply* reply = Start(request);
    const std::size_t maxSize = request.maxSize;
    auto received = std::make_shared<std::size_t>(0);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, received, maxSize] {
        *received += static_cast<std::size_t>(reply->skip(reply->bytesAvailable()));
        if (*received > maxSize) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    if (!request.deadline.isForever()) {
        auto* deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        deadline->start(std::chrono::milliseconds(std::max<qint64>(request.deadline.remainingTime(), 0)));
    }
}

}  // namespace zeznik::platform
