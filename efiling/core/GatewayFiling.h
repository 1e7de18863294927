// Filing a return straight with the e-filing gateway: the checks, the send, the
// questions for the receipt with growing pauses, and the record of it all beside the
// declaration. The transport is an interface (efiling/net carries it over HTTPS), so
// the window, zeznik-tool and the tests run this same code.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewayDocument.h"
#include "efiling/core/GatewaySoap.h"
#include "engine/Errors.h"

namespace zeznik::efiling {

// No answer came: no connection, a certificate that does not verify, the deadline,
// an HTTP error. what() is a Polish sentence (UTF-8) for the user; it never holds
// the request.
class GatewayTransportError : public EngineError {
public:
    using EngineError::EngineError;
};

class GatewayTransport {
public:
    virtual ~GatewayTransport() = default;
    // Posts the request to the address and returns the answer's body;
    // GatewayTransportError when none came.
    virtual std::string Post(const std::string& address, const SoapRequest& request) = 0;
    // Waits between two questions for the receipt (the window stays alive).
    virtual void Pause(std::chrono::milliseconds pause) = 0;
};

struct GatewaySettings {
    std::string address{kTestGateway};
    // The pause before the first question for the receipt; each next one doubles,
    // up to longestPause, for at most maxQuestions questions (about three minutes by
    // default: a receipt that takes longer is fetched later from the filings window).
    std::chrono::milliseconds firstPause{5000};
    std::chrono::milliseconds longestPause{60000};
    int maxQuestions = 6;
};

// Asks the user a yes/no question (Polish, UTF-8); true only on an explicit yes.
using ConfirmQuestion = std::function<bool(const std::string& question)>;
// One line of progress for the user (Polish, UTF-8).
using ProgressReport = std::function<void(const std::string& line)>;

struct FilingOutcome {
    enum class Result {
        Accepted,  // 200 and the receipt stored
        Refused,   // a final refusal
        Pending,   // sent, the receipt not there yet: fetch it later from the list
        NotSent,   // stopped before anything left the computer
        Failed,    // sent, but no usable answer
    };
    Result result = Result::NotSent;
    std::string message;  // Polish, UTF-8
    std::optional<FilingRecord> record;
    int status = 0;
    std::filesystem::path upoPath;
};

// True when the address names the production gateway's host.
bool IsProductionAddress(std::string_view address);
// The question asked before production is used.
std::string ProductionQuestion(std::string_view address);

class GatewayFiling {
public:
    // declarationPath: the .dpit the records go beside; writerXml: the XML writer's
    // document (UTF-8, as zeznik-tool xml prints it). The transport and the callbacks
    // must outlive the object.
    GatewayFiling(std::filesystem::path declarationPath, std::string writerXml, AuthorisationData authorisation,
                  GatewaySettings settings, GatewayTransport& transport, ConfirmQuestion confirm,
                  ProgressReport progress = {});

    // The whole filing. Nothing is sent to an address that is not https, to the
    // production gateway without a yes to ProductionQuestion, or with authorisation
    // data CheckAuthorisation refuses. A FileError of the record store ends it.
    FilingOutcome Run();

private:
    std::filesystem::path declarationPath_;
    std::string writerXml_;
    AuthorisationData authorisation_;
    GatewaySettings settings_;
    GatewayTransport& transport_;
    ConfirmQuestion confirm_;
    ProgressReport progress_;
};

// Asks again for the receipt of a recorded filing that has none, with the same
// pauses as a filing (the record's own gateway address is used).
FilingOutcome FetchReceipt(const FilingStore& store, const std::string& recordId, const GatewaySettings& settings,
                           GatewayTransport& transport, ProgressReport progress = {});

}  // namespace zeznik::efiling
