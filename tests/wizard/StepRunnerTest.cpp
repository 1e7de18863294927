// The step runner over small root scripts: IF blocks, entries placed and removed,
// print tabs, the blue part, Back, failing steps and the command queue.
#include <gtest/gtest.h>

#include "engine/TextFile.h"
#include "tests/wizard/WizardTestSupport.h"

namespace zeznik::wizard {
namespace {

using test::Files;
using test::TestWizard;

// Scripts that leave a mark: m1 sets M1 = 1, and so on.
Files Marks() {
    // Each script m1 to m4 sets only its own value to 1, so the values set afterwards show which
    // SCRIPT lines ran.
    Files files;
    for (int i = 1; i <= 4; ++i)
        files["m" + std::to_string(i)] = {"SET M" + std::to_string(i) + " = 1"};
    return files;
}

// A false IF skips to the first ENDIF that follows, nested IFs included, and the run resumes after
// it; a true IF's lines run, and its ENDIF is then passed as a no-op.
TEST(StepRunner, IfBlocksSkipToTheFirstEndif) {
    struct Case {
        const char* name;
        StringArray root;
        std::string marks;  // which of M1..M4 were set
    };
    const std::vector<Case> cases = {
        {"false IF directly followed by ENDIF skips only the ENDIF", {"IF|1 = 2", "ENDIF", "SCRIPT|m1"}, "1"},
        {"true IF runs its lines, its ENDIF is ignored", {"IF|1 = 1", "SCRIPT|m1", "ENDIF", "SCRIPT|m2"}, "12"},
        {"the inner ENDIF of a nested IF ends the skip",
         {"IF|1 = 2", "SCRIPT|m1", "IF|1 = 1", "SCRIPT|m2", "ENDIF", "SCRIPT|m3", "ENDIF", "SCRIPT|m4"},
         "34"},
        {"IF without ENDIF skips to the end", {"SCRIPT|m1", "IF|1 = 2", "SCRIPT|m2", "SCRIPT|m3"}, "1"},
        {"an ENDIF on the last line after a false IF", {"IF|1 = 2", "SCRIPT|m1", "ENDIF"}, ""},
    };
    for (const Case& c : cases) {
        // Each case gets its own wizard and program folder, so no marks carry over between cases.
        TestWizard wizard(c.root, Marks());
        wizard.Start();
        std::string marks;
        for (int i = 1; i <= 4; ++i) {
            if (wizard.Value("M" + std::to_string(i)) == "1") marks += std::to_string(i);
        }
        EXPECT_EQ(marks, c.marks) << c.name;
        // No case has a FORM, so the run goes to the root script's last line and Next stays
        // disabled.
        EXPECT_EQ(wizard.Wizard().CurrentLine(), static_cast<int>(c.root.size()) - 1) << c.name;
        EXPECT_FALSE(wizard.Wizard().NextEnabled()) << c.name;
    }
}

TEST(StepRunner, FormsInsideAFalseIfLeaveNoPageAndNoNext) {
    TestWizard wizard({"HOTPOINT|x|||Krok", "IF|A = 1", "FORM|a", "FORM|b", "ENDIF", "SCRIPT|m1"}, Marks());
    wizard.Start();
    // The false IF skips both FORMs, so no page is shown; the run goes on to m1 and ends on the
    // last line, index 5.
    EXPECT_EQ(wizard.PageName(), "-");
    EXPECT_EQ(wizard.Value("M1"), "1");
    EXPECT_FALSE(wizard.Wizard().NextEnabled());
    EXPECT_EQ(wizard.Wizard().FurthestLine(), 5);
    // With the condition true the run stops on the first FORM inside the block.
    TestWizard shown({"SCRIPT|a1", "IF|A = 1", "FORM|a", "FORM|b", "ENDIF"}, {{"a1", {"SET A = 1"}}});
    shown.Start();
    EXPECT_EQ(shown.PageName(), "a");
    EXPECT_EQ(shown.Wizard().CurrentLine(), 2);
    EXPECT_TRUE(shown.Wizard().NextEnabled());
}

// Three steps; the second exists only while B = 1.
const StringArray kThreeSteps = {
    "SCRIPT|start", "HOTPOINT|x|||Krok $krok: a", "FORM|a", "HOTPOINT|x|B = 1||Krok $krok: b", "IF|B = 1", "FORM|b",
    "ENDIF",        "HOTPOINT|x|||Krok $krok: c", "FORM|c",
};

// On the last of the three steps; BackToTheFirstWithoutB goes back to "a" and
// makes b's condition false.
class ThreeSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // The start script sets B = 1, so the run shows "a" with b's step present, and two presses
        // of Next reach "c".
        wizard.Start();
        wizard.Session().PressNext(2);
    }
    void BackToTheFirstWithoutB() {
        // The click is only queued; RunQueue carries it out before the page is checked.
        wizard.Wizard().ClickEntry(0);
        wizard.Session().RunQueue();
        ASSERT_EQ(wizard.PageName(), "a");
        // B is cleared only after "a" is shown, so b's condition is false on the next walk
        // forward.
        wizard.Set("B", 0);
    }
    TestWizard wizard{kThreeSteps, {{"start", {"SET B = 1"}}}};
};

TEST_F(ThreeSteps, AnEntryWhoseConditionTurnsFalseGoesAndTheOthersAreRenumbered) {
    EXPECT_EQ(wizard.PageName(), "c");
    EXPECT_EQ(wizard.EntryTexts(), (std::vector<std::string>{"Krok 1: a", "Krok 2: b", "Krok 3: c"}));
    BackToTheFirstWithoutB();
    wizard.Session().PressNext();
    EXPECT_TRUE(wizard.Traced("entry- 1 ROOT3"));
    EXPECT_EQ(wizard.EntryTexts(), (std::vector<std::string>{"Krok 1: a", "Krok 2: c"}));
    EXPECT_EQ(wizard.PageName(), "c");
    EXPECT_EQ(wizard.Wizard().CurrentEntry(), 1);
}

TEST_F(ThreeSteps, AForwardClickFollowsItsEntryWhileEarlierOnesGo) {
    BackToTheFirstWithoutB();
    // Clicking "c" (index 2) walks over b's line, which removes b: c is now at 1.
    wizard.Wizard().ClickEntry(2);
    wizard.Session().RunQueue();
    // The click targeted index 2, yet after the removal "c" sits at index 1 and is still the page
    // reached.
    EXPECT_EQ(wizard.EntryTexts(), (std::vector<std::string>{"Krok 1: a", "Krok 2: c"}));
    EXPECT_EQ(wizard.PageName(), "c");
    EXPECT_EQ(wizard.Wizard().CurrentEntry(), 1);
}

TEST_F(ThreeSteps, RefreshStepsToAnEntryThatDisappearsStopsOnItsLine) {
    BackToTheFirstWithoutB();
    int target = 1;
    // RefreshSteps takes the target by reference: here b's entry vanishes during the walk, the
    // target is written back as 0, and the run stops on b's HOTPOINT line.
    wizard.Wizard().RefreshSteps(target, true);
    EXPECT_EQ(target, 0);
    EXPECT_EQ(wizard.Wizard().CurrentLine(), 3);  // b's HOTPOINT line
    EXPECT_EQ(wizard.EntryTexts(), (std::vector<std::string>{"Krok 1: a", "Krok 2: c"}));

    // Without confirming, the walk leaves the current line where it was.
    const int line = wizard.Wizard().CurrentLine();
    target = 1;
    // With the second argument false the same walk leaves the current line unchanged.
    wizard.Wizard().RefreshSteps(target, false);
    EXPECT_EQ(wizard.Wizard().CurrentLine(), line);
}

TEST(StepRunner, PrintTabsComeAndGoWithTheirConditionsAndDriveThePrintMenu) {
    TestWizard wizard({"PRINT|T1||P1|Formularz 1", "PRINT|T2|X = 1|P2|Formularz 2", "PRINT|T1||P1|Inny podpis",
                       "DELPRINT|T3||P3|Nigdy", "HOTPOINT|x|||Krok", "FORM|a", "DELPRINT|T1|X = 1",
                       "PRINT|T2|X = 1|P2|Formularz 2", "HOTPOINT|x|||Dalej", "FORM|b"});
    wizard.Start();
    // X is never set, so the T2 lines add no tab, and only T1 exists at the start.
    ASSERT_EQ(wizard.Wizard().PrintTabs().size(), 1u);
    EXPECT_EQ(wizard.Wizard().PrintTabs()[0].caption, "Formularz 1");  // a later PRINT keeps the caption
    EXPECT_EQ(wizard.Wizard().PrintTabs()[0].pattern, "P1");
    EXPECT_TRUE(wizard.Wizard().PrintEnabled());

    wizard.Session().PressNext();
    // Next passes "DELPRINT|T1|X = 1" with X unset; T1 is removed and the print menu is disabled.
    EXPECT_TRUE(wizard.Traced("tab- T1"));
    EXPECT_TRUE(wizard.Wizard().PrintTabs().empty());
    EXPECT_FALSE(wizard.Wizard().PrintEnabled());
    // The DELPRINT of T3 at the start never adds a tab.
    EXPECT_FALSE(wizard.Traced("tab+ T3 Nigdy"));
}

TEST(StepRunner, TheFirstSetmingotoFixesTheBluePart) {
    TestWizard wizard(
        {"HOTPOINT|x|||a", "FORM|a", "SETMINGOTO", "HOTPOINT|x|||b", "FORM|b", "HOTPOINT|x|||c", "FORM|c"});
    wizard.Start();
    // Before SETMINGOTO is reached, the mark is -1, one before the newest entry at index 0.
    EXPECT_EQ(wizard.Wizard().ReturnMark(), -1);  // trails the newest entry
    wizard.Session().PressNext(2);
    // The two presses pass SETMINGOTO, which fixes the mark at entry 0 ("a"), so "b" and later
    // steps open editable.
    EXPECT_TRUE(wizard.Wizard().ReturnMarkFixed());
    EXPECT_EQ(wizard.Wizard().ReturnMark(), 0);
    EXPECT_TRUE(wizard.Traced("page b editable"));

    wizard.Wizard().ClickEntry(0);
    wizard.Session().RunQueue();
    // "a" lies inside the blue part, so it opens read-only and is drawn Done with the Current
    // marker.
    EXPECT_EQ(wizard.Trace().back(), "page a readonly");
    const EntryLook look = wizard.Wizard().LookOf(0, 39, 24);
    EXPECT_EQ(look.colour, EntryColour::Done);
    EXPECT_EQ(look.marker, EntryMarker::Current);
    // Next from the blue part into the editable part.
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.Trace().back(), "page b editable");
}

TEST(StepRunner, WithoutSetmingotoEarlierStepsReopenReadOnly) {
    TestWizard wizard({"HOTPOINT|x|||a", "FORM|a", "HOTPOINT|x|||b", "FORM|b", "HOTPOINT|x|||c", "FORM|c"});
    wizard.Start();
    wizard.Session().PressNext(2);
    // Without SETMINGOTO the mark trails the newest entry by one: with "c" at index 2 reached, the
    // mark is 1.
    EXPECT_EQ(wizard.Wizard().ReturnMark(), 1);
    wizard.Wizard().ClickEntry(0);
    wizard.Session().RunQueue();
    EXPECT_EQ(wizard.Trace().back(), "page a readonly");
    // "b" is at index 1, which is not past the mark, so it opens read-only too.
    wizard.Session().PressNext();  // b is still at or before the mark
    EXPECT_EQ(wizard.Trace().back(), "page b readonly");
}

TEST(StepRunner, BackSkipsRootEntriesAndDoesNothingFromTheSecondEntry) {
    TestWizard wizard(
        {"HOTPOINT|x||Start||ROOT", "HOTPOINT|x|||a", "FORM|a", "HOTPOINT|x||Dalej||ROOT", "HOTPOINT|x|||b", "FORM|b"});
    // The entries are Start (0, root), a (1), Dalej (2, root) and b (3).
    wizard.Start();
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.PageName(), "b");
    EXPECT_EQ(wizard.Wizard().CurrentEntry(), 3);
    // Back from b passes over the root entry at 2 and lands on a.
    wizard.Wizard().PressBack();
    wizard.Session().RunQueue();
    EXPECT_EQ(wizard.PageName(), "a");
    EXPECT_EQ(wizard.Wizard().CurrentEntry(), 1);
    const std::size_t traced = wizard.Host().Trace().size();
    // From a, the only earlier entry is a root entry, so Back posts no command and nothing more is
    // traced.
    wizard.Wizard().PressBack();
    EXPECT_FALSE(wizard.Host().HasCommand());
    wizard.Session().RunQueue();
    EXPECT_EQ(wizard.Host().Trace().size(), traced);
}

TEST(StepRunner, AFailingStepStopsSilentlyAndNextGoesOnAfterIt) {
    TestWizard wizard({"HOTPOINT|x|||a", "FORM|a", "SCRIPT|zly", "SCRIPT|m1", "HOTPOINT|x|||b", "FORM|b"}, [] {
        Files files = Marks();
        // Dividing by zero makes "zly" fail.
        files["zly"] = {"SET X = 1 / 0"};
        return files;
    }());
    wizard.Start();
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.Wizard().CurrentLine(), 2);
    EXPECT_EQ(wizard.PageName(), "-");
    EXPECT_TRUE(wizard.Wizard().NextEnabled());
    EXPECT_TRUE(wizard.Host().Messages().empty());
    ASSERT_FALSE(wizard.Trace().empty());
    EXPECT_EQ(wizard.Trace().back().rfind("error ", 0), 0u);

    // The next Next resumes after the failing line, so m1 runs and "b" is shown.
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.Value("M1"), "1");
    EXPECT_EQ(wizard.PageName(), "b");
}

TEST(StepRunner, APageThatCannotBeBuiltStopsTheRunOnItsLine) {
    TestWizard wizard({"HOTPOINT|x|||a", "FORM|a", "FORM|brak", "HOTPOINT|x|||b", "FORM|b"});
    // TestWizard writes a one-line page for every FORM, so brak.pit is removed here to make that
    // page fail to build.
    std::filesystem::remove(wizard.Folder().Path() / "Dane" / "brak.pit");
    wizard.Start();
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.Wizard().CurrentLine(), 2);
    EXPECT_EQ(wizard.PageName(), "-");
    // The run stopped on the FORM line, and Next goes on after it to "b".
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.PageName(), "b");
}

TEST(StepRunner, FailedChecksKeepThePageAndAClickOnTheCurrentEntryChecksNothing) {
    TestWizard wizard({"HOTPOINT|x|||a", "FORM|a", "HOTPOINT|x|||b", "FORM|b"},
                      {{"a", {"HEAD|a", "TEST_BEGIN", "TEST|1 = 2|Popraw dane", "TEST_END"}}});
    wizard.Start();
    EXPECT_FALSE(wizard.Wizard().Modified());
    // A click on the entry already shown runs no checks, shows no message and leaves Modified
    // false.
    wizard.Wizard().ClickEntry(0);
    EXPECT_TRUE(wizard.Host().Messages().empty());
    EXPECT_FALSE(wizard.Wizard().Modified());

    // Next runs the check, which keeps page "a" and shows one message.
    wizard.Session().PressNext();
    EXPECT_EQ(wizard.PageName(), "a");
    EXPECT_EQ(wizard.Host().Messages().size(), 1u);
    EXPECT_TRUE(wizard.Wizard().Modified());  // set whether or not the move happened
}

TEST(StepRunner, CommandsOfTheRootScriptTakeEffectAfterTheRun) {
    TestWizard wizard({"CMD|HIDEBACK", "CMD|HIDEPRINTPREV", "CMD|NIEZNANE", "HOTPOINT|x|||a", "FORM|a",
                       "CMD|SHOWPRINTPREV", "SCRIPT|f", "HOTPOINT|x|||b", "FORM|b"},
                      {{"f", {"SET FORM = \"PIT37\""}}});
    // Only the wizard is started, so the posted CMD commands wait in the queue until RunQueue
    // handles them.
    wizard.Wizard().Start();
    EXPECT_TRUE(wizard.Wizard().BackVisible());  // posted, not yet handled
    // The unknown NIEZNANE changes nothing seen here, while HIDEBACK and HIDEPRINTPREV take
    // effect.
    wizard.Session().RunQueue();
    EXPECT_FALSE(wizard.Wizard().BackVisible());
    EXPECT_FALSE(wizard.Wizard().PreviewVisible());
    EXPECT_FALSE(wizard.Wizard().PreviewEnabled());
    // Next passes SHOWPRINTPREV and the script f, which sets FORM, and preview comes back both
    // visible and enabled.
    wizard.Session().PressNext();
    EXPECT_TRUE(wizard.Wizard().PreviewVisible());
    EXPECT_TRUE(wizard.Wizard().PreviewEnabled());
}

TEST(StepRunner, AStepReachedFromAPageWithoutBackHasItsBack) {
    // The last page hides Back; a click from there on an earlier step, or Next to a
    // page after it, brings Back as the script set it before that step.
    TestWizard wizard({"CMD|HIDEBACK", "HOTPOINT|x|||a", "FORM|a", "CMD|SHOWBACK", "HOTPOINT|x|||b", "FORM|b",
                       "HOTPOINT|x|||c", "CMD|HIDEBACK", "FORM|c", "CMD|SHOWBACK", "HOTPOINT|x|||d", "FORM|d"},
                      {});
    const auto page = [&wizard] {
        const pages::TFrame1* shown = wizard.Wizard().ShownPage();
        if (shown == nullptr) return std::string("-");
        const std::string& path = shown->DefinitionName();
        // The page's name is the first letter of its file name, after the last '/'.
        return path.substr(path.find_last_of('/') + 1, 1);
    };
    wizard.Start();
    EXPECT_FALSE(wizard.Wizard().BackVisible());
    wizard.Session().PressNext(2);
    ASSERT_EQ(page(), "c");
    // "c" is preceded by its own HIDEBACK, so Back is hidden there.
    EXPECT_FALSE(wizard.Wizard().BackVisible());
    wizard.Wizard().ClickEntry(1);  // b
    wizard.Session().RunQueue();
    ASSERT_EQ(page(), "b");
    EXPECT_TRUE(wizard.Wizard().BackVisible());
    wizard.Wizard().ClickEntry(2);  // c again: its own HIDEBACK
    wizard.Session().RunQueue();
    ASSERT_EQ(page(), "c");
    EXPECT_FALSE(wizard.Wizard().BackVisible());
    wizard.Session().PressNext();
    ASSERT_EQ(page(), "d");
    EXPECT_TRUE(wizard.Wizard().BackVisible());
    wizard.Wizard().ClickEntry(0);  // a: before the first SHOWBACK
    wizard.Session().RunQueue();
    ASSERT_EQ(page(), "a");
    EXPECT_FALSE(wizard.Wizard().BackVisible());
}

TEST(StepRunner, ARebuildKeepsWhatWasTypedOnThePage) {
    TestWizard wizard({"HOTPOINT|x|||a", "FORM|a"}, {{"a", {"FLOAT|KWOTA|0|Kwota:"}}});
    wizard.Start();
    // The index of the amount field is searched for, since the page's control order is not
    // assumed.
    pages::TFrame1* page = wizard.Wizard().ShownPage();
    ASSERT_NE(page, nullptr);
    int field = -1;
    for (std::size_t i = 0; i < page->Controls().size(); ++i) {
        if (page->Controls()[i].kind == pages::ControlKind::Amount) field = static_cast<int>(i);
    }
    ASSERT_GE(field, 0);
    page->SetAmount(field, 123.45);
    // The rebuild first stores the typed amount, as the text "123,45" with a decimal comma.
    wizard.Wizard().HandleCommand(pages::kCommandRebuild, 0);
    EXPECT_EQ(wizard.Value("KWOTA"), "123,45");
    // ShownPage is read again after the rebuild instead of reusing the earlier pointer.
    page = wizard.Wizard().ShownPage();
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->Controls()[static_cast<std::size_t>(field)].amount, 123.45);
}

TEST(StepRunner, ProgressCountsTheStepsWhoseConditionHoldsNow) {
    TestWizard wizard({"HOTPOINT|x||Start||ROOT", "HOTPOINT|x|||a", "FORM|a", "HOTPOINT|x|B = 1||b", "FORM|b",
                       "HOTPOINT|x|||c", "FORM|c"});
    wizard.Start();
    // The maximum counts the steps that are not root entries and whose condition holds now: "a"
    // and "c" while B is unset.
    EXPECT_EQ(wizard.Wizard().Progress().maximum, 2);
    EXPECT_EQ(wizard.Wizard().Progress().position, 0);
    wizard.Set("B", 1);
    wizard.Session().PressNext();
    // After B is set, b's step counts too, giving 3, and reaching "b" gives position 1.
    EXPECT_EQ(wizard.Wizard().Progress().maximum, 3);
    EXPECT_EQ(wizard.Wizard().Progress().position, 1);
    wizard.Session().PressNext();
    // "c" is the last step, so the bar is finished and full at 3.
    EXPECT_TRUE(wizard.Wizard().Progress().finished);
    EXPECT_EQ(wizard.Wizard().Progress().position, 3);
}

}  // namespace
}  // namespace zeznik::wizard

namespace zeznik::wizard {
namespace {

TEST(StepRunner, SimpledebugTracesEveryLineToTheTraceFile) {
    test::TestWizard wizard({"SIMPLEDEBUG|1", "DEBUG|1", "HOTPOINT|x|||a", "SCRIPT|m1", "FORM|a", "SIMPLEDEBUG|0",
                             "DEBUG", "HOTPOINT|x|||b", "FORM|b"},
                            {{"m1", {"SET M1 = 1"}}});
    // The SIMPLEDEBUG line itself is not traced, and each later root line is written with the
    // "ROOT: " prefix and the HOTPOINT name shown as ROOT2, followed by the path of each script or
    // page it loads.
    wizard.Start();
    EXPECT_TRUE(wizard.Wizard().TraceOn());
    EXPECT_TRUE(wizard.Wizard().DebugOn());
    // EnginePath ends with a separator, since it is joined directly to "Dane/".
    const std::string folder = wizard.Folder().EnginePath();
    const StringArray expected = {"ROOT: DEBUG|1",   "ROOT: HOTPOINT|ROOT2|||a",
                                  "ROOT: SCRIPT|m1", folder + "Dane/m1.pit",
                                  "ROOT: FORM|a",    folder + "Dane/a.pit"};
    StringArray traced;
    for (const std::string& line : SplitLines(wizard.Folder().Read("SimpleDebug.txt"))) {
        ASSERT_GT(line.size(), 9u);
        EXPECT_EQ(line[2], ':');  // HH:MM:SS, then a blank
        traced.push_back(line.substr(9));
    }
    EXPECT_EQ(traced, expected);
    // With DEBUG on, the caption shows the path of the shown page.
    EXPECT_EQ(wizard.Wizard().Caption(), folder + "Dane/a.pit");

    wizard.Session().PressNext();
    EXPECT_FALSE(wizard.Wizard().TraceOn());
    EXPECT_FALSE(wizard.Wizard().DebugOn());  // DEBUG without "1" switches it off
    // "SIMPLEDEBUG|0" is still traced as one more line, and tracing stops after it.
    EXPECT_EQ(SplitLines(wizard.Folder().Read("SimpleDebug.txt")).size(), expected.size() + 1);  // "SIMPLEDEBUG|0"
}

TEST(StepRunner, WithAUserFolderTheDebugFilesGoThereAndNotIntoTheProgramFolder) {
    test::TestWizard wizard({"SIMPLEDEBUG|1", "HOTPOINT|x|||a", "FORM|a"});
    zeznik::test::TempFolder user;
    // The user folder must be set before the session starts.
    wizard.Wizard().SetUserFolder(user.EnginePath());
    wizard.Session().Start("save");
    // The root script is copied there with CRLF line ends and the HOTPOINT name rewritten as
    // ROOT1, after its line index.
    EXPECT_EQ(user.Read("root_debug.pit"), "SIMPLEDEBUG|1\r\nHOTPOINT|ROOT1|||a\r\nFORM|a\r\n");
    EXPECT_EQ(SplitLines(user.Read("SimpleDebug.txt")).size(), 3u);  // HOTPOINT, FORM and the page
    EXPECT_FALSE(std::filesystem::exists(wizard.Folder().Path() / "SimpleDebug.txt"));
    EXPECT_FALSE(std::filesystem::exists(wizard.Folder().Path() / "Dane" / "root_debug.pit"));
}

}  // namespace
}  // namespace zeznik::wizard
