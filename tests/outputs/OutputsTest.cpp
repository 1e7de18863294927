// The headless wizard prints, saves PDFs and hands off through DeclarationOutputs,
// the outputs the window uses; the online ping follows a hand-off.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <QByteArray>
#include <algorithm>
#include <tuple>

#include "efiling/core/GatewayDocument.h"
#include "efiling/core/HouseholdReturns.h"
#include "engine/CodePage.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"
#include "wizard/core/HeadlessHost.h"
#include "wizard/outputs/DeclarationOutputs.h"

namespace zeznik::wizard {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const std::string kSample = ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit";

// A printer that is one PDF file; its set-up dialog says yes.
class PdfFilePrinter final : public printing::PrintHost {
public:
    explicit PdfFilePrinter(const std::filesystem::path& file) : writer_(QString::fromStdString(file.string())) {
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer_.setResolution(600);
    }
    std::optional<printing::PrintChoice> AskPages(int) override { return printing::PrintChoice{}; }
    QPagedPaintDevice& Printer() override { return writer_; }
    bool SetUpPrinter() override { return true; }
    bool WritesToFile() const override { return true; }

private:
    QPdfWriter writer_;
};

class RecordingPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind kind, std::string_view version) override {
        sent.emplace_back(kind, std::string(version));
    }
    std::vector<std::pair<launcher::PingKind, std::string>> sent;
};

struct Session {
    // appData: where the desktop application is looked for; the fixture installation's
    // folder when not given.
    explicit Session(std::optional<std::filesystem::path> appData = std::nullopt)
        : printer(folder.Path() / "wydruk.pdf"),
          outputs(&printer, screen, ping,
                  {.versionText = "1.2.3.4",
                   .applicationData = appData.value_or(installation.appData.Path()),
                   .printSettings = platform::UserSettings::InFile(folder.Path() / "druk.ini")}),
          wizard(kDemo, "1.2.3.4", &outputs) {
        wizard.Start();
        EXPECT_TRUE(wizard.Open(kSample));
    }
    zeznik::test::TempFolder folder;
    efiling::test::Installation installation;
    printing::SystemScreen screen;
    PdfFilePrinter printer;
    RecordingPing ping;
    DeclarationOutputs outputs;
    HeadlessWizard wizard;
};

TEST(DeclarationOutputs, TheHeadlessWizardPrintsAndSavesPdfsOfWhatItsPageHolds) {
    Session session;
    TWizard& wizard = session.wizard.Wizard();
    ASSERT_NE(wizard.ShownPage(), nullptr);
    session.wizard.Host().SetPdfFolder(session.folder.EnginePath() + "pdf");
    std::filesystem::create_directories(session.folder.Path() / "pdf");
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    ASSERT_EQ(session.outputs.WrittenPdfs().size(), 2u);
    EXPECT_EQ(session.folder.FileNames("pdf"), (std::vector<std::string>{"PIT-37.pdf", "Przelew.pdf"}));

    wizard.HandleCommand(pages::kCommandPrintAll, 0);
    int formPages = 0;
    for (const char* name : {"PIT-37.pdf", "Przelew.pdf"})
        formPages += zeznik::test::ReadPdfText(session.folder.Path() / "pdf" / name).pages;
    // The print job is one file (the printer writes to a file): every form in it.
    EXPECT_EQ(zeznik::test::ReadPdfText(session.folder.Path() / "wydruk.pdf").pages, formPages);

    // Cancelled folder choice: nothing written, nothing asked.
    session.wizard.Host().SetPdfFolder(std::nullopt);
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    EXPECT_TRUE(session.outputs.WrittenPdfs().empty());
    // Files there and the question answered no: nothing replaced.
    session.wizard.Host().SetPdfFolder(session.folder.EnginePath() + "pdf");
    const std::size_t asked = session.wizard.Host().Messages().size();
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    ASSERT_EQ(session.wizard.Host().Messages().size(), asked + 1);
    EXPECT_NE(Cp1250ToUtf8(session.wizard.Host().Messages().back()).find("PIT-37.pdf"), std::string::npos);
    EXPECT_TRUE(session.outputs.WrittenPdfs().empty());
}

TEST(DeclarationOutputs, TheHandOffWritesDraftsShowsTheInstructionsAndPingsOnline) {
    Session session;
    session.wizard.Wizard().Parser().SetValue("PIT_37", Value::Text("1"));
    session.wizard.Wizard().HandleCommand(pages::kCommandSend, 0);
    EXPECT_EQ(session.outputs.HandoffOutcome(), efiling::TDesktopHandoff::Outcome::Sent);
    ASSERT_FALSE(session.outputs.Drafts().empty());
    EXPECT_EQ(session.outputs.Drafts().front().formCode, "PIT-37");
    EXPECT_EQ(session.installation.Rows("SELECT status FROM EDK_DECLARATIONS"), std::vector<std::string>{"DRAFT"});
    const auto& trace = session.wizard.Host().Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "instructions"), 1);
    ASSERT_EQ(session.ping.sent.size(), 1u);
    EXPECT_EQ(session.ping.sent[0].first, launcher::PingKind::Online);
    EXPECT_EQ(session.ping.sent[0].second, "1.2.3.4");

    // No desktop application: the message, no ping, no instructions.
    const zeznik::test::TempFolder nothing;
    Session missing(nothing.Path());
    missing.wizard.Wizard().HandleCommand(pages::kCommandSend, 0);
    EXPECT_EQ(missing.outputs.HandoffOutcome(), efiling::TDesktopHandoff::Outcome::NotInstalled);
    EXPECT_TRUE(missing.ping.sent.empty());
    ASSERT_FALSE(missing.wizard.Host().Messages().empty());
    EXPECT_NE(Cp1250ToUtf8(missing.wizard.Host().Messages().back()).find("e-Deklaracje"), std::string::npos);
}

// A gateway that answers every document at once, refuses the forms it is told to
// refuse, and keeps the documents it was sent (decoded, as the ministry reads them).
class HouseholdGateway final : public efiling::GatewayTransport {
public:
    std::vector<std::string> refuse;  // KodFormularza + signer's PESEL, "PIT-38/44051401359"
    std::vector<std::string> sent;
    std::string Post(const std::string&, const efiling::SoapRequest& request) override {
        const bool send = request.action == "urn:sendUnsignDocument";
        int status = 200;
        std::string more = "<b:upo>&lt;Potwierdzenie/&gt;</b:upo>";
        if (send) {
            const std::size_t start = request.body.find("document>") + 9;
            const std::string base64 = request.body.substr(start, request.body.find('<', start) - start);
            sent.push_back(QByteArray::fromBase64(QByteArray::fromStdString(base64)).toStdString());
            const std::string key = Between(sent.back(), ">", "</KodFormularza>") + "/" +
                                    Between(sent.back(), "<podp:PESEL>", "</podp:PESEL>");
            const bool refused = std::find(refuse.begin(), refuse.end(), key) != refuse.end();
            status = refused ? 412 : 301;
            more = "<b:refId>ref-" + std::to_string(sent.size()) + "</b:refId>";
        }
        const std::string operation = send ? "sendUnsignDocument" : "requestUPO";
        return "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><b:" + operation +
               "Response xmlns:b=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">" + more + "<b:status>" +
               std::to_string(status) + "</b:status><b:statusOpis>opis</b:statusOpis></b:" + operation +
               "Response></e:Body></e:Envelope>";
    }
    void Pause(std::chrono::milliseconds) override {}

    // The text between the last `before` ahead of `after` and `after`.
    static std::string Between(const std::string& text, const std::string& before, const std::string& after) {
        const std::size_t end = text.find(after);
        if (end == std::string::npos) return {};
        const std::size_t start = text.rfind(before, end);
        return start == std::string::npos ? std::string()
                                          : text.substr(start + before.size(), end - start - before.size());
    }
};

// The taxpayer's and the spouse's authorisation data, as kept in the declaration.
void KeepAuthorisation(TParser& parser, bool spouse) {
    efiling::test::SetValues(
        parser, {"DA_ID=44051401359", "DA_IMIE=Jan", "DA_NAZWISKO=Nowak", "DA_URODZ=14-05-1944", "DA_KWOTA=52345,67"});
    if (spouse)
        efiling::test::SetValues(parser, {"DA_M_ID=12345678903", "DA_M_IMIE=Anna", "DA_M_NAZWISKO=Nowak",
                                          "DA_M_URODZ=30-10-1912", "DA_M_KWOTA=1000"});
}

struct HouseholdCase {
    std::string sample;
    // The returns list: code, signer, attachments, in order.
    std::vector<std::tuple<std::string, efiling::Signer, std::vector<std::string>>> returns;
};

class Household : public testing::TestWithParam<HouseholdCase> {};

// Each sample that produces several returns, and what every output does with the
// one list: the drafts, the documents filed and whose data sign them, the records.
TEST_P(Household, EveryOutputWalksTheOneListInItsOrder) {
    const HouseholdCase& c = GetParam();
    zeznik::test::TempFolder folder;
    // The desktop application knows PIT-39 too, for the seller of a flat.
    efiling::test::Installation installation(std::string(efiling::test::kFixtureForms) + ",(9,'PIT-39','2017')");
    printing::SystemScreen screen;
    PdfFilePrinter printer(folder.Path() / "wydruk.pdf");
    RecordingPing ping;
    DeclarationOutputs outputs(&printer, screen, ping,
                               {.versionText = "1.2.3.4",
                                .applicationData = installation.appData.Path(),
                                .printSettings = platform::UserSettings::InFile(folder.Path() / "druk.ini"),
                                .gatewayTestDouble = true});
    HouseholdGateway gateway;
    outputs.SetGatewayTransport(&gateway);
    HeadlessWizard wizard(kDemo, "1.2.3.4", &outputs);
    wizard.Start();
    ASSERT_TRUE(wizard.Open(ZEZNIK_DEMO_SOURCE "/examples/" + c.sample));
    TParser& parser = wizard.Wizard().Parser();

    const std::vector<efiling::Return> returns = efiling::HouseholdReturns(parser);
    ASSERT_EQ(returns.size(), c.returns.size());
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < returns.size(); ++i) {
        const auto& [code, signer, attachments] = c.returns[i];
        EXPECT_EQ(returns[i].code, code);
        EXPECT_EQ(returns[i].signer, signer) << code;
        EXPECT_EQ(returns[i].attachments, attachments) << code;
        EXPECT_EQ(returns[i].purpose, efiling::Purpose::Filing) << code;
        codes.push_back(code);
    }

    // The hand-off: one draft per return, in the list's order.
    wizard.Wizard().HandleCommand(pages::kCommandSend, 0);
    std::vector<std::string> drafts;
    for (const efiling::DraftRecord& draft : outputs.Drafts())
        drafts.push_back(draft.formCode);
    EXPECT_EQ(drafts, codes);

    // Print-all into one file: the first page is the first form's (PIT-37), not the last's.
    wizard.Wizard().HandleCommand(pages::kCommandPrintAll, 0);
    wizard.Host().SetPdfFolder(folder.EnginePath() + "pdf");
    std::filesystem::create_directories(folder.Path() / "pdf");
    wizard.Wizard().HandleCommand(pages::kCommandSavePdf, 0);
    const zeznik::test::PdfText all = zeznik::test::ReadPdfText(folder.Path() / "wydruk.pdf");
    const zeznik::test::PdfText first = zeznik::test::ReadPdfText(folder.Path() / "pdf" / "PIT-37.pdf");
    std::vector<std::string> allFirstPage, pit37FirstPage;
    for (const auto& word : all.words)
        if (word.page == 1) allFirstPage.push_back(word.text);
    for (const auto& word : first.words)
        if (word.page == 1) pit37FirstPage.push_back(word.text);
    EXPECT_FALSE(pit37FirstPage.empty());
    EXPECT_EQ(allFirstPage, pit37FirstPage);

    // The gateway: every return filed, in order, each signed by its own signer.
    const bool spouse = std::any_of(returns.begin(), returns.end(),
                                    [](const efiling::Return& r) { return r.signer == efiling::Signer::Spouse; });
    KeepAuthorisation(parser, spouse);
    const std::string declaration = folder.EnginePath() + "zeznanie.dpit";
    outputs.FileWithGateway(wizard.Host(), parser, declaration);
    std::string messages;
    for (const std::string& message : wizard.Host().Messages())
        messages += Cp1250ToUtf8(message) + "\n";
    ASSERT_EQ(gateway.sent.size(), returns.size()) << messages;
    for (std::size_t i = 0; i < returns.size(); ++i) {
        const std::string& document = gateway.sent[i];
        SCOPED_TRACE(returns[i].code);
        EXPECT_EQ(document.rfind(std::string(efiling::kXmlDeclaration), 0), 0u);
        EXPECT_EQ(HouseholdGateway::Between(document, ">", "</KodFormularza>"), returns[i].form);
        const bool spouses = returns[i].signer == efiling::Signer::Spouse;
        EXPECT_EQ(HouseholdGateway::Between(document, "<podp:PESEL>", "</podp:PESEL>"),
                  spouses ? "12345678903" : "44051401359");
        EXPECT_EQ(HouseholdGateway::Between(document, "<podp:Kwota>", "</podp:Kwota>"),
                  spouses ? "1000.00" : "52345.67");
        // The document is the writer's own for that return, nothing spliced into it.
        const std::string written = efiling::WriteReturnDocument(parser, returns[i]).Unsigned();
        EXPECT_EQ(document.substr(0, document.find("<podp:DaneAutoryzujace")) + "</Deklaracja>\r\n", written);
        EXPECT_EQ(outputs.Filings()[i].result, efiling::FilingOutcome::Result::Accepted);
        ASSERT_TRUE(outputs.Filings()[i].record);
        EXPECT_EQ(outputs.Filings()[i].record->form, returns[i].code);
        EXPECT_EQ(outputs.Filings()[i].record->signer, spouses ? "małżonek" : "podatnik");
    }
    // Nothing was asked: the declaration held both signers' data.
    EXPECT_TRUE(wizard.Host().AuthorisationPrompts().empty());

    // Filing again (the window's "Wyślij" once more) sends no second copy of a return
    // the gateway took: each stands by its first filing.
    outputs.FileWithGateway(wizard.Host(), parser, declaration);
    EXPECT_EQ(gateway.sent.size(), returns.size());
    ASSERT_EQ(outputs.Filings().size(), returns.size());
    for (const efiling::FilingOutcome& again : outputs.Filings())
        EXPECT_EQ(again.result, efiling::FilingOutcome::Result::Accepted) << again.message;

    // A refusal of the first return is that return's own: the rest still go. Filed from
    // a copy of its own, since the returns accepted above are never sent again.
    HouseholdGateway refusing;
    refusing.refuse = {"PIT-37/44051401359"};
    outputs.SetGatewayTransport(&refusing);
    outputs.FileWithGateway(wizard.Host(), parser, folder.EnginePath() + "kopia.dpit");
    EXPECT_EQ(refusing.sent.size(), returns.size());
    EXPECT_EQ(outputs.Filings().front().result, efiling::FilingOutcome::Result::Refused);
}

INSTANTIATE_TEST_SUITE_P(Samples, Household,
                         testing::Values(HouseholdCase{"09-akcje-strata-z-lat-ubieglych.dpit",
                                                       {{"PIT-37", efiling::Signer::Taxpayer, {}},
                                                        {"PIT-38", efiling::Signer::Taxpayer, {}}}},
                                         HouseholdCase{"10-dywidendy-i-sprzedaz-za-granica.dpit",
                                                       {{"PIT-37", efiling::Signer::Taxpayer, {}},
                                                        {"PIT-38", efiling::Signer::Taxpayer, {"PIT/ZG", "PIT/ZG"}}}},
                                         HouseholdCase{"11-rodzina-akcje-dziecko-od-czerwca.dpit",
                                                       {{"PIT-37", efiling::Signer::Taxpayer, {"PIT/O"}},
                                                        {"PIT-38", efiling::Signer::Taxpayer, {"PIT/ZG"}},
                                                        {"PIT-38M", efiling::Signer::Spouse, {}}}},
                                         HouseholdCase{"22-sprzedaz-mieszkania-nowe-mieszkanie.dpit",
                                                       {{"PIT-37", efiling::Signer::Taxpayer, {}},
                                                        {"PIT-39", efiling::Signer::Taxpayer, {}}}}),
                         [](const testing::TestParamInfo<HouseholdCase>& info) {
                             return "sample" + info.param.sample.substr(0, 2);
                         });

// A declaration reopened without its authorisation data: "Wyślij" asks for them, and
// a revenue of 0 goes only once the user said it was 0.
TEST(DeclarationOutputs, AReopenedDeclarationAsksForTheDataAndNeverSendsZeroUnasked) {
    Session session;
    HouseholdGateway gateway;
    session.outputs.SetGatewayTransport(&gateway);
    TParser& parser = session.wizard.Wizard().Parser();
    efiling::test::SetValues(parser, {"PIT_37=1", "DA_KWOTA=0"});
    HeadlessHost& host = session.wizard.Host();
    const std::string declaration = session.folder.EnginePath() + "zeznanie.dpit";

    // Cancelled: nothing sent.
    session.outputs.FileWithGateway(host, parser, declaration);
    EXPECT_TRUE(gateway.sent.empty());
    ASSERT_EQ(host.AuthorisationPrompts().size(), 1u);

    // Given with revenue 0, and the question whether it was 0 answered no: asked again,
    // then cancelled; nothing sent.
    AuthorisationPrompt zero{"", "44051401359", "Jan", "Nowak", "14-05-1944", "0", ""};
    host.SetAuthorisationAnswers({zero, std::nullopt});
    host.SetQuestionRule([](std::string_view, std::string_view) { return pages::PageHost::Answer::No; });
    session.outputs.FileWithGateway(host, parser, declaration);
    EXPECT_TRUE(gateway.sent.empty());
    ASSERT_EQ(host.AuthorisationPrompts().size(), 3u);
    EXPECT_NE(Cp1250ToUtf8(host.AuthorisationPrompts()[2].faults).find("przychodu"), std::string::npos);

    // The user confirms 0: sent with 0.00, and not asked again in this session.
    std::vector<std::string> asked;
    host.SetAuthorisationAnswers({zero});
    host.SetQuestionRule([&](std::string_view caption, std::string_view) {
        asked.emplace_back(caption);
        return pages::PageHost::Answer::Yes;
    });
    session.outputs.FileWithGateway(host, parser, declaration);
    ASSERT_EQ(gateway.sent.size(), 1u);
    EXPECT_EQ(HouseholdGateway::Between(gateway.sent[0], "<podp:Kwota>", "</podp:Kwota>"), "0.00");
    EXPECT_EQ(asked, std::vector<std::string>{Utf8ToCp1250("Przychód 0 zł")});
    // What the user typed stays out of the declaration's values.
    EXPECT_EQ(parser.GetValueOrEmpty("DA_ID").ToText(), "");
}

}  // namespace
}  // namespace zeznik::wizard
