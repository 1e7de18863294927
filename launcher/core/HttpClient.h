// The update's HTTP client: one synchronous GET at a time into memory, the window
// kept alive while it waits, progress reported as the transfer goes.
#pragma once

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QNetworkReply;

namespace zeznik::launcher {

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

// Bounds of one transfer: the largest document taken in, and the moment by which it
// must be complete whatever the server does.
struct TransferLimits {
    std::size_t maxSize = std::size_t{512} << 20;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The document at url; nothing when the transfer fails, is aborted, exceeds its
    // limits or the answer's status is 400 or more. The answers 401, 404 and 407 are
    // documents too (their body). progress may be null.
    virtual std::optional<std::string> Get(const QUrl& url, HttpProgress* progress, const TransferLimits& limits) = 0;
    std::optional<std::string> Get(const QUrl& url, HttpProgress* progress) { return Get(url, progress, {}); }
    // Ends a running Get (which then fails); nothing when none runs.
    virtual void Abort() = 0;
};

// HttpClient over QNetworkAccessManager: HTTP/1.x only, never from or into a cache,
// at most 5 redirections (never from https to http). A transfer fails when nothing
// arrives for transferTimeoutMs, at its deadline, when a Content-Length is not a
// number or announces more than the size limit (before the body is read), when the
// document grows past the limit, or when fewer bytes arrive than the Content-Length
// announced (a cut connection). Waits in a local event loop.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(int transferTimeoutMs = 30000);
    using HttpClient::Get;
    std::optional<std::string> Get(const QUrl& url, HttpProgress* progress, const TransferLimits& limits) override;
    void Abort() override;

private:
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    int transferTimeoutMs_;
};

// The Content-Length the progress bar takes from the raw header lines
// ("Name: value"): the text after ": " of the first line that contains
// "Content-Length". Nothing when there is no such line; -1 when its value is no
// non-negative number.
std::optional<std::int64_t> ContentLengthOf(const QList<QByteArray>& headerLines);

}  // namespace zeznik::launcher
