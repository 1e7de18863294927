// The program's one HTTP client against the local test server: caps with and without
// a length, an endless answer, deadlines, refused redirects, for GET and POST.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <chrono>
#include <optional>
#include <string>

#include "platform/http/HttpClient.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::platform {
namespace {

using Method = HttpRequest::Method;
using Outcome = HttpResponse::Outcome;

constexpr Method kMethods[] = {Method::Get, Method::Post};

const char* NameOf(Method method) { return method == Method::Get ? "GET" : "POST"; }

struct Counting final : HttpProgress {
    int headers = 0;
    int pieces = 0;
    int ends = 0;
    std::function<void()> onPiece;
    void HeaderEnd(std::int64_t) override { ++headers; }
    void DocData(std::int64_t) override {
        ++pieces;
        if (onPiece) onPiece();
    }
    void DocEnd(std::int64_t) override { ++ends; }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest Request(Method method, const char* path, std::size_t maxSize) const {
        HttpRequest request;
        request.method = method;
        request.url = QUrl(server.Address() + QString::fromLatin1(path));
        request.maxSize = maxSize;
        request.deadline = QDeadlineTimer(10000);
        if (method == Method::Post) {
            request.body = "posted";
            request.contentType = "text/plain";
        }
        return request;
    }

    test::UpdateServer server;
    QtHttpClient http;
};

TEST(ContentLength, OnlyTheHeaderOfThatNameInAnyLetterCase) {
    using Headers = QList<QNetworkReply::RawHeaderPair>;
    const struct {
        Headers headers;
        std::optional<std::int64_t> length;
    } cases[] = {
        {{{"Content-Length", "12"}}, 12},
        {{{"content-LENGTH", " 7 "}}, 7},
        {{{"X-Original-Content-Length", "99"}, {"Content-Length", "5"}}, 5},
        {{{"X-Original-Content-Length", "99"}}, std::nullopt},
        {{{"Content-Type", "text/plain"}}, std::nullopt},
        {{{"Content-Length", "-1"}}, -1},
        {{{"Content-Length", "+5"}}, -1},
        {{{"Content-Length", "abc"}}, -1},
        {{{"Content-Length", ""}}, -1},
        {{{"Content-Length", "5, 5"}}, -1},  // two headers, as Qt joins them
        {{{"Content-Length", "99999999999999999999"}}, -1},
    };
    for (const auto& [headers, length] : cases)
        EXPECT_EQ(ContentLengthOf(headers), length)
            << headers.constFirst().first.toStdString() << ": " << headers.constLast().second.toStdString();
}

TEST_F(HttpClientTest, TheCapHoldsWithAndWithoutALength) {
    const struct {
        const char* path;
        std::size_t cap;
        Outcome outcome;
        std::size_t size;
        bool refusedAtHeader;
    } cases[] = {
        {"/sized/1000", 1000, Outcome::Complete, 1000, false},
        {"/sized/1000", 999, Outcome::TooLarge, 0, true},  // the length's name in odd case counts
        {"/unsized/1000", 1000, Outcome::Complete, 1000, false},
        {"/unsized/1000", 999, Outcome::TooLarge, 0, false},
        {"/unsized/300000", 299999, Outcome::TooLarge, 0, false},
        {"/decoy", 10, Outcome::Complete, 10, false},  // a header that only contains the name is no length
        {"/badlength", 1000, Outcome::BadLength, 0, true},
        {"/short", 1000, Outcome::Truncated, 0, false},
    };
    for (const Method method : kMethods) {
        for (const auto& c : cases) {
            const std::string name = std::string(NameOf(method)) + " " + c.path + " cap " + std::to_string(c.cap);
            Counting progress;
            HttpRequest request = Request(method, c.path, c.cap);
            request.progress = &progress;
            const HttpResponse response = http.Send(request);
            EXPECT_EQ(response.outcome, c.outcome) << name;
            EXPECT_EQ(response.body.size(), c.size) << name;
            if (c.refusedAtHeader) EXPECT_EQ(progress.pieces, 0) << name << ": no byte of the body taken";
            EXPECT_EQ(progress.ends, c.outcome == Outcome::Complete ? 1 : 0) << name;
        }
    }
}

TEST_F(HttpClientTest, AnswersOfEveryStatusComeWithTheirBodyAndPostsCarryTheirs) {
    for (const Method method : kMethods) {
        const HttpResponse refused = http.Send(Request(method, "/status/500", 1000));
        EXPECT_EQ(refused.outcome, Outcome::Complete) << NameOf(method);
        EXPECT_EQ(refused.status, 500) << NameOf(method);
        EXPECT_EQ(refused.body.rfind("status 500", 0), 0u) << NameOf(method);
    }
    const HttpResponse echo = http.Send(Request(Method::Post, "/echo", 1000));
    EXPECT_EQ(echo.status, 200);
    EXPECT_EQ(echo.body, "posted");
    EXPECT_EQ(http.Send(Request(Method::Get, "/status/200", 1000)).outcome, Outcome::Complete);
}

// A body sent once at most goes out whole and says so; one that never left says that
// too (a refused connection), so the caller knows it cannot have been acted on.
TEST_F(HttpClientTest, ABodySentOnceSaysWhetherItLeft) {
    HttpRequest once = Request(Method::Post, "/echo", 1000);
    once.sendOnce = true;
    const HttpResponse echo = http.Send(once);
    EXPECT_EQ(echo.outcome, Outcome::Complete);
    EXPECT_EQ(echo.body, "posted");
    EXPECT_TRUE(echo.bodySent);

    once.url = QUrl(QStringLiteral("http://127.0.0.1:1/echo"));
    const HttpResponse refused = http.Send(once);
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_FALSE(refused.bodySent);
}

TEST_F(HttpClientTest, RedirectsAreRefusedUnlessTheRequestAllowsThem) {
    server.Put("doc.txt", "document");
    for (const Method method : kMethods) {
        const HttpResponse refused = http.Send(Request(method, "/redirect/1/doc.txt", 1000));
        EXPECT_EQ(refused.outcome, Outcome::Redirected) << NameOf(method);
        EXPECT_TRUE(refused.body.empty()) << NameOf(method);
    }
    EXPECT_FALSE(server.Requests().contains(QStringLiteral("/doc.txt"))) << "the target was never asked";
    HttpRequest allowed = Request(Method::Get, "/redirect/2/doc.txt", 1000);
    allowed.maxRedirects = 2;
    const HttpResponse followed = http.Send(allowed);
    EXPECT_EQ(followed.body, "document") << static_cast<int>(followed.outcome) << " "
                                         << followed.errorText.toStdString();
    allowed.url = QUrl(server.Address() + "/redirect/3/doc.txt");
    EXPECT_FALSE(http.Send(allowed).Complete());
}

TEST_F(HttpClientTest, TheDeadlineEndsATrickleAndOnlyHttpIsSpoken) {
    for (const Method method : kMethods) {
        HttpRequest request = Request(method, "/drip", 1 << 20);
        request.deadline = QDeadlineTimer(400);
        const HttpResponse response = http.Send(request);
        EXPECT_EQ(response.outcome, Outcome::TimedOut) << NameOf(method);
        EXPECT_TRUE(response.body.empty());
        request.deadline = QDeadlineTimer(0);
        EXPECT_EQ(http.Send(request).outcome, Outcome::TimedOut) << NameOf(method) << ": past it before the start";
    }
    for (const char* address : {"file:///etc/hostname", "data:text/plain,abc", "http://127.0.0.1:1/closed"}) {
        HttpRequest request = Request(Method::Get, "/", 1000);
        request.url = QUrl(QString::fromLatin1(address));
        EXPECT_EQ(http.Send(request).outcome, Outcome::Failed) << address;
    }
}

TEST_F(HttpClientTest, AbortEndsARunningRequest) {
    Counting progress;
    progress.onPiece = [&] { http.Abort(); };
    HttpRequest request = Request(Method::Get, "/drip", 1 << 20);
    request.progress = &progress;
    EXPECT_EQ(http.Send(request).outcome, Outcome::Aborted);
    server.Put("doc.txt", "document");
    EXPECT_EQ(http.Send(Request(Method::Get, "/doc.txt", 100)).body, "document") << "the next one runs";
}

// The peak resident memory since the last reset, in KiB; nothing where the system
// cannot tell or reset it.
std::optional<long> PeakKibSinceReset(bool reset) {
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return std::nullopt;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return std::nullopt;
}

// The server sends as fast as it can, without a length and without end: the whole
// transfer costs about its cap. A GET is also checked while the program is busy
// elsewhere (a slow repaint, say): what Qt holds meanwhile must stay small. Qt 6.4's
// network thread goes on reading a POST's answer while the window's thread is blocked,
// so a POST is checked without the pause (the gateway's POSTs report no progress and
// so never block).
TEST_F(HttpClientTest, AnEndlessAnswerCostsNoMoreThanItsCap) {
    constexpr std::size_t kCap = std::size_t{4} << 20;
    for (const Method method : kMethods) {
        const std::optional<long> before = PeakKibSinceReset(true);
        Counting progress;
        progress.onPiece = [&] {
            if (progress.pieces == 1 && method == Method::Get) QThread::msleep(3000);
        };
        HttpRequest request = Request(method, "/flood", kCap);
        request.progress = &progress;
        const HttpResponse response = http.Send(request);
        EXPECT_EQ(response.outcome, Outcome::TooLarge) << NameOf(method);
        EXPECT_TRUE(response.body.empty());
        EXPECT_TRUE(server.WaitForRequest(QStringLiteral("gone /flood"))) << NameOf(method) << ": the client left";
        if (before) {
            const long grownKib = *PeakKibSinceReset(false) - *before;
            // The body itself may reach the cap and, while its string grows, twice that;
            // the allocator keeps some of it. Qt reading without a bound during the GET's
            // stall grows by hundreds of MiB here, far past this.
            EXPECT_LT(grownKib, 6 * static_cast<long>(kCap / 1024))
                << NameOf(method) << " grew by " << grownKib << " KiB";
        }
    }
}

TEST_F(HttpClientTest, AForgottenRequestReadsNoMoreThanItsCap) {
    HttpRequest request = Request(Method::Get, "/flood", 16 * 1024);
    http.SendAndForget(request);
    EXPECT_TRUE(server.WaitForRequest(QStringLiteral("gone /flood"), 10000)) << "the client left once past the cap";
}

}  // namespace
}  // namespace zeznik::platform
