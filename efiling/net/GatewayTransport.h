// The gateway's transport over the program's HTTP client: HTTPS with the peer's certificate always
// verified, one deadline per request, pauses that keep the event loop running.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <chrono>
#include <cstddef>
#include <filesystem>

#include "efiling/core/GatewayFiling.h"
#include "platform/http/HttpClient.h"

namespace zeznik::platform {
class UserSettings;
}

namespace zeznik::efiling {

// The gateway filed with: the setting "Bramka/Adres", the test gateway when it is
// unset or empty.
std::string GatewayAddress(const platform::UserSettings& settings);

// The most of one gateway answer that is read: a receipt (UPO) is a few kilobytes, a
// SOAP fault less.
inline constexpr std::size_t kGatewayAnswerCap = std::size_t{4} << 20;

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
    platform::QtHttpClient http_;
    QList<QSslCertificate> extraAuthorities_;
    std::chrono::milliseconds requestDeadline_;
};

}  // namespace zeznik::efiling
