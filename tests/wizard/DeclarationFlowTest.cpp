// Declaration files through the wizard: the step count, Save As and replaying a
// saved file, the year check, a failed open, New, the close question and the
// import of personal data, on the small interview fixture.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"
#include "wizard/core/HeadlessHost.h"

namespace zeznik::wizard {
namespace {

using zeznik::test::DeclarationText;
using zeznik::test::TempFolder;

// The wizard's script folder, given with a trailing slash so that names can be appended straight
// to it.
std::string FixtureFolder() { return (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string() + "/"; }

// A wizard on the fixture, started, with files written to a folder of its own.
struct Session {
    HeadlessWizard wizard{FixtureFolder()};
    TempFolder files;

    // Starting in the constructor puts each new session on the fixture's first page, which the
    // tests below see as powitanie.pit.
    Session() { wizard.Start(); }
    TWizard& W() { return wizard.Wizard(); }
    HeadlessHost& Host() { return wizard.Host(); }
    // Set writes straight into the parser, with no page or field in between. Get turns an unset
    // name into the text of the empty value, so it compares equal to "".
    void Set(const std::string& name, double value) { W().Parser().SetValue(name, Value::Double(value)); }
    std::string Get(const std::string& name) { return W().Parser().GetValueOrEmpty(name).ToText(); }
    // A path inside the session's own temporary folder, in the engine's form. No extension is
    // added here; the wizard adds ".dpit" where the tests expect it.
    std::string File(const std::string& name) { return files.EnginePath() + name; }
    // The last part of the shown page's definition path, so ".../koniec.pit" gives "koniec.pit". A
    // path with no slash gives npos + 1, which is 0, and so the whole path. "-" means no page is
    // shown.
    std::string PageName() {
        const pages::TFrame1* page = W().ShownPage();
        if (!page) return "-";
        const std::string& path = page->DefinitionName();
        return path.substr(path.find_last_of('/') + 1);
    }
    // Returned by value, so a size taken earlier can be compared with a later call, as the import
    // test does.
    std::vector<std::string> Trace() { return Host().Trace(); }
    // Saves through Save As with the name the dialog answers.
    void SaveAs(const std::string& name) {
        // The headless host answers the next save dialog with this path. SaveAs then saves under
        // it, adding ".dpit" when the name does not end in it in lower case.
        Host().SetSaveFile(File(name));
        W().SaveAs();
    }
};

// Goes to the last page with the spouse step on or off.
void FillToTheEnd(Session& session, bool spouse) {
    // DOCHOD 1000 and ULGA 50 are the inputs behind the PODATEK of 950 that the reopen test
    // expects.
    session.Set("DOCHOD", 1000);
    // MALZ sets whether the spouse's page is on the way: 1 adds a step, 0 leaves it out.
    session.Set("MALZ", spouse ? 1 : 0);
    session.Set("ULGA", 50);
    // Five presses must reach the last page on both paths. A fatal ASSERT in this helper returns
    // only from the helper, so the calling test goes on from wherever the wizard stopped.
    session.wizard.PressNext(5);
    ASSERT_EQ(session.PageName(), "koniec.pit");
}

// Counts the lines that begin with prefix. rfind(prefix, 0) can match only at position 0, so "step
// 3" counts for "step " and "page step" does not.
int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Runs the whole save-and-reopen round twice, once for each spouse setting, each time with fresh
// sessions.
TEST(DeclarationFlow, AFileSavedAfterFiveStepsReopensOnItsFifthPage) {
    for (const bool spouse : {true, false}) {
        Session saved;
        FillToTheEnd(saved, spouse);
        const int steps = spouse ? 5 : 4;  // the spouse's page lies in an IF block
        EXPECT_EQ(saved.W().StepCount(), steps);
        saved.SaveAs("zeznanie");
        // SaveAs was given "zeznanie" without an extension, so the stored path ends in ".dpit".
        const std::string path = saved.File("zeznanie.dpit");
        EXPECT_EQ(saved.W().DeclarationPath(), path);
        EXPECT_TRUE(saved.W().SaveEnabled());
        EXPECT_FALSE(saved.W().Modified());
        // The caption is the base caption followed by a space and the file name in brackets.
        EXPECT_EQ(saved.W().Caption(), saved.W().BaseCaption() + " (zeznanie.dpit)");

        // A separate second session shows that the reopened state comes from the file alone.
        Session opened;
        ASSERT_TRUE(opened.wizard.Open(path));
        // Opening replays the saved steps. The host traces one "step " line per step, so the count
        // must equal the saved StepCount.
        EXPECT_EQ(Count(opened.Trace(), "step "), steps);
        EXPECT_EQ(opened.PageName(), "koniec.pit");
        // The replay ends on the last page, open for editing.
        EXPECT_EQ(opened.Trace().back(), "page koniec editable");
        EXPECT_EQ(opened.W().Entries().size(), saved.W().Entries().size());
        // The reopened declaration holds two print tabs in both rounds.
        ASSERT_EQ(opened.W().PrintTabs().size(), 2u);
        EXPECT_EQ(opened.Get("PODATEK"), "950");
        EXPECT_EQ(opened.W().DeclarationPath(), path);
        // A freshly opened file counts as unchanged.
        EXPECT_FALSE(opened.W().Modified());
    }
}

// Going back does not shorten the saved step list. The file records the furthest step, five, and
// reopens there rather than on the page shown at the moment of saving.
TEST(DeclarationFlow, AFileSavedAfterGoingBackReopensOnTheFurthestStep) {
    Session saved;
    FillToTheEnd(saved, true);
    // Entry 2 is the income page. RunQueue carries out the move that the click queued before the
    // page is checked.
    saved.W().ClickEntry(2);  // "dochody"
    saved.wizard.RunQueue();
    ASSERT_EQ(saved.PageName(), "dochody.pit");
    saved.SaveAs("wstecz.dpit");
    EXPECT_EQ(saved.W().StepCount(), 5);

    Session opened;
    ASSERT_TRUE(opened.wizard.Open(saved.File("wstecz.dpit")));
    EXPECT_EQ(opened.PageName(), "koniec.pit");
}

// ".DPIT" in capitals is not taken as the extension, so "duze.DPIT" becomes "duze.DPIT.dpit".
// "male.dpit" is kept as written.
TEST(DeclarationFlow, TheExtensionIsAddedUnlessTheNameHoldsItInLowerCase) {
    Session session;
    session.SaveAs("duze.DPIT");
    EXPECT_EQ(session.W().DeclarationPath(), session.File("duze.DPIT.dpit"));
    session.SaveAs("male.dpit");
    EXPECT_EQ(session.W().DeclarationPath(), session.File("male.dpit"));
    // A cancelled dialog names nothing and clears the dialog's name.
    session.Host().SetSaveFile(std::nullopt);
    // With no name answered, the declaration keeps the path from the previous save.
    session.W().SaveAs();
    EXPECT_EQ(session.W().DeclarationPath(), session.File("male.dpit"));
}

// The proposed name is the surname, an underscore, the first name, an underscore, a stamp of date
// and time, then ".dpit".
TEST(DeclarationFlow, TheProposedNameCarriesTheTaxpayerAndTheTime) {
    const auto now = std::chrono::system_clock::now();
    // The stamp is a four-digit year, month and day joined by hyphens, then a space, then hours,
    // minutes and seconds joined by hyphens.
    const std::regex stamp("_\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}\\.dpit");
    const std::string named = ProposedFileName("Kowalski", "Jan", now);
    EXPECT_EQ(named.rfind("Kowalski_Jan_", 0), 0u);
    EXPECT_TRUE(std::regex_search(named, stamp)) << named;
    // An empty surname with a blank first name falls back to the default prefix instead.
    const std::string unnamed = ProposedFileName("", " ", now);
    EXPECT_EQ(unnamed.rfind("Zeznanie_podatkowe_", 0), 0u) << unnamed;
    EXPECT_TRUE(std::regex_search(unnamed, stamp)) << unnamed;
    // An empty first name on its own is kept, which leaves two underscores in a row.
    EXPECT_EQ(ProposedFileName("Nowak", "", now).rfind("Nowak__", 0), 0u);
}

TEST(DeclarationFlow, FilesOfAnotherYearOrWithoutAYearAreRefusedAndChangeNothing) {
    Session session;
    // The session moves on one page and gets an income of 700, so the checks can be seen to leave
    // both untouched.
    session.wizard.PressNext();
    session.Set("DOCHOD", 700);
    const std::size_t entries = session.W().Entries().size();
    // DeclarationText takes the header first, empty here. The list starts with the step count,
    // followed by name and answer pairs, so this 2015 file claims three steps.
    session.files.Write("2015.dpit", DeclarationText("", {"3", "IMIE", "Jan", "ROK", "2015", "DOCHOD", "5"}));
    session.files.Write("bez_roku.dpit", DeclarationText("", {"3", "IMIE", "Jan"}));
    session.files.Write("2016.dpit", DeclarationText("", {"1", "ROK", "2016"}));

    // CheckDeclarationYear reports through one host message and returns false for a year other
    // than the program's 2016.
    EXPECT_FALSE(session.W().CheckDeclarationYear(session.File("2015.dpit")));
    ASSERT_EQ(session.Host().Messages().size(), 1u);
    EXPECT_EQ(
        Cp1250ToUtf8(session.Host().Messages()[0]),
        "Uwaga: Próbujesz wczytać zeznanie za rok 2015. Aby to zrobić skorzystaj z odpowiedniej wersji programu.");
    EXPECT_FALSE(session.W().CheckDeclarationYear(session.File("bez_roku")));  // ".dpit" added
    ASSERT_EQ(session.Host().Messages().size(), 2u);
    EXPECT_EQ(Cp1250ToUtf8(session.Host().Messages()[1]),
              "Błąd: Plik „bez_roku.dpit” nie jest zeznaniem zapisanym przez ten program albo jest uszkodzony: "
              "brak w nim roku podatkowego. Nie został wczytany.");
    // A file of the right year passes but is not loaded: DOCHOD keeps the 700 set above and the
    // entries are as before.
    EXPECT_TRUE(session.W().CheckDeclarationYear(session.File("2016.dpit")));
    EXPECT_EQ(session.Get("DOCHOD"), "700");
    EXPECT_EQ(session.W().Entries().size(), entries);
}

// The only difference from a good file is the non-empty header line. Loading fails with one
// message, and the path, the values, the page and the host's queue stay as they were.
TEST(DeclarationFlow, AFileWithAHeaderFailsToOpenAndLeavesTheDeclarationAsItWas) {
    Session session;
    // Saving first gives the session a path, so the test can see that the failed load does not
    // replace it.
    session.SaveAs("pierwszy");
    session.Set("DOCHOD", 700);
    session.files.Write("obcy.dpit", DeclarationText("NAGLOWEK", {"1", "ROK", "2016"}));
    session.W().LoadDeclaration(session.File("obcy.dpit"));
    ASSERT_EQ(session.Host().Messages().size(), 1u);
    EXPECT_EQ(Cp1250ToUtf8(session.Host().Messages()[0]), "Błąd: Błąd otwarcia pliku z zeznaniem podatkowym!");
    EXPECT_EQ(session.W().DeclarationPath(), session.File("pierwszy.dpit"));
    EXPECT_EQ(session.Get("DOCHOD"), "700");
    // The failure leaves no command waiting at the host.
    EXPECT_FALSE(session.Host().HasCommand());
    EXPECT_EQ(session.PageName(), "powitanie.pit");
}

TEST(DeclarationFlow, ACutFileIsRefusedByNameAndTheOpenDeclarationStays) {
    Session saved;
    FillToTheEnd(saved, true);
    saved.SaveAs("pelny");
    // The whole text of a full five-step file, which each case below cuts at a chosen byte.
    const std::string whole = ReadWholeFile(saved.File("pelny.dpit"));
    // Where the year's pair begins: after the header, the step count and the pairs before it.
    std::size_t pairsBefore = 0;
    // The visitor returns false at ROK to stop, so pairsBefore counts only the pairs ahead of the
    // year.
    VisitDeclarationPairs(SplitLines(whole), [&pairsBefore](const std::string& name, const std::string&) {
        if (name == "ROK") return false;
        ++pairsBefore;
        return true;
    });
    std::size_t yearAt = 0;
    // Skips the header line, the step count line and two lines per pair. With two pairs before ROK
    // that is six lines, and yearAt lands on the first byte of the ROK line.
    for (std::size_t line = 0; line < 2 + 2 * pairsBefore; ++line)
        yearAt = whole.find('\n', yearAt) + 1;
    // Searching back from three bytes before the end passes over the file's final line break. The
    // break found is the one before the last line, so lastValueAt is where the last answer starts.
    const std::size_t lastValueAt = whole.rfind('\n', whole.size() - 3) + 1;
    struct Case {
        const char* what;
        std::size_t size;
        const char* reason;  // empty: the file opens
    };
    for (const Case& c : {
             // yearAt - 1 drops the break that ends the line before ROK, so the file stops inside
             // a line. yearAt keeps whole lines but no year. lastValueAt + 2 keeps two bytes of
             // the last answer. lastValueAt keeps its name but no answer. The full size opens
             // normally.
             Case{"before the year, inside a line", yearAt - 1, "jest uszkodzony: jest niepełny, urwany przed końcem."},
             Case{"before the year, at a line's end", yearAt, "brak w nim roku podatkowego."},
             Case{"inside an answer", lastValueAt + 2, "jest uszkodzony: jest niepełny, urwany przed końcem."},
             Case{"a name without its answer", lastValueAt, "jest uszkodzony: jest niepełny, urwany przed końcem."},
             Case{"after the answers", whole.size(), ""},
         }) {
        Session session;
        // Each case starts from a saved file and a changed DOCHOD, to show that a refused open
        // leaves both in place.
        session.SaveAs("pierwszy");
        session.Set("DOCHOD", 700);
        session.files.Write("urwany.dpit", whole.substr(0, c.size));
        const bool opened = session.wizard.Open(session.File("urwany.dpit"));
        // An empty reason marks the one case that must open; *c.reason tests its first character.
        if (*c.reason == '\0') {
            EXPECT_TRUE(opened) << c.what;
            EXPECT_TRUE(session.Host().Messages().empty()) << c.what;
            EXPECT_EQ(session.PageName(), "koniec.pit") << c.what;
            EXPECT_EQ(session.W().DeclarationPath(), session.File("urwany.dpit"));
            continue;
        }
        EXPECT_FALSE(opened) << c.what;
        ASSERT_EQ(session.Host().Messages().size(), 1u) << c.what;
        const std::string message = Cp1250ToUtf8(session.Host().Messages()[0]);
        // Every refusal names the cut file first, then gives the reason, then says that the
        // earlier declaration is still open.
        EXPECT_EQ(message.rfind("Błąd: Plik „urwany.dpit” ", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("Otwarte jest nadal zeznanie „pierwszy.dpit”."), std::string::npos) << message;
        EXPECT_EQ(session.W().DeclarationPath(), session.File("pierwszy.dpit")) << c.what;
        EXPECT_EQ(session.W().Caption(), session.W().BaseCaption() + " (pierwszy.dpit)") << c.what;
        EXPECT_EQ(session.Get("DOCHOD"), "700") << c.what;
        // A refused file also leaves the wizard on its first page.
        EXPECT_EQ(session.PageName(), "powitanie.pit") << c.what;
    }
}

TEST(DeclarationFlow, PathsAreFoundWhateverTheirLetterCase) {
    TempFolder folder;
    // The file exists under one spelling; the lookups below use other letter cases.
    folder.Write("Zeznania/Kowalski.dpit", DeclarationText("", {"1", "ROK", "2016"}));
    const std::string root = folder.EnginePath();
    // Each part of the path that exists gets its spelling on disk.
    EXPECT_EQ(ProperCasePath(root + "zeznania/KOWALSKI.DPIT"), root + "Zeznania/Kowalski.dpit");
    // Parts past the last one found keep the spelling given, once the existing folder has been
    // corrected.
    EXPECT_EQ(ProperCasePath(root + "ZEZNANIA/brak/Plik.dpit"), root + "Zeznania/brak/Plik.dpit");
    // A trailing slash is kept.
    EXPECT_EQ(ProperCasePath(root + "Zeznania/"), root + "Zeznania/");

    Session session;
    // The year check accepts a path in the wrong case and without an extension, adding ".dpit" as
    // it does for bez_roku.
    EXPECT_TRUE(session.W().CheckDeclarationYear(root + "ZEZNANIA/kowalski"));
    EXPECT_TRUE(session.wizard.Open(root + "zeznania/kowalski.dpit"));
    // The declaration keeps the spelling found on disk, not the one passed to Open.
    EXPECT_EQ(session.W().DeclarationPath(), root + "Zeznania/Kowalski.dpit");
}

TEST(DeclarationFlow, NewAsksFirstAndStartsAgainWithAFreshTable) {
    Session session;
    FillToTheEnd(session, false);
    // A stored calculation sheet adds to what New must clear, and the declaration must count as
    // modified for New to ask at all.
    session.W().Estimate().Store(TEstPoz{"DOCHOD", {}});
    ASSERT_TRUE(session.W().Modified());

    // Cancel in the leave question keeps everything, the last page included.
    session.Host().SetLeaveAnswer(LeaveAnswer::Cancel);
    session.W().NewDeclaration();
    EXPECT_EQ(session.PageName(), "koniec.pit");
    // Saving with a cancelled dialog stops New as well.
    session.Host().SetLeaveAnswer(LeaveAnswer::Save);
    // No save name is set at the host, so the save dialog cancels and the income of 1000 survives.
    session.W().NewDeclaration();
    EXPECT_EQ(session.Get("DOCHOD"), "1000");

    session.Host().SetLeaveAnswer(LeaveAnswer::Discard);
    // Discard starts again. The reload is queued, and RunQueue runs it.
    session.W().NewDeclaration();
    session.wizard.RunQueue();
    EXPECT_EQ(session.PageName(), "powitanie.pit");
    EXPECT_EQ(session.Get("DOCHOD"), "");
    // ROK is back at 2016 from the reloaded scripts, while DOCHOD is empty again.
    EXPECT_EQ(session.Get("ROK"), "2016");
    EXPECT_TRUE(session.W().PrintTabs().empty());
    // Two entries remain, the same as in a newly started wizard, alongside the empty tabs, sheets
    // and caption checked next to them.
    EXPECT_EQ(session.W().Entries().size(), 2u);
    EXPECT_TRUE(session.W().Estimate().Sheets().empty());
    EXPECT_FALSE(session.W().ReturnMarkFixed());
    EXPECT_FALSE(session.W().Progress().finished);
    EXPECT_FALSE(session.W().SaveEnabled());
    EXPECT_EQ(session.W().Caption(), session.W().BaseCaption());
}

TEST(DeclarationFlow, NewDropsThePageBeforeTheScriptsAreLoadedAgain) {
    // The reload lets clicks through; a page left standing would refer to the old
    // named values.
    Session session;
    session.wizard.PressNext();
    ASSERT_NE(session.W().ShownPage(), nullptr);
    // Right after NewDeclaration, before the queue runs, no page is shown.
    session.W().NewDeclaration();
    EXPECT_EQ(session.W().ShownPage(), nullptr);
    // The first page comes back only once the queue has run.
    session.wizard.RunQueue();
    EXPECT_EQ(session.PageName(), "powitanie.pit");
}

TEST(DeclarationFlow, ADamagedSheetsFileCostsOnlyTheSheetsItLost) {
    Session saved;
    // Two sheets, one for each named value, each with its first row filled.
    TEstPoz first{"DOCHOD", {}};
    first.rows[0] = TEstRow{Value::Double(600), "Pracodawca A"};
    TEstPoz second{"ULGA", {}};
    second.rows[0] = TEstRow{Value::Double(50), "Internet"};
    saved.W().Estimate().Store(first);
    saved.W().Estimate().Store(second);
    saved.Set("DOCHOD", 600);
    // Save As writes the sheets to a .dpite file beside the .dpit file.
    saved.SaveAs("uszkodzone");
    const std::string whole = ReadNativeFile(saved.files.Path() / "uszkodzone.dpite");
    struct Case {
        const char* what;
        std::string bytes;  // of the sheets file
        std::size_t sheetsLeft;
        const char* message;  // the part that must appear, UTF-8
    };
    // A sheet is its key and ten pairs of lines: 21 lines.
    const auto firstLines = [&whole](int lines) {
        std::size_t end = 0;
        for (int i = 0; i < lines; ++i)
            end = whole.find('\n', end) + 1;
        return whole.substr(0, end);
    };
    // 21 + 8 lines keeps the whole first sheet and 8 lines of the second, so DOCHOD survives and
    // ULGA is lost. 3 lines keeps only the first sheet's key and one pair, so no sheet survives.
    const Case cases[] = {
        {"cut inside the second sheet", firstLines(21 + 8), 1, "utracono arkusze pól: ULGA"},
        {"cut inside the first sheet", firstLines(3), 0, "utracono arkusze pól: DOCHOD"},
    };
    for (const Case& c : cases) {
        // Only the sheets file is replaced; the main file stays as saved, so DOCHOD is 600 in both
        // cases.
        saved.files.Write("uszkodzone.dpite", c.bytes);
        Session opened;
        ASSERT_TRUE(opened.wizard.Open(saved.File("uszkodzone.dpit"))) << c.what;
        EXPECT_EQ(opened.Get("DOCHOD"), "600") << c.what;
        EXPECT_EQ(opened.W().Estimate().Sheets().size(), c.sheetsLeft) << c.what;
        // Exactly one message names the lost sheets, and the open still succeeds.
        ASSERT_EQ(opened.Host().Messages().size(), 1u) << c.what;
        EXPECT_NE(Cp1250ToUtf8(opened.Host().Messages()[0]).find(c.message), std::string::npos)
            << Cp1250ToUtf8(opened.Host().Messages()[0]);
    }
}

TEST(DeclarationFlow, SaveAsProposesTheFolderUsedLast) {
    Session session;
    session.SaveAs("pierwszy.dpit");
    // The folder of the last save is remembered.
    EXPECT_EQ(session.W().LastFolder(), session.files.EnginePath());
    Session other;
    // Opening the file in another session sets the same folder from the file's path.
    ASSERT_TRUE(other.wizard.Open(session.File("pierwszy.dpit")));
    EXPECT_EQ(other.W().LastFolder(), session.files.EnginePath());
    // A cancelled dialog is enough to see what SaveAs proposed.
    other.Host().SetSaveFile(std::nullopt);
    other.W().SaveAs();
    // An opened declaration is proposed under its own path.
    ASSERT_FALSE(other.Host().ProposedSaveNames().empty());
    EXPECT_EQ(other.Host().ProposedSaveNames().back(), session.File("pierwszy.dpit"));
    // After New the taxpayer's name is proposed in the same folder.
    other.W().NewDeclaration();
    other.wizard.RunQueue();
    // The host was last told to cancel, so this SaveAs only records its proposal.
    other.W().SaveAs();
    EXPECT_EQ(other.Host().ProposedSaveNames().back().rfind(session.File("Zeznanie_podatkowe_"), 0), 0u)
        << other.Host().ProposedSaveNames().back();
}

TEST(DeclarationFlow, ClosingAlwaysAsksAndASavedAnswerNeedsAFileName) {
    Session session;
    // The question comes even with nothing changed. Cancel keeps the wizard from closing.
    session.Host().SetLeaveAnswer(LeaveAnswer::Cancel);
    EXPECT_FALSE(session.W().CloseQuery());
    session.Host().SetLeaveAnswer(LeaveAnswer::Discard);
    EXPECT_TRUE(session.W().CloseQuery());
    session.Host().SetLeaveAnswer(LeaveAnswer::Save);
    EXPECT_FALSE(session.W().CloseQuery());  // the dialog was cancelled
    // With a name given, the save goes through and ".dpit" is added to the name.
    session.Host().SetSaveFile(session.File("koniec"));
    EXPECT_TRUE(session.W().CloseQuery());
    EXPECT_TRUE(std::filesystem::exists(session.files.Path() / "koniec.dpit"));
}

TEST(DeclarationFlow, CalculationSheetsTravelWithTheDeclaration) {
    Session saved;
    TEstPoz sheet{"DOCHOD", {}};
    sheet.rows[0] = TEstRow{Value::Double(600), "Pracodawca A"};
    saved.W().Estimate().Store(sheet);
    // The sheets go to a .dpite file beside the declaration, and Open reads them back.
    saved.SaveAs("arkusze");
    EXPECT_TRUE(std::filesystem::exists(saved.files.Path() / "arkusze.dpite"));

    Session opened;
    ASSERT_TRUE(opened.wizard.Open(saved.File("arkusze.dpit")));
    ASSERT_EQ(opened.W().Estimate().Sheets().size(), 1u);
    // The first row's name survives the round trip.
    EXPECT_EQ(opened.W().Estimate().Sheets()[0].rows[0].name, "Pracodawca A");
}

TEST(DeclarationFlow, PersonalDataIsImportedFromFilesAfter2010Only) {
    Session session;
    session.wizard.PressNext();  // the income page
    // Four name and answer pairs shared by both files, so the two files differ only in ROK.
    const StringArray pairs = {"PIT36_11", "Kowalska", "PIT36_1_P", "12345678901", "PIT36_24", "Nowak", "INNE", "x"};
    StringArray file2010 = {"2", "ROK", "2010"};
    StringArray file2011 = {"2", "ROK", "2011"};
    file2010.insert(file2010.end(), pairs.begin(), pairs.end());
    file2011.insert(file2011.end(), pairs.begin(), pairs.end());
    session.files.Write("2010.dpit", DeclarationText("", file2010));
    session.files.Write("2011.dpit", DeclarationText("", file2011));

    // The open dialog answers with a name that has no extension; the import still finds 2010.dpit.
    session.Host().SetOpenFile(session.File("2010"));
    session.W().ImportPersonalData(ImportVariant::Taxpayer);
    ASSERT_EQ(session.Host().Messages().size(), 1u);
    EXPECT_EQ(Cp1250ToUtf8(session.Host().Messages()[0]),
              "Uwaga: Program nie wspiera ładowania danych z zeznań za rok 2010 i lata poprzednie");
    // A refused import sets nothing.
    EXPECT_EQ(session.Get("PIT36_11"), "");

    // The trace length before the import, so the test can see that the import adds to the trace.
    const std::size_t traced = session.Trace().size();
    // Further values the scripts ask for come under their own names, the missing ones empty.
    session.W().Parser().SetValue("IMPORT_TAKZE", Value::Text("INNE; BRAK"));
    // Set beforehand, so the test can see that a name absent from the file clears its IMPORT_
    // value.
    session.W().Parser().SetValue("IMPORT_BRAK", Value::Text("stare"));
    session.Host().SetOpenFile(session.File("2011.dpit"));
    session.W().ImportPersonalData(ImportVariant::Taxpayer);
    EXPECT_EQ(session.Get("PIT36_11"), "Kowalska");
    EXPECT_EQ(session.Get("PIT36_1_P"), "12345678901");
    EXPECT_EQ(session.Get("PIT36_24"), "");  // the spouse's data stays
    // Extra names go under the IMPORT_ prefix and not their own: INNE stays empty while
    // IMPORT_INNE takes x.
    EXPECT_EQ(session.Get("INNE"), "");
    EXPECT_EQ(session.Get("IMPORT_INNE"), "x");
    EXPECT_EQ(session.Get("IMPORT_BRAK"), "");
    // The file's ROK of 2011 does not replace the program's 2016.
    EXPECT_EQ(session.Get("ROK"), "2016");
    EXPECT_EQ(session.Trace().back(), "page dochody editable");  // the page shows the data
    EXPECT_GT(session.Trace().size(), traced);

    // The host still answers 2011.dpit, so the spouse variant reads the same file and puts extras
    // under IMPORT_M_.
    session.W().ImportPersonalData(ImportVariant::Spouse);
    EXPECT_EQ(session.Get("PIT36_24"), "Nowak");
    EXPECT_EQ(session.Get("IMPORT_M_INNE"), "x");
    // The spouse list holds 17 names and ends with PIT36_36.
    EXPECT_EQ(ImportedNames(ImportVariant::Spouse).size(), 17u);
    EXPECT_EQ(ImportedNames(ImportVariant::Spouse).back(), "PIT36_36");
}

// Outputs that know one file as filed (its return the gateway took) and do nothing else.
class FiledFileOutputs final : public Outputs {
public:
    // Holds the one path that counts as filed; every other output does nothing.
    explicit FiledFileOutputs(std::string filed) : filed_(std::move(filed)) {}
    void PrintAll(WizardHost&, const TParser&, const std::vector<PrintTab>&) override {}
    void SavePdfs(WizardHost&, const TParser&, const std::vector<PrintTab>&) override {}
    void HandOff(WizardHost&, const TParser&) override {}
    void FileWithGateway(WizardHost&, const TParser&, const std::string&) override {}
    void FetchReceipt(WizardHost&, const std::string&, const std::string&) override {}
    void SaveReceiptPdf(WizardHost&, const std::string&, const std::string&) override {}
    // An exact string comparison, so only that path in that spelling counts as filed.
    bool HoldsFiledReturn(const std::string& path) const override { return path == filed_; }

private:
    std::string filed_;
};

// Changes to a filed file: Save asks; "Tak" replaces it, "Nie" saves a new file beside it
// that remembers the filed one, a closed question saves nothing and keeps the changes, also
// when New asked for the save. An unchanged filed file is saved without a question.
TEST(DeclarationFlow, ChangesToAFiledFileReplaceItOnlyWithConsent) {
    TempFolder files;
    const std::string filed = files.EnginePath() + "zeznanie.dpit";
    {
        Session first;
        FillToTheEnd(first, false);
        first.Host().SetSaveFile(filed);
        first.W().SaveAs();
    }
    // The saved bytes; a replaced file is recognised by differing from them.
    const std::string filedBytes = files.Read("zeznanie.dpit");
    struct Case {
        pages::PageHost::Answer answer;
        bool replaced;
        bool newFile;
    };
    // Yes replaces the filed copy, No writes kopia-korekta.dpit beside it, and Closed writes
    // nothing.
    const Case cases[] = {{pages::PageHost::Answer::Yes, true, false},
                          {pages::PageHost::Answer::No, false, true},
                          {pages::PageHost::Answer::Closed, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Each case starts from a fresh copy of the saved file, with no new file left over from
        // the previous case.
        std::filesystem::copy_file(files.Path() / "zeznanie.dpit", files.Path() / "kopia.dpit",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string copy = files.EnginePath() + "kopia.dpit";
        std::filesystem::remove(files.Path() / "kopia-korekta.dpit");
        // Only the copy counts as filed. outputs is declared before the wizard that is handed its
        // address, so it outlives that wizard.
        FiledFileOutputs outputs(copy);
        HeadlessWizard wizard(FixtureFolder(), "0.0.0.0", &outputs);
        wizard.Start();
        ASSERT_TRUE(wizard.Open(copy));
        wizard.Wizard().Save();  // nothing changed: no question
        EXPECT_TRUE(wizard.Host().Messages().empty());
        EXPECT_EQ(files.Read("kopia.dpit"), filedBytes);
        // A change as a person makes one: back a page, a new amount, on again.
        wizard.Wizard().PressBack();
        wizard.RunQueue();
        wizard.PressNext();
        wizard.Wizard().Parser().SetValue("ZMIANA", Value::Double(2000));
        ASSERT_TRUE(wizard.Wizard().Modified());
        wizard.Host().SetQuestionAnswer(c.answer);
        // The save dialog's answer, which only the No case uses for its new file.
        wizard.Host().SetSaveFile(files.EnginePath() + "kopia-korekta.dpit");
        wizard.Wizard().Save();
        ASSERT_EQ(wizard.Host().Messages().size(), 1u);
        // Messages are compared in the host's code page, so the UTF-8 phrase is converted before
        // the search.
        EXPECT_NE(wizard.Host().Messages()[0].find(Utf8ToCp1250("zostało już wysłane")), std::string::npos);
        EXPECT_EQ(files.Read("kopia.dpit") != filedBytes, c.replaced);
        EXPECT_EQ(std::filesystem::exists(files.Path() / "kopia-korekta.dpit"), c.newFile);
        // Only the closed question leaves the changes unsaved.
        EXPECT_EQ(wizard.Wizard().Modified(), c.answer == pages::PageHost::Answer::Closed);
        if (c.newFile) {
            EXPECT_EQ(wizard.Wizard().DeclarationPath(), files.EnginePath() + "kopia-korekta.dpit");
            // The new file names the filed one in KOREKTA_PLIK.
            EXPECT_EQ(wizard.Wizard().Parser().GetValueOrEmpty("KOREKTA_PLIK").ToText(), copy);
        }
        if (c.answer == pages::PageHost::Answer::Closed) {
            // New asks to save first; the closed question keeps the declaration open.
            wizard.Host().SetLeaveAnswer(LeaveAnswer::Save);
            wizard.Wizard().NewDeclaration();
            // The path stays on the filed copy, and the changes remain.
            EXPECT_EQ(wizard.Wizard().DeclarationPath(), copy);
            EXPECT_TRUE(wizard.Wizard().Modified());
        }
    }
}

}  // namespace
}  // namespace zeznik::wizard
