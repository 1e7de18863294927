// Filing with the gateway: zeznik-tool file against a local mock gateway over TLS
// (mock_gateway.py), and the core's checks, answers and records without a network.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewayFiling.h"
#include "efiling/core/GatewayStatus.h"
#include "engine/CodePage.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

using test::MockGateway;
using zeznik::test::ProgramRun;
using zeznik::test::RunProgram;

ProgramRun Tool(const std::vector<std::string>& args) { return zeznik::test::RunProgram(ZEZNIK_TOOL_PATH, args); }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A saved PIT-37 declaration and the authorisation file for it.
struct Filing {
    zeznik::test::ProgramFolder folder;
    std::string declaration;
    std::string auth;

    Filing() {
        const StringArray lines = {"7",   "PIT_37",    "1",      "PIT36_11", Utf8ToCp1250("Żółć"), "PIT36_12",
                                   "Jan", "PIT37_101", "1500,5", "PIT36_1N", "123-456-32-18"};
        declaration = folder.Write("zeznanie.dpit", zeznik::test::DeclarationText("", lines)).string();
        auth = folder
                   .Write("dane.txt",
                          "identyfikator=1234563218\nimie=Jan\nnazwisko=Żółć\ndata_urodzenia=14-05-1980\n"
                          "przychod=52 345,67\n")
                   .string();
    }

    ProgramRun File(const MockGateway& gateway, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {
            "file", folder.Path().string(), declaration,  "--gateway", gateway.Address(), "--auth", auth, "--pause",
            "20",   "--test-double",        "--no-replay"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args);
    }

    std::vector<FilingRecord> Records() const { return FilingStore(declaration).List(); }
};

TEST(GatewayFiling, AcceptedAfterTwoAnswersInProgressWithTheReceiptStored) {
    const MockGateway gateway("accepted");
    const Filing filing;
    const ProgramRun run = filing.File(gateway, {"--ca", gateway.Authority()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\nrequestUPO\nrequestUPO\nrequestUPO\n");

    const std::vector<FilingRecord> records = filing.Records();
    ASSERT_EQ(records.size(), 1u);
    const FilingRecord& record = records[0];
    EXPECT_EQ(record.referenceNumber, "a1b2c3d4e5f60718293a4b5c6d7e8f90");
    std::vector<int> codes;
    for (const StatusEntry& entry : record.statuses) {
        codes.push_back(entry.code);
        EXPECT_FALSE(entry.time.empty());
    }
    EXPECT_EQ(codes, (std::vector<int>{301, 301, 302, 200}));
    ASSERT_TRUE(record.hasUpo);
    const FilingStore store(filing.declaration);
    EXPECT_NE(ReadFile(store.UpoPath(record.id)).find("<NumerReferencyjny>a1b2c3d4e5f60718293a4b5c6d7e8f90<"),
              std::string::npos);
    EXPECT_EQ(run.out, "form PIT-37\nreference a1b2c3d4e5f60718293a4b5c6d7e8f90\nstatus 200 " + StatusMeaning(200) +
                           "\nrecord " + record.id + "\nupo " + store.UpoPath(record.id).string() + "\n");
    // The folder beside the declaration is the record's home.
    EXPECT_EQ(store.Folder(), filing.folder.Path() / "zeznanie.wysylki");

    // The document: the XML declaration, then the writer's declaration byte for byte,
    // the authorisation data its last element; the record keeps it without them.
    const ProgramRun xml = Tool({"xml", filing.folder.Path().string(), filing.declaration, "PIT-37", "--no-replay"});
    ASSERT_EQ(xml.status, 0) << xml.err;
    const std::string wrapperStart = "<data>\r\n", wrapperEnd = "</data>\r\n";
    ASSERT_EQ(xml.out.rfind(wrapperStart, 0), 0u);
    ASSERT_EQ(xml.out.substr(xml.out.size() - wrapperEnd.size()), wrapperEnd);
    const std::string declaration =
        xml.out.substr(wrapperStart.size(), xml.out.size() - wrapperStart.size() - wrapperEnd.size());
    const std::string sent = ReadFile(gateway.Sent(1));
    const std::string closing = "</Deklaracja>\r\n";
    ASSERT_GT(sent.size(), closing.size());
    ASSERT_EQ(sent.substr(sent.size() - closing.size()), closing);
    const std::size_t authStart = sent.rfind("\r\n", sent.size() - closing.size() - 3) + 2;
    const std::string authLine = sent.substr(authStart, sent.size() - closing.size() - authStart);
    EXPECT_EQ(authLine,
              "<podp:DaneAutoryzujace xmlns:podp=\"http://e-deklaracje.mf.gov.pl/Repozytorium/Definicje/Podpis/\">"
              "<podp:NIP>1234563218</podp:NIP><podp:ImiePierwsze>JAN</podp:ImiePierwsze>"
              "<podp:Nazwisko>ŻÓŁĆ</podp:Nazwisko><podp:DataUrodzenia>1980-05-14</podp:DataUrodzenia>"
              "<podp:Kwota>52345.67</podp:Kwota></podp:DaneAutoryzujace>\r\n");
    const std::string withDeclaration = std::string(kXmlDeclaration) + "\r\n" + declaration;
    EXPECT_EQ(sent.substr(0, authStart) + closing, withDeclaration);
    EXPECT_EQ(ReadFile(store.DocumentPath(record.id)), withDeclaration);
    EXPECT_EQ(record.form, "PIT-37");
    EXPECT_EQ(record.signer, "podatnik");

    // The authorisation data reach neither the console nor the record.
    for (const std::string& where : {run.out, run.err, ReadFile(store.RecordPath(record.id))})
        EXPECT_EQ(where.find("52345"), std::string::npos) << where;
}

// A correction saved as a new file beside the filed declaration, filed through zeznik-tool as
// the wizard files it: its document is a correction with the justification, and its record
// links the filed declaration's accepted filing of the same form and signer.
TEST(GatewayFiling, ACorrectionFromAFiledDeclarationLinksItsFiling) {
    const MockGateway gateway("accepted");
    const Filing filing;
    ASSERT_EQ(filing.File(gateway, {"--ca", gateway.Authority()}).status, 0);
    const std::vector<FilingRecord> filed = filing.Records();
    ASSERT_EQ(filed.size(), 1u);

    const StringArray lines = {"7",
                               "PIT_37",
                               "1",
                               "PIT36_11",
                               Utf8ToCp1250("Żółć"),
                               "PIT36_12",
                               "Jan",
                               "PIT36_1N",
                               "123-456-32-18",
                               "PIT37_10_1",
                               "0",
                               "PIT37_10_2",
                               "1",
                               "ORDZU_13",
                               "Druga PIT-11",
                               "KOREKTA_PLIK",
                               filing.declaration};
    const std::string correction =
        filing.folder.Write("zeznanie-korekta.dpit", zeznik::test::DeclarationText("", lines)).string();
    const ProgramRun run =
        Tool({"file", filing.folder.Path().string(), correction, "--gateway", gateway.Address(), "--auth", filing.auth,
              "--pause", "20", "--test-double", "--no-replay", "--ca", gateway.Authority()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<FilingRecord> records = FilingStore(correction).List();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].purpose, 2);
    EXPECT_EQ(records[0].corrects, filed[0].id);
    const std::u8string path = std::filesystem::path(filing.declaration).u8string();
    EXPECT_EQ(records[0].correctsDeclaration, std::string(path.begin(), path.end()));
    const std::string sent = ReadFile(gateway.Sent(2));
    EXPECT_NE(sent.find("<CelZlozenia poz=\"P_10\">2</CelZlozenia>"), std::string::npos) << sent;
    EXPECT_NE(sent.find("<zzu:P_13>Druga PIT-11</zzu:P_13>"), std::string::npos) << sent;
    // The filed declaration's records are untouched.
    EXPECT_EQ(filing.Records().size(), 1u);
}

struct Refusal {
    std::string scenario;
    int code;
    std::string message;  // part of the Polish message on standard error
};

class GatewayRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(GatewayRefusal, IsReportedInPolishWithExitStatusOne) {
    const Refusal& refusal = GetParam();
    const MockGateway gateway(refusal.scenario);
    const Filing filing;
    const ProgramRun run = filing.File(gateway, {"--ca", gateway.Authority()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Bramka odrzuciła zeznanie."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("status " + std::to_string(refusal.code) + " "), std::string::npos) << run.out;
    const std::vector<FilingRecord> records = filing.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].LastCode(), refusal.code);
    EXPECT_FALSE(records[0].hasUpo);
}

INSTANTIATE_TEST_SUITE_P(Answers, GatewayRefusal,
                         testing::Values(Refusal{"authdata", 412,
                                                 "dane autoryzujące nie zgadzają się z danymi osoby podpisującej"},
                                         Refusal{"schema", 401, "dokument jest niezgodny ze schematem"}),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.scenario; });

TEST(GatewayFiling, ASilentGatewayEndsAtTheDeadline) {
    const MockGateway gateway("silent");
    const Filing filing;
    const ProgramRun run = filing.File(gateway, {"--ca", gateway.Authority(), "--timeout", "1500"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Bramka nie odpowiedziała w wyznaczonym czasie"), std::string::npos) << run.err;
    const std::vector<FilingRecord> records = filing.Records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].statuses.size(), 1u);
    EXPECT_EQ(records[0].statuses[0].code, 0);
}

// The receipt is late: the first filing ends with the reference kept. Filing the same
// declaration again, from the tool as from the window, asks for that receipt instead
// of sending a second copy; `receipt` then has nothing left to fetch.
TEST(GatewayFiling, AKeptReferenceIsNeverSentAgain) {
    const MockGateway gateway("late");
    const Filing filing;
    const ProgramRun first = filing.File(gateway, {"--ca", gateway.Authority()});
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_NE(first.err.find("UPO nie jest jeszcze gotowe"), std::string::npos) << first.err;

    const ProgramRun again = filing.File(gateway, {"--ca", gateway.Authority()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("nie wysyłam go ponownie"), std::string::npos) << again.err;
    const std::vector<FilingRecord> records = filing.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].hasUpo);
    EXPECT_EQ(records[0].LastCode(), 200);
    EXPECT_NE(again.out.find("record " + records[0].id + "\nupo "), std::string::npos) << again.out;

    const ProgramRun receipt =
        Tool({"receipt", filing.declaration, "--gateway", gateway.Address(), "--ca", gateway.Authority()});
    EXPECT_EQ(receipt.status, 0) << receipt.err;
    EXPECT_EQ(receipt.out, "");
    EXPECT_NE(receipt.err.find("nie czeka na UPO"), std::string::npos) << receipt.err;
    // One copy reached the gateway in all.
    std::istringstream requests(gateway.Requests());
    int copies = 0;
    for (std::string line; std::getline(requests, line);)
        copies += line == "sendUnsignDocument";
    EXPECT_EQ(copies, 1) << gateway.Requests();
    EXPECT_FALSE(std::filesystem::exists(gateway.Sent(2)));
    EXPECT_EQ(Tool({"receipt"}).status, 2);
}

// The connection is reset after the gateway read the whole return: the return is not
// sent again behind the user's back, and the user learns that nobody knows yet whether
// the gateway took it, and what to do.
TEST(GatewayFiling, AResetAfterTheWholeReturnWasSentIsNotRetried) {
    const MockGateway gateway("reset");
    const Filing filing;
    const ProgramRun run = filing.File(gateway, {"--ca", gateway.Authority()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\n");
    EXPECT_TRUE(std::filesystem::exists(gateway.Sent(1)));
    EXPECT_NE(run.err.find("nie wiadomo, czy bramka przyjęła zeznanie"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("411"), std::string::npos) << run.err;
    const std::vector<FilingRecord> records = filing.Records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].statuses.size(), 1u);
    EXPECT_NE(records[0].statuses[0].text.find("nie wiadomo, czy bramka przyjęła zeznanie"), std::string::npos);
    EXPECT_TRUE(records[0].inFlight);
    // Filing again sends nothing until the user says so: the gateway may hold the return.
    const ProgramRun again = filing.File(gateway, {"--ca", gateway.Authority()});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\n");
    EXPECT_NE(again.err.find("--resend"), std::string::npos) << again.err;
}

// An answer without end is cut at the cap; a redirect is not followed, so the
// authorisation data go nowhere else. Either way the filing has no answer (code 0).
TEST(GatewayFiling, AnEndlessOrRedirectedAnswerIsNoAnswer) {
    const std::pair<const char*, const char*> cases[] = {
        {"flood", "Odpowiedź bramki jest za duża"},
        {"redirect", "Bramka odesłała pod inny adres"},
    };
    for (const auto& [scenario, message] : cases) {
        const MockGateway gateway(scenario);
        const Filing filing;
        const ProgramRun run = filing.File(gateway, {"--ca", gateway.Authority()});
        EXPECT_EQ(run.status, 1) << scenario;
        EXPECT_NE(run.err.find(message), std::string::npos) << scenario << ": " << run.err;
        EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\n") << scenario;
        const std::vector<FilingRecord> records = filing.Records();
        ASSERT_EQ(records.size(), 1u) << scenario;
        EXPECT_EQ(records[0].LastCode(), 0) << scenario;
    }
}

// The receipt fills the disk: a tmpfs of 128 KiB, mounted in a mount namespace of the
// tool's own, holds the declaration. The record saved before the receipt stays whole
// (the reference and the 200 kept, no receipt promised) and the user is told in Polish.
TEST(GatewayFiling, AFullDiskKeepsTheRecordWholeAndIsReported) {
    const ProgramRun probe = RunProgram("unshare", {"-rm", "true"});
    if (probe.status != 0) GTEST_SKIP() << "no mount namespace can be made here (unshare -rm): " << probe.err;
    const MockGateway gateway("bulky");
    const Filing filing;
    const zeznik::test::TempFolder where;
    const std::filesystem::path small = where.Path() / "maly", copy = where.Path() / "kopia";
    std::filesystem::create_directories(small);
    const std::string declaration = (small / "zeznanie.dpit").string();
    // The namespace and its disk end with the tool: what it left is copied out first.
    const std::string script =
        "mount -t tmpfs -o size=128k tmpfs \"$1\" && cp \"$2\" \"$3\" || exit 99; shift 3; \"$@\"; rc=$?; "
        "cp -r \"$(dirname \"$0\")/maly\" \"$(dirname \"$0\")/kopia\"; exit $rc";
    const ProgramRun run = RunProgram("unshare", {"-rm",
                                                  "sh",
                                                  "-c",
                                                  script,
                                                  (where.Path() / "x").string(),
                                                  small.string(),
                                                  filing.declaration,
                                                  declaration,
                                                  ZEZNIK_TOOL_PATH,
                                                  "file",
                                                  filing.folder.Path().string(),
                                                  declaration,
                                                  "--gateway",
                                                  gateway.Address(),
                                                  "--auth",
                                                  filing.auth,
                                                  "--pause",
                                                  "20",
                                                  "--test-double",
                                                  "--no-replay",
                                                  "--ca",
                                                  gateway.Authority()});
    if (run.status == 99) GTEST_SKIP() << "no tmpfs can be mounted in the namespace: " << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("brak miejsca na dysku"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("numer referencyjny a1b2c3d4e5f60718293a4b5c6d7e8f90"), std::string::npos) << run.err;
    EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\nrequestUPO\n");

    const FilingStore store(copy / "zeznanie.dpit");
    const std::vector<FilingRecord> records = store.List();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].referenceNumber, "a1b2c3d4e5f60718293a4b5c6d7e8f90");
    EXPECT_EQ(records[0].LastCode(), 200);
    EXPECT_FALSE(records[0].hasUpo);
    // Nothing half written is left: no receipt, no temporary file.
    EXPECT_EQ(where.FileNames(std::filesystem::path("kopia") / "zeznanie.wysylki" / records[0].id),
              (std::vector<std::string>{"dokument.xml", "wysylka.json"}));
}

TEST(GatewayFiling, ACertificateThatDoesNotVerifyStopsItBeforeAnythingIsSent) {
    const MockGateway gateway("accepted");
    const Filing filing;
    // The mock's certificate is trusted by no one but the tests that name it.
    const ProgramRun run = filing.File(gateway);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("certyfikat nie został zweryfikowany"), std::string::npos) << run.err;
    EXPECT_EQ(gateway.Requests(), "");
    EXPECT_FALSE(std::filesystem::exists(gateway.Sent(1)));
}

// A transport that answers from a script and records what it was asked; no network.
class ScriptedTransport : public GatewayTransport {
public:
    std::vector<std::string> answers;
    std::vector<std::string> addresses;
    std::vector<std::chrono::milliseconds> pauses;

    std::string Post(const std::string& address, const SoapRequest&) override {
        addresses.push_back(address);
        if (answers.empty()) throw GatewayTransportError("no answer scripted");
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void Pause(std::chrono::milliseconds pause) override { pauses.push_back(pause); }
};

std::string Answer(std::string_view operation, int status, std::string_view more = {}) {
    return "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><b:" + std::string(operation) +
           "Response xmlns:b=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">" + std::string(more) + "<b:status>" +
           std::to_string(status) + "</b:status><b:statusOpis>opis</b:statusOpis></b:" + std::string(operation) +
           "Response></e:Body></e:Envelope>";
}

AuthorisationData GoodAuthorisation() { return {"44051401359", "Jan", "Kowalski", "1944-05-14", "0.00"}; }

// A return's document as the writer gives it, up to its closing tag.
ReturnDocument Document(std::string code, int purpose) {
    return {std::move(code), purpose,
            std::string(kXmlDeclaration) + "\r\n<Deklaracja xmlns=\"x\">\r\n<Naglowek>\r\n<CelZlozenia poz=\"P_10\">" +
                std::to_string(purpose) + "</CelZlozenia>\r\n</Naglowek>\r\n"};
}
const ReturnDocument kCorrection = Document("PIT-37", 2);

TEST(GatewayFiling, TheProductionGatewayIsUsedOnlyAfterAYes) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "z.dpit";
    GatewaySettings settings;
    settings.address = std::string(kProductionGateway);
    for (const bool yes : {false, true}) {
        ScriptedTransport transport;
        transport.answers = {Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>"),
                             Answer("requestUPO", 200, "<b:upo>&lt;Potwierdzenie/&gt;</b:upo>")};
        std::string asked;
        GatewayFiling filing(declaration, kCorrection, Signer::Taxpayer, GoodAuthorisation(), settings, transport,
                             [&](const std::string& question) {
                                 asked = question;
                                 return yes;
                             });
        const FilingOutcome outcome = filing.Run();
        EXPECT_NE(asked.find("bramka.e-deklaracje.mf.gov.pl"), std::string::npos) << asked;
        if (!yes) {
            EXPECT_EQ(outcome.result, FilingOutcome::Result::NotSent);
            EXPECT_TRUE(transport.addresses.empty());
            EXPECT_FALSE(std::filesystem::exists(FilingStore::FolderFor(declaration)));
        } else {
            EXPECT_EQ(outcome.result, FilingOutcome::Result::Accepted) << outcome.message;
            EXPECT_EQ(transport.addresses, (std::vector<std::string>(2, settings.address)));
        }
    }
}

TEST(GatewayFiling, NothingIsSentOverPlainHttpOrWithFaultyAuthorisation) {
    const zeznik::test::TempFolder folder;
    AuthorisationData faulty = GoodAuthorisation();
    faulty.revenue = "12,5";
    const std::vector<std::pair<std::string, AuthorisationData>> cases = {{"http://127.0.0.1:1/", GoodAuthorisation()},
                                                                          {std::string(kTestGateway), faulty}};
    for (const auto& [address, authorisation] : cases) {
        ScriptedTransport transport;
        GatewaySettings settings;
        settings.address = address;
        GatewayFiling filing(folder.Path() / "z.dpit", kCorrection, Signer::Taxpayer, authorisation, settings,
                             transport, [](const std::string&) { return true; });
        const FilingOutcome outcome = filing.Run();
        EXPECT_EQ(outcome.result, FilingOutcome::Result::NotSent) << address;
        EXPECT_EQ(outcome.message.rfind("Nie wysłano", 0), 0u) << outcome.message;
        EXPECT_TRUE(transport.addresses.empty());
    }
}

// A correction saved as a new file (z-korekta.dpit beside the filed z.dpit) has no filings
// of its own: its record links the filed declaration's accepted filing of the same form by
// the same signer, and says which declaration that is. The filed file is "filed" only
// while a filing the gateway took is not refused.
TEST(FilingStore, ACorrectionSavedAsANewFileLinksTheFiledDeclarationsRecord) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path filed = folder.Path() / "z.dpit";
    const std::filesystem::path correction = folder.Path() / "z-korekta.dpit";
    const std::u8string filedU8 = filed.u8string();
    const std::string filedUtf8(filedU8.begin(), filedU8.end());
    const FilingStore filedStore(filed);
    const FilingStore correctionStore(correction);
    const auto accept = [&](const ReturnDocument& document, Signer signer, int code) {
        FilingRecord record = filedStore.Create("https://gw/", document, signer);
        record.referenceNumber = "ref-" + record.id;
        filedStore.AddStatus(record, code, "opis");
        return record;
    };
    EXPECT_FALSE(filedStore.HasFiled());
    accept(Document("PIT-37", 1), Signer::Taxpayer, 401);
    EXPECT_FALSE(filedStore.HasFiled()) << "a refused return was not filed";
    const FilingRecord pit37 = accept(Document("PIT-37", 1), Signer::Taxpayer, 200);
    const FilingRecord pit38m = accept(Document("PIT-38M", 1), Signer::Spouse, 200);
    EXPECT_TRUE(filedStore.HasFiled());
    EXPECT_FALSE(correctionStore.HasFiled());

    struct Case {
        const char* form;
        Signer signer;
        std::string links;  // the id linked, empty for none
    };
    const Case cases[] = {
        {"PIT-37", Signer::Taxpayer, pit37.id},
        {"PIT-38M", Signer::Spouse, pit38m.id},
        {"PIT-38", Signer::Taxpayer, ""},  // never filed: nothing to link
    };
    for (const Case& c : cases) {
        const FilingRecord made = correctionStore.Create("https://gw/", Document(c.form, 2), c.signer, filed);
        const std::optional<FilingRecord> kept = correctionStore.Find(made.id);
        ASSERT_TRUE(kept) << c.form;
        EXPECT_EQ(kept->purpose, 2) << c.form;
        EXPECT_EQ(kept->corrects, c.links) << c.form;
        EXPECT_EQ(kept->correctsDeclaration, c.links.empty() ? std::string() : filedUtf8) << c.form;
    }
    // A return, not a correction, links nothing even with the filed file named.
    EXPECT_EQ(correctionStore.Create("https://gw/", Document("PIT-37", 1), Signer::Taxpayer, filed).corrects, "");
    // Once the correction's own file has an accepted filing, a further correction links that.
    FilingRecord own = correctionStore.Create("https://gw/", Document("PIT-37", 2), Signer::Taxpayer, filed);
    correctionStore.AddStatus(own, 200, "opis");
    const FilingRecord again = correctionStore.Create("https://gw/", Document("PIT-37", 2), Signer::Taxpayer, filed);
    EXPECT_EQ(again.corrects, own.id);
    EXPECT_EQ(again.correctsDeclaration, "");
}

TEST(GatewayFiling, ACorrectionLinksTheAcceptedFilingAndPausesGrow) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "z.dpit";
    GatewaySettings settings;
    settings.firstPause = std::chrono::milliseconds(100);
    settings.longestPause = std::chrono::milliseconds(300);
    ScriptedTransport first;
    first.answers = {Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>"), Answer("requestUPO", 301),
                     Answer("requestUPO", 301), Answer("requestUPO", 303),
                     Answer("requestUPO", 200, "<b:upo>&lt;Potwierdzenie/&gt;</b:upo>")};
    const auto yes = [](const std::string&) { return true; };
    const FilingOutcome accepted =
        GatewayFiling(declaration, Document("PIT-37", 1), Signer::Taxpayer, GoodAuthorisation(), settings, first, yes)
            .Run();
    ASSERT_EQ(accepted.result, FilingOutcome::Result::Accepted) << accepted.message;
    using ms = std::chrono::milliseconds;
    EXPECT_EQ(first.pauses, (std::vector<ms>{ms(100), ms(200), ms(300), ms(300)}));
    EXPECT_EQ(ReadFile(accepted.upoPath), "<Potwierdzenie/>");

    // The spouse's PIT-38, accepted after the taxpayer's PIT-37: newer, but not the same
    // form and signer, so the PIT-37's correction must not link it.
    ScriptedTransport spouses;
    spouses.answers = {Answer("sendUnsignDocument", 301, "<b:refId>rm</b:refId>"),
                       Answer("requestUPO", 200, "<b:upo>&lt;P/&gt;</b:upo>")};
    const FilingOutcome spouse =
        GatewayFiling(declaration, Document("PIT-38M", 1), Signer::Spouse, GoodAuthorisation(), settings, spouses, yes)
            .Run();
    ASSERT_EQ(spouse.result, FilingOutcome::Result::Accepted) << spouse.message;
    EXPECT_EQ(spouse.record->form, "PIT-38M");
    EXPECT_EQ(spouse.record->signer, "małżonek");

    ScriptedTransport second;
    second.answers = {Answer("sendUnsignDocument", 301, "<b:refId>r2</b:refId>")};
    const FilingOutcome pending =
        GatewayFiling(declaration, kCorrection, Signer::Taxpayer, GoodAuthorisation(), settings, second, yes).Run();
    EXPECT_EQ(pending.result, FilingOutcome::Result::Pending);
    ASSERT_TRUE(pending.record);
    EXPECT_EQ(pending.record->purpose, 2);
    EXPECT_EQ(pending.record->corrects, accepted.record->id);

    // Fetching the missing receipt later asks at once, then with the pauses.
    ScriptedTransport later;
    later.answers = {Answer("requestUPO", 302), Answer("requestUPO", 200, "<b:upo>&lt;U/&gt;</b:upo>")};
    const FilingOutcome fetched = FetchReceipt(FilingStore(declaration), pending.record->id, settings, later);
    EXPECT_EQ(fetched.result, FilingOutcome::Result::Accepted) << fetched.message;
    EXPECT_EQ(later.pauses, (std::vector<ms>{ms(100)}));
    EXPECT_TRUE(FilingStore(declaration).Find(pending.record->id)->hasUpo);
}

TEST(GatewayFiling, ACancelledWaitKeepsTheRecordAndTheReceiptIsFetchedLater) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "z.dpit";
    ScriptedTransport transport;
    transport.answers = {Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>"), Answer("requestUPO", 301)};
    std::vector<int> waits;
    const auto cancelSecond = [&](std::chrono::milliseconds, int question, int questions) {
        waits.push_back(question);
        EXPECT_EQ(questions, 6);
        return question < 2;
    };
    const FilingOutcome outcome =
        GatewayFiling(
            declaration, kCorrection, Signer::Taxpayer, GoodAuthorisation(), GatewaySettings{}, transport,
            [](const std::string&) { return true; }, {}, cancelSecond)
            .Run();
    EXPECT_EQ(outcome.result, FilingOutcome::Result::Pending);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(waits, (std::vector<int>{1, 2}));
    EXPECT_TRUE(transport.pauses.empty());  // the host waited, not the transport
    ASSERT_TRUE(outcome.record);
    const std::optional<FilingRecord> kept = FilingStore(declaration).Find(outcome.record->id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->referenceNumber, "r1");
    transport.answers = {Answer("requestUPO", 200, "<b:upo>&lt;U/&gt;</b:upo>")};
    EXPECT_EQ(FetchReceipt(FilingStore(declaration), kept->id, GatewaySettings{}, transport).result,
              FilingOutcome::Result::Accepted);
}

// 411 after an accepted filing of the same return: the return stands, so the user is
// pointed to the first filing's record and receipt instead of being told of a refusal,
// whether the gateway says it on the send or on the question for the receipt.
TEST(GatewayFiling, ADuplicateOfAnAcceptedReturnPointsToTheFirstFiling) {
    const std::vector<std::vector<std::string>> duplicates = {
        {Answer("sendUnsignDocument", 301, "<b:refId>r2</b:refId>"), Answer("requestUPO", 411)},
        {Answer("sendUnsignDocument", 411)},
    };
    for (const std::vector<std::string>& second : duplicates) {
        const zeznik::test::TempFolder folder;
        const std::filesystem::path declaration = folder.Path() / "z.dpit";
        const auto file = [&](const ReturnDocument& document, std::vector<std::string> answers) {
            ScriptedTransport transport;
            transport.answers = std::move(answers);
            GatewaySettings settings;
            settings.firstPause = std::chrono::milliseconds(0);
            return GatewayFiling(declaration, document, Signer::Taxpayer, GoodAuthorisation(), settings, transport,
                                 [](const std::string&) { return true; })
                .Run();
        };
        const FilingOutcome first =
            file(Document("PIT-37", 1), {Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>"),
                                         Answer("requestUPO", 200, "<b:upo>&lt;U/&gt;</b:upo>")});
        ASSERT_EQ(first.result, FilingOutcome::Result::Accepted) << first.message;
        // The same return changed a little and filed again, not as a correction.
        ReturnDocument changed = Document("PIT-37", 1);
        changed.opening += "<Uwagi/>\r\n";
        const FilingOutcome outcome = file(changed, second);
        const FilingStore store(declaration);
        EXPECT_EQ(outcome.result, FilingOutcome::Result::Duplicate) << outcome.message;
        EXPECT_EQ(outcome.firstRecord, first.record->id);
        EXPECT_EQ(outcome.upoPath, store.UpoPath(first.record->id));
        EXPECT_NE(outcome.message.find("zostało już złożone"), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(store.RecordPath(first.record->id).string()), std::string::npos);
        EXPECT_NE(outcome.message.find(store.UpoPath(first.record->id).string()), std::string::npos);
        EXPECT_EQ(outcome.message.find("odrzuciła"), std::string::npos) << outcome.message;
        // Recorded as what it is; the first filing is untouched.
        const std::optional<FilingRecord> kept = store.Find(outcome.record->id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->LastCode(), 411);
        EXPECT_EQ(RecordStatusText(*kept).find("Odrzucone"), std::string::npos) << RecordStatusText(*kept);
        EXPECT_TRUE(store.Find(first.record->id)->hasUpo);
    }
}

// The program dies at a moment of the filing (the transport throws something no filing
// catches), then the user files again (answering the question about the unsettled
// filing no or yes) or fetches the receipt. Whatever the moment, the return reaches the
// gateway once unless the user knowingly files it again, and the record says what the
// gateway may have.
TEST(GatewayFiling, AfterAKillTheReturnReachesTheGatewayOnce) {
    struct Killed {};
    enum class Moment { OnTheWay, BodySentNoAnswer, ReferenceKeptNoReceipt };
    enum class Next { FileAgain, FileAgainKnowingly, FetchReceipt };
    struct Case {
        Moment moment;
        Next next;
        FilingOutcome::Result result;  // of the next action
        int copies;                    // documents the gateway got in all
        bool asked;                    // the user was asked about the unsettled filing
    };
    using R = FilingOutcome::Result;
    const Case cases[] = {
        // Killed while the return was on its way: nobody knows whether it arrived.
        {Moment::OnTheWay, Next::FileAgain, R::NotSent, 0, true},
        {Moment::OnTheWay, Next::FileAgainKnowingly, R::Accepted, 1, true},
        {Moment::OnTheWay, Next::FetchReceipt, R::Failed, 0, false},
        // The gateway has it, the answer never came: filing again knowingly gets 411.
        {Moment::BodySentNoAnswer, Next::FileAgain, R::NotSent, 1, true},
        {Moment::BodySentNoAnswer, Next::FileAgainKnowingly, R::Duplicate, 2, true},
        // The reference is kept: the receipt is fetched, never a second copy sent.
        {Moment::ReferenceKeptNoReceipt, Next::FileAgain, R::Accepted, 1, false},
        {Moment::ReferenceKeptNoReceipt, Next::FetchReceipt, R::Accepted, 1, false},
    };
    // Counts the copies; answers a send with a reference (a second copy with 411) and a
    // question with the receipt.
    class Gateway : public GatewayTransport {
    public:
        int copies = 0;
        std::optional<Moment> kill;
        std::string Post(const std::string&, const SoapRequest& request) override {
            if (request.actsOnce) {
                if (kill == Moment::OnTheWay) throw Killed{};
                ++copies;
                if (kill == Moment::BodySentNoAnswer) throw Killed{};
                if (copies > 1) return Answer("sendUnsignDocument", 411, "");
                return Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>");
            }
            if (kill == Moment::ReferenceKeptNoReceipt) throw Killed{};
            return Answer("requestUPO", 200, "<b:upo>&lt;U/&gt;</b:upo>");
        }
        void Pause(std::chrono::milliseconds) override {}
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(static_cast<int>(c.moment)) + "/" + std::to_string(static_cast<int>(c.next));
        const zeznik::test::TempFolder folder;
        const std::filesystem::path declaration = folder.Path() / "z.dpit";
        Gateway gateway;
        bool asked = false;
        const auto file = [&](bool resend) {
            GatewayFiling filing(declaration, Document("PIT-37", 1), Signer::Taxpayer, GoodAuthorisation(),
                                 GatewaySettings{}, gateway, [](const std::string&) { return true; });
            filing.SetResendQuestion([&](const std::string& question) {
                asked = true;
                EXPECT_NE(question.find("Czy wysłać zeznanie ponownie?"), std::string::npos) << question;
                return resend;
            });
            return filing.Run();
        };
        gateway.kill = c.moment;
        EXPECT_THROW(file(false), Killed) << name;
        gateway.kill.reset();
        const FilingStore store(declaration);
        ASSERT_EQ(store.List().size(), 1u) << name;
        const FilingRecord killed = store.List()[0];
        // The record never says "not sent" of a return that may have gone out.
        if (c.moment != Moment::ReferenceKeptNoReceipt) {
            EXPECT_TRUE(killed.inFlight) << name;
            EXPECT_EQ(RecordStatusText(killed).find("Nie wysłano"), std::string::npos) << RecordStatusText(killed);
        }
        const FilingOutcome outcome = c.next == Next::FetchReceipt
                                          ? FetchReceipt(store, killed.id, GatewaySettings{}, gateway)
                                          : file(c.next == Next::FileAgainKnowingly);
        EXPECT_EQ(outcome.result, c.result) << name << ": " << outcome.message;
        EXPECT_EQ(gateway.copies, c.copies) << name;
        EXPECT_EQ(asked, c.asked) << name;
        // The accepted filing's record holds its receipt; no record claims one it lacks;
        // once the user chose, no record stays in flight.
        for (const FilingRecord& record : store.List()) {
            EXPECT_EQ(record.hasUpo, std::filesystem::exists(store.UpoPath(record.id))) << name;
            if (record.hasUpo) EXPECT_EQ(record.referenceNumber, "r1") << name;
            if (c.next == Next::FileAgainKnowingly) EXPECT_FALSE(record.inFlight) << name;
        }
        if (c.result == FilingOutcome::Result::Accepted) EXPECT_TRUE(outcome.record->hasUpo) << name;
    }
}

// Two filings of one declaration at once: the second sends nothing while the first
// runs; the lock of a run that died is no obstacle.
TEST(GatewayFiling, OneFilingOfADeclarationAtATime) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "z.dpit";
    const std::filesystem::path lockPath = FilingStore::FolderFor(declaration) / "wysylka.lock";
    std::filesystem::create_directories(lockPath.parent_path());
    const auto file = [&](ScriptedTransport& transport) {
        transport.answers = {Answer("sendUnsignDocument", 301, "<b:refId>r1</b:refId>"),
                             Answer("requestUPO", 200, "<b:upo>&lt;U/&gt;</b:upo>")};
        return GatewayFiling(declaration, Document("PIT-37", 1), Signer::Taxpayer, GoodAuthorisation(),
                             GatewaySettings{}, transport, [](const std::string&) { return true; })
            .Run();
    };
    {
        QLockFile running(QString::fromStdString(lockPath.string()));  // the other run, alive
        ASSERT_TRUE(running.tryLock(0));
        ScriptedTransport transport;
        const FilingOutcome second = file(transport);
        EXPECT_EQ(second.result, FilingOutcome::Result::NotSent);
        EXPECT_NE(second.message.find("jest właśnie wysyłana"), std::string::npos) << second.message;
        EXPECT_TRUE(transport.addresses.empty());
    }
    // A lock left by a process that is gone.
    std::ofstream(lockPath) << "2147483646\nzeznik-tool\n" << QSysInfo::machineHostName().toStdString() << "\n";
    ScriptedTransport transport;
    EXPECT_EQ(file(transport).result, FilingOutcome::Result::Accepted);
    EXPECT_EQ(transport.addresses.size(), 2u);
}

TEST(GatewayFiling, EveryHostButTheTestGatewaysIsAskedAbout) {
    struct Case {
        std::string address;
        bool production;
        bool asks;
    };
    const std::vector<Case> cases = {
        {std::string(kTestGateway), false, false},
        {"https://TEST-bramka.edeklaracje.gov.pl.:443/uslugi/dokumenty/", false, false},
        {std::string(kProductionGateway), true, true},
        {"https://bramka.e-deklaracje.mf.gov.pl./uslugi/dokumenty/", true, true},  // trailing dot
        {"https://BRAMKA.E-Deklaracje.MF.gov.pl:443/uslugi/dokumenty/", true, true},
        {"https://127.0.0.1:8443/uslugi/dokumenty/", false, true},  // neither: asked too
        {"https://bramka.e-deklaracje.mf.gov.pl.example.com/", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsProductionAddress(c.address), c.production);
        const zeznik::test::TempFolder folder;
        ScriptedTransport transport;
        GatewaySettings settings;
        settings.address = c.address;
        bool asked = false;
        GatewayFiling(folder.Path() / "z.dpit", kCorrection, Signer::Taxpayer, GoodAuthorisation(), settings, transport,
                      [&](const std::string&) { return !(asked = true); })
            .Run();
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(transport.addresses.empty(), c.asks);  // a no sends nothing
        // A test double of one's own is named as such, and then not asked about.
        if (!c.production) {
            settings.testDouble = true;
            asked = false;
            GatewayFiling(folder.Path() / "z.dpit", kCorrection, Signer::Taxpayer, GoodAuthorisation(), settings,
                          transport, [&](const std::string&) { return !(asked = true); })
                .Run();
            EXPECT_FALSE(asked);
        }
    }
}

TEST(GatewayAnswers, FaultsAndAnswersWithoutStatusAreNoAnswers) {
    EXPECT_THROW(ParseGatewayAnswer("<e:Envelope xmlns:e=\"s\"><e:Body><e:Fault/></e:Body></e:Envelope>"),
                 GatewayProtocolError);
    EXPECT_THROW(ParseGatewayAnswer("<html>proxy error</html>"), GatewayProtocolError);
    EXPECT_THROW(ParseGatewayAnswer(Answer("requestUPO", 200).substr(0, 60)), GatewayProtocolError);
    const GatewayAnswer answer =
        ParseGatewayAnswer(Answer("requestUPO", 200, "<b:upo>&lt;a&gt;&amp;amp;&lt;/a&gt;</b:upo>"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.upo, "<a>&amp;</a>");
}

TEST(GatewayAuthorisation, MalformedDataAreRefusedWithPolishMessages) {
    struct Case {
        AuthorisationData data;
        std::string message;  // empty: accepted
    };
    const AuthorisationData good = GoodAuthorisation();
    auto with = [&](auto change) {
        AuthorisationData data = good;
        change(data);
        return data;
    };
    const std::vector<Case> cases = {
        {good, ""},
        {with([](auto& d) { d.identifier = "1234563218"; }), ""},
        {with([](auto& d) { d.identifier = ""; }), "Wpisz numer PESEL albo NIP."},
        {with([](auto& d) { d.identifier = "44051401358"; }), "Identyfikator jest niepoprawny"},
        {with([](auto& d) { d.identifier = "1234563219"; }), "Identyfikator jest niepoprawny"},
        {with([](auto& d) { d.firstName = ""; }), "Wpisz pierwsze imię."},
        {with([](auto& d) { d.surname = "Kowalski<1>"; }), "Nazwisko może zawierać tylko litery"},
        {with([](auto& d) { d.birthDate = "1981-02-29"; }), "Data urodzenia nie istnieje"},
        {with([](auto& d) { d.birthDate = ""; }), "Wpisz datę urodzenia."},
        {with([](auto& d) { d.revenue = ""; }), "Wpisz kwotę przychodu"},
        {with([](auto& d) { d.revenue = "-5.00"; }), "Kwota przychodu jest niepoprawna"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = CheckAuthorisation(c.data);
        if (c.message.empty()) {
            EXPECT_TRUE(faults.empty()) << c.data.identifier;
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.message;
            EXPECT_EQ(faults[0].rfind(c.message, 0), 0u) << faults[0];
        }
    }
}

TEST(GatewayAuthorisation, TheDeclarationFileKeepsThemOnlyWhenTheUserAgreed) {
    TParser parser;
    ProtectAuthorisation(parser);
    test::SetValues(parser, {"PIT36_11=Nowak", "DA_ID=44051401359", "DA_KWOTA=52345,67", "DA_URODZ=14-05-1944"});
    const auto saved = [&] {
        TParser loaded;
        loaded.LoadVariablesFrom(parser.DeclarationBytes(1, ""), "");
        return std::make_pair(loaded.Variables().Find("PIT36_11") != nullptr,
                              loaded.Variables().Find("DA_KWOTA") != nullptr);
    };
    EXPECT_EQ(saved(), std::make_pair(true, false));
    test::SetValues(parser, {"DA_ZACHOWAJ=1"});
    EXPECT_EQ(saved(), std::make_pair(true, true));
    const AuthorisationData data = AuthorisationFromValues(parser);
    EXPECT_EQ(data.revenue, "52345.67");
    EXPECT_EQ(data.birthDate, "1944-05-14");
}

TEST(GatewayAuthorisation, TheWizardSavesThemOnlyWhenKept) {
    const std::string fixture = ZEZNIK_FIXTURES "/wizard-steps";
    const zeznik::test::TempFolder out;
    for (const char* keep : {"0", "1"}) {
        const std::string saved = (out.Path() / (std::string("z") + keep + ".dpit")).string();
        const ProgramRun replay =
            Tool({"replay", fixture, "--steps", "2", "--set", "DA_KWOTA=52345,67", "--set", "DA_URODZ=14-05-1944",
                  "--set", std::string("DA_ZACHOWAJ=") + keep, "--save", saved});
        ASSERT_EQ(replay.status, 0) << replay.err;
        const ProgramRun values = Tool({"values", saved});
        ASSERT_EQ(values.status, 0) << values.err;
        const bool kept = std::string(keep) == "1";
        EXPECT_EQ(values.out.find("DA_KWOTA = 52345,67\n") != std::string::npos, kept) << values.out;
        EXPECT_EQ(values.out.find("DA_URODZ = 14-05-1944\n") != std::string::npos, kept) << values.out;
        EXPECT_NE(values.out.find("DA_ZACHOWAJ = "), std::string::npos) << values.out;
    }
}

}  // namespace
}  // namespace zeznik::efiling
