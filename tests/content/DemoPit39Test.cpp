// The seller of real estate on the demonstration installation, through zeznik-tool: PIT-39 figures
// worked out by hand, the sale after five years that owes nothing, PIT-39 with its PIT/ZG as XML
// (well-formed, subject blocks of the published types), handed off as drafts, and saved as PDF with
// the values inside the boxes the print patterns draw.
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

const std::string kWithNewFlat = "22-sprzedaz-mieszkania-nowe-mieszkanie";
const std::string kInheritedAbroad = "23-spadek-mieszkanie-za-granica";

// A new interview of a seller with no other income, Next pressed to the end.
test::ProgramRun Seller(const std::vector<std::string>& answers) {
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
                                     "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW",
                                     "--num",
                                     "P_PRACA=0",
                                     "--num",
                                     "P_RENTA=0",
                                     "--num",
                                     "P_KAPITAL=0",
                                     "--num",
                                     "P_SPRZEDAZ=1"};
    args.insert(args.end(), answers.begin(), answers.end());
    return Tool(args);
}

struct SaleCase {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
};

// Figures by hand from the 2016 PIT act: art. 10 ust. 1 pkt 8 (taxable only before five years from
// the end of the year of acquisition), art. 19 ust. 1 (revenue = price less the costs of the sale),
// art. 22 ust. 6c-6e (costs: acquisition or the inheritance tax paid, plus documented improvements),
// art. 30e (19 % of the income; the tax paid abroad credited up to the tax on that income),
// art. 21 ust. 1 pkt 131 (exempt = income x housing expenses / revenue); Ordynacja podatkowa
// art. 63 par. 1 (base and tax due to full złoty).
TEST(DemoPit39, TaxAndExemptionAsComputedByHand) {
    const SaleCase cases[] = {
        // Bought 2013: 300000 + 8000 costs; sold 420000 less 10000 agent; 200000 on a new flat.
        // 20 = 410000, 21 = 308000, 22 = 102000; 24 = 102000 * 200000 / 410000 = 49756,0975.. -> 49756,10;
        // 26 = 52243,90 -> 52244; 27 = 52244 * 19% = 9926,36; 29 = 9926.
        {"exemption for part of the price",
         {"--set", "P39_ROK=2013", "--num", "P39_CENA=420000", "--num", "P39_KOSZTY_ZBYCIA=10000", "--num",
          "P39_KOSZT_NABYCIA=308000", "--num", "P39_W_LOKAL=200000"},
         {{"PIT_39", "1"},
          {"PIT39_20", "410000"},
          {"PIT39_21", "308000"},
          {"PIT39_22", "102000"},
          {"PIT39_24", "49756,1"},
          {"PIT39_26", "52244"},
          {"PIT39_27", "9926,36"},
          {"PIT39_29", "9926"},
          {"PIT39_36", "9926"}}},
        // Acquired 2011: the five years end on 31 December 2016, so a sale in 2016 is still taxed.
        // 20 = 150000 - 0, 21 = 100000, 22 = 50000; 26 = 50000; 27 = 9500.
        {"acquired 2011, the last taxed year",
         {"--set", "P39_ROK=2011", "--num", "P39_CENA=150000", "--num", "P39_KOSZT_NABYCIA=100000"},
         {{"PIT_39", "1"}, {"P39_WOLNA", "0"}, {"PIT39_26", "50000"}, {"PIT39_27", "9500"}, {"PIT39_36", "9500"}}},
        // Acquired 2010: the five years ended on 31 December 2015; nothing to tax, no PIT-39.
        {"acquired 2010, free of tax",
         {"--set", "P39_ROK=2010", "--num", "P39_CENA=150000", "--num", "P39_KOSZT_NABYCIA=100000"},
         {{"PIT_39", "0"}, {"P39_WOLNA", "1"}, {"PIT39_20", "0"}, {"PIT39_36", "0"}}},
        // A loss: 20 = 200000 - 5000 = 195000, 21 = 230000; 23 = 35000, no tax, PIT-39 still filed.
        {"loss",
         {"--set", "P39_ROK=2014", "--num", "P39_CENA=200000", "--num", "P39_KOSZTY_ZBYCIA=5000", "--num",
          "P39_KOSZT_NABYCIA=230000"},
         {{"PIT_39", "1"}, {"PIT39_22", "0"}, {"PIT39_23", "35000"}, {"PIT39_26", "0"}, {"PIT39_36", "0"}}},
        // Inherited 2015 (inheritance tax 4000 and renovation 6000 the costs), expenses above the
        // revenue: the share is one, all the income is exempt. 20 = 300000, 21 = 10000, 22 = 290000.
        {"expenses above the revenue",
         {"--set", "P39_ROK=2015", "--num", "P39_NABYCIE_1=0", "--num", "P39_NABYCIE_2=1", "--num", "P39_CENA=300000",
          "--num", "P39_KOSZT_NABYCIA=4000", "--num", "P39_NAKLADY=6000", "--num", "P39_W_LOKAL=250000", "--num",
          "P39_W_KREDYT=100000"},
         {{"PIT39_21", "10000"}, {"PIT39_22", "290000"}, {"PIT39_24", "290000"}, {"PIT39_26", "0"}, {"PIT39_36", "0"}}},
        // Abroad, credit method: 22 = 50000, 27 = 9500; 20000 paid there is credited up to 9500.
        {"tax abroad above the tax here",
         {"--set", "P39_ROK=2012", "--num", "P39_CENA=100000", "--num", "P39_KOSZT_NABYCIA=50000", "--set",
          "P39_KRAJ=US – Stany Zjednoczone Ameryki", "--num", "P39_PODATEK_ZAGR=20000"},
         {{"PIT39_27", "9500"},
          {"PIT39_28", "9500"},
          {"PIT39_29", "0"},
          {"PIT39_56", "1"},
          {"PITZG_7", "US"},
          {"PITZG_33", "50000"},
          {"PITZG_34", "20000"}}},
        // Abroad, a treaty that exempts the gain (exemption method): 25 = 50000, nothing to tax or credit.
        {"treaty exemption",
         {"--set", "P39_ROK=2012", "--num", "P39_CENA=100000", "--num", "P39_KOSZT_NABYCIA=50000", "--set",
          "P39_KRAJ=DE – Niemcy", "--num", "P39_PODATEK_ZAGR=3000", "--num", "P39_WYLACZENIE=1"},
         {{"PIT39_25", "50000"},
          {"PIT39_26", "0"},
          {"PIT39_28", "0"},
          {"PIT39_36", "0"},
          {"PIT39_56", "1"},
          {"PITZG_7", "DE"}}},
    };
    for (const SaleCase& c : cases) {
        const test::ProgramRun run = Seller(c.answers);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << c.what << "\n" << run.out;
        EXPECT_EQ(run.out.find("error "), std::string::npos) << c.what << "\n" << run.out;
        const auto values = ReplayValues(run.out);
        for (const auto& [name, value] : c.expected) {
            ASSERT_EQ(values.count(name), 1U) << c.what << ": " << name;
            EXPECT_EQ(values.at(name), value) << c.what << ": " << name;
        }
        // The return and its tab follow the flag; PIT/ZG only with a country and an income.
        const bool filed = values.at("PIT_39") == "1";
        EXPECT_EQ(run.out.find("tab+ T39 PIT-39\n") != std::string::npos, filed) << c.what;
        EXPECT_EQ(run.out.find("tab+ TZG39 PIT/ZG do PIT-39\n") != std::string::npos,
                  filed && values.at("PIT39_56") == "1")
            << c.what;
        EXPECT_EQ(run.out.find("tab+ T37 "), std::string::npos) << c.what;
    }
}

// The seller whose sale is free of tax hears it when leaving the page, with the reason.
TEST(DemoPit39, ASaleAfterFiveYearsIsToldItOwesNothing) {
    const test::ProgramRun run =
        Tool({"page", kSource.string(), "pit39", "--check", "no", "--set", "P39_ROK=2009", "--num", "P39_CENA=100000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Informacja: Nieruchomość nabyta w roku 2009: pięć lat"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Sprzedaż jest wolna od podatku i nie składasz zeznania PIT-39"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("result: true"), std::string::npos) << run.out;
    // A year that is no year, and a price missing, keep the user on the page.
    for (const std::vector<std::string>& answers :
         {std::vector<std::string>{"--set", "P39_ROK=2017", "--num", "P39_CENA=100000"},
          std::vector<std::string>{"--set", "P39_ROK=2013"}}) {
        std::vector<std::string> args = {"page", kSource.string(), "pit39", "--check", "no"};
        args.insert(args.end(), answers.begin(), answers.end());
        const test::ProgramRun refused = Tool(args);
        ASSERT_EQ(refused.status, 0) << refused.err;
        EXPECT_NE(refused.out.find("result: false"), std::string::npos) << refused.out;
    }
    // The sources page takes a sale as the only source.
    const test::ProgramRun sources = Tool({"page", kSource.string(), "zrodla", "--check", "no", "--num", "P_PRACA=0",
                                           "--num", "P_RENTA=0", "--num", "P_KAPITAL=0", "--num", "P_SPRZEDAZ=1"});
    EXPECT_NE(sources.out.find("result: true"), std::string::npos) << sources.out;
}

// The one-child limit (art. 27f ust. 1 pkt 1: incomes of art. 27 and art. 30e, among others): a single
// parent of one child with 51335 - 1335 = 50000 from a PIT-11 sells a flat with an income of
// 200000 - 190000 = 10000. Taxed whole, 60000 passes 56000 and the relief (12 x 92,67 = 1112,04) is
// lost; with 150000 spent on a flat, 10000 x 150000 / 200000 = 7500 is exempt and 52500 keeps it.
TEST(DemoPit39, TheOneChildLimitCountsTheTaxedIncomeOfTheSale) {
    const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> cases[] = {
        {"0", {{"D_DOCHOD", "60000"}, {"D_PRZEKROCZONY", "1"}, {"PIT37_118", "0"}}},
        {"150000", {{"PIT39_24", "7500"}, {"D_DOCHOD", "52500"}, {"D_PRZEKROCZONY", "0"}, {"PIT37_118", "1112,04"}}},
    };
    for (const auto& [spent, expected] : cases) {
        const test::ProgramRun run = Seller({"--num", "P_PRACA=1",
                                             "--num", "P_PRZYCH=51335",
                                             "--num", "P_KOSZTY=1335",
                                             "--num", "P_ZALICZKA=5000",
                                             "--num", "U_DZIECI=1",
                                             "--set", "D1_IMIE=Ola",
                                             "--set", "D1_NAZW=Nowak",
                                             "--set", "D1_PESEL=10230401236",
                                             "--set", "D1_MIES=12",
                                             "--set", "P39_ROK=2013",
                                             "--num", "P39_CENA=200000",
                                             "--num", "P39_KOSZT_NABYCIA=190000",
                                             "--num", std::string("P39_W_LOKAL=") + spent});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto values = ReplayValues(run.out);
        for (const auto& [name, value] : expected)
            EXPECT_EQ(values.at(name), value) << spent << ": " << name;
    }
}

std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return "";
    const std::size_t end = text.find(close, begin + open.size());
    return end == std::string::npos ? "" : text.substr(begin + open.size(), end - begin - open.size());
}

// PIT-39 is written in the 2011 definitions, whose person and address types the 2016 library
// keeps: the person's elements get the definitions' prefix for the check, the address is as written.
TEST(DemoPit39, WellFormedWithItsAttachmentAndThePublishedSubjectTypes) {
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    const std::pair<std::string, std::vector<std::string>> documents[] = {
        {kWithNewFlat,
         {"<P_20>410000</P_20>", "<P_21>320000</P_21>", "<P_24>54878.05</P_24>", "<P_26>35122</P_26>",
          "<P_27>6673.18</P_27>", "<P_29>6673</P_29>", "<P_36>6673</P_36>", "<Zalaczniki/>",
          "<Nazwisko>WRÓBEL</Nazwisko>"}},
        {kInheritedAbroad,
         {"<P_22>440000</P_22>", "<P_28>60000</P_28>", "<P_36>23600</P_36>", "<P_51>0000030897</P_51>",
          "<P_52>236</P_52>", "<P_56>1</P_56>", "<zg39:P_7>US</zg39:P_7>", "<zg39:P_33>440000</zg39:P_33>",
          "<zg39:P_34>60000</zg39:P_34>"}},
    };
    for (const auto& [sample, shown] : documents) {
        const test::ProgramRun run = Tool({"xml", kPacked.string(), SamplePath(sample), "PIT-39"});
        ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
        test::TempFolder temp;
        const test::ProgramRun lint =
            test::RunProgram("xmllint", {"--noout", temp.Write("pit39.xml", run.out).string()});
        EXPECT_EQ(lint.status, 0) << sample << ": " << lint.err;
        EXPECT_NE(run.out.find("<KodFormularza kodSystemowy=\"PIT-39 (7)\""), std::string::npos) << run.out;
        for (const std::string& line : shown)
            EXPECT_NE(run.out.find(line), std::string::npos) << sample << ": " << line;
        std::string person = Between(run.out, "<OsobaFizyczna>", "</OsobaFizyczna>");
        for (const char* element : {"NIP", "PESEL", "ImiePierwsze", "Nazwisko", "DataUrodzenia"}) {
            const std::string name = element;
            person = std::regex_replace(person, std::regex("<(/?)" + name + ">"), "<$1etd:" + name + ">");
        }
        EXPECT_EQ(ValidateAsPublishedType(person, "TIdentyfikatorOsobyFizycznej1"), "") << sample << "\n" << person;
        const std::string address =
            Between(run.out, "<AdresZamieszkania rodzajAdresu=\"RAD\">", "</AdresZamieszkania>");
        EXPECT_EQ(ValidateAsPublishedType(Between(address, "<etd:AdresPol>", "</etd:AdresPol>"), "TAdresPolski"), "")
            << sample << "\n"
            << address;
    }
}

// The hand-off walks the household's list: PIT-37 and PIT-39 for the employee who sold a flat,
// PIT-39 alone for the heir (form ids of the fixture: PIT-37 12, PIT-39 9).
TEST(DemoPit39, HandedOffAsDraftsBesidePit37) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {kWithNewFlat, {"12|DRAFT", "9|DRAFT"}},
        {kInheritedAbroad, {"9|DRAFT"}},
    };
    for (const auto& [sample, drafts] : cases) {
        const efiling::test::Installation installation("(12,'PIT-37','2017'),(9,'PIT-39','2017')");
        const test::ProgramRun run =
            test::RunProgram("env", {"APPDATA=" + installation.appData.Path().string(), "QT_QPA_PLATFORM=offscreen",
                                     ZEZNIK_TOOL_PATH, "send", kPacked.string(), SamplePath(sample)});
        ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
        EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS ORDER BY id"), drafts) << run.out;
        const std::vector<std::string> documents =
            installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS ORDER BY id");
        ASSERT_FALSE(documents.empty()) << sample;
        EXPECT_NE(documents.back().find("PIT-39 (7)"), std::string::npos) << sample;
    }
}

// The gateway filing walks the same list: the heir's PIT-39 goes out alone, with its PIT/ZG, signed
// with the heir's authorisation data.
TEST(DemoPit39, FiledWithTheGatewayWithItsAttachment) {
    const efiling::test::MockGateway gateway("accepted");
    test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "kaczmarek.dpit";
    std::filesystem::copy_file(SamplePath(kInheritedAbroad), declaration);
    const std::string auth = folder
                                 .Write("dane.txt",
                                        "identyfikator=65090808620\nimie=Barbara\nnazwisko=Kaczmarek\n"
                                        "data_urodzenia=08-09-1965\nprzychod=0,00\n")
                                 .string();
    const test::ProgramRun run = Tool({"file", kPacked.string(), declaration.string(), "--gateway", gateway.Address(),
                                       "--auth", auth, "--ca", gateway.Authority(), "--pause", "20", "--test-double"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream requests(gateway.Requests());
    int sent = 0;
    for (std::string line; std::getline(requests, line);)
        sent += line == "sendUnsignDocument";
    EXPECT_EQ(sent, 1) << gateway.Requests();
    const std::string document = gateway.SentText(1);
    EXPECT_NE(document.find("PIT-39 (7)"), std::string::npos) << document;
    EXPECT_NE(document.find("<zg39:P_33>440000</zg39:P_33>"), std::string::npos) << document;
    EXPECT_NE(document.find("<P_36>23600</P_36>"), std::string::npos) << document;
}

struct PrintedValue {
    std::string sample;
    const char* file;
    int page;
    const char* text;
    PatternBox box;
};

TEST(DemoPit39, SavedAsPdfWithTheValuesInTheirBoxes) {
    const std::map<std::string, std::map<std::string, int>> files = {
        {kWithNewFlat, {{"PIT-37.pdf", 3}, {"PIT-39.pdf", 2}}},
        {kInheritedAbroad, {{"PIT-39.pdf", 2}, {"PIT-ZG do PIT-39.pdf", 1}, {"Przelew PIT-39.pdf", 1}}},
    };
    const PrintedValue values[] = {
        {kWithNewFlat, "PIT-39.pdf", 1, "Wróbel", {10, 90, 80, 10}},                      // 7 surname
        {kWithNewFlat, "PIT-39.pdf", 1, "410 000,00", {160, 137.5, 40, 9}},               // 20 revenue
        {kWithNewFlat, "PIT-39.pdf", 1, "320 000,00", {160, 146.5, 40, 9}},               // 21 costs
        {kWithNewFlat, "PIT-39.pdf", 1, "90 000,00", {160, 155.5, 40, 9}},                // 22 income
        {kWithNewFlat, "PIT-39.pdf", 1, "54 878,05", {160, 173.5, 40, 9}},                // 24 exempt
        {kWithNewFlat, "PIT-39.pdf", 2, "35 122,00", {160, 15.5, 40, 9}},                 // 26 base
        {kWithNewFlat, "PIT-39.pdf", 2, "6 673,18", {160, 24.5, 40, 9}},                  // 27 tax
        {kWithNewFlat, "PIT-39.pdf", 2, "6 673,00", {160, 60.5, 40, 9}},                  // 36 to pay
        {kInheritedAbroad, "PIT-39.pdf", 1, "Kaczmarek", {10, 90, 80, 10}},               // 7 surname
        {kInheritedAbroad, "PIT-39.pdf", 2, "60 000,00", {160, 33.5, 40, 9}},             // 28 credit
        {kInheritedAbroad, "PIT-39.pdf", 2, "23 600,00", {160, 42.5, 40, 9}},             // 29 tax due
        {kInheritedAbroad, "PIT-39.pdf", 2, "236,00", {110, 79, 90, 10}},                 // 52 the 1 %
        {kInheritedAbroad, "PIT-39.pdf", 2, "1", {160, 115.5, 40, 9}},                    // 56 PIT/ZG
        {kInheritedAbroad, "PIT-ZG do PIT-39.pdf", 1, "US", {10, 64, 60, 10}},            // 7 country
        {kInheritedAbroad, "PIT-ZG do PIT-39.pdf", 1, "440 000,00", {160, 81.5, 40, 9}},  // 33 income
        {kInheritedAbroad, "PIT-ZG do PIT-39.pdf", 1, "60 000,00", {160, 90.5, 40, 9}},   // 34 tax paid
        {kInheritedAbroad, "Przelew PIT-39.pdf", 1, "23 600,00", {49, 56.5, 60, 6.5}},    // the amount
        {kInheritedAbroad, "Przelew PIT-39.pdf", 1, "PIT39", {24, 113, 173, 12}},         // the title
    };
    std::map<std::string, std::map<std::string, test::PdfText>> read;
    for (const auto& [sample, expected] : files) {
        test::TempFolder out;
        std::filesystem::create_directories(out.Path() / "pdf");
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
}

}  // namespace
}  // namespace zeznik
