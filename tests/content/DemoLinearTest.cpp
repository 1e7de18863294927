// The demonstration's linear business return (PIT-36L) with partnership shares (PIT/B) and
// business income from abroad (PIT/ZG): amounts worked out by hand from the 2016 act, the
// refusal of joint filing, the documents as e-filed and the printed pages.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "tests/content/DemoTestSupport.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

const std::string kSample = (kSource / "examples" / "19-liniowy-ze-spolka.dpit").string();

// A new interview with the identification every return needs, Next pressed to the end.
test::ProgramRun NewInterview(const std::vector<std::string>& answers) {
    std::vector<std::string> args = {"replay",
                                     kSource.string(),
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

// The business of a linear taxpayer without other income; a case adds its amounts.
std::vector<std::string> Linear(std::vector<std::string> amounts) {
    std::vector<std::string> answers = {"--num", "P_PRACA=0", "--num", "P_RENTA=0",
                                        "--num", "P_GOSP=1",  "--num", "P_GOSP_LIN1=1"};
    answers.insert(answers.end(), amounts.begin(), amounts.end());
    return answers;
}

const std::vector<std::string> kPartnership = {"--num", "P_SPOLKA=1",        "--set", "SP_NAZWA=Alfa s.j.",
                                               "--set", "SP_NIP=9512345675", "--num", "SP_UDZIAL=50"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct LinearCase {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
    std::vector<const char*> traced = {};  // lines of the replay's trace, such as a print tab
};

// Art. 30c ust. 1 (19 %), ust. 2 (social contributions from the income, the health
// contribution from the tax up to 7,75 % of its base, art. 27b: 7,75 / 9 of the 9 % paid),
// ust. 5 (tax paid abroad up to the part of the tax that falls on that country's income),
// art. 9 ust. 3 (losses of earlier years), art. 8 ust. 1 (a partner's share of the
// partnership's revenue and costs), rounding of Ordynacja podatkowa art. 63 par. 1, 1 % down
// to 10 groszy. No published worked example of PIT-36L (12) was at hand; all are by hand.
TEST(DemoLinear, Pit36LAsComputedByHand) {
    const LinearCase cases[] = {
        // 15 = 50000 - 30000 = 20000; loss 5000 (half of 10000 from 2015); contributions 9367,56: 27 = 5632,44 -> 5632;
        // 38 = 5632 * 19% = 1070,08; health: the deductible 2969,84 (7,75/9 of 3448,85 paid) capped at 1070,08;
        // due 0; advances 1000 come back.
        {"losses, contributions and the health contribution up to the tax",
         Linear({"--num", "GOSP_PRZ=50000", "--num", "GOSP_KOSZT=30000", "--num", "G_STRATA_2015=10000", "--num",
                 "GOSP_ZUS=9367.56", "--num", "GOSP_ZDROW=2969.84", "--num", "GOSP_ZAL=1000"}),
         {{"PIT_36L", "1"},
          {"PIT36L_15", "20000"},
          {"PIT36L_25", "5000"},
          {"PIT36L_26", "9367,56"},
          {"PIT36L_27", "5632,44"},
          {"PIT36L_37", "5632"},
          {"PIT36L_38", "1070,08"},
          {"PIT36L_43", "1070,08"},
          {"PIT36L_46", "0"},
          {"PIT36L_58", "1000"}}},
        // Costs above revenue: loss 10000 on 16, nothing to deduct (the 2015 loss waits), no tax.
        {"a loss",
         Linear({"--num", "GOSP_PRZ=30000", "--num", "GOSP_KOSZT=40000", "--num", "G_STRATA_2015=4000", "--num",
                 "GOSP_ZUS=9367.56"}),
         {{"PIT36L_15", "0"}, {"PIT36L_16", "10000"}, {"PIT36L_25", "0"}, {"PIT36L_26", "0"}, {"PIT36L_46", "0"}}},
        // 13 = 100000 + 20000 (half of the partnership) = 120000; 14 = 40000 + 5000; 15 = 75000;
        // 27 = 75000 - 9367,56 = 65632,44 -> 65632; 38 = 12470,08; 46 = 12470,08 - 2969,84 =
        // 9500,24 -> 9500; advances 6000 + 1500 = 7500; to pay 2000; 1 % = 95,00.
        {"a partnership share joins the business",
         Joined(Linear({"--num", "GOSP_PRZ=100000",
                        "--num", "GOSP_KOSZT=40000",
                        "--num", "GOSP_ZUS=9367.56",
                        "--num", "GOSP_ZDROW=2969.84",
                        "--num", "GOSP_ZAL=6000",
                        "--num", "SP_PRZ=20000",
                        "--num", "SP_KOSZT=5000",
                        "--num", "SP_ZAL=1500",
                        "--set", "US_RACHUNEK=59101010100123456789012345",
                        "--num", "OPP_TAK=1",
                        "--set", "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833"}),
                kPartnership),
         {{"PIT_B", "1"},
          {"SPOLKA_PRZ", "20000"},
          {"PIT36L_13", "120000"},
          {"PIT36L_14", "45000"},
          {"PIT36L_37", "65632"},
          {"PIT36L_38", "12470,08"},
          {"PIT36L_46", "9500"},
          {"PIT36L_48", "7500"},
          {"PIT36L_56", "2000"},
          {"PIT36L_98", "95"},
          {"PIT36L_97", "0000136833"},
          {"PIT36L_102", "1"},
          {"DO_ZAPLATY", "1"},
          {"PRZ36L_KWOTA", "2000"},
          {"PRZ36L_TYTUL", "P 84051401355 16R PIT36L"}},
         {"tab+ TP36L Przelew PIT-36L\n"}},
        // 15 = 100000, 38 = 19000. Germany: 19000 * 30000 / 100000 = 5700, paid 3000 -> 3000;
        // France: 19000 * 10000 / 100000 = 1900, paid 2500 -> 1900; 39 = 4900; 46 = 14100.
        {"two countries, one above its share",
         Linear({"--num", "GOSP_PRZ=200000", "--num", "GOSP_KOSZT=100000", "--set", "ZL1_KRAJ=DE – Niemcy", "--num",
                 "ZL1_DOCHOD=30000", "--num", "ZL1_PODATEK=3000", "--set", "ZL2_KRAJ=FR – Francja", "--num",
                 "ZL2_DOCHOD=10000", "--num", "ZL2_PODATEK=2500"}),
         {{"PIT36L_38", "19000"},
          {"PIT36L_39", "4900"},
          {"PIT36L_46", "14100"},
          {"PIT36L_104", "2"},
          {"PITZG_7", "DE"},
          {"PITZG_30", "3000"},
          {"PITZG2_7", "FR"},
          {"PITZG2_29", "10000"}}},
        // Derived a second time from public sources alone (cases e and f of the independent
        // table): 200000 - 80000 = 120000, less 11000 of contributions: 109000, tax 20710,00;
        // health: the deductible 3013,89 (3500 paid * 7,75 / 9); due 17696; advances 19000: overpayment 1304.
        {"independent case e",
         Linear({"--num", "GOSP_PRZ=200000", "--num", "GOSP_KOSZT=80000", "--num", "GOSP_ZUS=11000", "--num",
                 "GOSP_ZDROW=3013.89", "--num", "GOSP_ZAL=19000"}),
         {{"PIT36L_37", "109000"},
          {"PIT36L_38", "20710"},
          {"PIT36L_43", "3013,89"},
          {"PIT36L_46", "17696"},
          {"PIT36L_58", "1304"}}},
        // The same with 25000 of a 2014 loss (half of 50000): base 84000, tax 15960,00 - 3013,89
        // = 12946,11 -> 12946; overpayment 6054.
        {"independent case f",
         Linear({"--num", "GOSP_PRZ=200000", "--num", "GOSP_KOSZT=80000", "--num", "G_STRATA_2014=50000", "--num",
                 "GOSP_ZUS=11000", "--num", "GOSP_ZDROW=3013.89", "--num", "GOSP_ZAL=19000"}),
         {{"PIT36L_37", "84000"}, {"PIT36L_46", "12946"}, {"PIT36L_58", "6054"}}},
    };
    for (const LinearCase& c : cases) {
        const test::ProgramRun run = NewInterview(c.answers);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_NE(run.out.find("tab+ T36L PIT-36L\n"), std::string::npos) << c.what;
        for (const char* line : c.traced)
            EXPECT_NE(run.out.find(line), std::string::npos) << c.what << ": " << line;
        const auto values = ReplayValues(run.out);
        for (const auto& [name, value] : c.expected) {
            ASSERT_EQ(values.count(name), 1U) << c.what << ": " << name;
            EXPECT_EQ(values.at(name), value) << c.what << ": " << name;
        }
    }
}

// Wages stay on the scale in PIT-37 beside PIT-36L; the child relief comes off PIT-37's tax
// only, and the one-child limit counts the linear income less contributions (art. 27f ust. 1
// pkt 1 names the income of art. 30c): 38665 of wages + 20000 linear = 58665 > 56000 for a
// taxpayer who is not married, so one child gives no relief; without the business 38665 fits
// and the child gives 12 * 92,67 = 1112,04.
TEST(DemoLinear, BesidePit37TheOneChildLimitCountsTheLinearIncome) {
    const std::vector<std::string> wagesAndChild = {
        "--num", "P_PRACA=1",     "--num", "P_PRZYCH=40000",       "--num", "P_KOSZTY=1335",
        "--num", "P_RENTA=0",     "--num", "U_DZIECI=1",           "--set", "D1_IMIE=Ola",
        "--set", "D1_NAZW=Nowak", "--set", "D1_PESEL=10230401236", "--set", "D1_MIES=12"};
    const test::ProgramRun linear =
        NewInterview(Joined(wagesAndChild, {"--num", "P_GOSP=1", "--num", "P_GOSP_LIN1=1", "--num", "GOSP_PRZ=60000",
                                            "--num", "GOSP_KOSZT=40000"}));
    ASSERT_EQ(linear.status, 0) << linear.err;
    EXPECT_NE(linear.out.find("page koniec editable\n"), std::string::npos) << linear.err;
    for (const char* tab : {"tab+ T37 PIT-37\n", "tab+ T36L PIT-36L\n"})
        EXPECT_NE(linear.out.find(tab), std::string::npos) << tab;
    const auto withBusiness = ReplayValues(linear.out);
    EXPECT_EQ(withBusiness.at("PIT37_122"), "6404");  // 38665 * 18% - 556,02 = 6403,68
    EXPECT_EQ(withBusiness.at("PIT36L_46"), "3800");  // 20000 * 19%
    EXPECT_EQ(withBusiness.at("ULGA_DZ"), "0");

    const test::ProgramRun wagesOnly = NewInterview(Joined(wagesAndChild, {"--num", "P_GOSP=0"}));
    ASSERT_EQ(wagesOnly.status, 0) << wagesOnly.err;
    const auto withoutBusiness = ReplayValues(wagesOnly.out);
    EXPECT_EQ(withoutBusiness.at("ULGA_DZ"), "1112,04");
    EXPECT_EQ(withoutBusiness.at("PIT_36L"), "0");
    EXPECT_EQ(wagesOnly.out.find("tab+ T36L"), std::string::npos);
}

// Art. 6 ust. 8 as in force for 2016: no joint return and no single parent's way when art. 30c
// applies to either spouse. The filing method comes first, so the sources page refuses.
TEST(DemoLinear, JointFilingIsRefusedWithTheLinearTax) {
    struct Refusal {
        const char* what;
        std::vector<std::string> answers;
        const char* message;  // empty: accepted
    };
    const Refusal cases[] = {
        {"taxpayer linear, joint",
         {"--num", "PIT37_6_2=1", "--num", "P_GOSP=1", "--num", "P_GOSP_LIN1=1"},
         "a Twoja działalność jest opodatkowana podatkiem liniowym"},
        {"spouse linear, joint",
         {"--num", "PIT37_6_2=1", "--num", "MALZ_ZNANY=1", "--num", "P_PRACA=1", "--num", "M_GOSP=1", "--num",
          "M_GOSP_LIN1=1"},
         "a działalność małżonka jest opodatkowana podatkiem liniowym"},
        {"taxpayer linear, single parent",
         {"--num", "PIT37_6_4=1", "--num", "P_GOSP=1", "--num", "P_GOSP_LIN1=1"},
         "samotnie wychowujących dzieci (art. 6 ust. 8"},
        {"business on the scale, joint", {"--num", "PIT37_6_2=1", "--num", "P_GOSP=1", "--num", "P_GOSP_LIN1=0"}, ""},
        {"a partnership without business", {"--num", "P_PRACA=1", "--num", "P_SPOLKA=1"}, "zaznacz „Tak” także"},
    };
    for (const Refusal& c : cases) {
        std::vector<std::string> args = {"page", kSource.string(), "zrodla", "--check", "no"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        if (*c.message == 0) {
            EXPECT_NE(run.out.find("result: true"), std::string::npos) << c.what << "\n" << run.out;
        } else {
            EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
            EXPECT_NE(run.out.find("result: false"), std::string::npos) << c.what;
        }
    }
    // Married the whole year and filing alone: the comparison would offer the joint way.
    const std::vector<std::string> married = {
        "--num", "S_MALZ_CALY=1", "--set", "PIT36_2P=77082109868", "--set", "PIT36_24=Nowak",
        "--set", "PIT36_25=Ewa",  "--set", "PIT36_26=21-08-1977",  "--num", "M_ADRES_TEN_SAM=1",
        "--num", "P_PRACA=1",     "--num", "P_PRZYCH=60000",       "--num", "P_KOSZTY=1335",
        "--num", "M_PRACA=1",     "--num", "M_PRZYCH=20000",       "--num", "M_KOSZTY=1335"};
    const test::ProgramRun scale = NewInterview(married);
    ASSERT_EQ(scale.status, 0) << scale.err;
    EXPECT_NE(scale.out.find("page porownanie editable"), std::string::npos) << scale.out;
    const test::ProgramRun linear =
        NewInterview(Joined(married, {"--num", "P_GOSP=1", "--num", "P_GOSP_LIN1=1", "--num", "GOSP_PRZ=10000"}));
    ASSERT_EQ(linear.status, 0) << linear.err;
    EXPECT_NE(linear.out.find("page koniec editable\n"), std::string::npos) << linear.err;
    EXPECT_EQ(linear.out.find("page porownanie"), std::string::npos) << linear.out;
}

// One person's PIT/ZG values serve one return: with PIT-38's PIT/ZG the foreign business rows
// are refused, so neither return's attachment is overwritten.
TEST(DemoLinear, ForeignBusinessRowsNeedTheirOwnPitZg) {
    const std::vector<std::string> row = {"--set", "ZL1_KRAJ=DE – Niemcy", "--num", "ZL1_DOCHOD=1000",
                                          "--num", "GOSP_PRZ=5000"};
    std::vector<std::string> args = {"page", kSource.string(), "zagranica36l", "--check", "no", "--num", "PIT38_62=1"};
    args.insert(args.end(), row.begin(), row.end());
    const test::ProgramRun taken = Tool(args);
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_NE(taken.out.find("podałeś już do zeznania PIT-38"), std::string::npos) << taken.out;
    EXPECT_NE(taken.out.find("result: false"), std::string::npos);
    args = {"page", kSource.string(), "zagranica36l", "--check", "no"};
    args.insert(args.end(), row.begin(), row.end());
    EXPECT_NE(Tool(args).out.find("result: true"), std::string::npos);
    args.insert(args.end(), {"--num", "ZL1_DOCHOD=6000"});
    EXPECT_NE(Tool(args).out.find("większe niż cały przychód z działalności"), std::string::npos);
}

// The written PIT-36L of the sample: well-formed, its PIT/B and PIT/ZG attached, the person
// block of the published 2016 type.
TEST(DemoLinear, SampleWritesPit36LWithItsAttachments) {
    const test::ProgramRun run = Tool({"xml", kPacked.string(), kSample, "PIT-36L"});
    ASSERT_EQ(run.status, 0) << run.err;
    test::TempFolder temp;
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("pit36l.xml", run.out).string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    for (const char* line :
         {"<KodFormularza kodSystemowy=\"PIT36L (12)\"", "<CelZlozenia poz=\"P_6\">1</CelZlozenia>",
          "<etd:NIP>7771234567</etd:NIP>", "<P_13>190000</P_13>", "<P_39>3503.35</P_39>", "<P_46>14547</P_46>",
          "<P_58>4453</P_58>", "<P_98>145.4</P_98>", "<zb36l:P_19>Lewandowski i Wspólnicy spółka jawna</zb36l:P_19>",
          "<zb36l:P_24>40000</zb36l:P_24>", "<zg36l:P_7>DE</zg36l:P_7>", "<zg36l:P_30>5000</zg36l:P_30>"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // Linear: never a spouse on PIT-36L.
    EXPECT_EQ(run.out.find("Podmiot2"), std::string::npos);

    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    const std::string definitions = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
    const std::size_t begin = run.out.find("<OsobaFizyczna>") + std::string("<OsobaFizyczna>").size();
    const std::string person = run.out.substr(begin, run.out.find("</OsobaFizyczna>") - begin);
    const std::string schema =
        "<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:etd=\"" + definitions +
        "\" targetNamespace=\"urn:check\" elementFormDefault=\"qualified\">\n<xsd:import namespace=\"" + definitions +
        "\" schemaLocation=\"" + (kSharedData / "xsd-definicje-2016-01-25" / "StrukturyDanych_v4-0E.xsd").string() +
        "\"/>\n<xsd:element name=\"Blok\" type=\"etd:TIdentyfikatorOsobyFizycznej1\"/>\n</xsd:schema>\n";
    const auto xsd = temp.Write("check.xsd", schema);
    const auto block = temp.Write(
        "block.xml", "<c:Blok xmlns:c=\"urn:check\" xmlns:etd=\"" + definitions + "\">\n" + person + "\n</c:Blok>\n");
    const test::ProgramRun valid = test::RunProgram("xmllint", {"--noout", "--schema", xsd.string(), block.string()});
    EXPECT_EQ(valid.status, 0) << valid.err << person;
}

// The hand-off walks the household's returns: the linear sample hands off one PIT-36L draft
// (form id 9 of this fixture) with its PIT/B and PIT/ZG inside.
TEST(DemoLinear, SampleHandsOffAPit36LDraft) {
    const efiling::test::Installation installation(std::string(efiling::test::kFixtureForms) + ",(9,'PIT-36L','2017')");
    const test::ProgramRun run =
        test::RunProgram("env", {"APPDATA=" + installation.appData.Path().string(), "QT_QPA_PLATFORM=offscreen",
                                 ZEZNIK_TOOL_PATH, "send", kPacked.string(), kSample});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS ORDER BY id"),
              std::vector<std::string>({"9|DRAFT"}))
        << run.out;
    const std::vector<std::string> documents = installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS");
    ASSERT_EQ(documents.size(), 1U);
    for (const char* part : {"PIT36L (12)", "<zb36l:Zalacznik_PIT_B", "<zg36l:P_7>DE</zg36l:P_7>"})
        EXPECT_NE(documents[0].find(part), std::string::npos) << part;
}

TEST(DemoLinear, SampleSavesPit36LPitBAndPitZgAsPdf) {
    test::TempFolder out;
    std::filesystem::create_directories(out.Path() / "pdf");
    const test::ProgramRun run =
        test::RunProgram("env", {"XDG_CONFIG_HOME=" + (out.Path() / "config").string(), "QT_QPA_PLATFORM=offscreen",
                                 ZEZNIK_TOOL_PATH, "pdf", kPacked.string(), kSample, (out.Path() / "pdf").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::map<std::string, int> files = {{"PIT-36L.pdf", 2}, {"PIT-B.pdf", 1}, {"PIT-ZG do PIT-36L.pdf", 1}};
    std::map<std::string, test::PdfText> read;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path() / "pdf")) {
        const std::string name = entry.path().filename().string();
        ASSERT_EQ(files.count(name), 1U) << name;
        const test::ProgramRun info = test::RunProgram("pdfinfo", {entry.path().string()});
        EXPECT_NE(info.out.find("Pages:           " + std::to_string(files.at(name)) + "\n"), std::string::npos)
            << name << "\n"
            << info.out;
        read[name] = test::ReadPdfText(entry.path());
    }
    ASSERT_EQ(read.size(), files.size());
    struct Printed {
        const char* file;
        int page;
        const char* text;
        PatternBox box;
    };
    const Printed printed[] = {
        {"PIT-36L.pdf", 1, "Lewandowski", {10, 90, 80, 10}},                          // 7 surname
        {"PIT-36L.pdf", 1, "190 000,00", {160, 107.5, 40, 9}},                        // 13 revenue
        {"PIT-36L.pdf", 2, "3 503,35", {160, 64.5, 40, 9}},                           // 39 tax paid abroad credited
        {"PIT-36L.pdf", 2, "14 547,00", {160, 91.5, 40, 9}},                          // 46 tax due
        {"PIT-36L.pdf", 2, "4 453,00", {160, 126, 40, 9}},                            // 58 overpayment
        {"PIT-36L.pdf", 2, "145,40", {110, 142.5, 90, 10}},                           // 98 the 1 %
        {"PIT-36L.pdf", 2, "1", {160, 188, 40, 9}},                                   // 104 PIT/ZG
        {"PIT-B.pdf", 1, "Lewandowski i Wspólnicy spółka jawna", {10, 64, 190, 10}},  // 19
        {"PIT-B.pdf", 1, "50,00", {105, 74, 95, 10}},                                 // 20 share
        {"PIT-B.pdf", 1, "40 000,00", {160, 91.5, 40, 9}},                            // 24 revenue
        {"PIT-ZG do PIT-36L.pdf", 1, "DE", {10, 64, 60, 10}},                         // 7 country
        {"PIT-ZG do PIT-36L.pdf", 1, "5 000,00", {160, 90.5, 40, 9}},                 // 30 tax paid
    };
    for (const Printed& p : printed)
        EXPECT_TRUE(ShownInBox(read[p.file], p.page, p.text, p.box))
            << p.file << " page " << p.page << ": \"" << p.text << "\" not in its box";
}

}  // namespace
}  // namespace zeznik
