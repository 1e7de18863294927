// The hand-off into the desktop application's database, against fixture databases
// holding only the tables and columns the program relies on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DesktopHandoff.h"
#include "engine/CodePage.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

using test::Fixture;
using test::Installation;
using test::SetValues;

// Julian day of the pinned clock: midnight of 1 March 2017 is 2457813.5, and 45 minutes add
// 45/1440 = 0.03125, giving 2457813.53125. Every written draft must carry this value in entryDate
// and lastUpdateTs.
constexpr double kNow = 2457813.53125;  // 00:45 on 1 March 2017

// Records each call the hand-off makes on its host, so a test can assert which messages, drafts
// and instruction screens the user would have seen.
class RecordingHost : public HandoffHost {
public:
    // The hand-off passes CP-1250 text. Converting it and joining it as "caption: text" lets the
    // tests compare against UTF-8 literals such as "BŁĄD: ...".
    void ShowMessage(const std::string& caption, const std::string& text) override {
        messages.push_back(Cp1250ToUtf8(caption) + ": " + Cp1250ToUtf8(text));
    }
    void DraftWritten(const DraftRecord& draft) override { drafts.push_back(draft); }
    void ShowInstructions() override { ++instructions; }

    int instructions = 0;
    std::vector<std::string> messages;
    std::vector<DraftRecord> drafts;
};

// Counts online pings. A finished hand-off is expected to send exactly one; a refused or failed
// one sends none.
class CountingPing : public UsagePing {
public:
    void SendOnlinePing() override { ++sent; }
    int sent = 0;
};

// One hand-off run: a parser holding a single taxpayer plus the test's own values, together with
// the recording host and the ping it reports to.
struct Sending {
    TParser parser;
    RecordingHost host;
    CountingPing ping;

    // The test's values are set after Person, so they replace its entries; "PIT36_11=O\"Neil'ska"
    // becomes the surname seen in the profile row instead of the one Person sets.
    explicit Sending(const test::Assignments& values) {
        SetValues(parser, test::Person(false));
        SetValues(parser, values);
    }
    // Builds a fresh TDesktopHandoff for each call with the clock pinned to kNow; every other
    // setting keeps its default.
    TDesktopHandoff Handoff() {
        HandoffSettings settings;
        settings.clock = [] { return kNow; };
        return TDesktopHandoff(parser, host, ping, settings);
    }
    // Passes the application-data folder, not the database, so each run also goes through the
    // search for the installation.
    TDesktopHandoff::Outcome Send(const Installation& installation) {
        return Handoff().Wylijinternetem1Click(installation.appData.Path());
    }
};

// typeof(entryDate) shows how the date is stored; the expected rows end in "real", a Julian day
// number rather than text.
const char* kDrafts = "SELECT name, formId, status, entryDate, lastUpdateTs, typeof(entryDate) FROM EDK_DECLARATIONS";
const char* kProfiles =
    "SELECT osobaFizyczna, malzonek, nazwisko, imie, kraj, profileName, isDefault FROM EDK_PROFILES";

// The fixture's first installation folder holds only a readme, so a match shows the search moves
// on to the folder with the database. An empty or nonexistent folder yields no path.
TEST(DesktopHandoff, FindsTheFirstInstallationHoldingTheDatabase) {
    const Installation installation;
    EXPECT_EQ(FindDesktopDatabase(installation.appData.Path()), installation.database);
    const zeznik::test::TempFolder empty;
    EXPECT_EQ(FindDesktopDatabase(empty.Path()), std::nullopt);
    EXPECT_EQ(FindDesktopDatabase(empty.Path() / "missing"), std::nullopt);
}

// The fixture forms are PIT-37 ids 5 and 12 and PIT-38 id 7 in group 2017, plus PIT-38 id 3 and
// PIT-36 id 2 in 2016. The 2016 rows are ignored and the higher id of each type wins, so PIT-36
// has no entry.
TEST(DesktopHandoff, ReadsTheNewestFormOfEachTypeOfThe2017Group) {
    const Installation installation;
    const FormIdMap expected = {{"PIT-37", "12"}, {"PIT-38", "7"}};
    EXPECT_EQ(ReadFormIds(installation.database), expected);
}

// The Julian day turns at noon: midnight is .5, 12:45 on the same date already counts into the
// next day as 2457814.03125, and noon of 1 January 2000 is exactly 2451545.0.
TEST(DesktopHandoff, JulianDatesCountFromNoon) {
    EXPECT_DOUBLE_EQ(JulianDate(2017, 3, 1, 0, 0, 0), 2457813.5);
    EXPECT_DOUBLE_EQ(JulianDate(2017, 3, 1, 0, 45, 0), kNow);
    EXPECT_DOUBLE_EQ(JulianDate(2017, 3, 1, 12, 45, 0), 2457814.03125);
    EXPECT_DOUBLE_EQ(JulianDate(2000, 1, 1, 12, 0, 0), 2451545.0);
}

// PIT-38M is listed before PIT-37, yet the drafts come out PIT-37 first, and PIT-38M is written
// with id 7, the id read for PIT-38. A surname with both kinds of quote checks the escaping in the
// XML and in the profile row.
TEST(DesktopHandoff, WritesOneDraftPerFormInOrderAndOneProfile) {
    const Installation installation;
    Sending run({"PIT_38M=1", "PIT_37=1", "PIT36_11=O\"Neil'ska", "PIT36_12=Łucja", "PIT37_101=1500",
                 "PIT36_18=Dobra & Zła", "PIT38M_20=77", "PIT38M_7=Małżonka"});
    EXPECT_EQ(run.Send(installation), TDesktopHandoff::Outcome::Sent);

    // Both drafts are named after ROK=2016 from Person, have status DRAFT and carry kNow in both
    // date columns.
    const std::vector<std::string> drafts = {"ZEZNIK 2016|12|DRAFT|2457813.53125|2457813.53125|real",
                                             "ZEZNIK 2016|7|DRAFT|2457813.53125|2457813.53125|real"};
    EXPECT_EQ(installation.Rows(kDrafts), drafts);
    const std::vector<std::string> documents = installation.Rows("SELECT xmlDocument FROM EDK_DECLARATIONS");
    ASSERT_EQ(documents.size(), 2u);
    // The stored document is byte for byte what DeclarationXmlUtf8 gives for the same parser, with
    // the surname upper-cased and its quotes left as they are.
    EXPECT_EQ(documents[0], DeclarationXmlUtf8(run.parser, "PIT-37"));
    EXPECT_EQ(documents[1], DeclarationXmlUtf8(run.parser, "PIT-38M"));
    EXPECT_NE(documents[0].find("<etd:Nazwisko>O\"NEIL'SKA</etd:Nazwisko>"), std::string::npos);
    EXPECT_NE(documents[0].find("<Deklaracja xmlns=\"http://crd.gov.pl/wzor/2016/06/28/3369/\""), std::string::npos);
    EXPECT_NE(documents[1].find("<P_20>77</P_20>"), std::string::npos);

    // The profile comes from the first form: taxpayer flag 1, spouse flag 0, upper-cased names,
    // country PL, a name made of first name then surname, and marked default.
    const std::vector<std::string> profile = {"1|0|O\"NEIL'SKA|ŁUCJA|PL|ŁUCJA O\"NEIL'SKA|1"};
    EXPECT_EQ(installation.Rows(kProfiles), profile);
    ASSERT_EQ(run.host.drafts.size(), 2u);
    EXPECT_EQ(run.host.drafts[0].formCode, "PIT-37");
    // Only the first draft creates the profile; the second finds it and reports profileCreated as
    // false.
    EXPECT_TRUE(run.host.drafts[0].profileCreated);
    EXPECT_FALSE(run.host.drafts[1].profileCreated);
    EXPECT_EQ(run.ping.sent, 1);
    EXPECT_EQ(run.host.instructions, 1);
    EXPECT_TRUE(run.host.messages.empty());
    // sqlite_sequence comes from the AUTOINCREMENT tables. The table list and the five form rows
    // show the hand-off adds no table and leaves the form definitions alone.
    const std::vector<std::string> tables = {"EDK_DECLARATIONS", "EDK_PROFILES", "EDK_TAXFORMS", "sqlite_sequence"};
    EXPECT_EQ(installation.Rows("SELECT name FROM sqlite_master ORDER BY name"), tables);
    EXPECT_EQ(installation.Rows("SELECT id FROM EDK_TAXFORMS").size(), 5u);
    // The desktop application's old SQLite must still read the file.
    EXPECT_EQ(installation.Rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

// One 2017 form (id 5) and an existing profile whose other columns are NULL, which Rows shows as
// empty fields. The profile stays as it was, no second one is added, and the draft is still
// written.
TEST(DesktopHandoff, AnExistingProfileIsKept) {
    const Installation installation("(5,'PIT-37','2017')", true);
    Sending run({"PIT_37=1"});
    EXPECT_EQ(run.Send(installation), TDesktopHandoff::Outcome::Sent);
    EXPECT_EQ(installation.Rows(kProfiles), std::vector<std::string>{"||STARY|PROFIL|||"});
    EXPECT_EQ(installation.Rows(kDrafts).size(), 1u);
}

// No database under the folder gives NotInstalled; a database whose forms all belong to group 2016
// gives Outdated. Each shows one error and writes, pings and instructs nothing.
TEST(DesktopHandoff, TellsTheUserWhenTheApplicationIsMissingOrOutdated) {
    const zeznik::test::TempFolder nothing;
    Sending missing({"PIT_37=1"});
    EXPECT_EQ(missing.Handoff().Wylijinternetem1Click(nothing.Path()), TDesktopHandoff::Outcome::NotInstalled);
    ASSERT_EQ(missing.host.messages.size(), 1u);
    EXPECT_EQ(missing.host.messages[0],
              "BŁĄD: Zainstaluj program e-Deklaracje Desktop z płyty,\n\rlub ze strony Ministerstwa Finansów "
              "(https://www.gov.pl/web/finanse).");

    const Installation outdated("(3,'PIT-37','2016')");
    Sending old({"PIT_37=1"});
    EXPECT_EQ(old.Send(outdated), TDesktopHandoff::Outcome::Outdated);
    ASSERT_EQ(old.host.messages.size(), 1u);
    EXPECT_EQ(old.host.messages[0],
              "BŁĄD: Zainstalowane e-Deklaracje są nieaktualne - wymagana wersja min. 9.0.0.\n\rUruchom "
              "e-Deklaracje i poczekaj, aż program dokona samoaktualizacji.\n\rPo aktualizacji ponownie naciśnij "
              "przycisk \"Wyślij przez internet\"");
    for (const Sending* run : {&missing, &old}) {
        EXPECT_EQ(run->host.instructions, 0);
        EXPECT_EQ(run->ping.sent, 0);
    }
    EXPECT_TRUE(outdated.Rows(kDrafts).empty());
    EXPECT_TRUE(outdated.Rows(kProfiles).empty());
}

// The fixture has PIT-36 only in group 2016, so it is missing from the map read for 2017. The
// hand-off warns once, still writes the PIT-37 draft with id 12 and still shows the instructions.
TEST(DesktopHandoff, AFormTheApplicationDoesNotKnowIsSkippedWithAWarning) {
    const Installation installation;
    Sending run({"PIT_37=1", "PIT_36=1"});
    EXPECT_EQ(run.Send(installation), TDesktopHandoff::Outcome::Sent);
    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_EQ(run.host.messages[0].rfind("Uwaga: Zainstalowane e-Deklaracje nie znają formularza PIT-36,", 0), 0u);
    EXPECT_EQ(installation.Rows("SELECT formId FROM EDK_DECLARATIONS"), std::vector<std::string>{"12"});
    EXPECT_EQ(run.host.instructions, 1);
}

// "dwa" is no number for PIT38_20, so building the PIT-38 draft throws ConversionError out of the
// run. The PIT-37 draft written before it stays, and neither instructions nor ping follow.
TEST(DesktopHandoff, AValueThatIsNoNumberEndsTheRunKeepingEarlierDrafts) {
    const Installation installation;
    Sending run({"PIT_37=1", "PIT_38=1", "PIT38_20=dwa"});
    EXPECT_THROW(run.Send(installation), ConversionError);
    EXPECT_EQ(installation.Rows("SELECT formId FROM EDK_DECLARATIONS"), std::vector<std::string>{"12"});
    EXPECT_EQ(run.host.instructions, 0);
    EXPECT_EQ(run.ping.sent, 0);
}

TEST(DesktopHandoff, ALockedOrDamagedDatabaseReportsItsErrorAndWritesNothing) {
    const Installation installation;
    {
        // A second connection holds an exclusive lock, so the hand-off's writes fail with SQLite's
        // own message.
        Fixture holder(installation.database);
        holder.Exec("BEGIN EXCLUSIVE");
        Sending run({"PIT_37=1"});
        try {
            run.Send(installation);
            ADD_FAILURE() << "a locked database was written";
        } catch (const DesktopDatabaseError& error) {
            EXPECT_STREQ(error.what(), "database is locked");
        }
        EXPECT_EQ(run.host.instructions, 0);
        // Releasing the lock inside the block lets the check below open the file; the holder then
        // closes when the block ends.
        holder.Exec("ROLLBACK");
    }
    EXPECT_TRUE(installation.Rows(kDrafts).empty());

    const Installation damaged;
    // 4096 bytes of 'x' over the database file leave no valid SQLite header, so using it fails
    // with DesktopDatabaseError.
    damaged.appData.Write("e-Deklaracje.9F8E/Local Store/settings2011.dat", std::string(4096, 'x'));
    Sending run({"PIT_37=1"});
    EXPECT_THROW(run.Send(damaged), DesktopDatabaseError);
    EXPECT_EQ(run.host.instructions, 0);
}

// A desktop application that crashed mid-write leaves a hot journal: the next
// connection rolls it back (only a writer can), and the draft is written after it.
TEST(DesktopHandoff, AHotJournalIsRolledBackAndTheDraftWritten) {
    const Installation installation;
    // SQLite names the rollback journal after the database file with "-journal" appended.
    const std::filesystem::path journal = installation.database.string() + "-journal";
    const std::filesystem::path crashed = installation.appData.Path() / "crashed.dat";
    {
        Fixture writer(installation.database);
        // A one-page cache makes the changes reach the file while the journal holds the old pages.
        writer.Exec("PRAGMA cache_size=1");
        writer.Exec("BEGIN");
        writer.Exec("DELETE FROM EDK_TAXFORMS");
        writer.Exec(
            "INSERT INTO EDK_DECLARATIONS (name, xmlDocument) SELECT 'half', hex(randomblob(2000)) FROM "
            "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 300) SELECT i FROM n)");
        ASSERT_TRUE(std::filesystem::exists(journal));
        // The files as a crash at this moment leaves them.
        std::filesystem::copy_file(installation.database, crashed);
        std::filesystem::copy_file(journal, crashed.string() + "-journal");
        writer.Exec("ROLLBACK");
    }
    std::filesystem::rename(crashed, installation.database);
    std::filesystem::rename(crashed.string() + "-journal", journal);

    Sending run({"PIT_37=1"});
    // Success shows the rollback happened: the deleted form rows are back (id 12 is found), the
    // 300 'half' rows are gone and the journal file is removed.
    EXPECT_EQ(run.Send(installation), TDesktopHandoff::Outcome::Sent);
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_EQ(installation.Rows("SELECT name, formId FROM EDK_DECLARATIONS"),
              std::vector<std::string>{"ZEZNIK 2016|12"});
    EXPECT_EQ(installation.Rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

// A schema that never finishes a query (a recursive view in place of a table, a
// trigger that loops) gives the user a message instead of freezing the window.
TEST(DesktopHandoff, AStatementThatNeverEndsIsInterruptedWithAMessage) {
    // A recursive query with no end condition; used as a column of a view or inside a trigger, it
    // never returns.
    const std::string endless = "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT max(i) FROM n)";
    const std::pair<const char*, std::string> cases[] = {
        {"recursive view", "DROP TABLE EDK_TAXFORMS; CREATE VIEW EDK_TAXFORMS AS SELECT " + endless +
                               " AS id, 'PIT-37' AS type, '2017' AS taxGroup"},
        {"endless trigger", "CREATE TRIGGER t AFTER INSERT ON EDK_DECLARATIONS BEGIN SELECT " + endless + "; END"},
    };
    for (const auto& [name, schema] : cases) {
        const Installation installation;
        // A temporary Fixture applies the schema and closes right after the statement, so the
        // hand-off opens an unlocked file.
        Fixture(installation.database).Exec(schema);
        Sending run({"PIT_37=1"});
        HandoffSettings settings;
        settings.clock = [] { return kNow; };
        // A 200 ms per-statement limit makes each case fail quickly instead of waiting for the
        // default limit.
        settings.statementLimit = std::chrono::milliseconds(200);
        TDesktopHandoff handoff(run.parser, run.host, run.ping, settings);
        try {
            handoff.Wylijinternetem1Click(installation.appData.Path());
            ADD_FAILURE() << name << ": finished";
        } catch (const DesktopDatabaseError& error) {
            // error.what() is CP-1250 text, so it is converted before the start of the message is
            // checked.
            EXPECT_EQ(Cp1250ToUtf8(error.what()).rfind("Baza danych programu e-Deklaracje nie odpowiada", 0), 0u)
                << name << ": " << error.what();
        }
        EXPECT_EQ(run.host.instructions, 0) << name;
        // In the trigger case the insert itself is interrupted, so no declaration row survives.
        EXPECT_TRUE(installation.Rows("SELECT id FROM EDK_DECLARATIONS").empty()) << name;
    }
}

// A schema made to hold the window inside few, huge steps: one function call building
// a value of tens of megabytes, or statements each well inside their own limit. Both
// end with a message and nothing written, long before they would have finished.
TEST(DesktopHandoff, AFewHugeCallsOrManySlowStatementsAreRefused) {
    // randomblob(60000000) builds a 60 MB value in a single function call; slow counts to
    // 1,500,000 in one statement.
    const std::string huge = "SELECT length(randomblob(60000000));";
    const std::string slow =
        "SELECT (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1500000) SELECT max(i) FROM n);";
    const struct {
        const char* name;
        std::string schema;
        // The huge-calls case keeps kHandoffLimit and is expected to fail on the size of the
        // value. The slow-statements case gets 300 ms, so only the sum of the statements can trip
        // the limit.
        std::chrono::milliseconds handoffLimit;
        const char* message;
    } cases[] = {
        {"huge calls", "CREATE TRIGGER t AFTER INSERT ON EDK_DECLARATIONS BEGIN " + huge + huge + huge + " END",
         kHandoffLimit, "Baza danych programu e-Deklaracje zwróciła zbyt dużą wartość"},
        // Each statement alone stays far inside the statement limit of 5 s.
        {"slow statements",
         "CREATE TRIGGER p AFTER INSERT ON EDK_PROFILES BEGIN " + slow +
             " END; "
             "CREATE TRIGGER d AFTER INSERT ON EDK_DECLARATIONS BEGIN " +
             slow + " END",
         std::chrono::milliseconds(300), "Baza danych programu e-Deklaracje nie odpowiada"},
    };
    for (const auto& c : cases) {
        const Installation installation;
        Fixture(installation.database).Exec(c.schema);
        // Two forms mean two declaration inserts, each firing trigger d, on top of the profile
        // insert that fires trigger p.
        Sending run({"PIT_37=1", "PIT_38=1"});
        HandoffSettings settings;
        settings.clock = [] { return kNow; };
        settings.handoffLimit = c.handoffLimit;
        TDesktopHandoff handoff(run.parser, run.host, run.ping, settings);
        try {
            handoff.Wylijinternetem1Click(installation.appData.Path());
            ADD_FAILURE() << c.name << ": finished";
        } catch (const DesktopDatabaseError& error) {
            EXPECT_EQ(Cp1250ToUtf8(error.what()).rfind(c.message, 0), 0u) << c.name << ": " << error.what();
        }
        EXPECT_EQ(run.host.instructions, 0) << c.name;
        // In either case nothing is written and no ping reports a send.
        EXPECT_EQ(run.ping.sent, 0) << c.name;
        EXPECT_TRUE(installation.Rows("SELECT id FROM EDK_DECLARATIONS").empty()) << c.name;
    }
}

}  // namespace
}  // namespace zeznik::efiling
