// The declaration's outputs over the printing and e-filing cores.
#include "wizard/outputs/DeclarationOutputs.h"

#include <QDir>
#include <QString>
#include <fstream>
#include <iterator>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewayDocument.h"
#include "efiling/net/GatewayTransport.h"
#include "engine/AuthorisationValues.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "platform/Folders.h"
#include "wizard/core/glowna_host.h"

namespace zeznik::wizard {

namespace {

// The hand-off's messages and instructions through the wizard's host; the drafts it
// writes are kept for the caller.
class HostHandoff final : public efiling::HandoffHost {
public:
    // Holds only references: HandOff builds it on the stack after clearing drafts_, so the vector
    // receives just the drafts of that one hand-off.
    HostHandoff(WizardHost& host, std::vector<efiling::DraftRecord>& drafts) : host_(host), drafts_(drafts) {}
    void ShowMessage(const std::string& caption, const std::string& text) override {
        // The false flag shows a plain message; the yes/no questions elsewhere in this file pass
        // true and compare the answer with Yes.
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
    // Keeps a reference to the version text; HandOff passes settings_.versionText, owned by the
    // DeclarationOutputs.
    OnlinePing(launcher::UsagePingSender& sender, const std::string& versionText)
        : sender_(sender), versionText_(versionText) {}
    void SendOnlinePing() override { sender_.SendUsagePing(launcher::PingKind::Online, versionText_); }

private:
    launcher::UsagePingSender& sender_;
    const std::string& versionText_;
};

}  // namespace

// The folder and names arrive in CP1250 and are converted to UTF-8 for Qt, and the folder is
// cleaned and shown with native separators. One name gives the singular sentence, several are
// listed one per line, and the text goes back to CP1250 for the host.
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
    // printer_ may be null, and then nothing is printed.
    if (printer_) printing::PrintAllForms(parser, tabs, *printer_, screen_, settings_.printSettings);
}

void DeclarationOutputs::SavePdfs(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) {
    // Cleared first, so a cancelled folder choice or a declined replacement leaves no stale list.
    writtenPdfs_.clear();
    std::optional<std::string> folder = host.ChoosePdfFolder();
    if (!folder) return;
    // A trailing slash lets file names be appended directly; an empty folder is left as it is.
    if (!folder->empty() && folder->back() != '/') *folder += '/';
    // Somebody else's return may lie there under the same name: nothing is replaced
    // unasked. The question comes before the hourglass.
    const std::vector<std::string> existing = printing::ExistingPdfFiles(tabs, *folder);
    if (!existing.empty() && host.ShowMessage(Utf8ToCp1250("Uwaga"), ReplacePdfQuestion(*folder, existing), true) !=
                                 pages::PageHost::Answer::Yes)
        return;
    // The guard lives until the function returns, covering only the writing of the forms.
    const HostBusy busy(host);
    writtenPdfs_ = printing::SaveFormsAsPdf(parser, tabs, *folder, screen_, settings_.printSettings);
}

void DeclarationOutputs::HandOff(WizardHost& host, const TParser& parser) {
    // Only the drafts of this hand-off remain, and outcome_ is replaced below on every call.
    drafts_.clear();
    HostHandoff handoffHost(host, drafts_);
    OnlinePing online(ping_, settings_.versionText);
    efiling::TDesktopHandoff handoff(parser, handoffHost, online, settings_.handoff);
    // Looked up at the moment of sending: the desktop application may have been
    // installed while the program runs.
    outcome_ = handoff.Wylijinternetem1Click(settings_.applicationData.empty() ? platform::ApplicationDataFolder()
                                                                               : settings_.applicationData);
}

// An empty configured address falls back to the one derived from the print settings.
efiling::GatewaySettings DeclarationOutputs::Gateway() const {
    efiling::GatewaySettings gateway;
    gateway.address =
        settings_.gatewayAddress.empty() ? efiling::GatewayAddress(settings_.printSettings) : settings_.gatewayAddress;
    gateway.testDouble = settings_.gatewayTestDouble;
    gateway.firstPause = settings_.gatewayFirstPause;
    return gateway;
}

efiling::GatewayTransport& DeclarationOutputs::Transport() {
    // An injected transport takes precedence; otherwise one Qt transport is created on first use
    // and reused by later filings and receipt fetches.
    if (transport_) return *transport_;
    if (!ownTransport_) ownTransport_ = std::make_unique<efiling::QtGatewayTransport>();
    return *ownTransport_;
}

namespace {

std::filesystem::path EnginePath(const std::string& path) {
    // Engine strings are CP1250, so the path is built from UTF-8 bytes to keep non-ASCII folder
    // and file names intact.
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Cp1250ToUtf8(path).c_str())));
}

// Converts UTF-8 text for the host, which takes engine (CP1250) text.
std::string Engine(const std::string& utf8) { return Utf8ToCp1250(utf8); }

// "podatnika" / "małżonka": whose data a question is about.
std::string Whose(efiling::Signer signer) {
    return signer == efiling::Signer::Spouse ? "małżonka (jego zeznanie PIT-38)" : "podatnika";
}

}  // namespace

std::optional<efiling::AuthorisationData> DeclarationOutputs::SignerData(WizardHost& host, const TParser& parser,
                                                                         efiling::Signer signer) {
    // Data the user confirmed in the dialog are reused without asking again. Data read only from
    // the declaration's values are not cached and are read again next time.
    const auto given = givenAuthorisation_.find(signer);
    if (given != givenAuthorisation_.end()) return given->second;
    efiling::AuthorisationData data = efiling::AuthorisationFromValues(parser, signer);
    const std::string_view birthName = signer == efiling::Signer::Spouse ? kAuthSpouseBirthDate : kAuthBirthDate;
    AuthorisationPrompt prompt;
    prompt.who = Engine(Whose(signer));
    prompt.identifier = Engine(data.identifier);
    prompt.firstName = Engine(data.firstName);
    prompt.surname = Engine(data.surname);
    // The birth date comes from its own variable, taken as trimmed text, not from the
    // authorisation data.
    prompt.birthDate = Trim(parser.Variables().GetValueOrEmpty(birthName).ToText());
    prompt.revenue = Engine(data.revenue);
    bool fromUser = false;
    // Leaves only with valid data, either with a revenue other than "0.00" or with zero confirmed
    // by Yes. Otherwise the dialog opens again; cancelling it returns nullopt, and the edited
    // texts are converted to UTF-8 and rebuilt into data.
    for (;;) {
        const std::vector<std::string> faults = efiling::CheckAuthorisation(data);
        if (faults.empty()) {
            // A revenue of 0 is what an unkept amount reads as after reopening: it goes
            // only once the user said it was really 0.
            if (data.revenue != "0.00") break;
            const std::string question = "Dane autoryzujące " + Whose(signer) +
                                         ": przychód z zeznania za rok 2015 wynosi 0,00 zł. Bramka odrzuci "
                                         "zeznanie, jeżeli w zeznaniu za 2015 rok wykazano przychód. Czy przychód "
                                         "za rok 2015 rzeczywiście wynosił 0 zł?";
            if (host.ShowMessage(Engine("Przychód 0 zł"), Engine(question), true) == pages::PageHost::Answer::Yes)
                break;
            prompt.faults = Engine("Wpisz kwotę przychodu z zeznania za rok 2015.");
        } else {
            std::string text;
            for (const std::string& fault : faults)
                text += (text.empty() ? "" : "\n") + fault;
            // Faults in data taken from the declaration are not shown on the first opening, only
            // after the user has edited once.
            prompt.faults = fromUser ? Engine(text) : std::string();
        }
        if (!host.AskAuthorisation(prompt)) return std::nullopt;
        fromUser = true;
        data = efiling::AuthorisationFromTexts(Cp1250ToUtf8(prompt.identifier), Cp1250ToUtf8(prompt.firstName),
                                               Cp1250ToUtf8(prompt.surname), Cp1250ToUtf8(prompt.birthDate),
                                               Cp1250ToUtf8(prompt.revenue));
    }
    if (fromUser) givenAuthorisation_[signer] = data;
    return data;
}

void DeclarationOutputs::FileWithGateway(WizardHost& host, const TParser& parser, const std::string& declarationPath) {
    // The three lists are cleared together and appended together per return, so index i refers to
    // the same return in each.
    filings_.clear();
    filedReturns_.clear();
    signedWith_.clear();
    const std::vector<efiling::Return> returns = efiling::HouseholdReturns(parser);
    if (returns.empty()) {
        host.ShowMessage(Engine("Uwaga"), Engine("To zeznanie nie tworzy żadnego formularza do wysłania."), false);
        return;
    }
    // Every signer's data before anything leaves: a household is not filed by halves
    // because one signer's data were missing.
    std::map<efiling::Signer, efiling::AuthorisationData> signers;
    for (const efiling::Return& produced : returns) {
        // A signer with several returns is asked for data once.
        if (signers.count(produced.signer)) continue;
        std::optional<efiling::AuthorisationData> data = SignerData(host, parser, produced.signer);
        if (!data) {
            host.ShowMessage(Engine("Informacja"),
                             Engine("Nie wysłano: bez danych autoryzujących " + Whose(produced.signer) +
                                    " zeznania nie można podpisać."),
                             false);
            return;
        }
        signers.emplace(produced.signer, std::move(*data));
    }
    const efiling::GatewaySettings gateway = Gateway();
    efiling::GatewayTransport& transport = Transport();
    // One answer for the household: the question is not asked again for each return.
    std::optional<bool> confirmed;
    // The first call asks and stores the answer; later calls reuse it, a No as well.
    const auto confirm = [&](const std::string& question) {
        if (!confirmed)
            confirmed =
                host.ShowMessage(Engine("Bramka produkcyjna"), Engine(question), true) == pages::PageHost::Answer::Yes;
        return *confirmed;
    };
    const auto progress = [&host](const std::string& line) { host.ShowFilingProgress(Engine(line)); };
    // The host waits through a callback that pauses on the same transport the filing uses.
    const auto wait = [&host, &transport](std::chrono::milliseconds pause, int question, int questions) {
        return host.WaitForReceipt(pause, question, questions,
                                   [&transport](std::chrono::milliseconds p) { transport.Pause(p); });
    };
    const std::filesystem::path path = EnginePath(declarationPath);
    bool recorded = false;
    for (const efiling::Return& produced : returns) {
        const efiling::AuthorisationData& data = signers.at(produced.signer);
        efiling::FilingOutcome outcome;
        {
            // Scoped to this block, so the busy state ends before the result message appears.
            const HostBusy busy(host);
            efiling::GatewayFiling filing(path, efiling::WriteReturnDocument(parser, produced), produced.signer, data,
                                          gateway, transport, confirm, progress, wait);
            // A correction saved as a new file links the filing of the declaration it
            // was made from (the wizard keeps that file's path with the correction).
            const std::string corrected = parser.GetValueOrEmpty("KOREKTA_PLIK").ToText();
            if (produced.purpose == efiling::Purpose::Correction && !corrected.empty())
                filing.SetCorrectedDeclaration(EnginePath(corrected));
            filing.SetResendQuestion([&host](const std::string& question) {
                return host.ShowMessage(Engine("Wysyłka bez wyniku"), Engine(question), true) ==
                       pages::PageHost::Answer::Yes;
            });
            outcome = filing.Run();
        }
        // One return that left a filing record is enough for the filings to be shown after the
        // loop.
        recorded = recorded || outcome.record.has_value();
        // A duplicate is no failure: the return stands by its first filing.
        const bool accepted = outcome.result == efiling::FilingOutcome::Result::Accepted ||
                              outcome.result == efiling::FilingOutcome::Result::Duplicate;
        host.ShowMessage(Engine(accepted ? "Informacja" : "Uwaga"), Engine(produced.code + ": " + outcome.message),
                         false);
        // Copied before the outcome is moved into filings_.
        const auto result = outcome.result;
        const bool cancelled = outcome.cancelled;
        filings_.push_back(std::move(outcome));
        filedReturns_.push_back(produced);
        signedWith_.push_back(data);
        // A refusal is the return's own (its signer, its form): the others still go. What
        // was not sent or got no answer would fare the same for the next, and a cancelled
        // wait means the user wants to stop.
        if (result == efiling::FilingOutcome::Result::NotSent || result == efiling::FilingOutcome::Result::Failed ||
            cancelled)
            break;
    }
    if (recorded) host.ShowFilings(declarationPath);
}

void DeclarationOutputs::FetchReceipt(WizardHost& host, const std::string& declarationPath,
                                      const std::string& recordId) {
    efiling::GatewayTransport& transport = Transport();
    const efiling::FilingStore store(EnginePath(declarationPath));
    const auto progress = [&host](const std::string& line) { host.ShowFilingProgress(Engine(line)); };
    const auto wait = [&host, &transport](std::chrono::milliseconds pause, int question, int questions) {
        return host.WaitForReceipt(pause, question, questions,
                                   [&transport](std::chrono::milliseconds p) { transport.Pause(p); });
    };
    {
        const HostBusy busy(host);
        // fetched_ is replaced on each fetch, and its message is shown once the busy guard has
        // ended.
        fetched_ = efiling::FetchReceipt(store, recordId, Gateway(), transport, progress, wait);
    }
    host.ShowFilingProgress(Engine(fetched_->message));
}

bool DeclarationOutputs::HoldsFiledReturn(const std::string& declarationPath) const {
    // An empty path answers false without opening a store.
    return !declarationPath.empty() && efiling::FilingStore(EnginePath(declarationPath)).HasFiled();
}

void DeclarationOutputs::SaveReceiptPdf(WizardHost& host, const std::string& declarationPath,
                                        const std::string& recordId) {
    const efiling::FilingStore store(EnginePath(declarationPath));
    const std::optional<efiling::FilingRecord> record = store.Find(recordId);
    // With no record or no receipt, the method returns without a message.
    if (!record || !record->hasUpo) return;
    // Suggests "UPO-" plus the reference number, in the folder that holds the store's folder.
    const std::filesystem::path suggested = store.Folder().parent_path() / ("UPO-" + record->referenceNumber + ".pdf");
    const auto suggestedUtf8 = suggested.u8string();
    // The UTF-8 path's bytes are copied into a std::string and converted to CP1250 for the host.
    const std::optional<std::string> chosen =
        host.ChooseReceiptPdfFile(Engine(std::string(suggestedUtf8.begin(), suggestedUtf8.end())));
    if (!chosen) return;
    // Reads the whole receipt file in binary.
    std::ifstream file(store.UpoPath(record->id), std::ios::binary);
    const std::string upo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<printing::TextRow> rows = {{"Formularz", record->form},
                                           {"Podpisał", record->signer},
                                           {"Numer referencyjny", record->referenceNumber},
                                           {"Status", efiling::RecordStatusText(*record)}};
    const auto fields = efiling::ReceiptFields(upo);
    for (const auto& [name, value] : fields)
        rows.push_back({name, value});
    // Parsed receipt fields follow the four fixed rows; when none parse, the raw receipt text
    // becomes one row so the PDF still carries it.
    if (fields.empty()) rows.push_back({"UPO", upo});
    const std::string where = Cp1250ToUtf8(*chosen);
    // A failed write becomes a message to the user instead of an exception leaving the method.
    try {
        printing::SaveTextPagesAsPdf(where, "Urzędowe poświadczenie odbioru (UPO)", rows);
        host.ShowFilingProgress(Engine("Zapisano UPO w pliku " + where + "."));
    } catch (const std::exception&) {
        host.ShowMessage(Engine("Uwaga"),
                         Engine("Nie udało się zapisać pliku " + where +
                                ". Sprawdź, czy folder istnieje i czy możesz w nim zapisywać."),
                         false);
    }
}

}  // namespace zeznik::wizard
