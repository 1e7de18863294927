// The demonstration installation end to end through zeznik-tool: every sample declaration
// replays to its last step without a swallowed error and gives the amounts computed by hand
// (data/<sample>.expected), on the editable folder and on the packed one; its PIT-37 document
// is well-formed; every page builds and every check block runs; a new interview reaches the end;
// the forms saved as PDF show the values inside the boxes the print patterns draw.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/content/DemoContent.h"
#include "tests/content/DemoTestSupport.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

const std::vector<std::string> kSamples(test::kDemoSamples.begin(), test::kDemoSamples.end());

std::vector<std::pair<std::string, std::string>> Expected(const std::string& sample) {
    std::ifstream file(kData / (sample + ".expected"));
    EXPECT_TRUE(file) << sample;
    std::vector<std::pair<std::string, std::string>> expected;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find(" = ");
        expected.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    }
    return expected;
}

// A new interview on the folder, Next pressed to the end, with the identification every
// return needs; `answers` adds the rest.
test::ProgramRun NewInterview(const std::filesystem::path& folder, const std::vector<std::string>& answers) {
    std::vector<std::string> args = {"replay",
                                     folder.string(),
                                     "--steps",
                                     "60",
                                     "--trace",
                                     "--set",
                                     "PIT36_1P=84051401355",
                                     "--set",
                                     "PIT36_11=Nowak",
                                     "--set",
                                     "PIT36_12=Jan",
                                     "--set",
                                     "PIT36_15=mazowieckie",
                                     "--set",
                                     "PIT36_21=Warszawa",
                                     "--set",
                                     "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW"};
    args.insert(args.end(), answers.begin(), answers.end());
    return Tool(args);
}

class DemoSample : public ::testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(DemoSample, ReplaysToTheLastStepWithTheAmountsComputedByHand) {
    const auto& [sample, packed] = GetParam();
    const std::string folder = (packed ? kPacked : kSource).string();
    const test::ProgramRun run = Tool({"replay", folder, SamplePath(sample), "--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = run.out.substr(0, run.out.find("values:\n"));
    EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
    EXPECT_NE(trace.find("page koniec editable\n"), std::string::npos) << trace;
    const auto values = ReplayValues(run.out);
    for (const auto& [name, value] : Expected(sample)) {
        const auto found = values.find(name);
        ASSERT_NE(found, values.end()) << sample << ": " << name << " missing";
        EXPECT_EQ(found->second, value) << sample << ": " << name;
    }
    // The PIT/O tab follows the attachment's flag, the payment order the amount to pay.
    EXPECT_EQ(trace.find("tab+ TO PIT/O\n") != std::string::npos, values.at("PIT_O") == "1") << trace;
    EXPECT_EQ(trace.find("tab+ TP Przelew\n") != std::string::npos, values.at("PIT37_127") != "0") << trace;
    EXPECT_EQ(trace.find("Dane małżonka") != std::string::npos, values.at("MALZ_ZNANY") == "1") << trace;
    // PIT-38 and its PIT/ZG attachments follow the capital answers.
    const int attachments = std::stoi(values.at("PIT38_62"));
    EXPECT_EQ(trace.find("tab+ T38 PIT-38\n") != std::string::npos, values.at("PIT_38") == "1") << trace;
    EXPECT_EQ(trace.find("tab+ TZG PIT/ZG\n") != std::string::npos, attachments > 0) << trace;
    EXPECT_EQ(trace.find("tab+ TZG2 PIT/ZG (2)\n") != std::string::npos, attachments > 1) << trace;
    EXPECT_EQ(trace.find("tab+ T38M PIT-38 małżonka\n") != std::string::npos, values.at("PIT_38M") == "1") << trace;
    // PIT-37 only with its incomes; the spouse's payment order with the spouse's tax and an account.
    EXPECT_EQ(trace.find("tab+ T37 PIT-37\n") != std::string::npos, values.at("PIT_37") == "1") << trace;
    const bool spouseToPay =
        values.at("PIT_38M") == "1" && values.at("PIT38M_42") != "0" && values.at("PRZ_KONTO") != "";
    EXPECT_EQ(trace.find("tab+ TP38M Przelew PIT-38 małżonka\n") != std::string::npos, spouseToPay) << trace;
}

TEST_P(DemoSample, WritesAWellFormedPit37WithItsAttachment) {
    const auto& [sample, packed] = GetParam();
    const std::string folder = (packed ? kPacked : kSource).string();
    // The scale's return: PIT-36 for business or income from abroad, else PIT-37.
    bool pit36 = false;
    for (const auto& [name, value] : Expected(sample))
        pit36 = pit36 || (name == "PIT_36" && value == "1");
    const test::ProgramRun run = Tool({"xml", folder, SamplePath(sample), pit36 ? "PIT-36" : "PIT-37"});
    ASSERT_EQ(run.status, 0) << run.err;
    test::TempFolder temp;
    const std::filesystem::path xml = temp.Write("pit37.xml", run.out);
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", xml.string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_NE(run.out.find("<KodUrzedu>1433</KodUrzedu>"), std::string::npos);
    EXPECT_NE(run.out.find("<Rok>2016</Rok>"), std::string::npos);
    bool withAttachment = false;
    for (const auto& [name, value] : Expected(sample))
        withAttachment = withAttachment || (name == "PIT_O" && value == "1");
    EXPECT_EQ(run.out.find("<zo3x:Zalacznik_PIT_O") != std::string::npos, withAttachment) << run.out;
}

// The text strictly between `open` and `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return "";
    const std::size_t end = text.find(close, begin + open.size());
    return end == std::string::npos ? "" : text.substr(begin + open.size(), end - begin - open.size());
}

struct Pit38Document {
    const char* sample;
    const char* form;                // PIT-38, or PIT-38M for the spouse's
    int attachments;                 // PIT/ZG, one a country
    std::vector<std::string> shown;  // lines the document must hold
};

// PIT-38 writes the taxpayer's person without the definitions' prefix; the check gives its
// elements the prefix, so that the published person type judges them, and the address as
// written.
TEST(DemoPit38, WellFormedWithOneAttachmentACountryAndThePublishedSubjectTypes) {
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    const Pit38Document documents[] = {
        {"09-akcje-strata-z-lat-ubieglych",
         "PIT-38",
         0,
         {"<P_28>8500</P_28>", "<P_29>8000</P_29>", "<P_42>1520</P_42>"}},
        {"10-dywidendy-i-sprzedaz-za-granica",
         "PIT-38",
         2,
         {"<P_31>1190</P_31>", "<P_34>330</P_34>", "<P_42>379</P_42>", "<P_62>2</P_62>", "<zg38:P_7>US</zg38:P_7>",
          "<zg38:P_7>DE</zg38:P_7>", "<zg38:P_32>1500</zg38:P_32>"}},
        {"11-rodzina-akcje-dziecko-od-czerwca", "PIT-38", 1, {"<P_42>325</P_42>", "<Nazwisko>MAZUR</Nazwisko>"}},
        {"11-rodzina-akcje-dziecko-od-czerwca",
         "PIT-38M",
         0,
         {"<P_42>76</P_42>", "<Nazwisko>MAZUR</Nazwisko>", "<ImiePierwsze>PAWEŁ</ImiePierwsze>"}},
    };
    for (const Pit38Document& d : documents) {
        const test::ProgramRun run = Tool({"xml", kPacked.string(), SamplePath(d.sample), d.form});
        ASSERT_EQ(run.status, 0) << d.sample << ": " << run.err;
        test::TempFolder temp;
        const test::ProgramRun lint =
            test::RunProgram("xmllint", {"--noout", temp.Write("pit38.xml", run.out).string()});
        EXPECT_EQ(lint.status, 0) << d.sample << ": " << lint.err;
        EXPECT_NE(run.out.find("<KodFormularza kodSystemowy=\"PIT-38 (11)\""), std::string::npos) << run.out;
        std::size_t count = 0;
        for (std::size_t at = run.out.find("<zg38:Zalacznik_PIT_ZG"); at != std::string::npos;
             at = run.out.find("<zg38:Zalacznik_PIT_ZG", at + 1))
            ++count;
        EXPECT_EQ(count, static_cast<std::size_t>(d.attachments)) << d.sample;
        for (const std::string& line : d.shown)
            EXPECT_NE(run.out.find(line), std::string::npos) << d.sample << ": " << line;

        std::string person = Between(run.out, "<OsobaFizyczna>", "</OsobaFizyczna>");
        for (const char* element : {"NIP", "PESEL", "ImiePierwsze", "Nazwisko", "DataUrodzenia"}) {
            const std::string name = element;
            person = std::regex_replace(person, std::regex("<(/?)" + name + ">"), "<$1etd:" + name + ">");
        }
        EXPECT_EQ(ValidateAsPublishedType(person, "TIdentyfikatorOsobyFizycznej1"), "") << d.sample << "\n" << person;
        const std::string address =
            Between(run.out, "<AdresZamieszkania rodzajAdresu=\"RAD\">", "</AdresZamieszkania>");
        EXPECT_EQ(ValidateAsPublishedType(Between(address, "<etd:AdresPol>", "</etd:AdresPol>"), "TAdresPolski"), "")
            << d.sample << "\n"
            << address;
    }
}

// A joint return: the spouse's blocks of PIT-37 (person and address) and of PIT/O (person)
// are of the published types; a child cared for part of the year has its months marked.
TEST(DemoJointReturn, TheSpousesBlocksFollowThePublishedTypesAndTheChildsMonthsAreMarked) {
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    const test::ProgramRun run =
        Tool({"xml", kPacked.string(), SamplePath("11-rodzina-akcje-dziecko-od-czerwca"), "PIT-37"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The form's blocks are written in the 2016 definitions, the attachment's too.
    const std::string spouse = Between(run.out, "<Podmiot2 rola=\"Małżonek\">", "</Podmiot2>");
    EXPECT_NE(spouse.find("<etd:PESEL>87020307896</etd:PESEL>"), std::string::npos) << spouse;
    EXPECT_EQ(ValidateAsPublishedType(spouse, "TOsobaFizyczna1"), "") << spouse;
    // The child born in June: its months June to December, not the whole year.
    EXPECT_NE(run.out.find("<zo3x:P_E5_6>1</zo3x:P_E5_6>"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("<zo3x:P_E5_12>1</zo3x:P_E5_12>"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("<zo3x:P_E5_5>1</zo3x:P_E5_5>"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("<zo3x:P_E5>1</zo3x:P_E5>"), std::string::npos) << run.out;
    const std::string attachment = Between(run.out, "<zo3x:Podmiot2 rola=\"Małżonek\">", "</zo3x:Podmiot2>");
    EXPECT_EQ(ValidateAsPublishedType(attachment, "TIdentyfikatorOsobyFizycznej1"), "") << attachment;
}

// The hand-off writes a PIT-37 draft for every declaration and a PIT-38 draft after it for
// a taxpayer with capital income, and one for the spouse's in a joint return (the fixture's
// form ids: PIT-37 12, PIT-38 7).
TEST(DemoHandoff, PIT37AndPIT38DraftsTogether) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"01-jeden-pracodawca", {"12|DRAFT"}},
        {"10-dywidendy-i-sprzedaz-za-granica", {"12|DRAFT", "7|DRAFT"}},
        {"11-rodzina-akcje-dziecko-od-czerwca", {"12|DRAFT", "7|DRAFT", "7|DRAFT"}},
        // Only capital income: PIT-38 alone, no PIT-37 handed off.
        {"14-tylko-pit38", {"7|DRAFT"}},
        // A joint PIT-37 and the spouse's PIT-38 with its own 1 %.
        {"15-malzonek-pit38-do-zaplaty", {"12|DRAFT", "7|DRAFT"}},
    };
    for (const auto& [sample, drafts] : cases) {
        const efiling::test::Installation installation;
        const test::ProgramRun run =
            test::RunProgram("env", {"APPDATA=" + installation.appData.Path().string(), "QT_QPA_PLATFORM=offscreen",
                                     ZEZNIK_TOOL_PATH, "send", kPacked.string(), SamplePath(sample)});
        ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
        EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS ORDER BY id"), drafts) << run.out;
        const std::vector<std::string> documents =
            installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS ORDER BY id");
        ASSERT_EQ(documents.size(), drafts.size());
        for (std::size_t i = 0; i < documents.size(); ++i) {
            const bool pit37 = drafts[i] == "12|DRAFT";
            EXPECT_NE(documents[i].find(pit37 ? "PIT-37 (23)" : "PIT-38 (11)"), std::string::npos)
                << sample << " draft " << i;
        }
        if (std::string(sample) == "15-malzonek-pit38-do-zaplaty") {
            EXPECT_NE(documents[1].find("<PESEL>87020307896</PESEL>"), std::string::npos) << documents[1];
            EXPECT_NE(documents[1].find("<P_57>0000136833</P_57>"), std::string::npos) << documents[1];
        }
        // The spouse's PIT-38 is a PIT-38 draft with the spouse's identification.
        if (documents.size() > 2) EXPECT_NE(documents[2].find("<PESEL>87020307896</PESEL>"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, DemoSample, ::testing::Combine(::testing::ValuesIn(kSamples), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param) + (std::get<1>(info.param) ? "_packed" : "");
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

const std::vector<std::string> kPages(test::kDemoPages.begin(), test::kDemoPages.end());

TEST(DemoPages, EveryPageBuildsAndRunsItsChecks) {
    for (const std::string& page : kPages) {
        const test::ProgramRun layout = Tool({"page", kSource.string(), page, "--layout"});
        EXPECT_EQ(layout.status, 0) << page << ": " << layout.err;
        EXPECT_FALSE(layout.out.empty()) << page;
        // Once with every question answered "yes", once "no"; empty pages may be left or not,
        // but the block must run to its verdict.
        for (const char* answers : {"yes,yes,yes", "no,no,no"}) {
            const test::ProgramRun check = Tool({"page", kSource.string(), page, "--check", answers});
            EXPECT_EQ(check.status, 0) << page << ": " << check.err;
            EXPECT_NE(check.out.find("result: "), std::string::npos) << page << ": " << check.out;
        }
    }
}

TEST(DemoPages, TheRehabilitationListsAreAChain) {
    const test::ProgramRun run =
        Tool({"page", kSource.string(), "rehab", "--store", "--set", "R_RODZAJ=Wydatki z limitem 2 280,00 zł", "--set",
              "R_POZYCJA=Utrzymanie psa asystującego [limit 2 280,00 zł]"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("R_POZYCJA = Utrzymanie psa asystującego [limit 2 280,00 zł]\n"), std::string::npos)
        << run.out;
}

TEST(DemoInterview, ANewDeclarationReachesTheLastStep) {
    for (const std::filesystem::path& folder : {kSource, kPacked}) {
        const test::ProgramRun run = NewInterview(folder, {"--num", "P_PRACA=1", "--num", "P_PRZYCH=1000"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << run.out;
        // Income below the tax-free amount: no tax, the unpaid advance not invented.
        const auto values = ReplayValues(run.out);
        EXPECT_EQ(values.at("PIT37_113"), "0");
        EXPECT_EQ(values.at("PIT37_122"), "0");
        EXPECT_EQ(values.at("USCODE"), "1433");
    }
}

// One child: the relief needs income after contributions of at most 56 000 zł, or 112 000 zł
// for a taxpayer married the whole year (with the spouse's income) or a single parent. The
// income compared includes the capital gains of PIT-38. The relief is due per month.
struct OneChildCase {
    const char* revenue;
    const char* married;
    const char* spouseIncome;
    const char* filing;
    const char* capitalGain;  // PIT-8C revenue without costs, 0 for none
    const char* months;
    const char* relief;
};

TEST(DemoInterview, OneChildReliefFollowsTheMonthsAndTheIncomeLimit) {
    const OneChildCase cases[] = {
        {"57335", "0", "0", "PIT37_6_1", "0", "12", "1112,04"},   // 57335 - 1335 = 56000: at the limit
        {"57336", "0", "0", "PIT37_6_1", "0", "12", "0"},         // 56001: over the limit for an unmarried taxpayer
        {"57335", "0", "0", "PIT37_6_1", "1", "12", "0"},         // 56000 + 1 zł from shares: over the limit
        {"57336", "1", "0", "PIT37_6_1", "0", "12", "1112,04"},   // married the whole year: limit 112 000
        {"57336", "1", "56000", "PIT37_6_1", "0", "12", "0"},     // 56001 + 56000 over 112 000 together
        {"113336", "0", "0", "PIT37_6_4", "0", "12", "0"},        // single parent: 112001 over 112 000
        {"113335", "0", "0", "PIT37_6_4", "0", "12", "1112,04"},  // 112000: at the limit
        {"30000", "0", "0", "PIT37_6_1", "0", "7", "648,69"},     // born in June: 7 * 92,67
        {"30000", "0", "0", "PIT37_6_1", "0", "1", "92,67"},      // born in December
    };
    for (const OneChildCase& c : cases) {
        const test::ProgramRun run =
            NewInterview(kSource, {"--num", "PIT37_6_1=0",
                                   "--num", std::string(c.filing) + "=1",
                                   "--num", "P_PRACA=1",
                                   "--num", std::string("P_PRZYCH=") + c.revenue,
                                   "--num", "P_KOSZTY=1335",
                                   "--num", "P_ZALICZKA=20000",
                                   "--num", "U_DZIECI=1",
                                   "--set", "D1_IMIE=Ala",
                                   "--set", "D1_PESEL=10230401236",
                                   "--set", std::string("D1_MIES=") + c.months,
                                   "--num", std::string("D_MALZ_CALY=") + c.married,
                                   "--num", std::string("D_DOCH_MALZ=") + c.spouseIncome,
                                   "--num", std::string("P_KAPITAL=") + (*c.capitalGain == '0' ? "0" : "1"),
                                   "--num", std::string("K_8C_PRZYCH=") + c.capitalGain});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << run.out;
        EXPECT_EQ(ReplayValues(run.out).at("PIT37_130"), c.relief)
            << c.revenue << " married " << c.married << " spouse " << c.spouseIncome << " " << c.filing << " capital "
            << c.capitalGain << " months " << c.months;
    }
}

// The child relief is counted month by month (art. 27f ust. 1 pkt 2 and ust. 1a: the amounts of a
// month follow how many children count in that month; podatki.biz, "ulga na dzieci w przypadku
// rodzin wielodzietnych"): a child who stops counting moves the others down a rank, the order of
// entry does not matter, and the one-child limit holds only for the months with one child.
struct MonthlyReliefCase {
    const char* revenue;                           // PIT-11, costs 1335, no contributions
    std::vector<std::array<const char*, 2>> kids;  // first month, months
    const char* relief;                            // PIT37_130
};

TEST(DemoInterview, ChildReliefIsCountedMonthByMonthWhateverTheOrder) {
    const MonthlyReliefCase cases[] = {
        // Eldest January-April, two all year: 4 * (92,67 + 92,67 + 166,67) + 8 * (92,67 + 92,67)
        // = 4 * 352,01 + 8 * 185,34 = 1408,04 + 1482,72 = 2890,76; entered first, last, in the middle.
        {"80000", {{"1", "4"}, {"1", "12"}, {"1", "12"}}, "2890,76"},
        {"80000", {{"1", "12"}, {"1", "12"}, {"1", "4"}}, "2890,76"},
        {"80000", {{"1", "12"}, {"1", "4"}, {"1", "12"}}, "2890,76"},
        // One January-June, one all year, one born in September: January-June two (6 * 185,34 = 1112,04),
        // July-August one (2 * 92,67 = 185,34), September-December two (4 * 185,34 = 741,36): 2038,74.
        {"30000", {{"1", "6"}, {"1", "12"}, {"9", "4"}}, "2038,74"},
        {"30000", {{"9", "4"}, {"1", "6"}, {"1", "12"}}, "2038,74"},
        // The same over the limit of 56 000 zł (80000 - 1335 = 78665, not married): the two months
        // with one child give nothing, 2038,74 - 185,34 = 1853,40.
        {"80000", {{"1", "6"}, {"1", "12"}, {"9", "4"}}, "1853,4"},
        // One child all year and one born in October, over the limit: only October-December count,
        // 3 * 185,34 = 556,02; within it (30000 - 1335 = 28665): 9 * 92,67 + 556,02 = 834,03 + 556,02 = 1390,05.
        {"80000", {{"1", "12"}, {"10", "3"}}, "556,02"},
        {"30000", {{"1", "12"}, {"10", "3"}}, "1390,05"},
        // One child all year, one born in July (the second derivation's case 2, not married here):
        // within the limit 6 * 92,67 + 6 * 185,34 = 556,02 + 1112,04 = 1668,06; over it 1112,04.
        {"30000", {{"1", "12"}, {"7", "6"}}, "1668,06"},
        {"80000", {{"7", "6"}, {"1", "12"}}, "1112,04"},
        // Four children all year: 92,67 * 2 + 166,67 + 225 = 577,01 a month, 6924,12.
        {"80000", {{"1", "12"}, {"1", "12"}, {"1", "12"}, {"1", "12"}}, "6924,12"},
    };
    for (const MonthlyReliefCase& c : cases) {
        std::vector<std::string> answers = {"--num", "P_PRACA=1",     "--num", std::string("P_PRZYCH=") + c.revenue,
                                            "--num", "P_KOSZTY=1335", "--num", "P_ZALICZKA=20000",
                                            "--num", "U_DZIECI=1"};
        for (std::size_t k = 0; k < c.kids.size(); ++k) {
            const std::string d = "D" + std::to_string(k + 1);
            answers.insert(answers.end(), {"--set", d + "_IMIE=Dziecko", "--set", d + "_OD=" + c.kids[k][0], "--set",
                                           d + "_MIES=" + c.kids[k][1]});
        }
        const test::ProgramRun run = NewInterview(kSource, answers);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << run.out;
        const auto values = ReplayValues(run.out);
        EXPECT_EQ(values.at("PIT37_130"), c.relief)
            << c.revenue << " " << c.kids.size() << " children, first " << c.kids[0][0] << "/" << c.kids[0][1];
        EXPECT_EQ(values.at("PITO_48"), c.relief);
    }
}

// The one-child limit of a couple married all year counts both spouses' incomes taxed by the scale
// and their capital gains of PIT-38 (art. 27f ust. 1 pkt 1 lit. a, art. 30b), in every way the
// comparison computes and whichever way the couple chose first. Taxpayer 61335 - 1335 = 60000,
// spouse 51335 - 1335 = 50000, one child all year; the spouse sold shares.
//   gain 3000: 113000 > 112000, no relief: jointly 55000 * 18% - 556,02 = 9343,98, * 2 = 18687,96 -> 18688;
//     alone 60000 * 18% - 556,02 = 10243,98 -> 10244 and 50000 * 18% - 556,02 = 8443,98 -> 8444: 18688
//   gain 1000: 111000, relief 1112,04: jointly 18687,96 - 1112,04 = 17575,92 -> 17576;
//     alone 10243,98 - 1112,04 = 9131,94 -> 9132, with 8444: 17576
struct CoupleLimitCase {
    const char* way;  // the way chosen first
    const char* spouseGain;
    const char* jointly;
    const char* separately;
    const char* relief;                     // PIT37_130 of the way chosen
    const char* spouseDividends = nullptr;  // foreign dividends of the spouse (art. 30a), not compared
};

TEST(DemoInterview, TheOneChildLimitCountsTheSpousesCapitalGainsInEveryWay) {
    const CoupleLimitCase cases[] = {
        {"PIT37_6_2", "3000", "18688", "18688", "0"},
        {"PIT37_6_2", "1000", "17576", "17576", "1112,04"},
        {"PIT37_6_1", "3000", "18688", "18688", "0"},
        {"PIT37_6_1", "1000", "17576", "17576", "1112,04"},
        // 60000 + 50000 + 2000 = 112000 does not exceed the limit: the relief is due.
        {"PIT37_6_1", "2000", "17576", "17576", "1112,04"},
        // Dividends (art. 30a) are not compared: 111000 with 5000 of dividends still gets the relief.
        {"PIT37_6_2", "1000", "17576", "17576", "1112,04", "5000"},
    };
    for (const CoupleLimitCase& c : cases) {
        const test::ProgramRun run =
            NewInterview(kSource, {"--num", "PIT37_6_1=0",
                                   "--num", std::string(c.way) + "=1",
                                   "--num", "S_MALZ_CALY=1",
                                   "--set", "PIT36_2P=77082109868",
                                   "--set", "PIT36_24=Nowak",
                                   "--set", "PIT36_25=Ewa",
                                   "--num", "P_PRACA=1",
                                   "--num", "P_PRZYCH=61335",
                                   "--num", "P_KOSZTY=1335",
                                   "--num", "M_PRACA=1",
                                   "--num", "M_PRZYCH=51335",
                                   "--num", "M_KOSZTY=1335",
                                   "--num", "M_KAPITAL=1",
                                   "--num", std::string("KM_8C_PRZYCH=") + c.spouseGain,
                                   "--num", "U_DZIECI=1",
                                   "--set", "D1_IMIE=Ala",
                                   "--set", "D1_MIES=12",
                                   "--set", "KM_DYW_KRAJ=DE – Niemcy",
                                   "--num", std::string("KM_DYW=") + (c.spouseDividends ? c.spouseDividends : "0")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page porownanie editable\n"), std::string::npos) << c.way << " " << run.out;
        EXPECT_NE(run.out.find("page pit11_m editable\n"), std::string::npos) << c.way;
        const auto values = ReplayValues(run.out);
        EXPECT_EQ(values.at("POR_WSPOLNIE"), c.jointly) << c.way << " gain " << c.spouseGain;
        EXPECT_EQ(values.at("POR_OSOBNO"), c.separately) << c.way << " gain " << c.spouseGain;
        EXPECT_EQ(values.at("PIT37_130"), c.relief) << c.way << " gain " << c.spouseGain;
        EXPECT_EQ(values.at(c.way), "1");
        // Filed alone, the return carries no spouse (print names and the hand-off's flag).
        EXPECT_EQ(values.at("DRUK_24"), std::string(c.way) == "PIT37_6_2" ? "Nowak" : "") << c.way;
    }
}

// A taxpayer whose only income was a sale of shares goes from the sources page to PIT-38 and
// gets PIT-38 alone: no PIT-37 tab, no reliefs, no comparison. 10000 - 4000 = 6000 * 19% = 1140.
TEST(DemoInterview, CapitalIncomeAloneGivesPit38Alone) {
    const test::ProgramRun run =
        NewInterview(kSource, {"--num", "P_PRACA=0", "--num", "P_RENTA=0", "--num", "P_KAPITAL=1", "--num",
                               "K_8C_PRZYCH=10000", "--num", "K_8C_KOSZTY=4000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("page pit38 editable\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
    for (const char* absent : {"tab+ T37 ", "tab+ TO ", "page ulgi", "page porownanie", "page pit11"})
        EXPECT_EQ(run.out.find(absent), std::string::npos) << absent;
    EXPECT_NE(run.out.find("tab+ T38 PIT-38\n"), std::string::npos);
    const auto values = ReplayValues(run.out);
    EXPECT_EQ(values.at("PIT_37"), "0");
    EXPECT_EQ(values.at("PIT38_42"), "1140");
    // Nothing on the sources page at all is still refused.
    const test::ProgramRun none = Tool({"page", kSource.string(), "zrodla", "--check", "no", "--num", "P_PRACA=0",
                                        "--num", "P_RENTA=0", "--num", "P_KAPITAL=0"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("Uwaga: Zaznacz „Tak” przy co najmniej jednym źródle"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("result: false"), std::string::npos) << none.out;
}

// PIT-38 alone, figures worked out from art. 30b (19 %, income of the year from all countries together),
// art. 30b ust. 5a with art. 27 ust. 9 (credit per country up to tax * country's income / income, and never
// above the whole tax), art. 9 ust. 3 (a loss in the five following years, at most half a year) and 1 %
// down to 10 groszy; rounding to full złoty (Ordynacja podatkowa art. 63 par. 1).
struct Pit38Case {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
};

TEST(DemoInterview, Pit38CreditsAndLossesAsComputedByHand) {
    const Pit38Case cases[] = {
        // Loss at home -10000, gain in the US 20000: income 10000, tax 1900,00; the share
        // 1900 * 20000 / 10000 = 3800 is capped at 1900: credit min(3000, 1900) = 1900, due 0.
        {"loss at home, gain abroad",
         {"--num", "K_8C_PRZYCH=20000", "--num", "K_8C_KOSZTY=30000", "--num", "K_INNE_PRZYCH=50000", "--num",
          "K_INNE_KOSZTY=30000", "--set", "ZG1_KRAJ=US – Stany Zjednoczone Ameryki", "--num", "ZG1_DOCHOD=20000",
          "--num", "ZG1_PODATEK=3000"},
         {{"PIT38_26", "10000"}, {"PIT38_30", "1900"}, {"PIT38_31", "1900"}, {"PIT38_34", "0"}, {"ZG_PONAD", "1"}}},
        // The same country merged into one row: income 15000 + 15000 at home = 30000, tax 5700,00;
        // Germany's share 5700 * 15000 / 30000 = 2850, paid 1000 + 1200 = 2200: due 3500.
        {"one row a country",
         {"--num", "K_8C_PRZYCH=15000", "--num", "K_INNE_PRZYCH=15000", "--set", "ZG1_KRAJ=DE – Niemcy", "--num",
          "ZG1_DOCHOD=15000", "--num", "ZG1_PODATEK=2200"},
         {{"PIT38_30", "5700"}, {"PIT38_31", "2200"}, {"PIT38_34", "3500"}, {"PIT38_62", "1"}}},
        // Losses of 2011 (8000) and 2014 (6000), income 10000: half of each, 4000 + 3000 = 7000;
        // base 3000, tax 570,00; 4000 of 2011 is lost (2016 is its fifth year), 3000 of 2014 stays.
        {"losses",
         {"--num", "K_8C_PRZYCH=10000", "--num", "K_STRATA_2011=8000", "--num", "K_STRATA_2014=6000"},
         {{"PIT38_28", "7000"},
          {"PIT38_29", "3000"},
          {"PIT38_34", "570"},
          {"K_UZYTA_2011", "4000"},
          {"K_ZOSTAJE_2011", "4000"},
          {"K_UZYTA_2014", "3000"},
          {"K_ZOSTAJE_2014", "3000"}}},
        // 30000 - 24277,77 = 5722,23 -> 5722; 5722 * 19% = 1087,18 -> 1087; 1 % = 10,87 -> 10,80.
        {"rounding and 1 %",
         {"--num", "K_8C_PRZYCH=30000", "--num", "K_8C_KOSZTY=24277.77", "--num", "OPP_TAK=1", "--set",
          "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833", "--num", "OPP_ZGODA=1"},
         {{"PIT38_29", "5722"}, {"PIT38_30", "1087,18"}, {"PIT38_42", "1087"}, {"PIT38_58", "10,8"}}},
    };
    for (const Pit38Case& c : cases) {
        std::vector<std::string> answers = {"--num", "P_PRACA=0", "--num", "P_RENTA=0", "--num", "P_KAPITAL=1"};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = NewInterview(kSource, answers);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << c.what << "\n" << run.err;
        const auto values = ReplayValues(run.out);
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << c.what << ": " << name;
    }
}

// The comparison page: the household's tax for each way, from the same calculation. Joint
// filing wins when one spouse earns much more; with equal incomes the ways give the same.
struct ComparisonCase {
    const char* taxpayerRevenue;
    const char* spouseRevenue;
    const char* jointly;
    const char* separately;
};

TEST(DemoInterview, TheComparisonPageShowsEachWayFromTheSameCalculation) {
    const ComparisonCase cases[] = {
        // Taxpayer 120000 - 1335 = 118665, spouse 10000 - 1335 = 8665 (no contributions).
        // Jointly: (118665 + 8665) / 2 = 63665; 63665 * 18% - 556,02 = 10903,68; * 2 = 21807,36 -> 21807.
        // Alone: 14839,02 + (118665 - 85528) * 32% = 14839,02 + 10603,84 = 25442,86 -> 25443;
        //        8665 * 18% - 556,02 = 1003,68 -> 1004; together 26447: jointly 4640 less.
        {"120000", "10000", "21807", "26447"},
        // Both 31335 - 1335 = 30000: 30000 * 18% - 556,02 = 4843,98 -> 4844 each, 9688 together;
        // jointly the same base: 4843,98 * 2 = 9687,96 -> 9688. No difference.
        {"31335", "31335", "9688", "9688"},
    };
    for (const ComparisonCase& c : cases) {
        const test::ProgramRun run = NewInterview(kSource, {"--num", "PIT37_6_1=0",
                                                            "--num", "PIT37_6_2=1",
                                                            "--set", "PIT36_2P=77082109868",
                                                            "--set", "PIT36_24=Nowak",
                                                            "--set", "PIT36_25=Ewa",
                                                            "--num", "P_PRACA=1",
                                                            "--num", std::string("P_PRZYCH=") + c.taxpayerRevenue,
                                                            "--num", "P_KOSZT_1=1",
                                                            "--num", "P_KOSZT_5=0",
                                                            "--num", "M_PRACA=1",
                                                            "--num", std::string("M_PRZYCH=") + c.spouseRevenue,
                                                            "--num", "M_KOSZT_1=1",
                                                            "--num", "M_KOSZT_5=0"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page porownanie editable\n"), std::string::npos) << run.out;
        const auto values = ReplayValues(run.out);
        EXPECT_EQ(values.at("POR_WSPOLNIE"), c.jointly);
        EXPECT_EQ(values.at("POR_OSOBNO"), c.separately);
        // The user's own way is back after the comparison.
        EXPECT_EQ(values.at("PIT37_6_2"), "1");
    }
}

// The pages' checks, each run as the page is left: what the user sees and whether the page stays.
struct PageCheckCase {
    const char* page;
    std::vector<std::string> values;
    const char* window;  // the start of the one window shown, or "" for none
    bool leaves;
};

TEST(DemoPages, ChecksOfIdentifiersAndAmounts) {
    const PageCheckCase cases[] = {
        {"identyfikator",
         {"--num", "PIT36_1_P=1", "--set", "PIT36_1P=12345678901"},
         "Uwaga: Numer PESEL jest niepoprawny",
         false},
        {"identyfikator", {"--num", "PIT36_1_P=1", "--set", "PIT36_1P=84051401355"}, "", true},
        {"identyfikator",
         {"--num", "PIT36_1_N=1", "--set", "PIT36_1N=123-456-32-19"},
         "Uwaga: Numer NIP jest niepoprawny",
         false},
        {"osoba",
         {"--num", "PIT36_1_P=1", "--set", "PIT36_1P=84051401355", "--set", "PIT36_11=Nowak", "--set", "PIT36_12=Jan",
          "--set", "PIT36_13=15-05-1984"},
         "Uwaga: Data urodzenia nie zgadza się z numerem PESEL",
         false},
        {"osoba",
         {"--num", "PIT36_1_P=1", "--set", "PIT36_1P=84051401355", "--set", "PIT36_11=Nowak", "--set", "PIT36_12=Jan",
          "--set", "PIT36_13=14-05-1984"},
         "",
         true},
        // 7,75 % of 60 000 - 8 226 = 51 774 is 4 012,485: the payer's 4 012,49 passes, more does not.
        {"pit11", {"--num", "P_PRZYCH=60000", "--num", "P_SPOL=8226", "--num", "P_ZDROW=4012.49"}, "", true},
        {"pit11",
         {"--num", "P_PRZYCH=60000", "--num", "P_SPOL=8226", "--num", "P_ZDROW=4100"},
         "Uwaga: Składka zdrowotna do odliczenia nie może przekroczyć 7,75% podstawy",
         false},
        {"internet", {"--num", "I_P=1234.5"}, "Informacja: Odliczysz najwyżej 760,00 zł.", false},
        {"internet", {"--num", "I_P=760"}, "", true},
        {"dzieci",
         {"--set", "D1_IMIE=Ala", "--set", "D1_MIES=12", "--set", "D1_PESEL=10230401234", "--set", "D2_MIES=0", "--set",
          "D3_MIES=0", "--set", "D4_MIES=0"},
         "Uwaga: Numer PESEL pierwszego dziecka jest niepoprawny",
         false},
        // PIT/ZG is one attachment a country: the same country twice is refused, saying why.
        {"zagranica38",
         {"--num", "PIT38_24=30000", "--num", "PIT38_22=20000", "--num", "PIT38_26=8000", "--num", "PIT38_30=1520",
          "--set", "ZG1_KRAJ=DE – Niemcy", "--num", "ZG1_DOCHOD=5000", "--set", "ZG2_KRAJ=DE – Niemcy", "--num",
          "ZG2_DOCHOD=3000"},
         "Uwaga: Państwo z drugiego wiersza wpisano już w pierwszym wierszu",
         false},
        {"zagranica38",
         {"--num", "PIT38_24=30000", "--num", "PIT38_22=20000", "--num", "PIT38_26=8000", "--num", "PIT38_30=1520",
          "--set", "ZG1_KRAJ=US – Stany Zjednoczone Ameryki", "--num", "ZG1_DOCHOD=5000", "--set",
          "ZG5_KRAJ=US – Stany Zjednoczone Ameryki", "--num", "ZG2_DOCHOD=1", "--set", "ZG2_KRAJ=DE – Niemcy"},
         "Uwaga: Państwo z piątego wiersza wpisano już w pierwszym wierszu",
         false},
        // A loss at home and a gain abroad (income 3000, of it 8000 from abroad) is lawful: the page
        // says what the credit comes to and lets the user go on.
        {"zagranica38",
         {"--num", "PIT38_24=30000", "--num", "PIT38_22=20000", "--num", "PIT38_26=3000", "--num", "PIT38_30=570",
          "--set", "PIT38_26_ZL=3 000,00", "--set", "PIT38_30_ZL=570,00", "--set",
          "ZG1_KRAJ=US – Stany Zjednoczone Ameryki", "--num", "ZG1_DOCHOD=8000", "--num", "ZG1_PODATEK=400"},
         "Informacja: Dochody z zagranicy są większe niż dochód ze wszystkich sprzedaży (3 000,00 zł)",
         true},
        // Foreign dividends carry their country.
        {"zagranica38",
         {"--num", "PIT38_24=0", "--num", "K_DYW=1000"},
         "Uwaga: Wybierz państwo, z którego otrzymałeś dywidendy lub odsetki.",
         false},
        {"wynik",
         {"--num", "PIT37_64=1000", "--num", "PIT37_126=1", "--num", "PIT37_127=5", "--set",
          "US_RACHUNEK=59101010100123456789012346"},
         "Uwaga: Numer rachunku urzędu skarbowego jest niepoprawny",
         false},
    };
    for (const PageCheckCase& c : cases) {
        std::vector<std::string> args = {"page", kSource.string(), c.page, "--check", "no"};
        args.insert(args.end(), c.values.begin(), c.values.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << c.page << ": " << run.err;
        const std::string windows = run.out.substr(0, run.out.find("result: "));
        EXPECT_EQ(windows.rfind(c.window, 0), 0u) << c.page << ": " << run.out;
        if (*c.window == '\0') EXPECT_EQ(windows, "") << c.page;
        EXPECT_NE(run.out.find(c.leaves ? "result: true" : "result: false"), std::string::npos)
            << c.page << ": " << run.out;
    }
}

// Tax to pay: the payment order comes only with the office's account, never with an empty one.
TEST(DemoInterview, ThePaymentOrderNeedsTheOfficesAccount) {
    const std::vector<std::string> toPay = {"--num", "P_PRACA=1", "--num", "P_PRZYCH=60000", "--num", "P_KOSZTY=1335"};
    const test::ProgramRun without = NewInterview(kSource, toPay);
    ASSERT_EQ(without.status, 0) << without.err;
    EXPECT_NE(without.out.find("page koniec editable\n"), std::string::npos) << without.out;
    EXPECT_EQ(without.out.find("tab+ TP Przelew"), std::string::npos) << without.out;
    std::vector<std::string> withAccount = toPay;
    withAccount.insert(withAccount.end(), {"--set", "US_RACHUNEK=59101010100123456789012345"});
    const test::ProgramRun with = NewInterview(kSource, withAccount);
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_NE(with.out.find("tab+ TP Przelew"), std::string::npos) << with.out;
    EXPECT_EQ(ReplayValues(with.out).at("PRZ_KONTO"), "59101010100123456789012345");
}

TEST(DemoInterview, IdentificationIsRequiredBeforeGoingOn) {
    const test::ProgramRun run = Tool({"replay", kSource.string(), "--steps", "10", "--trace"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Uwaga: Wpisz numer PESEL."), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("page osoba"), std::string::npos) << run.out;
}

struct PrintedValue {
    const char* sample;
    const char* file;
    int page;
    const char* text;
    PatternBox box;
};

TEST(DemoPrint, SavesTheFormsAsPdfWithTheValuesInTheirBoxes) {
    // (sample, file, pages): the files each sample must give, and no others.
    const std::map<std::string, std::map<std::string, int>> files = {
        {"02-dwoch-pracodawcow", {{"PIT-37.pdf", 3}, {"Przelew.pdf", 1}}},
        {"07-darowizny-ponad-limit", {{"PIT-37.pdf", 3}, {"PIT-O.pdf", 2}}},
        {"09-akcje-strata-z-lat-ubieglych", {{"PIT-37.pdf", 3}, {"PIT-38.pdf", 2}, {"Przelew PIT-38.pdf", 1}}},
        {"10-dywidendy-i-sprzedaz-za-granica",
         {{"PIT-37.pdf", 3}, {"PIT-38.pdf", 2}, {"PIT-ZG.pdf", 1}, {"PIT-ZG (2).pdf", 1}}},
        {"12-troje-dzieci-najstarsze-do-kwietnia", {{"PIT-37.pdf", 3}, {"PIT-O.pdf", 2}}},
        {"14-tylko-pit38", {{"PIT-38.pdf", 2}, {"Przelew PIT-38.pdf", 1}}},
        {"15-malzonek-pit38-do-zaplaty",
         {{"PIT-37.pdf", 3}, {"PIT-38 małżonka.pdf", 2}, {"Przelew PIT-38 małżonka.pdf", 1}}},
        {"17-wolny-zawod-wspolnie-z-malzonkiem", {{"PIT-36.pdf", 4}, {"PIT-O.pdf", 2}}},
        {"18-praca-w-norwegii-i-niemczech",
         {{"PIT-36.pdf", 4}, {"PIT-ZG do PIT-36.pdf", 1}, {"PIT-ZG (2) do PIT-36.pdf", 1}, {"Przelew.pdf", 1}}},
    };
    const PrintedValue values[] = {
        {"02-dwoch-pracodawcow", "PIT-37.pdf", 1, "Nowak", {10, 111.5, 80, 10}},     // 11 surname
        {"02-dwoch-pracodawcow", "PIT-37.pdf", 2, "5 717,00", {160, 230, 40, 9}},    // 122 tax due
        {"02-dwoch-pracodawcow", "PIT-37.pdf", 2, "517,00", {160, 248, 40, 9}},      // 127 to pay
        {"02-dwoch-pracodawcow", "PIT-37.pdf", 2, "0,00", {160, 257, 40, 9}},        // 128 zero, printed
        {"02-dwoch-pracodawcow", "Przelew.pdf", 1, "517,00", {49, 56.5, 60, 6.5}},   // amount, bank's part
        {"02-dwoch-pracodawcow", "Przelew.pdf", 1, "517,00", {49, 204.5, 60, 6.5}},  // payer's part
        {"02-dwoch-pracodawcow", "Przelew.pdf", 1, "PIĘ*JED*SIE*ZŁ*ZER*ZER*GR", {24, 67.5, 173, 7}},
        {"02-dwoch-pracodawcow", "Przelew.pdf", 1, "PIOTR NOWAK", {24, 89.5, 140, 7}},
        {"07-darowizny-ponad-limit", "PIT-37.pdf", 1, "Kamińska", {10, 111.5, 80, 10}},
        {"07-darowizny-ponad-limit", "PIT-37.pdf", 2, "1 883,00", {160, 230, 40, 9}},   // 122 tax due
        {"07-darowizny-ponad-limit", "PIT-37.pdf", 2, "1 917,00", {160, 257, 40, 9}},   // 128 overpayment
        {"07-darowizny-ponad-limit", "PIT-37.pdf", 3, "1 917,00", {160, 61.5, 40, 9}},  // 135 refund
        {"07-darowizny-ponad-limit", "PIT-O.pdf", 1, "Kamińska", {10, 46.5, 110, 10}},
        {"07-darowizny-ponad-limit", "PIT-O.pdf", 1, "4 770,86", {120, 104.5, 40, 9}},          // 20 deductions
        {"09-akcje-strata-z-lat-ubieglych", "PIT-38.pdf", 2, "8 500,00", {160, 15.5, 40, 9}},   // 28 losses
        {"09-akcje-strata-z-lat-ubieglych", "PIT-38.pdf", 2, "1 520,00", {160, 111.5, 40, 9}},  // 42 to pay
        {"09-akcje-strata-z-lat-ubieglych", "Przelew PIT-38.pdf", 1, "1 520,00", {49, 56.5, 60, 6.5}},
        {"09-akcje-strata-z-lat-ubieglych", "PIT-38.pdf", 2, "15,20", {110, 128, 90, 10}},         // 58 the 1 %
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-38.pdf", 1, "Nowak", {10, 90, 80, 10}},        // 7 surname
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-38.pdf", 1, "8 000,00", {140, 163.5, 30, 9}},  // 26 income
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-38.pdf", 2, "1 190,00", {160, 42.5, 40, 9}},   // 31 credit
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-38.pdf", 2, "330,00", {160, 51.5, 40, 9}},     // 34 tax due
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-38.pdf", 2, "379,00", {160, 111.5, 40, 9}},    // 42 to pay
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-ZG.pdf", 1, "US", {10, 64, 60, 10}},           // 7 country
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-ZG.pdf", 1, "6 000,00", {160, 81.5, 40, 9}},   // 31 income
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-ZG.pdf", 1, "1 500,00", {160, 90.5, 40, 9}},   // 32 tax paid
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-ZG (2).pdf", 1, "DE", {10, 64, 60, 10}},
        {"10-dywidendy-i-sprzedaz-za-granica", "PIT-ZG (2).pdf", 1, "500,00", {160, 81.5, 40, 9}},
        // The eldest child's months January and April marked on PIT/O (row 1, boxes 305_02 and 305_05).
        {"12-troje-dzieci-najstarsze-do-kwietnia", "PIT-O.pdf", 2, "X", {45, 40.5, 5.5, 6}},
        {"12-troje-dzieci-najstarsze-do-kwietnia", "PIT-O.pdf", 2, "X", {84, 40.5, 5.5, 6}},
        {"12-troje-dzieci-najstarsze-do-kwietnia", "PIT-O.pdf", 2, "2 890,76", {160, 105.5, 40, 9}},  // 48
        {"14-tylko-pit38", "PIT-38.pdf", 2, "950,00", {160, 111.5, 40, 9}},                           // 42
        {"15-malzonek-pit38-do-zaplaty", "PIT-38 małżonka.pdf", 1, "Mazur", {10, 90, 80, 10}},
        {"15-malzonek-pit38-do-zaplaty", "Przelew PIT-38 małżonka.pdf", 1, "1 140,00", {49, 56.5, 60, 6.5}},
        {"15-malzonek-pit38-do-zaplaty", "Przelew PIT-38 małżonka.pdf", 1, "PAWEŁ MAZUR", {24, 89.5, 140, 7}},
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 1, "Krawczyk", {10, 111.5, 80, 10}},  // 11 surname
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 2, "96 000,00", {65, 51.5, 27, 9}},   // 69 revenue
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 2, "9 000,00", {173, 51.5, 27, 9}},   // 73 advances
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 3, "3 000,00", {120, 16.5, 40, 9}},   // 145 loss
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 3, "9 730,00", {160, 186.5, 40, 9}},  // 206 tax due
        {"17-wolny-zawod-wspolnie-z-malzonkiem", "PIT-36.pdf", 4, "2 370,00", {160, 52.5, 40, 9}},   // 225
        {"18-praca-w-norwegii-i-niemczech", "PIT-36.pdf", 3, "21,94", {160, 106, 40, 9}},            // 193 rate
        {"18-praca-w-norwegii-i-niemczech", "PIT-36.pdf", 3, "9 164,00", {160, 168.5, 40, 9}},       // 201
        {"18-praca-w-norwegii-i-niemczech", "PIT-36.pdf", 4, "1 380,00", {160, 43.5, 40, 9}},        // 224
        {"18-praca-w-norwegii-i-niemczech", "PIT-ZG do PIT-36.pdf", 1, "NO", {10, 64, 60, 10}},
        {"18-praca-w-norwegii-i-niemczech", "PIT-ZG do PIT-36.pdf", 1, "60 000,00", {160, 90.5, 40, 9}},
        {"18-praca-w-norwegii-i-niemczech", "PIT-ZG do PIT-36.pdf", 1, "4 000,00", {160, 99.5, 40, 9}},
        {"18-praca-w-norwegii-i-niemczech", "PIT-ZG (2) do PIT-36.pdf", 1, "DE", {10, 64, 60, 10}},
        {"18-praca-w-norwegii-i-niemczech", "PIT-ZG (2) do PIT-36.pdf", 1, "40 000,00", {160, 81.5, 40, 9}},
    };
    std::map<std::string, std::map<std::string, test::PdfText>> read;
    for (const auto& [sample, expected] : files) {
        test::TempFolder out;
        std::filesystem::create_directories(out.Path() / "pdf");
        // Print settings of a fresh user, whatever this machine's user has set.
        const test::ProgramRun run = test::RunProgram(
            "env", {"XDG_CONFIG_HOME=" + (out.Path() / "config").string(), "QT_QPA_PLATFORM=offscreen",
                    ZEZNIK_TOOL_PATH, "pdf", kPacked.string(), SamplePath(sample), (out.Path() / "pdf").string()});
        ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out.Path() / "pdf")) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(expected.count(name), 1U) << sample << ": " << name;
            const test::ProgramRun info = test::RunProgram("pdfinfo", {entry.path().string()});
            EXPECT_NE(info.out.find("Pages:           " + std::to_string(expected.at(name)) + "\n"), std::string::npos)
                << sample << ": " << name << "\n"
                << info.out;
            read[sample][name] = test::ReadPdfText(entry.path());
            ++count;
        }
        EXPECT_EQ(count, expected.size()) << sample;
    }
    for (const PrintedValue& v : values) {
        EXPECT_TRUE(ShownInBox(read[v.sample][v.file], v.page, v.text, v.box))
            << v.sample << " " << v.file << " page " << v.page << ": \"" << v.text << "\" not in its box";
    }
    // May, the eldest's first month without the relief, stays empty; so does the whole-year box.
    const test::PdfText& pito = read["12-troje-dzieci-najstarsze-do-kwietnia"]["PIT-O.pdf"];
    EXPECT_FALSE(ShownInBox(pito, 2, "X", {97, 40.5, 5.5, 6}));
    EXPECT_FALSE(ShownInBox(pito, 2, "X", {165, 34, 5, 5}));
}

}  // namespace
}  // namespace zeznik
