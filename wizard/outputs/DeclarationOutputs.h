// The declaration's outputs as the program makes them: printing and PDF files through
// the printing core, the hand-off through the e-filing core, and the online usage
// ping after a hand-off. The window, zeznik-tool and the tests use this one class;
// what differs between them is the host's dialogs and the printer given here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "efiling/core/DesktopHandoff.h"
#include "efiling/core/GatewayFiling.h"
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

    // What the last SavePdfs wrote (empty when it was cancelled or declined).
    const std::vector<std::string>& WrittenPdfs() const { return writtenPdfs_; }
    // The drafts the last HandOff wrote, and how it ended.
    const std::vector<efiling::DraftRecord>& Drafts() const { return drafts_; }
    efiling::TDesktopHandoff::Outcome HandoffOutcome() const { return outcome_; }
    // How each form of the last FileWithGateway ended, in filing order.
    const std::vector<efiling::FilingOutcome>& Filings() const { return filings_; }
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
    efiling::GatewayTransport* transport_ = nullptr;
};

// The question before PDF files are replaced, naming the folder (engine path) and
// the files there; engine text.
std::string ReplacePdfQuestion(const std::string& folder, const std::vector<std::string>& names);

}  // namespace zeznik::wizard
