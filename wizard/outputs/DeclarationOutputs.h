// The declaration's outputs as the program makes them: printing and PDF files through
// the printing core, the hand-off through the e-filing core, and the online usage
// ping after a hand-off. The window, zeznik-tool and the tests use this one class;
// what differs between them is the host's dialogs and the printer given here.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efiling/core/DesktopHandoff.h"
#include "efiling/core/GatewayFiling.h"
#include "efiling/core/HouseholdReturns.h"
#include "launcher/core/UsagePing.h"
#include "platform/Settings.h"
#include "printing/core/PrintManager.h"
#include "wizard/core/Outputs.h"

namespace zeznik::wizard {

struct OutputsSettings {
    // The running program's version text, sent with the usage ping.
    std::string versionText;
    // Where the e-filing desktop application keeps its data; the user's application
    // data folder at the moment of sending when empty.
    std::filesystem::path applicationData;
    // The printer and PDF settings (margins, scale factors, font).
    platform::UserSettings printSettings = platform::UserSettings::ForKey(printing::kPrintSettingsKey);
    efiling::HandoffSettings handoff;
    // The gateway filed with; empty: the user's setting "Bramka/Adres", else the test
    // gateway.
    std::string gatewayAddress;
    // The address is a test double of one's own (no question before it is used).
    bool gatewayTestDouble = false;
    // The first pause before asking for a receipt.
    std::chrono::milliseconds gatewayFirstPause{5000};
};

class DeclarationOutputs final : public Outputs {
public:
    // printer, screen and ping outlive this object. Without a printer (a batch run)
    // printing is as if its set-up had been cancelled.
    DeclarationOutputs(printing::PrintHost* printer, const printing::PrintScreen& screen,
                       launcher::UsagePingSender& ping, OutputsSettings settings);

    void PrintAll(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) override;
    void SavePdfs(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) override;
    void HandOff(WizardHost& host, const TParser& parser) override;
    void FileWithGateway(WizardHost& host, const TParser& parser, const std::string& declarationPath) override;
    void FetchReceipt(WizardHost& host, const std::string& declarationPath, const std::string& recordId) override;
    void SaveReceiptPdf(WizardHost& host, const std::string& declarationPath, const std::string& recordId) override;
    bool HoldsFiledReturn(const std::string& declarationPath) const override;

    // What the last SavePdfs wrote (empty when it was cancelled or declined).
    const std::vector<std::string>& WrittenPdfs() const { return writtenPdfs_; }
    // The drafts the last HandOff wrote, and how it ended.
    const std::vector<efiling::DraftRecord>& Drafts() const { return drafts_; }
    efiling::TDesktopHandoff::Outcome HandoffOutcome() const { return outcome_; }
    // How each return of the last FileWithGateway ended, in filing order, and the returns
    // themselves; the last FetchReceipt's outcome.
    const std::vector<efiling::FilingOutcome>& Filings() const { return filings_; }
    const std::vector<efiling::Return>& FiledReturns() const { return filedReturns_; }
    const std::optional<efiling::FilingOutcome>& Fetched() const { return fetched_; }
    // The authorisation data the last filing signed each return with, in filing order
    // (for the tests: they never leave this object otherwise).
    const std::vector<efiling::AuthorisationData>& SignedWith() const { return signedWith_; }
    // The transport FileWithGateway uses (tests point it at a local gateway); HTTPS
    // over Qt Network when none is set. It must outlive this object.
    void SetGatewayTransport(efiling::GatewayTransport* transport) { transport_ = transport; }

private:
    printing::PrintHost* printer_;
    const printing::PrintScreen& screen_;
    launcher::UsagePingSender& ping_;
    OutputsSettings settings_;
    std::vector<std::string> writtenPdfs_;
    std::vector<efiling::DraftRecord> drafts_;
    efiling::TDesktopHandoff::Outcome outcome_ = efiling::TDesktopHandoff::Outcome::NotInstalled;
    std::vector<efiling::FilingOutcome> filings_;
    std::vector<efiling::Return> filedReturns_;
    std::vector<efiling::AuthorisationData> signedWith_;
    std::optional<efiling::FilingOutcome> fetched_;
    // What the user gave when the declaration did not hold the data, for this session only:
    // never written to the declaration.
    std::map<efiling::Signer, efiling::AuthorisationData> givenAuthorisation_;
    efiling::GatewayTransport* transport_ = nullptr;
    std::unique_ptr<efiling::GatewayTransport> ownTransport_;

    efiling::GatewaySettings Gateway() const;
    efiling::GatewayTransport& Transport();
    std::optional<efiling::AuthorisationData> SignerData(WizardHost& host, const TParser& parser,
                                                         efiling::Signer signer);
};

// The question before PDF files are replaced, naming the folder (engine path) and
// the files there; engine text.
std::string ReplacePdfQuestion(const std::string& folder, const std::vector<std::string>& names);

}  // namespace zeznik::wizard
