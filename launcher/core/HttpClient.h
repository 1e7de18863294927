// The update's HTTP client: one synchronous GET at a time into memory, the window
// kept alive while it waits, progress reported as the transfer goes.
#pragma once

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

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // The document at url; nothing when the transfer fails, is aborted or the answer's
    // status is 400 or more. The answers 401, 404 and 407 are documents too (their
    // body). progress may be null.
    virtual std::optional<std::string> Get(const QUrl& url, HttpProgress* progress) = 0;
    // Ends a running Get (which then fails); nothing when none runs.
    virtual void Abort() = 0;
};

// HttpClient over QNetworkAccessManager: HTTP/1.x only, never from or into a cache,
// at most 5 redirections (never from https to http). A transfer fails when nothing
// arrives for transferTimeoutMs, when a Content-Length is not a number, or when the
// document grows past maxDocumentSize. Waits in a local event loop.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(int transferTimeoutMs = 30000, std::size_t maxDocumentSize = std::size_t{512} << 20);
    std::optional<std::string> Get(const QUrl& url, HttpProgress* progress) override;
    void Abort() override;

private:
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    int transferTimeoutMs_;
    std::size_t maxDocumentSize_;
};

// The Content-Length the progress bar takes from the raw header lines
// ("Name: value"): the text after ": " of the first line that contains
// "Content-Length". Nothing when there is no such line; -1 when its value is no
// non-negative number.
std::optional<std::int64_t> ContentLengthOf(const QList<QByteArray>& headerLines);

}  // namespace zeznik::launcher
