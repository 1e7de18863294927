// The program's one HTTP client: GET and POST into memory, each request with its own
// size cap, deadline and TLS trust, redirects refused unless the request allows them.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace zeznik::platform {

// What a transfer reports, in this order: the announced length (only when the answer
// has a Content-Length header), the bytes received so far after every piece, and the
// total received when the document is complete.
class HttpProgress {
public:
    virtual ~HttpProgress() = default;
    virtual void HeaderEnd(std::int64_t contentLength) = 0;
    virtual void DocData(std::int64_t received) = 0;
    virtual void DocEnd(std::int64_t received) = 0;
};

// One request. maxSize has no default on purpose: every caller says what its answer
// may cost. The peer's certificate is verified always; extraAuthorities are trusted
// beside the system's (a test server of one's own).
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    QUrl url;                                          // http or https only
    QByteArray body;                                   // POST only
    QByteArray contentType;                            // POST only
    std::size_t maxSize = 0;                           // the largest answer body taken in, bytes
    QDeadlineTimer deadline{QDeadlineTimer::Forever};  // the whole request, whatever the server does
    int silenceMs = 30000;                             // how long nothing may arrive
    int maxRedirects = 0;                              // 0: a redirect is an answer of its own (Outcome::Redirected)
    QList<QSslCertificate> extraAuthorities;
    HttpProgress* progress = nullptr;  // may be null
    // The body goes out once at most: Qt on its own sends a request again on a new
    // connection when the old one closed before the answer, which for a request the
    // server acts on (filing a return) would act twice. Such a failure ends the request.
    bool sendOnce = false;
};

struct HttpResponse {
    enum class Outcome {
        Complete,    // an answer with its whole body; status says which
        Failed,      // no answer: no connection, a scheme other than http(s), a broken protocol
        Untrusted,   // the peer's certificate did not verify
        TimedOut,    // the deadline passed or the line went silent
        TooLarge,    // the announced length or the body passed maxSize
        BadLength,   // a Content-Length that is no number
        Truncated,   // fewer bytes came than the Content-Length announced
        Redirected,  // a redirect the request did not allow
        Aborted,     // Abort() was called
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;     // the HTTP status when an answer's header came, else 0
    std::string body;   // only with Complete
    QString errorText;  // Qt's technical text of a failure, for the developer
    // With sendOnce: the whole body was written to the server, so a failure after it may
    // have been acted on. Always false otherwise.
    bool bodySent = false;

    bool Complete() const { return outcome == Outcome::Complete; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Runs the request to its end, waiting in a local event loop so that the window
    // stays alive. A request already running is aborted first.
    virtual HttpResponse Send(const HttpRequest& request) = 0;
    // Starts the request and forgets it: its answer is read and dropped (never more
    // than maxSize, never past the deadline), failures are ignored.
    virtual void SendAndForget(const HttpRequest& request) = 0;
    // Ends a running Send (which then answers Aborted); nothing when none runs.
    virtual void Abort() = 0;
};

// HttpClient over Qt Network: HTTP/1.x, never from or into a cache, the body as sent
// (no compression), at most a small read buffer held by Qt while the answer streams
// in, so that an endless answer costs no more than its cap.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    HttpResponse Send(const HttpRequest& request) override;
    void SendAndForget(const HttpRequest& request) override;
    void Abort() override;

    // The most bytes Qt buffers for one reply before it stops reading the socket.
    static constexpr qint64 kReadBufferSize = 64 * 1024;

private:
    QNetworkReply* Start(const HttpRequest& request);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    bool aborted_ = false;
};

// The value of the Content-Length header among an answer's headers (its name in any
// letter case, no other header): nothing when there is none, -1 when it is no
// non-negative decimal number.
std::optional<std::int64_t> ContentLengthOf(const QList<QNetworkReply::RawHeaderPair>& headers);

}  // namespace zeznik::platform
