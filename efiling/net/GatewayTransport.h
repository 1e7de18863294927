// The gateway's transport over Qt Network: HTTPS with the peer's certificate always
// verified, one deadline per request, pauses that keep the event loop running.
#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <chrono>
#include <filesystem>

#include "efiling/core/GatewayFiling.h"

namespace zeznik::platform {
class UserSettings;
}

namespace zeznik::efiling {

// The gateway filed with: the setting "Bramka/Adres", the test gateway when it is
// unset or empty.
std::string GatewayAddress(const platform::UserSettings& settings);

class QtGatewayTransport final : public GatewayTransport {
public:
    // requestDeadline: how long one request may take from start to its last byte.
    explicit QtGatewayTransport(std::chrono::milliseconds requestDeadline = std::chrono::seconds(60));

    // Trusts these authorities besides the system's (a test gateway of one's own).
    // The peer is verified either way. False when the file holds no certificate.
    bool AddTrustedAuthorities(const std::filesystem::path& pemFile);

    std::string Post(const std::string& address, const SoapRequest& request) override;
    void Pause(std::chrono::milliseconds pause) override;

private:
    QNetworkAccessManager manager_;
    QList<QSslCertificate> extraAuthorities_;
    std::chrono::milliseconds requestDeadline_;
};

}  // namespace zeznik::efiling
