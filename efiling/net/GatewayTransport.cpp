// HTTPS POST of the gateway's SOAP requests, waiting in a local event loop. The body
// carries the taxpayer's authorisation data, so nothing here logs or keeps it.
#include "efiling/net/GatewayTransport.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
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

    QNetworkRequest http(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraAuthorities_.isEmpty()) tls.addCaCertificates(extraAuthorities_);
    http.setSslConfiguration(tls);
    http.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1\"")
                       .arg(QString::fromStdString(request.action)));
    http.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    http.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirection would resend the authorisation data somewhere else: never follow one.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    http.setTransferTimeout(static_cast<int>(requestDeadline_.count()));

    QNetworkReply* reply = manager_.post(http, QByteArray::fromStdString(request.body));
    bool certificateFailed = false;
    bool deadlinePassed = false;
    // No ignoreSslErrors anywhere: a certificate that does not verify ends the request
    // before a byte of the body leaves.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&](const QList<QSslError>&) { certificateFailed = true; });
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        deadlinePassed = true;
        reply->abort();
    });
    deadline.start(requestDeadline_);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    deadline.stop();

    const QByteArray body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    if (certificateFailed || error == QNetworkReply::SslHandshakeFailedError)
        throw GatewayTransportError(
            "Nie można bezpiecznie połączyć się z bramką: jej certyfikat nie został zweryfikowany. "
            "Zeznania nie wysłano.");
    if (deadlinePassed || error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
        throw GatewayTransportError("Bramka nie odpowiedziała w wyznaczonym czasie (" +
                                    std::to_string(requestDeadline_.count() / 1000) + " s).");
    // A SOAP fault comes with 500 and a body; it is read as an answer.
    if (status == 0 || (error != QNetworkReply::NoError && body.isEmpty()))
        throw GatewayTransportError("Nie można połączyć się z bramką (" + reply->errorString().toStdString() + ").");
    return body.toStdString();
}

void QtGatewayTransport::Pause(std::chrono::milliseconds pause) {
    if (pause.count() <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace zeznik::efiling
