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
    explicit GatewayTransportError(const std::string& message, bool mayHaveArrived = false)
        : EngineError(message), mayHaveArrived_(mayHaveArrived) {}
    // The whole request had gone out: the gateway may have acted on it.
    bool MayHaveArrived() const { return mayHaveArrived_; }

private:
    bool mayHaveArrived_ = false;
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
    // The address is a stand-in for the test gateway (a mock of one's own): filed with
    // without the question that any other host than the test gateway gets.
    bool testDouble = false;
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
// The wait before the next question for the receipt, the host's to show: question counts
// from 1 to questions. False when the user cancelled the wait: the filing stays recorded and
// its receipt can be fetched later. Unset: the transport's Pause, never cancelled.
using ReceiptWait = std::function<bool(std::chrono::milliseconds pause, int question, int questions)>;

struct FilingOutcome {
    enum class Result {
        Accepted,   // 200 and the receipt stored
        Refused,    // a final refusal
        Duplicate,  // 411: the return was filed before and that filing stands (firstRecord, upoPath)
        Pending,    // sent, the receipt not there yet (or its wait cancelled): fetch it later
        NotSent,    // stopped before anything left the computer
        Failed,     // sent, but no usable answer
    };
    Result result = Result::NotSent;
    std::string message;  // Polish, UTF-8
    std::optional<FilingRecord> record;
    int status = 0;
    std::filesystem::path upoPath;  // with Duplicate: the first filing's receipt, when it is kept
    std::string firstRecord;        // with Duplicate: the first filing's record, when it is kept
    bool cancelled = false;         // the user cancelled the wait for the receipt
};

// The address's host as compared: lower case, without a trailing dot (the port and the
// rest of the address left out); empty for no address.
std::string NormalisedHost(std::string_view address);
// True when the address names the production gateway's host (or one under it).
bool IsProductionAddress(std::string_view address);
// True when the address names the test gateway's host.
bool IsTestAddress(std::string_view address);
// The question asked before any host but the test gateway's is used: the production
// gateway's own wording, or one for an address that is neither.
std::string ProductionQuestion(std::string_view address);

class GatewayFiling {
public:
    // declarationPath: the .dpit the records go beside; document: the return's document,
    // signed with the signer's authorisation data. The transport and the callbacks must
    // outlive the object.
    GatewayFiling(std::filesystem::path declarationPath, ReturnDocument document, Signer signer,
                  AuthorisationData authorisation, GatewaySettings settings, GatewayTransport& transport,
                  ConfirmQuestion confirm, ProgressReport progress = {}, ReceiptWait wait = {});

    // The whole filing. Nothing is sent to an address that is not https, to any host
    // but the test gateway's without a yes to ProductionQuestion (unless the settings
    // name a test double), or with authorisation data CheckAuthorisation refuses. A
    // record that cannot be written (a full disk) ends it with a message that says
    // what the gateway has; the record saved before stays whole.
    FilingOutcome Run();

    // Asked when an earlier filing of this very return is still in flight (its run died
    // or lost the line after the return went out): a yes files it again, knowingly; the
    // gateway then answers 411 if it holds the first copy. Without it, or with a no,
    // nothing is sent.
    void SetResendQuestion(ConfirmQuestion resend) { resend_ = std::move(resend); }

    // The filed declaration a correction saved as a new file was made from: its accepted
    // filing of the same form and signer is what the correction's record links when the
    // correction's own declaration has none.
    void SetCorrectedDeclaration(std::filesystem::path corrected) { corrected_ = std::move(corrected); }

    // The question SetResendQuestion's callback gets (Polish, UTF-8).
    static std::string ResendQuestion(const FilingRecord& unsettled);

private:
    FilingOutcome Send(const FilingStore& store, FilingRecord& record);

    std::filesystem::path declarationPath_;
    ReturnDocument document_;
    Signer signer_;
    AuthorisationData authorisation_;
    GatewaySettings settings_;
    GatewayTransport& transport_;
    ConfirmQuestion confirm_;
    ConfirmQuestion resend_;
    ProgressReport progress_;
    ReceiptWait wait_;
    std::filesystem::path corrected_;
};

// Asks again for the receipt of a recorded filing that has none, with the same
// pauses as a filing (the record's own gateway address is used).
FilingOutcome FetchReceipt(const FilingStore& store, const std::string& recordId, const GatewaySettings& settings,
                           GatewayTransport& transport, ProgressReport progress = {}, ReceiptWait wait = {});

}  // namespace zeznik::efiling
