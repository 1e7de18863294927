// The housing reliefs of acquired rights (PIT/D) and the minor children's income (PIT/M) of the
// demonstration installation, against cases worked out by hand from the law: the interest relief
// through a whole interview on PIT-37, the PIT/M block on its own (PIT/M goes only with PIT-36).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/content/DemoTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

// "name = value" lines of a run or replay (after "values:" when there is one).
std::map<std::string, std::string> Values(const std::string& out) {
    std::map<std::string, std::string> values;
    const std::size_t start = out.find("values:\n");
    std::istringstream lines(start == std::string::npos ? out : out.substr(start));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t eq = line.find(" = ");
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 3));
    }
    return values;
}

struct InterestCase {
    const char* what;
    std::vector<std::string> answers;
    std::map<std::string, std::string> expected;
};

// Wages 80 000, costs 1 335, social 10 968, health 3 342,97; individual return. Income after
// contributions 80 000 - 1 335 - 10 968 = 67 697. Tax on a base b: b * 18% - 556,02 - 3 342,97.
// The limit of an investment completed in 2006 is 189 000 (infor.pl, "Ulgi i odliczenia od
// dochodu": interest only on the part of the loan within the limit of the completion year).
TEST(DemoInterestRelief, DeductsTheInterestWithinTheLimitFromIncome) {
    const std::vector<std::string> wages = {"--num", "P_PRACA=1",     "--num", "P_PRZYCH=80000",
                                            "--num", "P_KOSZTY=1335", "--num", "P_ZALICZKA=6126",
                                            "--num", "P_SPOL=10968",  "--num", "P_ZDROW=3342.97"};
    const InterestCase cases[] = {
        // 180 000 <= 189 000: all 12 000; base 67 697 - 12 000 = 55 697; 10 025,46 - 556,02 - 3 342,97 = 6 126,47
        {"loan within the limit",
         {"--num", "U_ODSETKI=1", "--num", "OD_KREDYT=180000", "--num", "OD_LIMIT=189000", "--num", "OD_ODS_P=12000"},
         {{"PITD_10", "12000"}, {"PITD_14", "12000"}, {"PIT_D", "1"}, {"PIT37_103", "55697"}, {"PIT37_122", "6126"}}},
        // 250 000 > 189 000: 12 000 * 189 000 / 250 000 = 9 072; base 58 625; 10 552,50 - 556,02 - 3 342,97
        // = 6 653,51 -> 6 654
        {"loan above the limit",
         {"--num", "U_ODSETKI=1", "--num", "OD_KREDYT=250000", "--num", "OD_LIMIT=189000", "--num", "OD_ODS_P=12000"},
         {{"PITD_10", "9072"}, {"PIT37_101", "9072"}, {"PIT37_112", "58625"}, {"PIT37_122", "6654"}}},
        // Interest above the income: deducted up to 67 697, base 0, tax 0; 2 303 not deducted.
        {"interest above the income",
         {"--num", "U_ODSETKI=1", "--num", "OD_KREDYT=100000", "--num", "OD_LIMIT=189000", "--num", "OD_ODS_P=70000"},
         {{"PITD_10", "67697"}, {"PITD_NIEODLICZONE", "2303"}, {"PIT37_103", "0"}, {"PIT37_122", "0"}}},
        // The relief not chosen: the answers stay, nothing is deducted and PIT/D is not attached.
        {"relief not chosen",
         {"--num", "U_ODSETKI=0", "--num", "OD_KREDYT=180000", "--num", "OD_LIMIT=189000", "--num", "OD_ODS_P=12000"},
         {{"PITD_10", "0"}, {"PIT_D", "0"}, {"PIT37_103", "67697"}, {"PIT37_122", "8286"}}},
    };
    for (const InterestCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"replay",
                                         kPacked.string(),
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
        args.insert(args.end(), wages.begin(), wages.end());
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
        const bool chosen = c.answers[1] == "U_ODSETKI=1";
        EXPECT_EQ(trace.find("page odsetki editable\n") != std::string::npos, chosen) << trace;
        const auto values = Values(run.out);
        EXPECT_EQ(trace.find("tab+ TD PIT/D\n") != std::string::npos, values.at("PIT_D") == "1") << trace;
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
}

// A landlord without PIT-37 or PIT-36 deducts the interest from the PIT-28 revenue, after the PIT/O
// deductions (the Ministry's brochure to PIT/D: PIT/D goes with PIT-28, deductions "od dochodu
// (przychodu)"); the lump-sum calculation takes it from the revenue at 20 % first. Revenue 30 000:
// 16 974,80 at 8,5 %, 13 025,20 at 20 %. Loan 150 000 within the limit 189 000.
TEST(DemoInterestRelief, ALandlordDeductsItFromTheLumpSumRevenue) {
    const InterestCase cases[] = {
        // 13 025,20 - 5 000 = 8 025,20 -> 8 025 at 20 % = 1 605,00; 16 975 at 8,5 % = 1 442,88;
        // 3 047,88 -> 3 048 (1 000 less than without the relief); advances 3 000: 48 to pay.
        {"landlord alone",
         {"--num", "P_PRACA=0", "--num", "N1_PRZ=30000"},
         {{"PITD_10", "5000"},
          {"PIT_D", "1"},
          {"PIT28_140", "1"},
          {"PIT_O", "0"},
          {"PIT28_49", "5000"},
          {"PIT28_55", "8025"},
          {"PIT28_95", "3048"},
          {"PIT28_114", "48"}}},
        // Revenue 4 000 only: 4 000 deducted at 8,5 %, nothing left to tax; 1 000 is lost.
        {"interest above the revenue",
         {"--num", "P_PRACA=0", "--num", "N1_PRZ=4000"},
         {{"PITD_10", "4000"}, {"PITD_NIEODLICZONE", "1000"}, {"PIT28_48", "4000"}, {"PIT28_95", "0"}}},
        // With wages the relief goes to PIT-37 (58 665 - 8 226 - 5 000 = 45 439) and PIT-28 keeps
        // its revenue whole: 16 975 * 8,5 % + 13 025 * 20 % = 1 442,88 + 2 605,00 = 4 047,88 -> 4 048.
        {"landlord with wages",
         {"--num", "P_PRACA=1", "--num", "P_PRZYCH=60000", "--num", "P_KOSZTY=1335", "--num", "P_SPOL=8226", "--num",
          "N1_PRZ=30000"},
         {{"PITD_10", "5000"}, {"PIT28_140", "0"}, {"PIT28_53", "0"}, {"PIT28_95", "4048"}, {"PIT37_103", "45439"}}},
    };
    for (const InterestCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"replay",
                                         kPacked.string(),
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
                                         "PIT36_15=mazowieckie",
                                         "--set",
                                         "PIT36_21=Warszawa",
                                         "--set",
                                         "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW",
                                         "--num",
                                         "P_RENTA=0",
                                         "--num",
                                         "P_NAJEM=1",
                                         "--set",
                                         "N1_OPIS=Warszawa, ul. Puławska 10 m. 5",
                                         "--num",
                                         "NAJEM_ZAL=3000",
                                         "--num",
                                         "U_ODSETKI=1",
                                         "--num",
                                         "OD_KREDYT=150000",
                                         "--num",
                                         "OD_LIMIT=189000",
                                         "--num",
                                         "OD_ODS_P=5000"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
        EXPECT_NE(trace.find("page odsetki editable\n"), std::string::npos) << trace;
        const auto values = Values(run.out);
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
}

// The page asks the loan and the limit once there is interest, and nothing without it.
TEST(DemoInterestRelief, ThePageWantsTheLoanAndTheLimitWithInterest) {
    const test::ProgramRun without = Tool({"page", kPacked.string(), "odsetki", "--check", ""});
    EXPECT_NE(without.out.find("result: true"), std::string::npos) << without.out;
    const test::ProgramRun noLoan =
        Tool({"page", kPacked.string(), "odsetki", "--num", "OD_ODS_P=5000", "--check", ""});
    EXPECT_NE(noLoan.out.find("Wpisz kwotę kredytu"), std::string::npos) << noLoan.out;
    EXPECT_NE(noLoan.out.find("result: false"), std::string::npos) << noLoan.out;
    const test::ProgramRun noLimit = Tool(
        {"page", kPacked.string(), "odsetki", "--num", "OD_ODS_P=5000", "--num", "OD_KREDYT=150000", "--check", ""});
    EXPECT_NE(noLimit.out.find("Wpisz limit"), std::string::npos) << noLimit.out;
    const test::ProgramRun whole = Tool({"page", kPacked.string(), "odsetki", "--num", "OD_ODS_P=5000", "--num",
                                         "OD_KREDYT=150000", "--num", "OD_LIMIT=189000", "--check", ""});
    EXPECT_NE(whole.out.find("result: true"), std::string::npos) << whole.out;
}

// The printout of sample 25: a PIT/D page with each spouse's interest and the totals.
TEST(DemoInterestRelief, PrintsPitDWithBothSpousesInterest) {
    test::TempFolder out;
    const test::ProgramRun run =
        Tool({"pdf", kPacked.string(), (kSource / "examples" / "25-malzonkowie-ulga-odsetkowa.dpit").string(),
              out.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::filesystem::path pdf = out.Path() / "PIT-D.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << run.out;
    const test::ProgramRun text = test::RunProgram("pdftotext", {"-layout", pdf.string(), "-"});
    for (const char* shown : {"7 200,00", "5 400,00", "Kaczmarek", "Agnieszka", "PIT/D"})
        EXPECT_NE(text.out.find(shown), std::string::npos) << shown << text.out;
}

// PIT-2K (8) is the one-off statement on the investment and the loan that goes with PIT/D in the
// first year the interest is deducted (money.pl, "PIT-2K"): attached then and only when PIT/D is,
// never in a later year. The interest of 5 000 on a loan of 150 000 within the limit 189 000 is
// deducted whole, so PIT/D carries it and PIT-2K follows it.
std::vector<std::string> Pit2KRun(std::vector<std::string> answers) {
    std::vector<std::string> args = {"--steps", "60",
                                     "--set",   "PIT36_1P=84051401355",
                                     "--set",   "PIT36_11=Nowak",
                                     "--set",   "PIT36_12=Jan",
                                     "--set",   "PIT36_15=mazowieckie",
                                     "--set",   "PIT36_21=Warszawa",
                                     "--set",   "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW",
                                     "--num",   "P_PRACA=1",
                                     "--num",   "P_PRZYCH=80000",
                                     "--num",   "P_KOSZTY=1335",
                                     "--num",   "P_ZALICZKA=6126",
                                     "--num",   "P_SPOL=10968",
                                     "--num",   "P_ZDROW=3342.97",
                                     "--num",   "U_ODSETKI=1",
                                     "--num",   "OD_KREDYT=150000",
                                     "--num",   "OD_LIMIT=189000",
                                     "--num",   "PIT2K_9_1=0",
                                     "--num",   "PIT2K_9_3=1",
                                     "--num",   "OD_2K_KWOTA=160000",
                                     "--set",   "OD_2K_DATA=14-05-2005",
                                     "--set",   "OD_2K_BANK=Bank Przykładowy S.A.",
                                     "--set",   "OD_2K_ADRES=Warszawa, ul. Puławska 10 m. 5"};
    args.insert(args.end(), answers.begin(), answers.end());
    return args;
}

TEST(DemoInterestRelief, AttachesPit2KWithTheFirstPitDOnly) {
    const InterestCase cases[] = {
        {"first year",
         {"--num", "OD_ODS_P=5000", "--num", "OD_PIERWSZY=1"},
         {{"PIT_D", "1"},
          {"PIT_2K", "1"},
          {"PIT2K_10", "160000"},
          {"PIT2K_11", "150000"},
          {"PIT2K_15", "189000"},
          {"PIT2K_12", "Bank Przykładowy S.A."},
          {"PIT2K_13", "14-05-2005"}}},
        {"a later year",
         {"--num", "OD_ODS_P=5000", "--num", "OD_PIERWSZY=0"},
         {{"PIT_D", "1"}, {"PIT_2K", "0"}, {"PIT2K_10", "0"}, {"PIT2K_12", ""}}},
        // No interest paid: no PIT/D, so no statement either.
        {"first year without interest",
         {"--num", "OD_ODS_P=0", "--num", "OD_PIERWSZY=1"},
         {{"PIT_D", "0"}, {"PIT_2K", "0"}}},
        // A landlord without a scale return: PIT-28 counts its PIT-2K at 141 next to PIT/D at 140.
        {"landlord alone",
         {"--num", "OD_ODS_P=5000", "--num", "OD_PIERWSZY=1", "--num", "P_PRACA=0", "--num", "P_RENTA=0", "--num",
          "P_NAJEM=1", "--set", "N1_OPIS=Warszawa, ul. Puławska 10 m. 5", "--num", "N1_PRZ=30000", "--num",
          "NAJEM_ZAL=3000"},
         {{"PIT28_140", "1"}, {"PIT28_141", "1"}, {"PIT_2K", "1"}}},
    };
    for (const InterestCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"replay", kPacked.string(), "--trace"};
        const std::vector<std::string> rest = Pit2KRun(c.answers);
        args.insert(args.end(), rest.begin(), rest.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
        const auto values = Values(run.out);
        EXPECT_EQ(trace.find("tab+ T2K PIT-2K\n") != std::string::npos, values.at("PIT_2K") == "1") << trace;
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
}

// PIT-37 writes the statement as its attachment, well-formed, and prints it on a page of its own.
TEST(DemoInterestRelief, WritesAndPrintsPit2K) {
    std::vector<std::string> args = {"xml", kPacked.string()};
    const std::vector<std::string> rest = Pit2KRun({"--num", "OD_ODS_P=5000", "--num", "OD_PIERWSZY=1"});
    args.insert(args.end(), rest.begin(), rest.begin() + 2);
    args.push_back("PIT-37");
    args.insert(args.end(), rest.begin() + 2, rest.end());
    const test::ProgramRun xml = Tool(args);
    ASSERT_EQ(xml.status, 0) << xml.err;
    test::TempFolder temp;
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("pit37.xml", xml.out).string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    const std::size_t open = xml.out.find("<z2k:Zalacznik_PIT-2K xmlns:z2k=");
    ASSERT_NE(open, std::string::npos) << xml.out;
    const std::string statement = xml.out.substr(open);
    for (const char* shown :
         {"<z2k:P_9>3</z2k:P_9>", "<z2k:P_10>160000", "<z2k:P_11>150000", "<z2k:P_12>Bank Przykładowy S.A.</z2k:P_12>",
          "<z2k:P_13>14-05-2005</z2k:P_13>", "<z2k:P_14>Warszawa, ul. Puławska 10 m. 5</z2k:P_14>", "<z2k:P_15>189000"})
        EXPECT_NE(statement.find(shown), std::string::npos) << shown << statement;

    std::vector<std::string> save = {"replay", kPacked.string()};
    save.insert(save.end(), rest.begin(), rest.end());
    const std::filesystem::path dpit = temp.Path() / "pit2k.dpit";
    save.insert(save.end(), {"--save", dpit.string()});
    ASSERT_EQ(Tool(save).status, 0);
    const test::ProgramRun pdf = Tool({"pdf", kPacked.string(), dpit.string(), temp.Path().string()});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const std::filesystem::path page = temp.Path() / "PIT-2K.pdf";
    ASSERT_TRUE(std::filesystem::exists(page)) << pdf.out;
    const test::ProgramRun text = test::RunProgram("pdftotext", {"-layout", page.string(), "-"});
    for (const char* shown : {"PIT-2K", "160 000,00", "150 000,00", "189 000,00", "Bank Przykładowy S.A.", "14-05-2005",
                              "Warszawa, ul. Puławska 10 m. 5", "Nowak"})
        EXPECT_NE(text.out.find(shown), std::string::npos) << shown << text.out;
}

// The statement's data are required once the first year is ticked.
TEST(DemoInterestRelief, ThePageWantsTheStatementDataInTheFirstYear) {
    const std::vector<std::string> loan = {
        "page",  kPacked.string(),  "odsetki", "--num",        "OD_ODS_P=5000", "--num", "OD_KREDYT=150000",
        "--num", "OD_LIMIT=189000", "--num",   "OD_PIERWSZY=1"};
    std::vector<std::string> empty = loan;
    empty.insert(empty.end(), {"--check", ""});
    const test::ProgramRun none = Tool(empty);
    EXPECT_NE(none.out.find("Wpisz kwotę kredytu według umowy"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("result: false"), std::string::npos) << none.out;
    std::vector<std::string> whole = loan;
    whole.insert(whole.end(), {"--num", "OD_2K_KWOTA=160000", "--set", "OD_2K_DATA=14-05-2005", "--set",
                               "OD_2K_BANK=Bank", "--set", "OD_2K_ADRES=Warszawa", "--check", ""});
    const test::ProgramRun filled = Tool(whole);
    EXPECT_NE(filled.out.find("result: true"), std::string::npos) << filled.out;
    std::vector<std::string> badDate = loan;
    badDate.insert(badDate.end(), {"--num", "OD_2K_KWOTA=160000", "--set", "OD_2K_DATA=31-02-2005", "--set",
                                   "OD_2K_BANK=Bank", "--set", "OD_2K_ADRES=Warszawa", "--check", ""});
    const test::ProgramRun wrong = Tool(badDate);
    EXPECT_NE(wrong.out.find("Data zawarcia umowy kredytu nie istnieje"), std::string::npos) << wrong.out;
}

// PIT/M, art. 7 ust. 1: a minor child's rental income 12 000 (no costs, advances 1 081) goes half
// to each parent who may draw its fruits (prawo.pl, "Zobacz, jak rozliczyć w PIT dochody dzieci"),
// each in an own PIT/M; to one parent alone, all of it. Advances in whole zloty: 540,50 -> 541,
// the other parent the remaining 540.
TEST(DemoChildrensIncome, TheBlockSharesTheIncomeBetweenTheParents) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"half each, joint return",
         {"--num", "DZM_PRZYCH=12000", "--num", "DZM_ZAL=1081", "--num", "DZM_POLOWA=1", "--num", "MALZ=1", "--num",
          "P_DZIECI_DOCH=1"},
         {{"PITM_DOCHOD", "6000"},
          {"PITM_ZAL", "541"},
          {"PIT_M", "1"},
          {"PITMM_DOCHOD", "6000"},
          {"PITMM_ZAL", "540"},
          {"PIT_MM", "1"}}},
        {"half, individual return: the spouse files the other half alone",
         {"--num", "DZM_PRZYCH=12000", "--num", "DZM_ZAL=1081", "--num", "DZM_POLOWA=1", "--num", "MALZ=0", "--num",
          "P_DZIECI_DOCH=1"},
         {{"PITM_DOCHOD", "6000"}, {"PIT_M", "1"}, {"PITMM_DOCHOD", "0"}, {"PIT_MM", "0"}}},
        // 12 000 - 2 000 = 10 000 all to the taxpayer.
        {"all to one parent",
         {"--num", "DZM_PRZYCH=12000", "--num", "DZM_KOSZTY=2000", "--num", "DZM_ZAL=1081", "--num", "DZM_POLOWA=0",
          "--num", "DZM_CALOSC=1", "--num", "MALZ=1", "--num", "P_DZIECI_DOCH=1"},
         {{"PITM_PRZYCH", "12000"},
          {"PITM_KOSZT", "2000"},
          {"PITM_DOCHOD", "10000"},
          {"PITM_ZAL", "1081"},
          {"PIT_MM", "0"}}},
        {"no income",
         {"--num", "DZM_POLOWA=1", "--num", "MALZ=1", "--num", "P_DZIECI_DOCH=1"},
         {{"PIT_M", "0"}, {"PIT_MM", "0"}}},
        // Only the spouse may draw the fruits: all 12 000 and 1 081 on the spouse's PIT/M.
        {"all to the spouse, joint return",
         {"--num", "DZM_PRZYCH=12000", "--num", "DZM_ZAL=1081", "--num", "DZM_POLOWA=0", "--num", "DZM_MALZONEK=1",
          "--num", "MALZ=1", "--num", "P_DZIECI_DOCH=1"},
         {{"PIT_M", "0"}, {"PITM_DOCHOD", "0"}, {"PITMM_DOCHOD", "12000"}, {"PITMM_ZAL", "1081"}, {"PIT_MM", "1"}}},
        // The amounts stay on the page after "No" on the sources page, but nothing is added.
        {"answered no on the sources page",
         {"--num", "DZM_PRZYCH=12000", "--num", "DZM_POLOWA=1", "--num", "MALZ=1", "--num", "P_DZIECI_DOCH=0"},
         {{"PIT_M", "0"}, {"PITM_DOCHOD", "0"}, {"PIT_MM", "0"}, {"PITMM_DOCHOD", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"run", kSource.string(), "pitm"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto values = Values(run.out);
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
    const test::ProgramRun refused = Tool({"page", kPacked.string(), "dochody_dzieci", "--num", "DZM_PRZYCH=1000",
                                           "--num", "DZM_KOSZTY=1500", "--check", ""});
    EXPECT_NE(refused.out.find("result: false"), std::string::npos) << refused.out;
    // All to the spouse belongs in the spouse's own return unless the couple files jointly.
    const std::vector<std::string> toSpouse = {
        "page",  kPacked.string(), "dochody_dzieci", "--num", "DZM_PRZYCH=1000", "--num", "DZM_POLOWA=0",
        "--num", "DZM_MALZONEK=1", "--check",        ""};
    const test::ProgramRun alone = Tool(toSpouse);
    EXPECT_NE(alone.out.find("we własnym zeznaniu PIT-36"), std::string::npos) << alone.out;
    EXPECT_NE(alone.out.find("result: false"), std::string::npos) << alone.out;
    std::vector<std::string> jointArgs = toSpouse;
    jointArgs.insert(jointArgs.end() - 2, {"--num", "PIT37_6_2=1"});
    const test::ProgramRun joint = Tool(jointArgs);
    EXPECT_NE(joint.out.find("result: true"), std::string::npos) << joint.out;
}

// PIT/M through the whole interview: the sources page's answer opens the page, PIT-36 takes the
// place of PIT-37 and its row of the children's income joins the scale. Wages 60 000, costs
// 1 335, social 8 226, health 4 012,49, advances withheld 4 511; individual return.
TEST(DemoChildrensIncome, AddsThePartToPit36InsteadOfPit37) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        // Rent 12 000, no costs, half: 58 665 - 8 226 + 6 000 = 56 439; 10 159,02 - 556,02 - 4 012,49
        // = 5 590,51 -> 5 591; to pay 5 591 - 4 511 = 1 080 (6 000 * 18 %). The same figures were
        // derived apart from this installation (prawo.pl, art. 7 ust. 1: half to each parent).
        {"half of the rent, nothing paid on it",
         {"--num", "P_DZIECI_DOCH=1", "--num", "DZM_PRZYCH=12000"},
         {{"PIT_36", "1"},
          {"PIT_37", "0"},
          {"PIT_M", "1"},
          {"PIT36_85", "6000"},
          {"PIT36_87", "6000"},
          {"PIT36_190", "56439"},
          {"PIT36_206", "5591"},
          {"PIT36_224", "1080"},
          {"PIT36_336", "1"}}},
        // All to the taxpayer: 12 000 - 3 000 = 9 000, advances 1 620 paid on it. Base 50 439 + 9 000
        // = 59 439; 10 699,02 - 556,02 - 4 012,49 = 6 130,51 -> 6 131; advances 4 511 + 1 620 = 6 131.
        {"all of it, with costs and advances",
         {"--num", "P_DZIECI_DOCH=1", "--num", "DZM_PRZYCH=12000", "--num", "DZM_KOSZTY=3000", "--num", "DZM_ZAL=1620",
          "--num", "DZM_POLOWA=0", "--num", "DZM_CALOSC=1"},
         {{"PIT36_86", "3000"},
          {"PIT36_87", "9000"},
          {"PIT36_89", "1620"},
          {"PIT36_190", "59439"},
          {"PIT36_206", "6131"},
          {"PIT36_208", "1620"},
          {"PIT36_224", "0"},
          {"PIT36_225", "0"}}},
        // "No": the page is skipped and the wages stay on PIT-37 (50 439 -> 4 510,51 -> 4 511).
        {"no children's income",
         {"--num", "P_DZIECI_DOCH=0", "--num", "DZM_PRZYCH=12000"},
         {{"PIT_36", "0"}, {"PIT_37", "1"}, {"PIT_M", "0"}, {"PIT37_122", "4511"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"replay",
                                         kPacked.string(),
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
                                         "PIT36_13=14-05-1984",
                                         "--set",
                                         "PIT36_15=mazowieckie",
                                         "--set",
                                         "PIT36_21=Warszawa",
                                         "--set",
                                         "US_WYBOR=URZĄD SKARBOWY WARSZAWA-MOKOTÓW",
                                         "--num",
                                         "P_PRACA=1",
                                         "--num",
                                         "P_PRZYCH=60000",
                                         "--num",
                                         "P_KOSZTY=1335",
                                         "--num",
                                         "P_ZALICZKA=4511",
                                         "--num",
                                         "P_SPOL=8226",
                                         "--num",
                                         "P_ZDROW=4012.49"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
        const auto values = Values(run.out);
        const bool attached = values.at("PIT_M") == "1";
        EXPECT_EQ(trace.find("page dochody_dzieci editable\n") != std::string::npos, c.answers[1] == "P_DZIECI_DOCH=1")
            << trace;
        EXPECT_EQ(trace.find("tab+ TM PIT/M\n") != std::string::npos, attached) << trace;
        EXPECT_EQ(trace.find("tab+ T36 PIT-36\n") != std::string::npos, attached) << trace;
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(values.at(name), value) << name;
    }
}

// Sample 26: PIT-36 carries one PIT/M for each parent, well-formed, the parent's part in each, and
// a printed PIT/M page for each.
TEST(DemoChildrensIncome, WritesAndPrintsAPitMForEachParent) {
    const std::string sample = (kSource / "examples" / "26-dochody-dziecka-pit-m.dpit").string();
    const test::ProgramRun xml = Tool({"xml", kPacked.string(), sample, "PIT-36"});
    ASSERT_EQ(xml.status, 0) << xml.err;
    test::TempFolder temp;
    const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("pit36.xml", xml.out).string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    const std::string open = "<zm:Zalacznik_PIT_M xmlns:zm=";
    const std::size_t first = xml.out.find(open);
    ASSERT_NE(first, std::string::npos) << xml.out;
    const std::size_t second = xml.out.find(open, first + 1);
    ASSERT_NE(second, std::string::npos) << xml.out;
    const std::string taxpayer = xml.out.substr(first, second - first);
    const std::string spouse = xml.out.substr(second);
    EXPECT_NE(taxpayer.find("<etd:Nazwisko>ZIELIŃSKA</etd:Nazwisko>"), std::string::npos) << taxpayer;
    EXPECT_NE(spouse.find("<etd:Nazwisko>ZIELIŃSKI</etd:Nazwisko>"), std::string::npos) << spouse;
    for (const std::string& part : {taxpayer, spouse}) {
        for (const char* shown : {"<zm:P_24>24000.00</zm:P_24>", "<zm:P_27>3600</zm:P_27>",
                                  "<zm:P_48>10000.00</zm:P_48>", "<zm:P_49>1800</zm:P_49>", "<zm:P_51>50</zm:P_51>"})
            EXPECT_NE(part.find(shown), std::string::npos) << shown << part;
    }
    EXPECT_NE(xml.out.find("<P_336>2</P_336>"), std::string::npos);

    const test::ProgramRun pdf = Tool({"pdf", kPacked.string(), sample, temp.Path().string()});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    for (const char* file : {"PIT-M.pdf", "PIT-M małżonka.pdf"}) {
        const std::filesystem::path path = temp.Path() / file;
        ASSERT_TRUE(std::filesystem::exists(path)) << file << pdf.out;
        const test::ProgramRun text = test::RunProgram("pdftotext", {"-layout", path.string(), "-"});
        for (const char* shown : {"PIT/M", "24 000,00", "10 000,00", "1800"})
            EXPECT_NE(text.out.find(shown), std::string::npos) << file << ": " << shown << text.out;
    }
}

}  // namespace
}  // namespace zeznik
