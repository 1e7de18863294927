// The own business on the lump sum on recorded revenue: PIT-28 with PIT-28/A, computed as by
// hand from the rates of the act, written as a document and printed on a page of its own.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/content/DemoTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

std::string Sample() { return (kSource / "examples" / "27-fryzjerka-ryczalt.dpit").string(); }

// A new interview of a business owner on the lump sum, no PIT-11 or PIT-40A, Next pressed to the end.
test::ProgramRun NewBusiness(const std::vector<std::string>& answers) {
    // The fixed answers identify the taxpayer and the tax office, answer no to employment and
    // pensions, answer yes to a lump-sum business and give the kind of activity. The replay runs
    // at most 60 steps, and --trace makes it print the pages and tabs it passes through ahead of
    // the values.
    std::vector<std::string> args = {"replay",
                                     kSource.string(),
                                     "--steps",
                                     "60",
                                     "--trace",
                                     "--set",
                                     "PIT36_1P=86070712340",
                                     "--set",
                                     "PIT36_11=Mazur",
                                     "--set",
                                     "PIT36_12=Ewa",
                                     "--set",
                                     "PIT36_13=07-07-1986",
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
                                     "P_RYCZ=1",
                                     "--set",
                                     "PIT28A_6=usługi"};
    // The case's answers go after the fixed ones. That is what lets the partnership case give
    // PIT28A_6 again, empty, after the default "usługi".
    args.insert(args.end(), answers.begin(), answers.end());
    return Tool(args);
}

// what labels every failure message. answers is passed to NewBusiness as extra arguments. expected
// pairs a field name with the text ReplayValues gives for it: a decimal comma, no trailing zeros,
// so "9286,8" and "135".
struct BusinessCase {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
};

// Rates of art. 12 ust. 1 of the lump-sum act (2016): 20 %, 17 %, 10 %, 8,5 %, 5,5 %, 3 % by kind
// of activity; social contributions deducted from the revenue and the health contribution from the
// lump sum up to 7,75 % of its base (art. 11 ust. 1). Bases rounded to full złoty, the lump sum due
// too (Ordynacja art. 63 § 1).
TEST(DemoPit28A, TheLumpSumOfTheBusinessAsComputedByHand) {
    // Every case is a separate run from a new interview. Fields a case does not name are not
    // checked, so each case lists only what its own arithmetic decides.
    const BusinessCase cases[] = {
        // Sample 27: 62401 - 9286,80 = 53114,20 -> 53114 * 8,5% = 4514,69; 4500 * 3% = 135,00;
        // 4649,69. Health: 38527,08 * 7,75% = 2985,8487, down to 2985,84 (= 12 * 248,82), less
        // than the 3467,40 paid: 4649,69 - 2985,84 = 1663,85 -> 1664; paid 1500: 164 to pay.
        {"hairdresser, sample 27",
         {"--num", "RG_PRZ_85=62401", "--num", "RG_PRZ_3=4500", "--num", "RG_ZUS=9286.80", "--num", "RG_ZDROW=3467.40",
          "--num", "RG_ZDROW_PODST=38527.08", "--num", "RG_ZAL=1500"},
         {{"PIT28A_10", "62401"},
          {"PIT28A_8", "4500"},
          {"PIT28_26", "66901"},
          {"PIT28_48", "9286,8"},
          {"PIT28_54", "53114"},
          {"PIT28_60", "4514,69"},
          {"PIT28_62", "135"},
          {"PIT28_72", "4649,69"},
          {"PIT28_73", "2985,84"},
          {"PIT28_95", "1664"},
          {"PIT28_114", "164"},
          {"PIT28_142", "1"}}},
        // The health contribution never takes the lump sum below zero: 50000 - 9000 = 41000 *
        // 3% = 1230,00 < 2985,84 -> 0.
        {"health contribution above the lump sum",
         {"--num", "RG_PRZ_3=50000", "--num", "RG_ZUS=9000", "--num", "RG_ZDROW=3467.40", "--num",
          "RG_ZDROW_PODST=38527.08"},
         {{"PIT28_62", "1230"}, {"PIT28_73", "1230"}, {"PIT28_74", "0"}, {"PIT28_95", "0"}}},
        // The deductible part is the smaller of the paid and 7,75 % of the base: paid 1000 of a
        // base 20000 (limit 1550): 100000 * 3% = 3000 - 1000 = 2000.
        {"health contribution below its limit",
         {"--num", "RG_PRZ_3=100000", "--num", "RG_ZDROW=1000", "--num", "RG_ZDROW_PODST=20000"},
         {{"PIT28_73", "1000"}, {"PIT28_95", "2000"}}},
        // Social contributions from the highest rate first: 15000 takes 10000 at 17 % and 5000 at
        // 10 %; 5000 * 10% = 500 + 10000 * 5,5% = 550 = 1050.
        {"contributions from the highest rate first",
         {"--num", "RG_PRZ_17=10000", "--num", "RG_PRZ_10=10000", "--num", "RG_PRZ_55=10000", "--num", "RG_ZUS=15000"},
         {{"PIT28_51", "10000"},
          {"PIT28_50", "5000"},
          {"PIT28_47", "0"},
          {"PIT28_58", "5000"},
          {"PIT28_63", "550"},
          {"PIT28_72", "1050"},
          {"PIT28_95", "1050"}}},
        // Beside private rental (20000: 16974,80 at 8,5 %, 3025,20 at 20 %) a freelance 30000 at
        // 20 %: at 20 % together 33025,20 - 5000 contributions = 28025,20 -> 28025 * 20% =
        // 5605,00; 16975 * 8,5% = 1442,88; 7047,88 -> 7048; advances 2000 + 3000.
        {"business beside private rental",
         {"--num", "P_NAJEM=1", "--set", "N1_OPIS=Warszawa, ul. Długa 1", "--num", "N1_PRZ=20000", "--num",
          "NAJEM_ZAL=2000", "--num", "RG_PRZ_20=30000", "--num", "RG_ZUS=5000", "--num", "RG_ZAL=3000"},
         {{"PIT28_45", "50000"},
          {"PIT28_49", "5000"},
          {"PIT28_55", "28025"},
          {"PIT28_61", "5605"},
          {"PIT28_60", "1442,88"},
          {"PIT28_95", "7048"},
          {"PIT28_104", "5000"},
          {"PIT28_114", "2048"}}},
        // A partner of 50 % in a partnership with 100001 at 8,5 % and 10000 at 3 %: 50000,50 and
        // 5000,00 are the partner's (to the grosz); contributions 9286,80 from 8,5 %: 40713,70 ->
        // 40714 * 8,5% = 3460,69; 5000 * 3% = 150,00; 3610,69 -> 3611. No own business: no PIT-28/A.
        {"partnership share only",
         {"--set", "PIT28A_6=", "--num", "P_RYCZ_SPOLKA=1", "--set", "PIT28B1_7=Salon s.c.", "--set",
          "PIT28B1_8=5260250995", "--num", "PIT28B1_9=50", "--num", "RS_PRZ_85=100001", "--num", "RS_PRZ_3=10000",
          "--num", "RG_ZUS=9286.80"},
         {{"PIT28B1_13", "100001"},
          {"PIT28B1_19", "50000,5"},
          {"PIT28B1_17", "5000"},
          {"PIT28_29", "50000,5"},
          {"PIT28_33", "55000,5"},
          {"PIT28_54", "40714"},
          {"PIT28_60", "3460,69"},
          {"PIT28_62", "150"},
          {"PIT28_95", "3611"},
          {"PIT28_142", "0"},
          {"PIT28_143", "1"}}},
    };
    // No state carries from one case to the next: each one starts a fresh program run.
    for (const BusinessCase& c : cases) {
        const test::ProgramRun run = NewBusiness(c.answers);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        // Only the text before the "values:" block is searched for page and tab markers, so a
        // value can never satisfy a marker check. If the block is missing, find returns npos and
        // substr keeps the whole output.
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        // Both pages must be reached and editable. The 60 steps must carry every case through the
        // lump-sum page to the final page.
        EXPECT_NE(trace.find("page ryczalt editable\n"), std::string::npos) << c.what << "\n" << trace;
        EXPECT_NE(trace.find("page koniec editable\n"), std::string::npos) << c.what << "\n" << trace;
        const auto values = ReplayValues(run.out);
        // The PIT-28/A tab is opened exactly when PIT28_142 is "1". A case without PIT28A_6 must
        // show neither, which the partnership case checks with PIT28_142 "0".
        EXPECT_EQ(trace.find("tab+ T28A PIT-28/A\n") != std::string::npos, values.at("PIT28_142") == "1") << c.what;
        // The same agreement holds for PIT-28/B and PIT28_143. Only the partnership case expects
        // it "1".
        EXPECT_EQ(trace.find("tab+ T28B PIT-28/B\n") != std::string::npos, values.at("PIT28_143") == "1") << c.what;
        for (const auto& [name, value] : c.expected) {
            // The presence check is an ASSERT. A missing field stops the test with its name before
            // at is reached.
            ASSERT_EQ(values.count(name), 1U) << c.what << ": " << name;
            EXPECT_EQ(values.at(name), value) << c.what << ": " << name;
        }
    }
}

// The lump sum of 2016 was open to a business whose 2015 revenue stayed within 150 000 euro at
// the NBP rate of 1 October 2015: 150000 * 4,2437 = 636555 zł (art. 6 ust. 4 of the act).
TEST(DemoPit28A, ThePageRefusesA2015RevenueAboveTheLimit) {
    // The pair sits on either side of the limit. 636555 is accepted, and 636555.01, one grosz
    // more, is refused.
    const std::pair<const char*, bool> cases[] = {{"RG_PRZ_2015=636555", true}, {"RG_PRZ_2015=636555.01", false}};
    for (const auto& [revenue, accepted] : cases) {
        // The "page" command evaluates the single page ryczalt with --check. A revenue of 1000 at
        // 8,5 % and a kind of activity are given so that only the 2015 revenue can decide the
        // result.
        const test::ProgramRun run = Tool({"page", kSource.string(), "ryczalt", "--check", "", "--num",
                                           "RG_PRZ_85=1000", "--set", "PIT28A_6=usługi", "--num", revenue});
        // Printed by the page check as "result: true" or "result: false".
        EXPECT_NE(run.out.find(accepted ? "result: true" : "result: false"), std::string::npos) << revenue << run.out;
        // The limit, formatted with a space as the thousands separator, is printed only for the
        // refused revenue. An accepted run shows no such text.
        EXPECT_EQ(run.out.find("636 555 zł") == std::string::npos, accepted) << revenue << run.out;
    }
}

// Returns the text between the first open and the first close after it. For example,
// Between("<a>x</a>", "<a>", "</a>") gives "x". It returns "" when either marker is missing, so a
// missing block reaches the validator as an empty string.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t begin = text.find(open);
    if (begin == std::string::npos) return "";
    const std::size_t end = text.find(close, begin + open.size());
    return end == std::string::npos ? "" : text.substr(begin + open.size(), end - begin - open.size());
}

TEST(DemoPit28A, TheDocumentCarriesPit28A) {
    // The document is built from the packed installation and sample 27. The PIT-28 form carries
    // the PIT-28/A blocks.
    const test::ProgramRun run = Tool({"xml", kPacked.string(), Sample(), "PIT-28"});
    ASSERT_EQ(run.status, 0) << run.err;
    test::TempFolder temp;
    // xmllint with only --noout checks that the output is well-formed. No schema is applied here.
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("pit28.xml", run.out).string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    // In the document, amounts use a decimal point ("9286.8", "2985.84"), while the trace shows
    // them with a comma. The same revenues 4500 and 62401 appear both on PIT-28 and in the z28a
    // blocks.
    for (const char* line :
         {"<P_20>4500</P_20>", "<P_22>62401</P_22>", "<P_48>9286.8</P_48>", "<P_73>2985.84</P_73>", "<P_95>1664</P_95>",
          "<P_142>1</P_142>", "<z28a:KodFormularza kodSystemowy=\"PIT28A (16)\" wersjaSchemy=\"2-0E\">PIT-28/A",
          "<z28a:P_6>usługi fryzjerskie, sprzedaż kosmetyków</z28a:P_6>", "<z28a:P_8>4500</z28a:P_8>",
          "<z28a:P_10>62401</z28a:P_10>"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // A business without a partnership share must carry no PIT-28/B attachment.
    EXPECT_EQ(run.out.find("Zalacznik_PIT-28_B"), std::string::npos);
    // Everything above runs even without the published definitions. Only the type checks below
    // need them.
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    const std::string person = Between(run.out, "<etd:OsobaFizyczna>", "</etd:OsobaFizyczna>");
    // An empty result from ValidateAsPublishedType means the block matched the published type.
    EXPECT_EQ(ValidateAsPublishedType(person, "TIdentyfikatorOsobyFizycznej1"), "") << person;
    const std::string address = Between(run.out, "<etd:AdresPol>", "</etd:AdresPol>");
    EXPECT_EQ(ValidateAsPublishedType(address, "TAdresPolski"), "") << address;
}

// The partnership's attachment: its NIP without dashes, the share and the revenue per rate.
TEST(DemoPit28A, TheDocumentCarriesPit28BForAPartnership) {
    // Built directly from kSource by replaying 60 steps, with every answer given inline, instead
    // of from a saved sample. No PIT28A_6 is set, so there is no own business.
    const test::ProgramRun run = Tool({"xml",
                                       kSource.string(),
                                       "--steps",
                                       "60",
                                       "PIT-28",
                                       "--set",
                                       "PIT36_1P=86070712340",
                                       "--set",
                                       "PIT36_11=Mazur",
                                       "--set",
                                       "PIT36_12=Ewa",
                                       "--set",
                                       "PIT36_13=07-07-1986",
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
                                       "P_RYCZ=1",
                                       "--num",
                                       "P_RYCZ_SPOLKA=1",
                                       "--set",
                                       "PIT28B1_7=Salon s.c.",
                                       "--set",
                                       "PIT28B1_8=526-025-09-95",
                                       "--num",
                                       "PIT28B1_9=50",
                                       "--num",
                                       "RS_PRZ_85=100001"});
    ASSERT_EQ(run.status, 0) << run.err;
    test::TempFolder temp;
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("pit28.xml", run.out).string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    // A 50 % share of 100001 gives 50000.5, to the grosz. It appears both as the partner's revenue
    // in the attachment (P_19) and on PIT-28 itself (P_29).
    for (const char* line : {"<P_29>50000.5</P_29>", "<P_143>1</P_143>", "<z28b:P_7>Salon s.c.</z28b:P_7>",
                             "<z28b:P_8>5260250995</z28b:P_8>", "<z28b:P_9>50</z28b:P_9>",
                             "<z28b:P_13>100001</z28b:P_13>", "<z28b:P_19>50000.5</z28b:P_19>"})
        EXPECT_NE(run.out.find(line), std::string::npos) << std::string(line) << "\n" << run.out;
    // No PIT28A_6 is given, so the PIT-28/A attachment must be absent.
    EXPECT_EQ(run.out.find("Zalacznik_PIT-28_A"), std::string::npos);
}

TEST(DemoPit28A, PrintedOnAPageOfItsOwn) {
    test::TempFolder out;
    // The "pdf" command writes into this folder, so it is created before the run.
    std::filesystem::create_directories(out.Path() / "pdf");
    const test::ProgramRun run =
        test::RunProgram("env", {"XDG_CONFIG_HOME=" + (out.Path() / "config").string(), "QT_QPA_PLATFORM=offscreen",
                                 ZEZNIK_TOOL_PATH, "pdf", kPacked.string(), Sample(), (out.Path() / "pdf").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // PIT-28/A is printed to a file of its own, beside the other forms of the same run.
    const std::filesystem::path page = out.Path() / "pdf" / "PIT-28-A.pdf";
    ASSERT_TRUE(std::filesystem::exists(page)) << run.out;
    // pdftotext with "-" writes the extracted text to standard output, which is searched below.
    const test::ProgramRun text = test::RunProgram("pdftotext", {page.string(), "-"});
    // The print shows amounts with a space as the thousands separator and two decimals. So 62401
    // appears as "62 401,00".
    for (const char* shown : {"PIT-28/A", "62 401,00", "4 500,00", "usługi fryzjerskie, sprzedaż kosmetyków"})
        EXPECT_NE(text.out.find(shown), std::string::npos) << shown << "\n" << text.out;
}

}  // namespace
}  // namespace zeznik
