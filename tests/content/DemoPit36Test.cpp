// PIT-36 in the demonstration installation: business income on the scale and income from abroad,
// each figure worked out by hand from the act (consolidated text Dz. U. z 2016 r. poz. 2032) in the
// table; the returns written as XML whose person blocks follow the published 2016 types; the
// hand-off of a PIT-36 draft.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/content/DemoTestSupport.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

// A new interview with the identification every return needs, Next pressed to the end.
test::ProgramRun NewInterview(const std::vector<std::string>& answers) {
    std::vector<std::string> args = {"replay",
                                     kPacked.string(),
                                     "--steps",
                                     "80",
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

std::vector<std::string> Wages40000() {
    return {"--num", "P_PRACA=1",   "--num", "P_PRZYCH=40000",  "--num", "P_KOSZTY=1335",
            "--num", "P_SPOL=5484", "--num", "P_ZDROW=2674.99", "--num", "P_ZALICZKA=4000"};
}

struct Pit36Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<std::pair<const char*, const char*>> expected;
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DemoPit36, FiguresAsWorkedOutByHand) {
    const std::vector<std::string> business = {"--num", "P_GOSP=1"};
    const Pit36Case cases[] = {
        // Income 50000 - 40000 = 10000. Loss of 2011: 30000, 20000 deducted before: half is 15000, only
        // 10000 is left of it and the income caps it at 10000 (art. 9 ust. 3); nothing is left for the
        // loss of 2015. Social contributions find no income left; tax 0; the advance comes back.
        {"loss of earlier years capped by the year's income",
         Join(business, {"--num", "GOSP_PRZ=50000", "--num", "GOSP_KOSZT=40000", "--num", "G_STRATA_2011=30000",
                         "--num", "G_ODL_2011=20000", "--num", "G_STRATA_2015=8000", "--num", "GOSP_ZUS=5000", "--num",
                         "GOSP_ZDROW=1000", "--num", "GOSP_ZAL=500"}),
         {{"PIT_36", "1"},
          {"PIT_37", "0"},
          {"GOSP_STRATY", "10000"},
          {"PIT36_145", "10000"},
          {"PIT36_147", "0"},
          {"PIT36_190", "0"},
          {"PIT36_196", "0"},
          {"PIT36_206", "0"},
          {"PIT36_208", "500"},
          {"PIT36_225", "500"}}},
        // A business loss of the year (20000 - 26000) does not reduce the wages (art. 9 ust. 2): wages
        // 40000 - 1335 = 38665 - 5484 = 33181; 33181 * 18% - 556,02 = 5416,56 - 2674,99 = 2741,57 -> 2742;
        // advances 4000 -> overpayment 1258.
        {"a business loss stays apart from the wages",
         Join(Join(business, Wages40000()), {"--num", "GOSP_PRZ=20000", "--num", "GOSP_KOSZT=26000"}),
         {{"PIT36_71", "0"},
          {"PIT36_72", "6000"},
          {"PIT36_92", "38665"},
          {"PIT36_206", "2742"},
          {"PIT36_225", "1258"}}},
        // Linear business beside wages: the wages stay on PIT-37 (the business goes to PIT-36L); the
        // business losses are still worked out for that return.
        {"linear business keeps the wages on PIT-37",
         Join(Join(business, Wages40000()),
              {"--num", "P_GOSP_LIN1=1", "--num", "P_GOSP_SKALA=0", "--num", "GOSP_PRZ=90000", "--num",
               "GOSP_KOSZT=10000", "--num", "G_STRATA_2015=4000"}),
         {{"PIT_37", "1"},
          {"PIT_36", "0"},
          {"P_GOSP_LIN", "1"},
          {"GOSP_STRATY", "2000"},
          {"PIT37_122", "2742"},
          {"PIT36_69", "0"}}},
        // Linear business and German wages (exemption with progression, art. 27 ust. 8): PIT-36 for the
        // wages; base 33181, with the 20000 exempt 53181: 53181 * 18% - 556,02 = 9016,56, rate 16,95 %;
        // 33181 * 16,95 % = 5624,18 - 2674,99 = 2949,19 -> 2949.
        {"exemption with progression beside a linear business",
         Join(Join(business, Wages40000()),
              {"--num", "P_GOSP_LIN1=1", "--num", "P_GOSP_SKALA=0", "--num", "GOSP_PRZ=90000", "--num", "P_ZAGR=1",
               "--set", "ZP1_KRAJ=DE – Niemcy", "--num", "ZP1_PROG=1", "--num", "ZP1_PRZYCH=20000"}),
         {{"PIT_37", "0"},
          {"PIT_36", "1"},
          {"PIT36_69", "0"},
          {"PIT36_188", "20000"},
          {"PIT36_190", "33181"},
          {"PIT36_192", "9016,56"},
          {"PIT36_193", "16,95"},
          {"PIT36_195", "5624,18"},
          {"PIT36_206", "2949"}}},
        // The same 20000 from Norway (proportional credit, art. 27 ust. 9), 5000 paid there:
        // income 58665 - 5484 = 53181, tax 9016,56; the credit at most 9016,56 * 20000 / 58665 = 3073,9146 -> 3073,91;
        // abolition (art. 27g): the tax with the Norwegian income exempt, 33181 * 16,95 % = 5624,18, against
        // 9016,56 - 3073,91 = 5942,65: 318,47. 5942,65 - 2674,99 - 318,47 = 2949,19 -> 2949, as exempt.
        {"credit capped by the country's share, abolition relief to the exemption's tax",
         Join(Wages40000(), {"--num", "P_ZAGR=1", "--set", "ZP1_KRAJ=NO – Norwegia", "--num", "ZP1_PROG=0", "--num",
                             "ZP1_PROP=1", "--num", "ZP1_PRZYCH=20000", "--num", "ZP1_PODATEK=5000"}),
         {{"PIT36_83", "20000"},
          {"PIT36_191", "9016,56"},
          {"PIT36_195", "9016,56"},
          {"PIT36_198", "3073,91"},
          {"PIT36_201", "318,47"},
          {"PIT36_206", "2949"},
          {"PITZG_IL", "1"},
          {"PITZG_9", "20000"},
          {"PITZG_10", "5000"}}},
        // Wages from Norway alone: 50000, tax 50000 * 18% - 556,02 = 8443,98, Norwegian tax 3000
        // credited in full; without the Norwegian income there is no tax, so the abolition relief takes the
        // remaining 5443,98 and nothing is due (as the relief was meant in 2016).
        {"income from a credit country alone",
         {"--num", "P_ZAGR=1", "--set", "ZP1_KRAJ=NO – Norwegia", "--num", "ZP1_PROG=0", "--num", "ZP1_PROP=1", "--num",
          "ZP1_PRZYCH=50000", "--num", "ZP1_PODATEK=3000"},
         {{"PIT_36", "1"},
          {"PIT36_195", "8443,98"},
          {"PIT36_198", "3000"},
          {"PIT36_201", "5443,98"},
          {"PIT36_206", "0"}}},
        // Joint return, the spouse's German wages exempt with progression: half of 33181 = 16590,5 -> 16591;
        // half of the exempt 30000 added: 31591 * 18% - 556,02 = 5130,36, rate 16,24 %; 16591 * 16,24 % =
        // 2694,38, twice 5388,76 - 2674,99 = 2713,77 -> 2714; 1 % of 2714 = 27,14 -> 27,10.
        {"joint return with the spouse's exempt income and the 1 %",
         Join(Wages40000(), {"--num", "PIT37_6_1=0",
                             "--num", "PIT37_6_2=1",
                             "--set", "PIT36_2P=82110803429",
                             "--set", "PIT36_24=Nowak",
                             "--set", "PIT36_25=Ewa",
                             "--num", "M_ADRES_TEN_SAM=1",
                             "--num", "M_ZAGR=1",
                             "--set", "ZM1_KRAJ=DE – Niemcy",
                             "--num", "ZM1_PROG=1",
                             "--num", "ZM1_PRZYCH=30000",
                             "--num", "OPP_TAK=1",
                             "--set", "OPP_WYBOR=Polska Akcja Humanitarna KRS:0000136833",
                             "--num", "OPP_ZGODA=1"}),
         {{"PIT36_189", "30000"},
          {"PIT36_190", "16591"},
          {"PIT36_193", "16,24"},
          {"PIT36_195", "5388,76"},
          {"PIT36_206", "2714"},
          {"PIT36_329", "0000136833"},
          {"PIT36_330", "27,1"},
          {"PITZGM_IL", "1"},
          {"PITZGM_8", "30000"}}},
        // Derived a second time from public sources alone, without this installation: a freelancer on the
        // scale filing jointly with a spouse on wages. Taxpayer 90000 - 30000 - 10000 = 50000; spouse
        // 50000 - 1335 - 6855 = 41810; half of 91810 = 45905; 45905 * 18% - 556,02 = 7706,88, twice 15413,76;
        // health 3013,89 + 3342,97 -> 9056,90 -> 9057; advances 9000 -> 57 to pay; alone the same in total.
        {"second derivation: freelancer filing jointly",
         {"--num", "PIT37_6_1=0",    "--num", "PIT37_6_2=1",        "--set", "PIT36_2P=82110803429",
          "--set", "PIT36_24=Nowak", "--set", "PIT36_25=Ewa",       "--num", "M_ADRES_TEN_SAM=1",
          "--num", "P_GOSP=1",       "--num", "GOSP_PRZ=90000",     "--num", "GOSP_KOSZT=30000",
          "--num", "GOSP_ZUS=10000", "--num", "GOSP_ZDROW=3013.89", "--num", "GOSP_ZAL=6000",
          "--num", "M_PRACA=1",      "--num", "M_PRZYCH=50000",     "--num", "M_KOSZTY=1335",
          "--num", "M_SPOL=6855",    "--num", "M_ZDROW=3342.97",    "--num", "M_ZALICZKA=3000"},
         {{"PIT36_190", "45905"},
          {"PIT36_191", "15413,76"},
          {"PIT36_206", "9057"},
          {"PIT36_224", "57"},
          {"POR_WSPOLNIE", "9057"},
          {"POR_OSOBNO", "9057"}}},
        // Second derivation, credit country: PIT-11 30000 - 1335 - 4113 and 60000 from abroad, 6000 paid:
        // base 84552, tax 14663,34, limit 14663,34 * 60000 / 88665 = 9922,75, credit 6000 -> 8663,34;
        // with the foreign income exempt: 24552 * 17,34 % (14663,34 / 84552) = 4257,32; abolition 4406,02;
        // 8663,34 - 2005,78 - 4406,02 = 2251,54 -> 2252; advances 2200 -> 52 to pay.
        {"second derivation: credit and abolition",
         {"--num", "P_PRACA=1",   "--num", "P_PRZYCH=30000",         "--num", "P_KOSZTY=1335",
          "--num", "P_SPOL=4113", "--num", "P_ZDROW=2005.78",        "--num", "P_ZALICZKA=2200",
          "--num", "P_ZAGR=1",    "--set", "ZP1_KRAJ=NO – Norwegia", "--num", "ZP1_PROG=0",
          "--num", "ZP1_PROP=1",  "--num", "ZP1_PRZYCH=60000",       "--num", "ZP1_PODATEK=6000"},
         {{"PIT36_191", "14663,34"},
          {"PIT36_198", "6000"},
          {"PIT36_201", "4406,02"},
          {"PIT36_206", "2252"},
          {"PIT36_224", "52"}}},
        // Second derivation, the same 60000 exempt with progression: rate 17,34 %, 24552 * 17,34 % = 4257,32
        // - 2005,78 = 2251,54 -> 2252 (the relief above gives the same tax, as it is meant to).
        {"second derivation: exemption with progression",
         {"--num", "P_PRACA=1",       "--num", "P_PRZYCH=30000",       "--num", "P_KOSZTY=1335",
          "--num", "P_SPOL=4113",     "--num", "P_ZDROW=2005.78",      "--num", "P_ZALICZKA=2200",
          "--num", "P_ZAGR=1",        "--set", "ZP1_KRAJ=DE – Niemcy", "--num", "ZP1_PROG=1",
          "--num", "ZP1_PRZYCH=60000"},
         {{"PIT36_190", "24552"},
          {"PIT36_193", "17,34"},
          {"PIT36_195", "4257,32"},
          {"PIT36_206", "2252"},
          {"PIT36_224", "52"}}},
    };
    for (const Pit36Case& c : cases) {
        const test::ProgramRun run = NewInterview(c.answers);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out.find("error "), std::string::npos) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("page koniec editable\n"), std::string::npos) << c.name;
        const auto values = ReplayValues(run.out);
        for (const auto& [name, value] : c.expected) {
            const auto found = values.find(name);
            ASSERT_NE(found, values.end()) << c.name << ": " << name << " missing";
            EXPECT_EQ(found->second, value) << c.name << ": " << name;
        }
        // One scale return at most, and its print tab with it.
        EXPECT_FALSE(values.at("PIT_36") == "1" && values.at("PIT_37") == "1") << c.name;
        EXPECT_EQ(run.out.find("tab+ T36 PIT-36\n") != std::string::npos, values.at("PIT_36") == "1") << c.name;
        EXPECT_EQ(run.out.find("tab+ T37 PIT-37\n") != std::string::npos, values.at("PIT_37") == "1") << c.name;
    }
}

// The checks of the new pages: what a page refuses, with its reason, and what it lets through.
TEST(DemoPit36, ThePagesRefuseWhatCannotBeFiled) {
    const struct {
        const char* page;
        std::vector<std::string> values;
        const char* message;  // "" when the page lets the user on
    } cases[] = {
        {"zagranica36",
         {"--set", "ZP1_KRAJ=DE – Niemcy", "--set", "ZP2_KRAJ=DE – Niemcy", "--num", "ZP1_PRZYCH=100", "--num",
          "ZP2_PRZYCH=100"},
         "Państwo z wiersza 2 jest już w wierszu 1"},
        {"zagranica36",
         {"--num", "ZP2_PRZYCH=100", "--set", "ZP2_KRAJ=DE – Niemcy"},
         "najpierw uzupełnij wiersz pierwszy"},
        {"zagranica36", {"--num", "ZP1_PRZYCH=100"}, "Wybierz państwo"},
        // PIT/ZG of PIT-38 and of PIT-36 would share the attachments' numbering.
        {"zagranica36",
         {"--set", "ZP1_KRAJ=DE – Niemcy", "--num", "ZP1_PRZYCH=100", "--num", "ZG1_DOCHOD=50"},
         "nie łączy w jednym zeznaniu"},
        {"zagranica36_m",
         {"--set", "ZM1_KRAJ=DE – Niemcy", "--num", "ZM1_PRZYCH=100", "--num", "ZGM1_DOCHOD=50"},
         "nie łączy w jednym zeznaniu"},
        {"zagranica38_m",
         {"--num", "M_ZAGR=1", "--num", "ZM1_PRZYCH=10", "--set", "ZGM1_KRAJ=DE – Niemcy", "--num", "ZGM1_DOCHOD=5",
          "--num", "PIT38M_24=100", "--num", "PIT38M_22=100"},
         "nie łączy w jednym zeznaniu"},
        {"zagranica36", {"--set", "ZP1_KRAJ=NO – Norwegia", "--num", "ZP1_PRZYCH=100"}, ""},
        {"gosp", {}, "Wpisz przychód albo koszty"},
        {"gosp", {"--num", "GOSP_PRZ=1000", "--num", "G_STRATA_2013=100", "--num", "G_ODL_2013=200"}, "z roku 2013"},
        {"gosp_m", {"--num", "GOSP_PRZ_M=1000"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"page", kSource.string(), c.page};
        args.insert(args.end(), c.values.begin(), c.values.end());
        args.insert(args.end(), {"--check", "no"});
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << c.page << ": " << run.err;
        const std::string message = c.message;
        EXPECT_NE(run.out.find(message.empty() ? "result: true" : "result: false"), std::string::npos)
            << c.page << ": " << run.out;
        if (!message.empty()) EXPECT_NE(run.out.find(message), std::string::npos) << c.page << ": " << run.out;
    }
}

// Every text strictly between `open` and `close`, in order.
std::vector<std::string> AllBetween(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t begin = text.find(open); begin != std::string::npos; begin = text.find(open, begin + 1)) {
        const std::size_t end = text.find(close, begin + open.size());
        if (end == std::string::npos) break;
        found.push_back(text.substr(begin + open.size(), end - begin - open.size()));
    }
    return found;
}

TEST(DemoPit36, WellFormedWithItsAttachmentsAndThePublishedSubjectTypes) {
    if (!std::filesystem::exists(kSharedData)) GTEST_SKIP() << "published definitions not found at " << kSharedData;
    struct Document {
        const char* sample;
        int pitO;
        int pitZg;
        std::vector<std::string> shown;
    };
    const Document documents[] = {
        {"17-wolny-zawod-wspolnie-z-malzonkiem",
         1,
         0,
         {"<P_6>2</P_6>", "<P_69>96000</P_69>", "<P_145>3000</P_145>", "<P_190>49302</P_190>", "<P_206>9730</P_206>",
          "<P_225>2370</P_225>", "<P_337>1</P_337>"}},
        {"18-praca-w-norwegii-i-niemczech",
         0,
         2,
         {"<P_188>40000</P_188>", "<P_193>21.94</P_193>", "<P_201>9164</P_201>", "<P_338>2</P_338>",
          "<zg36:P_7>NO</zg36:P_7>", "<zg36:P_9>60000</zg36:P_9>", "<zg36:P_10>4000</zg36:P_10>",
          "<zg36:P_7>DE</zg36:P_7>", "<zg36:P_8>40000</zg36:P_8>"}},
    };
    for (const Document& d : documents) {
        const test::ProgramRun run = Tool({"xml", kPacked.string(), SamplePath(d.sample), "PIT-36"});
        ASSERT_EQ(run.status, 0) << d.sample << ": " << run.err;
        test::TempFolder temp;
        const test::ProgramRun lint =
            test::RunProgram("xmllint", {"--noout", temp.Write("pit36.xml", run.out).string()});
        EXPECT_EQ(lint.status, 0) << d.sample << ": " << lint.err;
        EXPECT_NE(run.out.find("<KodFormularza kodSystemowy=\"PIT-36 (23)\""), std::string::npos) << run.out;
        for (const std::string& line : d.shown)
            EXPECT_NE(run.out.find(line), std::string::npos) << d.sample << ": " << line;
        EXPECT_EQ(AllBetween(run.out, "<zo3x:Zalacznik_PIT_O", ">").size(), static_cast<std::size_t>(d.pitO));
        const auto countries = AllBetween(run.out, "<zg36:Podmiot1>", "</zg36:Podmiot1>");
        EXPECT_EQ(countries.size(), static_cast<std::size_t>(d.pitZg)) << d.sample;
        for (const std::string& person : countries)
            EXPECT_EQ(ValidateAsPublishedType(person, "TIdentyfikatorOsobyFizycznej1"), "") << person;
        const auto taxpayer = AllBetween(run.out, "<etd:OsobaFizyczna>", "</etd:OsobaFizyczna>");
        ASSERT_FALSE(taxpayer.empty()) << run.out;
        EXPECT_EQ(ValidateAsPublishedType(taxpayer.front(), "TIdentyfikatorOsobyFizycznej1"), "") << taxpayer.front();
        for (const std::string& address : AllBetween(run.out, "<etd:AdresPol>", "</etd:AdresPol>"))
            EXPECT_EQ(ValidateAsPublishedType(address, "TAdresPolski"), "") << address;
        const auto spouse = AllBetween(run.out, "<Podmiot2 rola=\"Małżonek\">", "</Podmiot2>");
        EXPECT_EQ(spouse.size(), std::string(d.sample).starts_with("17") ? 1U : 0U) << d.sample;
        for (const std::string& block : spouse)
            EXPECT_EQ(ValidateAsPublishedType(block, "TOsobaFizyczna1"), "") << block;
    }
}

// The hand-off writes one PIT-36 draft (the fixture's PIT-36 of the 2017 group) and no PIT-37.
TEST(DemoPit36, HandedOffAsAPit36Draft) {
    const efiling::test::Installation installation(std::string(efiling::test::kFixtureForms) + ",(9,'PIT-36','2017')");
    const test::ProgramRun run = test::RunProgram(
        "env", {"APPDATA=" + installation.appData.Path().string(), "QT_QPA_PLATFORM=offscreen", ZEZNIK_TOOL_PATH,
                "send", kPacked.string(), SamplePath("18-praca-w-norwegii-i-niemczech")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS ORDER BY id"),
              std::vector<std::string>({"9|DRAFT"}))
        << run.out;
    const std::vector<std::string> documents = installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS");
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_NE(documents[0].find("PIT-36 (23)"), std::string::npos);
    EXPECT_NE(documents[0].find("<zg36:P_7>DE</zg36:P_7>"), std::string::npos);
}

}  // namespace
}  // namespace zeznik
