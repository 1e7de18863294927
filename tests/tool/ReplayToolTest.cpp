// zeznik-tool replay end to end on the small interview fixture: the trace of a
// run by Next, the replay of a saved declaration, and the refusals.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

// The fixture folder of a small interview whose steps the replays below walk through.
std::string Fixture() { return (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string(); }

TEST(ToolReplay, NextPressesAreTracedStepByStep) {
    // Nine Next presses are asked for, but the trace below shows only four. The run ends on the
    // last page, koniec, still with status 0.
    const test::ProgramRun run = test::RunProgram(
        ZEZNIK_TOOL_PATH,
        {"replay", Fixture(), "--steps", "9", "--num", "DOCHOD=1000", "--num", "ULGA=0", "--set", "MALZ=1", "--trace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // "entry+" lines are index entries added with their ROOT name and title. "page" lines are the
    // pages built, "step" lines are the Next presses, and "tab+" is a tab added. The table comes
    // last: the given values first, then those the scripts set.
    EXPECT_EQ(run.out,
              "entry+ 0 ROOT1 Początek\n"
              "entry+ 1 ROOT2 Krok 2: powitanie\n"
              "page powitanie editable\n"
              "step 1\n"
              "entry+ 2 ROOT5 Krok 3: dochody\n"
              "page dochody editable\n"
              "step 2\n"
              "entry+ 3 ROOT7 Krok 4: małżonek\n"
              "page malzonek editable\n"
              "step 3\n"
              "tab+ T37 PIT-37\n"
              "entry+ 4 ROOT15 Rozliczenie\n"
              "entry+ 5 ROOT16 Krok 6: ulgi\n"
              "page ulgi editable\n"
              "step 4\n"
              "entry+ 6 ROOT20 Krok 7: koniec\n"
              "page koniec editable\n"
              "values:\n"
              "DOCHOD = 1000\n"
              "ULGA = 0\n"
              "MALZ = 1\n"
              "ROK = 2016\n"
              "DOCHOD_M = 0\n"
              "PODATEK = 1000\n"
              "FORM = PIT-37\n");
}

TEST(ToolReplay, GivenValuesFillTheFirstPageInsteadOfItsDefaults) {
    // The first page has a text field and an amount field; Next stores what the page
    // shows, so the given values must be there when it is built, or the page's empty
    // text and 0 are stored over them.
    test::ProgramFolder folder;
    folder.WriteScript("root.pit",
                       "HOTPOINT|x|||Krok $krok: dane\r\nFORM|dane\r\nHOTPOINT|x|||Krok $krok: koniec\r\n"
                       "FORM|koniec\r\n");
    folder.WriteScript("dane.pit", "HEAD|Dane\r\nEDIT|IMIE||Imie:\r\nFLOAT|KWOTA||Kwota:\r\n");
    folder.WriteScript("koniec.pit", "HEAD|Koniec\r\n");
    const std::string program = folder.Path().string();
    // Both zero and one Next press must print the given values, so they are in place before the
    // first page stores anything.
    for (const char* steps : {"0", "1"}) {
        const test::ProgramRun run = test::RunProgram(
            ZEZNIK_TOOL_PATH, {"replay", program, "--steps", steps, "--set", "IMIE=Nowak", "--num", "KWOTA=2500,5"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "values:\nIMIE = Nowak\nKWOTA = 2500,5\n") << steps << " steps";
    }
    // Without given values the page's empty fields are what Next stores.
    const test::ProgramRun plain = test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", program, "--steps", "1"});
    EXPECT_EQ(plain.out, "values:\nIMIE = \nKWOTA = 0\n");
}

TEST(ToolReplay, ASavedDeclarationReplaysItsSteps) {
    test::TempFolder folder;
    const auto path = folder.Write(
        "zeznanie.dpit", test::DeclarationText("", {"3", "ROK", "2016", "DOCHOD", "1500", "MALZ", "1", "ULGA", "20"}));
    const test::ProgramRun run = test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), path.string(), "--trace"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The replay stops after the third step: "step 3" appears, "step 4" does not, and the table
    // follows the malzonek page directly.
    EXPECT_NE(run.out.find("step 3\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("step 4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("page malzonek editable\nvalues:\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("DOCHOD = 1500\n"), std::string::npos) << run.out;

    // Without --trace only the values are printed.
    const test::ProgramRun quiet = test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), path.string()});
    // rfind from position 0 matches only at the start, so the quiet output must begin with the
    // table, ROK first.
    EXPECT_EQ(quiet.out.rfind("values:\nROK = 2016\n", 0), 0u) << quiet.out;
}

TEST(ToolReplay, RefusedDeclarationsAndWrongUsage) {
    test::TempFolder folder;
    // A declaration for 2015 is refused with exit 1 and a message naming that year.
    const auto old = folder.Write("stary.dpit", test::DeclarationText("", {"1", "ROK", "2015"}));
    const test::ProgramRun refused = test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), old.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Próbujesz wczytać zeznanie za rok 2015."), std::string::npos) << refused.err;

    // A declaration whose header is not the empty one is refused in the same way.
    const auto foreign = folder.Write("obcy.dpit", test::DeclarationText("X", {"1", "ROK", "2016"}));
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), foreign.string()}).status, 1);
    // A usage error results from each of these: neither a declaration nor --steps, a step count
    // that is not a number, or both a declaration and --steps.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture()}).status, 2);
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), "--steps", "x"}).status, 2);
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", Fixture(), old.string(), "--steps", "2"}).status, 2);
    // The empty temporary folder holds no program, so the replay fails with 1 rather than a usage
    // error.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"replay", folder.Path().string(), "--steps", "1"}).status, 1);
}

}  // namespace
}  // namespace zeznik
