// HTTPS POST of the gateway's SOAP requests through the program's HTTP client. The body
// carries the taxpayer's authorisation data, so nothing here logs or keeps it.
#include "efiling/net/GatewayTransport.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include "platform/Settings.h"

namespace zeznik::efiling {

std::string GatewayAddress(const platform::UserSettings& settings) {
    const std::optional<std::string> configured = settings.ReadText("Bramka/Adres");
    return configured && !configured->empty() ? *configured : std::string(kTestGateway);
}

QtGatewayTransport::QtGatewayTransport(std::chrono::milliseconds requestDeadline) : requestDeadline_(requestDeadline) {}

bool QtGatewayTransport::AddTrustedAuthorities(const std::filesystem::path& pemFile) {
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(QString::fromStdU16String(pemFile.u16string()), QSsl::Pem);
    extraAuthorities_ += certificates;
    return !certificates.isEmpty();
}

std::string QtGatewayTransport::Post(const std::string& address, const SoapRequest& request) {
    const QUrl url(QString::fromStdString(address));
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw GatewayTransportError("Adres bramki musi zaczynać się od https:// (połączenie szyfrowane).");

    platform::HttpRequest http;
    http.method = platform::HttpRequest::Method::Post;
    http.url = url;
    http.body = QByteArray::fromStdString(request.body);
    http.contentType = QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1\"")
                           .arg(QString::fromStdString(request.action))
                           .toUtf8();
    http.maxSize = kGatewayAnswerCap;
    http.deadline = QDeadlineTimer(requestDeadline_);
    http.silenceMs = static_cast<int>(requestDeadline_.count());
    // A redirection would resend the authorisation data somewhere else: never follow
    // one. A certificate that does not verify ends the request before a byte of the
    // body leaves.
    http.maxRedirects = 0;
    http.extraAuthorities = extraAuthorities_;

    const platform::HttpResponse answer = http_.Send(http);
    using Outcome = platform::HttpResponse::Outcome;
    switch (answer.outcome) {
        case Outcome::Complete:
            // A SOAP fault comes with 500 and a body; it is read as an answer.
            if (answer.status >= 400 && answer.body.empty()) break;
            return answer.body;
        case Outcome::Untrusted:
            throw GatewayTransportError(
                "Nie można bezpiecznie połączyć się z bramką: jej certyfikat nie został zweryfikowany. "
                "Zeznania nie wysłano.");
        case Outcome::TimedOut:
        case Outcome::Aborted:
            throw GatewayTransportError("Bramka nie odpowiedziała w wyznaczonym czasie (" +
                                        std::to_string(requestDeadline_.count() / 1000) + " s).");
        case Outcome::TooLarge:
            throw GatewayTransportError("Odpowiedź bramki jest za duża (ponad " +
                                        std::to_string(kGatewayAnswerCap >> 20) +
                                        " MiB) i została odrzucona. Spróbuj ponownie później.");
        case Outcome::Redirected:
            throw GatewayTransportError(
                "Bramka odesłała pod inny adres. Dane autoryzujące nie zostały tam wysłane; sprawdź adres bramki.");
        case Outcome::Failed:
        case Outcome::BadLength:
        case Outcome::Truncated:
            break;
    }
    throw GatewayTransportError("Nie można połączyć się z bramką (" + answer.errorText.toStdString() + ").");
}

void QtGatewayTransport::Pause(std::chrono::milliseconds pause) {
    if (pause.count() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace zeznik::efiling
