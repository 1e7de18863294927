// The landlord's return of the demonstration installation: PIT-28 for private rental taxed as
// a lump sum, with PIT/O for a landlord without PIT-37, computed as by hand, written as a
// document whose blocks follow the published types, handed off beside PIT-37 and printed.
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

// A new interview of a landlord with no PIT-11 or PIT-40A, Next pressed to the end.
test::ProgramRun NewLandlord(const std::vector<std::string>& answers) {
    // The fixed answers identify the taxpayer and the tax office, answer no to employment and
    // pensions, and declare private rental with one property described. Each case adds its amounts
    // after these.
    std::vector<std::string> args = {"replay",
                                     kSource.string(),
                                     "--steps",
                                     "60",
                                     "--trace",
                                     "--set",
                                     "PIT36_1P=80010112357",
                                     "--set",
                                     "PIT36_11=Kaczmarek",
                                     "--set",
                                     "PIT36_12=Adam",
                                     "--set",
                                     "PIT36_13=01-01-1980",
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
                                     "P_NAJEM=1",
                                     "--set",
                                     "N1_OPIS=Warszawa, ul. Długa 1"};
    // The answers are appended after the fixed ones. A case can therefore add a second property
    // (N2_*) or a joint-ownership flag without repeating the first property's description.
    args.insert(args.end(), answers.begin(), answers.end());
    return Tool(args);
}

// Same layout as in the business test. expected holds ReplayValues' text: a decimal comma and no
// trailing zeros, so "20,4".
struct LandlordCase {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
};

// Rates: 8,5 % of the rental revenue up to 4 000 euro and 20 % of the excess; 4 000 euro at
// the NBP rate of 1 October 2015 (4,2437) = 16 974,80 zł (art. 12 ust. 1 of the lump-sum act,
// 2016 wording). Bases rounded to full złoty, the lump sum due too (Ordynacja art. 63 § 1).
TEST(DemoPit28, TheLumpSumAsComputedByHand) {
    // Each case is a new interview. The "second derivation" cases repeat the threshold arithmetic
    // with other revenues, so a wrong threshold or rate fails more than one case.
    const LandlordCase cases[] = {
        // 12000 below the threshold: 12000 * 8,5% = 1020,00; paid 1100: overpayment 80.
        {"below the threshold, overpaid",
         {"--num", "N1_PRZ=12000", "--num", "NAJEM_ZAL=1100"},
         {{"PIT28_38", "12000"},
          {"PIT28_39", "0"},
          {"PIT28_60", "1020"},
          {"PIT28_95", "1020"},
          {"PIT28_114", "0"},
          {"PIT28_116", "80"},
          {"PIT_O", "0"}}},
        // Joint property, no statement: the taxpayer's half, 24000 / 2 = 12000 -> 1020; the
        // spouse's half (12000) stays out, for the spouse's own PIT-28 (art. 12 ust. 6).
        {"joint property, each spouse a half",
         {"--num", "N1_PRZ=24000", "--num", "N1_WSPOL=1"},
         {{"NAJEM_PRZ", "12000"}, {"NAJEM_POLOWA_MALZ", "12000"}, {"PIT28_95", "1020"}}},
        // The statement: all 24000 with the taxpayer, one threshold: 16975 * 8,5% = 1442,875
        // -> 1442,88; 7025,20 -> 7025 * 20% = 1405,00; 2847,88 -> 2848.
        {"joint property taxed by the taxpayer",
         {"--num", "N1_PRZ=24000", "--num", "N1_WSPOL=1", "--num", "N1_CALOSC=1"},
         {{"NAJEM_PRZ", "24000"}, {"PIT28_55", "7025"}, {"PIT28_72", "2847,88"}, {"PIT28_95", "2848"}}},
        // Two properties add up before the threshold: 10000 + 10000 = 20000; 16975 * 8,5% =
        // 1442,88 and 3025,20 -> 3025 * 20% = 605,00; 2047,88 -> 2048.
        {"two properties share one threshold",
         {"--num", "N1_PRZ=10000", "--set", "N2_OPIS=garaż", "--num", "N2_PRZ=10000"},
         {{"PIT28_45", "20000"}, {"PIT28_61", "605"}, {"PIT28_95", "2048"}}},
        // Internet 760 exceeds the revenue at 20 % (17500 - 16974,80 = 525,20): 525,20 there,
        // 234,80 from the 8,5 % part: 16974,80 - 234,80 = 16740 * 8,5% = 1422,90 -> 1423.
        {"deductions larger than the part at 20 %",
         {"--num", "N1_PRZ=17500", "--num", "U_INTERNET=1", "--num", "I_P=760"},
         {{"PIT28_48", "234,8"},
          {"PIT28_49", "525,2"},
          {"PIT28_54", "16740"},
          {"PIT28_55", "0"},
          {"PIT28_95", "1423"},
          {"PIT_O", "1"},
          {"PIT28_139", "1"}}},
        // Donations on PIT-28 are limited by 6 % of its revenue: 6% of 10000 = 600 of 1000 given;
        // 9400 * 8,5% = 799,00.
        {"donations within 6 % of the revenue",
         {"--num", "N1_PRZ=10000", "--num", "U_DAROWIZNY=1", "--num", "DAR_KWOTA=1000", "--set", "DAR_NAZWA=Fundacja",
          "--set", "DAR_ADRES=Warszawa"},
         {{"PITO_18", "600"}, {"PIT28_53", "600"}, {"PIT28_95", "799"}}},
        // Derived a second time from public sources alone, without this installation: 30000 ->
        // 16975 * 8,5% = 1442,88 + 13025 * 20% = 2605,00 = 4047,88 -> 4048; 150000 -> 1442,88 +
        // 133025 * 20% = 26605,00 -> 28048; a joint 40000 taxed by one spouse, one threshold ->
        // 1442,88 + 23025 * 20% = 4605,00 -> 6048 (without the statement 2048 each).
        {"second derivation: 30000", {"--num", "N1_PRZ=30000"}, {{"PIT28_95", "4048"}}},
        {"second derivation: 150000", {"--num", "N1_PRZ=150000"}, {{"PIT28_61", "26605"}, {"PIT28_95", "28048"}}},
        {"second derivation: joint 40000 with the statement",
         {"--num", "N1_PRZ=40000", "--num", "N1_WSPOL=1", "--num", "N1_CALOSC=1"},
         {{"PIT28_95", "6048"}}},
        {"second derivation: joint 40000 without it",
         {"--num", "N1_PRZ=40000", "--num", "N1_WSPOL=1"},
         {{"NAJEM_PRZ", "20000"}, {"PIT28_95", "2048"}}},
        // 1 % of the lump sum due, down to 10 groszy: 1 % of 2048 = 20,48 -> 20,40.
        {"1 % without PIT-37",
         {"--num", "N1_PRZ=20000", "--num", "OPP_TAK=1", "--set", "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833",
          "--num", "OPP_ZGODA=1"},
         {{"PIT28_134", "0000136833"}, {"PIT28_135", "20,4"}, {"PIT28_137", "1"}}},
    };
    // Each case gets a fresh program run; nothing is shared between cases.
    for (const LandlordCase& c : cases) {
        const test::ProgramRun run = NewLandlord(c.answers);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        // Markers are searched only in the trace before "values:". When that block is missing,
        // substr(0, npos) keeps all of the output.
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_NE(trace.find("page koniec editable\n"), std::string::npos) << c.what << "\n" << trace;
        // A landlord always gets the PIT-28 tab.
        EXPECT_NE(trace.find("tab+ T28 PIT-28\n"), std::string::npos) << c.what;
        // The trailing space matches the PIT-37 tab whatever its title. With P_PRACA and P_RENTA
        // at 0, none may open.
        EXPECT_EQ(trace.find("tab+ T37 "), std::string::npos) << c.what;
        const auto values = ReplayValues(run.out);
        // at would fail here if PIT_28 were absent. Every case expects it "1".
        EXPECT_EQ(values.at("PIT_28"), "1") << c.what;
        for (const auto& [name, value] : c.expected) {
            ASSERT_EQ(values.count(name), 1U) << c.what << ": " << name;
            EXPECT_EQ(values.at(name), value) << c.what << ": " << name;
        }
    }
}

// With PIT-37 the reliefs are deducted there, not from the rental revenue, and the 1 % of the
// lump sum goes to the organisation only when asked.
TEST(DemoPit28, BesidePit37TheReliefsStayInPit37) {
    // The landlord also has employment income: 40000 revenue, 1335 costs, 4000 advance and 5484
    // social contributions. There is also 12000 of rental, an internet relief of 500 and a chosen
    // organisation for the 1 %.
    const std::vector<std::string> common = {
        "--num", "P_PRACA=1",     "--num", "P_PRZYCH=40000",
        "--num", "P_KOSZTY=1335", "--num", "P_ZALICZKA=4000",
        "--num", "P_SPOL=5484",   "--num", "N1_PRZ=12000",
        "--num", "U_INTERNET=1",  "--num", "I_P=500",
        "--num", "OPP_TAK=1",     "--set", "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833"};
    // OPP28_TAK alone differs between the two runs, so only PIT28_135 may change.
    for (const bool asked : {false, true}) {
        std::vector<std::string> answers = common;
        // std::string is needed because adding the two const char* literals would not compile.
        answers.insert(answers.end(), {"--num", std::string("OPP28_TAK=") + (asked ? "1" : "0")});
        const test::ProgramRun run = NewLandlord(answers);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto values = ReplayValues(run.out);
        EXPECT_EQ(values.at("PIT_37"), "1");
        // The internet relief of 500 lands on PIT-37 in full.
        EXPECT_EQ(values.at("PIT37_101"), "500");
        // No relief reaches PIT-28. The rental keeps its whole base: 12000 * 8,5 % = 1020.
        EXPECT_EQ(values.at("PIT28_53"), "0");
        EXPECT_EQ(values.at("PIT28_95"), "1020");
        // In the internet case of the rental test this field was "1" together with PIT_O. Here it
        // stays "0", because the relief went to PIT-37.
        EXPECT_EQ(values.at("PIT28_139"), "0");
        // 1 % of 1020 = 10,20.
        EXPECT_EQ(values.at("PIT28_135"), asked ? "10,2" : "0") << asked;
    }
}

// Returns the text between the first open and the first close after it, or "" when either is
// missing. The validator then receives an empty string.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return "";
    const std::size_t end = text.find(close, begin + open.size());
    return end == std::string::npos ? "" : text.substr(begin + open.size(), end - begin - open.size());
}

TEST(DemoPit28, WellFormedWithItsPitOAndThePublishedSubjectTypes) {
    // Unlike the business test, this whole test is skipped without the published definitions, the
    // well-formedness checks included.
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    // withPitO says whether the sample must carry a PIT/O attachment. shown lists the exact
    // element texts expected in the document.
    const struct {
        const char* sample;
        bool withPitO;
        std::vector<std::string> shown;
    } documents[] = {
        {"21-najem-ponad-prog",
         true,
         {"<P_38>16974.8</P_38>", "<P_39>13025.2</P_39>", "<P_49>760</P_49>", "<P_95>3896</P_95>", "<P_114>196</P_114>",
          "<P_134>0000136833</P_134>", "<P_135>38.9</P_135>", "<P_137>1</P_137>", "<P_139>1</P_139>",
          "<zo28:P_11>760</zo28:P_11>", "<zo28:P_20>760</zo28:P_20>"}},
        {"20-wspolny-najem-malzonkow", false, {"<P_45>24000</P_45>", "<P_95>2848</P_95>", "<Zalaczniki/>"}},
    };
    for (const auto& d : documents) {
        const test::ProgramRun run = Tool({"xml", kPacked.string(), SamplePath(d.sample), "PIT-28"});
        ASSERT_EQ(run.status, 0) << d.sample << ": " << run.err;
        test::TempFolder temp;
        const test::ProgramRun lint =
            test::RunProgram("xmllint", {"--noout", temp.Write("pit28.xml", run.out).string()});
        EXPECT_EQ(lint.status, 0) << d.sample << ": " << lint.err;
        // Both samples must carry the PIT-28 form code with system variant 19.
        EXPECT_NE(run.out.find("<KodFormularza kodSystemowy=\"PIT-28 (19)\""), std::string::npos) << run.out;
        // The PIT/O attachment is present exactly when the sample expects it.
        EXPECT_EQ(run.out.find("<zo28:Zalacznik_PIT_O") != std::string::npos, d.withPitO) << d.sample;
        // Nothing carrying the zo3x prefix may appear in a PIT-28 document.
        EXPECT_EQ(run.out.find("zo3x"), std::string::npos) << d.sample;
        for (const std::string& line : d.shown)
            EXPECT_NE(run.out.find(line), std::string::npos) << d.sample << ": " << line;
        const std::string person = Between(run.out, "<etd:OsobaFizyczna>", "</etd:OsobaFizyczna>");
        EXPECT_EQ(ValidateAsPublishedType(person, "TIdentyfikatorOsobyFizycznej1"), "") << d.sample << "\n" << person;
        const std::string address = Between(run.out, "<etd:AdresPol>", "</etd:AdresPol>");
        EXPECT_EQ(ValidateAsPublishedType(address, "TAdresPolski"), "") << d.sample << "\n" << address;
        // The subject block inside the PIT/O attachment must match the same published person type
        // as the main form.
        if (d.withPitO) {
            const std::string attached = Between(run.out, "<zo28:Podmiot1 rola=\"Podatnik\">", "</zo28:Podmiot1>");
            EXPECT_EQ(ValidateAsPublishedType(attached, "TIdentyfikatorOsobyFizycznej1"), "") << attached;
        }
    }
}

// The hand-off writes the landlord's PIT-28 draft after the household's PIT-37 (the fixture's
// form ids: PIT-37 12, PIT-28 21).
TEST(DemoPit28, HandedOffAfterPit37) {
    // Each sample maps to the expected rows, read as "formId|status" in id order. The joint sample
    // produces a PIT-37 draft (12) and then a PIT-28 draft (21). Sample 21 produces only the
    // PIT-28 draft.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"20-wspolny-najem-malzonkow", {"12|DRAFT", "21|DRAFT"}},
        {"21-najem-ponad-prog", {"21|DRAFT"}},
    };
    for (const auto& [sample, drafts] : cases) {
        // The fixture's forms get an extra row for PIT-28 with id 21, which is the id the expected
        // rows use. A fresh installation is built for each sample, so rows do not accumulate.
        const efiling::test::Installation installation(std::string(efiling::test::kFixtureForms) +
                                                       ",(21,'PIT-28','2017')");
        const test::ProgramRun run =
            test::RunProgram("env", {"APPDATA=" + installation.appData.Path().string(), "QT_QPA_PLATFORM=offscreen",
                                     ZEZNIK_TOOL_PATH, "send", kPacked.string(), SamplePath(sample)});
        ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
        EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS ORDER BY id"), drafts) << run.out;
        const std::vector<std::string> documents =
            installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS ORDER BY id");
        ASSERT_FALSE(documents.empty());
        EXPECT_NE(documents.back().find("PIT-28 (19)"), std::string::npos) << sample;
        EXPECT_NE(documents.back().find("<etd:PESEL>"), std::string::npos) << sample;
    }
}

// Filed with the gateway, the household's returns go one after another: the joint PIT-37 and
// then the husband's PIT-28, each a document of its own.
TEST(DemoPit28, FiledWithTheGatewayAfterPit37) {
    // The mock gateway answers every submission with "accepted", so the run can finish and report
    // each form.
    const efiling::test::MockGateway gateway("accepted");
    test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "pawlak.dpit";
    // The sample is copied into the temporary folder, so the run works on a copy and the sample in
    // the source tree stays as it is.
    std::filesystem::copy_file(SamplePath("20-wspolny-najem-malzonkow"), declaration);
    // One identification file, in key=value lines, serves both --auth and --auth-spouse.
    const std::string auth =
        folder
            .Write("dane.txt",
                   "identyfikator=78051203154\nimie=Jan\nnazwisko=Pawlak\ndata_urodzenia=12-05-1978\nprzychod=0,00\n")
            .string();
    const test::ProgramRun run =
        Tool({"file", kPacked.string(), declaration.string(), "--gateway", gateway.Address(), "--auth", auth,
              "--auth-spouse", auth, "--pause", "20", "--test-double", "--ca", gateway.Authority()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("form PIT-37\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("form PIT-28\n"), std::string::npos) << run.out;
    // PIT-37 must be reported before PIT-28 in the output.
    EXPECT_LT(run.out.find("form PIT-37\n"), run.out.find("form PIT-28\n")) << run.out;
    // The text the gateway recorded as SentText(2) is the PIT-28. It holds the 2848 of the joint
    // rental taxed by one spouse: 24000 with one threshold.
    EXPECT_NE(gateway.SentText(2).find("PIT-28 (19)"), std::string::npos);
    EXPECT_NE(gateway.SentText(2).find("<P_95>2848</P_95>"), std::string::npos);
}

TEST(DemoPit28, PrintsTheLumpSumInItsBoxes) {
    test::TempFolder out;
    std::filesystem::create_directories(out.Path() / "pdf");
    const test::ProgramRun run = test::RunProgram(
        "env", {"XDG_CONFIG_HOME=" + (out.Path() / "config").string(), "QT_QPA_PLATFORM=offscreen", ZEZNIK_TOOL_PATH,
                "pdf", kPacked.string(), SamplePath("21-najem-ponad-prog"), (out.Path() / "pdf").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, int> pages;
    // Every file written is counted. An unexpected extra PDF makes the map comparison below fail.
    for (const auto& entry : std::filesystem::directory_iterator(out.Path() / "pdf")) {
        const test::ProgramRun info = test::RunProgram("pdfinfo", {entry.path().string()});
        std::smatch found;
        // The page count is read from pdfinfo's "Pages:" line. A file without that line is
        // recorded with 0 pages and fails the comparison.
        const bool counted = std::regex_search(info.out, found, std::regex("Pages:\\s+(\\d+)"));
        pages[entry.path().filename().string()] = counted ? std::stoi(found[1]) : 0;
    }
    // Rental with PIT/O gives exactly two files, each two pages long.
    EXPECT_EQ(pages, (std::map<std::string, int>{{"PIT-28.pdf", 2}, {"PIT-O.pdf", 2}}));
    const test::PdfText pdf = test::ReadPdfText(out.Path() / "pdf" / "PIT-28.pdf");
    // Each entry names a page, the exact printed text and the box it must fall in. Zero amounts
    // are printed as well, as box 116 shows.
    const struct {
        int page;
        const char* text;
        PatternBox box;
    } shown[] = {
        {1, "Kaczmarek", {10, 90, 80, 10}},     // surname
        {1, "16 974,80", {160, 137.5, 40, 9}},  // 38 at 8,5 %
        {1, "13 025,20", {160, 146.5, 40, 9}},  // 39 at 20 %
        {1, "30 000,00", {160, 155.5, 40, 9}},  // 45
        {2, "760,00", {160, 24.5, 40, 9}},      // 49 deduction at 20 %
        {2, "12 265,00", {160, 59, 40, 9}},     // 55 base at 20 %
        {2, "3 896,00", {160, 104, 40, 9}},     // 95 lump sum due
        {2, "196,00", {160, 129.5, 40, 9}},     // 114 to pay
        {2, "0,00", {160, 138.5, 40, 9}},       // 116 zero, printed
        {2, "0000136833", {10, 155, 100, 10}},  // 134 KRS
        {2, "38,90", {110, 155, 90, 10}},       // 135 the 1 %
    };
    // The message names the page and the text, so a misplaced amount can be found without reading
    // the PDF.
    for (const auto& s : shown)
        EXPECT_TRUE(ShownInBox(pdf, s.page, s.text, s.box)) << "page " << s.page << ": \"" << s.text << "\"";
}

}  // namespace
}  // namespace zeznik
