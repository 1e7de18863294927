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
    http.sendOnce = request.actsOnce;

    using Outcome = platform::HttpResponse::Outcome;
    platform::HttpResponse answer = http_.Send(http);
    // A return that never fully left (a refused connection, an old connection closed
    // before the document went out) cannot have been filed: that one is tried once more.
    if (request.actsOnce && answer.outcome == Outcome::Failed && !answer.bodySent) answer = http_.Send(http);
    const bool unknown = request.actsOnce && answer.bodySent;
    std::string reason;
    switch (answer.outcome) {
        case Outcome::Complete:
            // A SOAP fault comes with 500 and a body; it is read as an answer.
            if (answer.status < 400 || !answer.body.empty()) return answer.body;
            reason = "Bramka odpowiedziała błędem HTTP " + std::to_string(answer.status) + ".";
            break;
        case Outcome::Untrusted:
            throw GatewayTransportError(
                "Nie można bezpiecznie połączyć się z bramką: jej certyfikat nie został zweryfikowany. "
                "Zeznania nie wysłano.");
        case Outcome::TimedOut:
        case Outcome::Aborted:
            reason = "Bramka nie odpowiedziała w wyznaczonym czasie (" +
                     std::to_string(requestDeadline_.count() / 1000) + " s).";
            break;
        case Outcome::TooLarge:
            reason = "Odpowiedź bramki jest za duża (ponad " + std::to_string(kGatewayAnswerCap >> 20) +
                     " MiB) i została odrzucona.";
            if (!unknown) reason += " Spróbuj ponownie później.";
            break;
        case Outcome::Redirected:
            reason = "Bramka odesłała pod inny adres. Dane autoryzujące nie zostały tam wysłane; sprawdź adres bramki.";
            break;
        case Outcome::Failed:
        case Outcome::BadLength:
        case Outcome::Truncated:
            reason = unknown ? "Połączenie z bramką zerwało się po wysłaniu całego zeznania, przed odpowiedzią (" +
                                   answer.errorText.toStdString() + ")."
                             : "Nie można połączyć się z bramką (" + answer.errorText.toStdString() + ").";
            break;
    }
    if (!unknown) throw GatewayTransportError(reason);
    // The gateway may hold the return: sending it again at once could file it twice.
    throw GatewayTransportError(
        reason +
            " Zeznanie dotarło do bramki w całości, ale nie wiadomo, czy bramka przyjęła zeznanie. Nie wysyłaj go "
            "od razu ponownie: sprawdź połączenie i dopiero wtedy wyślij je jeszcze raz. Jeżeli bramka odpowie "
            "wtedy statusem 411, zeznanie zostało złożone za pierwszym razem.",
        true);
}

void QtGatewayTransport::Pause(std::chrono::milliseconds pause) {
    if (pause.count() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace zeznik::efiling
