// The declaration's outputs over the printing and e-filing cores.
#include "wizard/outputs/DeclarationOutputs.h"

#include <QDir>
#include <QString>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/GatewayDocument.h"
#include "efiling/net/GatewayTransport.h"
#include "engine/CodePage.h"
#include "platform/Folders.h"
#include "wizard/core/glowna_host.h"

namespace zeznik::wizard {

namespace {

// The hand-off's messages and instructions through the wizard's host; the drafts it
// writes are kept for the caller.
class HostHandoff final : public efiling::HandoffHost {
public:
    HostHandoff(WizardHost& host, std::vector<efiling::DraftRecord>& drafts) : host_(host), drafts_(drafts) {}
    void ShowMessage(const std::string& caption, const std::string& text) override {
        host_.ShowMessage(caption, text, false);
    }
    void DraftWritten(const efiling::DraftRecord& draft) override { drafts_.push_back(draft); }
    void ShowInstructions() override { host_.ShowHandoffInstructions(); }

private:
    WizardHost& host_;
    std::vector<efiling::DraftRecord>& drafts_;
};

// The online ping once the drafts are in the desktop application.
class OnlinePing final : public efiling::UsagePing {
public:
    OnlinePing(launcher::UsagePingSender& sender, const std::string& versionText)
        : sender_(sender), versionText_(versionText) {}
    void SendOnlinePing() override { sender_.SendUsagePing(launcher::PingKind::Online, versionText_); }

private:
    launcher::UsagePingSender& sender_;
    const std::string& versionText_;
};

}  // namespace

std::string ReplacePdfQuestion(const std::string& folder, const std::vector<std::string>& names) {
    const QString where = QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdString(Cp1250ToUtf8(folder))));
    QString text;
    if (names.size() == 1) {
        text = QStringLiteral("W katalogu %1 jest już plik %2.\nCzy chcesz go zastąpić?")
                   .arg(where, QString::fromStdString(Cp1250ToUtf8(names.front())));
    } else {
        text = QStringLiteral("W katalogu %1 są już pliki:\n").arg(where);
        for (const std::string& name : names)
            text += QString::fromStdString(Cp1250ToUtf8(name)) + '\n';
        text += QStringLiteral("Czy chcesz je zastąpić?");
    }
    return Utf8ToCp1250(text.toStdString());
}

DeclarationOutputs::DeclarationOutputs(printing::PrintHost* printer, const printing::PrintScreen& screen,
                                       launcher::UsagePingSender& ping, OutputsSettings settings)
    : printer_(printer), screen_(screen), ping_(ping), settings_(std::move(settings)) {}

void DeclarationOutputs::PrintAll(WizardHost&, const TParser& parser, const std::vector<PrintTab>& tabs) {
    if (printer_) printing::PrintAllForms(parser, tabs, *printer_, screen_, settings_.printSettings);
}

void DeclarationOutputs::SavePdfs(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) {
    writtenPdfs_.clear();
    std::optional<std::string> folder = host.ChoosePdfFolder();
    if (!folder) return;
    if (!folder->empty() && folder->back() != '/') *folder += '/';
    // Somebody else's return may lie there under the same name: nothing is replaced
    // unasked. The question comes before the hourglass.
    const std::vector<std::string> existing = printing::ExistingPdfFiles(tabs, *folder);
    if (!existing.empty() && host.ShowMessage(Utf8ToCp1250("Uwaga"), ReplacePdfQuestion(*folder, existing), true) !=
                                 pages::PageHost::Answer::Yes)
        return;
    const HostBusy busy(host);
    writtenPdfs_ = printing::SaveFormsAsPdf(parser, tabs, *folder, screen_, settings_.printSettings);
}

void DeclarationOutputs::HandOff(WizardHost& host, const TParser& parser) {
    drafts_.clear();
    HostHandoff handoffHost(host, drafts_);
    OnlinePing online(ping_, settings_.versionText);
    efiling::TDesktopHandoff handoff(parser, handoffHost, online, settings_.handoff);
    // Looked up at the moment of sending: the desktop application may have been
    // installed while the program runs.
    outcome_ = handoff.Wylijinternetem1Click(settings_.applicationData.empty() ? platform::ApplicationDataFolder()
                                                                               : settings_.applicationData);
}

void DeclarationOutputs::FileWithGateway(WizardHost& host, const TParser& parser, const std::string& declarationPath) {
    filings_.clear();
    efiling::GatewaySettings gateway;
    gateway.address =
        settings_.gatewayAddress.empty() ? efiling::GatewayAddress(settings_.printSettings) : settings_.gatewayAddress;
    std::optional<efiling::QtGatewayTransport> ownTransport;
    efiling::GatewayTransport* transport = transport_;
    if (!transport) transport = &ownTransport.emplace();
    const auto confirm = [&host](const std::string& question) {
        return host.ShowMessage(Utf8ToCp1250("Bramka produkcyjna"), Utf8ToCp1250(question), true) ==
               pages::PageHost::Answer::Yes;
    };
    const std::filesystem::path path(
        std::u8string(reinterpret_cast<const char8_t*>(Cp1250ToUtf8(declarationPath).c_str())));
    const efiling::AuthorisationData authorisation = efiling::AuthorisationFromValues(parser);
    bool recorded = false;
    for (const std::string& form : efiling::ProducedForms(parser)) {
        efiling::FilingOutcome outcome;
        {
            const HostBusy busy(host);
            efiling::GatewayFiling filing(path, efiling::DeclarationXmlUtf8(parser, form), authorisation, gateway,
                                          *transport, confirm);
            outcome = filing.Run();
        }
        recorded = recorded || outcome.record.has_value();
        const bool accepted = outcome.result == efiling::FilingOutcome::Result::Accepted;
        host.ShowMessage(Utf8ToCp1250(accepted ? "Informacja" : "Uwaga"), Utf8ToCp1250(form + ": " + outcome.message),
                         false);
        filings_.push_back(std::move(outcome));
        // A refusal or a failure stops the rest: the same data would be refused again.
        if (!accepted && filings_.back().result != efiling::FilingOutcome::Result::Pending) break;
    }
    if (recorded) host.ShowFilings(declarationPath);
}

}  // namespace zeznik::wizard
