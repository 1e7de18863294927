// The script store: filling it from scripts.pak or Dane/, the lookup rule (store
// first, disk second), unscrambling on read, and the patterns archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/Parser.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using test::ProgramFolder;
using Events = std::vector<std::pair<int, std::int64_t>>;

// A program folder and a parser on it that records its progress reports.
class ScriptStore : public testing::Test {
protected:
    // The parser is built on folder.EnginePath(), which works only because folder is declared
    // before parser below: members are initialised in declaration order, not in the order of the
    // initialiser list.
    ScriptStore() : parser(folder.EnginePath()) {
        // Every progress report is appended as a (code, argument) pair, so a test can compare the
        // whole sequence at once; events keeps growing until a test clears it.
        parser.SetProgressCallback([this](int code, std::int64_t argument) { events.emplace_back(code, argument); });
    }

    // Goes through ReadScriptLines with the full Dane path, so each read takes the real lookup:
    // store first, disk second.
    StringArray Read(std::string_view fileName) const { return parser.ReadScriptLines(folder.DanePath(fileName)); }
    // Looks in the store only, never on disk; callers pass the upper-cased file name because that
    // is how StoreKey forms the keys.
    bool Stored(std::string_view fileName) const {
        return parser.ScriptStore().Find(folder.DanePath(fileName)) != nullptr;
    }
    // Keys come out in ForEach order, which the archive test below expects to follow the order of
    // entries in scripts.pak.
    std::vector<std::string> StoreKeys() const {
        std::vector<std::string> keys;
        parser.ScriptStore().ForEach([&](const std::string& key, const Value&) { keys.push_back(key); });
        return keys;
    }

    ProgramFolder folder;
    TParser parser;
    Events events;
};

// A plain entry and a scrambled entry go into the same archive so the two reading paths can be
// compared.
TEST_F(ScriptStore, ArchiveEntriesArePlainOrScrambled) {
    // The text is converted to CP1250 so that bytes above 127 must come through unscrambling
    // unchanged.
    const std::string polish = Utf8ToCp1250("B = \"Zażółć\"");
    folder.WriteScriptsPak({
        {"root.pit", "FORM|start\nSCRIPT|calc"},
        {"calc.pit", test::ScrambledFile({"A = 1", "", polish})},
    });
    parser.LoadScriptStore();

    // Each key is the Dane path with the file name upper-cased, whatever case the archive used.
    EXPECT_EQ(StoreKeys(), (std::vector<std::string>{folder.DanePath("ROOT.PIT"), folder.DanePath("CALC.PIT")}));
    // Stored as text lines joined by CR LF, still scrambled where the file is.
    EXPECT_EQ(parser.ScriptStore().Get(folder.DanePath("ROOT.PIT")).ToText(), "FORM|start\r\nSCRIPT|calc\r\n");
    // The stored text still begins with the marker line, which shows that unscrambling happens on
    // read, not at load.
    EXPECT_EQ(parser.ScriptStore().Get(folder.DanePath("CALC.PIT")).ToText().substr(0, 12), "2fcc5f1283ee");

    EXPECT_EQ(Read("root.pit"), (StringArray{"FORM|start", "SCRIPT|calc"}));
    EXPECT_EQ(Read("calc.pit"), (StringArray{"A = 1", "", polish}));
    // For this to match, ScriptPath("calc") must lead to the calc.pit entry; the text is rebuilt
    // from the unscrambled lines, with a CR LF after each one, the last included.
    EXPECT_EQ(parser.GetScriptText(parser.ScriptPath("calc")), "A = 1\r\n\r\n" + polish + "\r\n");
}

TEST_F(ScriptStore, ArchiveWinsOverDiskAndDiskServesTheRest) {
    folder.WriteScript("root.pit", "DISK");
    folder.WriteScript("extra.pit", "EXTRA FROM DISK");
    folder.WriteScriptsPak({{"root.pit", "ARCHIVE"}});
    parser.LoadScriptStore();

    EXPECT_EQ(Read("root.pit"), StringArray{"ARCHIVE"});
    // Once an archive is loaded, Dane/ is not enumerated, so extra.pit never enters the store, yet
    // a read still reaches it on disk.
    EXPECT_FALSE(Stored("EXTRA.PIT"));
    EXPECT_EQ(Read("extra.pit"), StringArray{"EXTRA FROM DISK"});

    // Files added to Dane/ after loading are still found.
    folder.WriteScript("later.pit", "LATER");
    EXPECT_EQ(Read("later.pit"), StringArray{"LATER"});
}

TEST_F(ScriptStore, ProgressIsReportedForEveryEntryInOrder) {
    folder.WriteScriptsPak({{"a.pit", "1"}, {"b.pit", "2"}, {"c.pit", "3"}});
    parser.LoadScriptStore();
    // The sequence starts with 200, then 201 carrying the entry count, then one 202 per entry with
    // a 1-based index (1, 2, 3 here), and ends with 203.
    EXPECT_EQ(events, (Events{{200, 0}, {201, 3}, {202, 1}, {202, 2}, {202, 3}, {203, 0}}));
}

TEST_F(ScriptStore, ArchiveWithoutEntriesFillsNothing) {
    folder.WriteScript("root.pit", "DISK");
    folder.WriteScriptsPak({});
    parser.LoadScriptStore();
    // With zero entries, 201 carries 0 and no 202 follows; the store stays empty and root.pit is
    // served from disk.
    EXPECT_EQ(events, (Events{{200, 0}, {201, 0}, {203, 0}}));
    EXPECT_EQ(parser.ScriptStore().Count(), 0u);
    EXPECT_EQ(Read("root.pit"), StringArray{"DISK"});
}

TEST_F(ScriptStore, EmptyArchiveEntryIsNotStored) {
    folder.WriteScriptsPak({{"empty.pit", ""}, {"full.pit", "x"}});
    parser.LoadScriptStore();
    EXPECT_FALSE(Stored("EMPTY.PIT"));
    EXPECT_TRUE(Stored("FULL.PIT"));
    // The empty entry is skipped, and since no empty.pit exists on disk the read ends in
    // FileError, not the IndexError that an empty disk file gives.
    EXPECT_THROW(Read("empty.pit"), FileError);  // not on disk either
}

TEST_F(ScriptStore, WrongMagicLeavesTheStoreEmptyAndReadsGoToDisk) {
    std::string pack = BuildPack(1, {{"root.pit", "ARCHIVE"}});
    // Changing one header byte breaks the magic; the load then reports only the first and last
    // events and throws nothing.
    pack[1] = 'X';
    folder.Write("scripts.pak", pack);
    folder.WriteScript("root.pit", "DISK");
    parser.LoadScriptStore();

    EXPECT_EQ(events, (Events{{200, 0}, {203, 0}}));
    EXPECT_EQ(parser.ScriptStore().Count(), 0u);  // Dane/ is not enumerated either
    EXPECT_EQ(Read("root.pit"), StringArray{"DISK"});
}

TEST_F(ScriptStore, DamagedArchiveEndsTheLoadWithAFileError) {
    const std::string pack = BuildPack(1, {{"a.pit", "abc"}, {"b.pit", "def"}});
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"directory cut short", pack.substr(0, 12 + 272 + 100)},
        {"entry past the end", pack.substr(0, pack.size() - 1)},
        {"header cut short", pack.substr(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("scripts.pak", c.bytes);
        // The same parser reloads for each cut, and every cut, whether in the header, the
        // directory or the entry data, must end in FileError.
        EXPECT_THROW(parser.LoadScriptStore(), FileError);
    }
}

TEST_F(ScriptStore, WithoutArchiveThePitFilesOfDaneAreTaken) {
    folder.WriteScript("root.pit", "ROOT");
    folder.WriteScript("us.pit", "OFFICES");
    folder.WriteScript("opp.pit", "ORGANISATIONS");
    folder.WriteScript("X.PIT", "UPPER");
    folder.WriteScript("a.pit.bak", "BACKUP");
    folder.WriteScript("notes.txt", "NOTES");
    folder.WriteScript("empty.pit", "");
    std::filesystem::create_directory(folder.Path() / "Dane" / "sub.pit");
    parser.LoadScriptStore();

    std::vector<std::string> keys = StoreKeys();
    std::sort(keys.begin(), keys.end());
    // Only these two are taken: the test expects us.pit, opp.pit, X.PIT, notes.txt, the empty file
    // and the sub.pit directory to be left out, while a.pit.bak is stored.
    EXPECT_EQ(keys, (std::vector<std::string>{folder.DanePath("A.PIT.BAK"), folder.DanePath("ROOT.PIT")}));
    // The Dane/ path reports nothing, unlike the archive path, which always sends at least the
    // first and last events.
    EXPECT_TRUE(events.empty());  // no progress on this path

    // What is left out is still read from disk (an upper-case name also through its lower-case spelling).
    EXPECT_EQ(Read("us.pit"), StringArray{"OFFICES"});
    EXPECT_EQ(Read("opp.pit"), StringArray{"ORGANISATIONS"});
    EXPECT_EQ(Read("X.PIT"), StringArray{"UPPER"});
    EXPECT_EQ(Read("x.pit"), StringArray{"UPPER"});
}

TEST_F(ScriptStore, ListSavedWithOtherCaseIsTakenUnderTheLookupKey) {
    folder.WriteScript("Us.pit", "OFFICES");
    parser.LoadScriptStore();
    // Us.pit on disk is stored under US.PIT, the key a lookup for any spelling of the name
    // produces.
    ASSERT_TRUE(Stored("US.PIT"));
    // Served from the store: the file on disk is no longer needed.
    std::filesystem::remove(folder.Path() / "Dane" / "Us.pit");
    EXPECT_EQ(Read("us.pit"), StringArray{"OFFICES"});
}

// Only the part after the last slash or backslash is upper-cased, and only letters a to z change;
// a name with no folder is upper-cased whole.
TEST(StoreKey, UpperCasesTheFileNameOnly) {
    struct Case {
        std::string path;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"/p/Dane/root.pit", "/p/Dane/ROOT.PIT"},
        {"/p/dane/Root.Pit", "/p/dane/ROOT.PIT"},
        {"C:\\Zeznik\\Dane\\us.pit", "C:\\Zeznik\\Dane\\US.PIT"},
        {"/p/Dane/\xB9x.pit", "/p/Dane/\xB9X.PIT"},  // only a-z change
        {"root.pit", "ROOT.PIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TParser::StoreKey(c.path), c.key);
    }
}

TEST_F(ScriptStore, FileNameCaseFindsTheStoredEntryFolderCaseDoesNot) {
    folder.WriteScriptsPak({{"root.pit", "ARCHIVE"}});
    folder.Write("DANE/root.pit", "OTHER FOLDER ON DISK");
    parser.LoadScriptStore();

    // Any mixing of case in the file name yields the same key, so the archive entry wins.
    EXPECT_EQ(Read("RoOt.PiT"), StringArray{"ARCHIVE"});
    // The folder part keeps its case in the key, so DANE/ misses the store and the file under
    // DANE/ is read from disk.
    EXPECT_EQ(parser.ReadScriptLines(folder.EnginePath() + "DANE/root.pit"), StringArray{"OTHER FOLDER ON DISK"});
}

// Scrambling is chosen only when the first line, stripped of surrounding spaces and control
// characters, equals the lower-case marker exactly; anything else is read as plain lines.
TEST_F(ScriptStore, MarkerOnTheFirstLineDecidesScrambling) {
    // The payload is scrambled with the same key that the reader uses to unscramble it.
    const std::string payload = ScrambleText(kScramblerKey, "A = 1");
    struct Case {
        std::string name;
        std::string bytes;
        StringArray lines;
    };
    const std::vector<Case> cases = {
        {"marker", "2fcc5f1283ee\r\n" + payload + "\r\n", {"A = 1"}},
        {"marker after spaces", "   2fcc5f1283ee  \r\n" + payload, {"A = 1"}},
        {"marker between control characters", "\t2fcc5f1283ee\x01\n" + payload, {"A = 1"}},
        {"marker with LF and CR line ends", "2fcc5f1283ee\n" + payload + "\r\r" + payload, {"A = 1", "", "A = 1"}},
        {"marker on the second line", "\r\n2fcc5f1283ee\r\n" + payload, {"", "2fcc5f1283ee", payload}},
        {"marker in upper case", "2FCC5F1283EE\r\n" + payload, {"2FCC5F1283EE", payload}},
        {"marker alone", "2fcc5f1283ee", {}},
        {"invalid pairs", "2fcc5f1283ee\r\nzz", {std::string(1, static_cast<char>(32 ^ kScramblerKey[0]))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteScript("s.pit", c.bytes);
        EXPECT_EQ(Read("s.pit"), c.lines);
    }
}

TEST_F(ScriptStore, EmptyOrMissingFileCannotBeRead) {
    folder.WriteScript("empty.pit", "");
    // With no archive, Dane/ is enumerated, but an empty file is not stored, so the read below
    // reaches disk.
    parser.LoadScriptStore();
    // An existing empty file gives IndexError, while a missing file gives FileError, both through
    // ReadScriptLines and through GetScriptText.
    EXPECT_THROW(Read("empty.pit"), IndexError);
    EXPECT_THROW(Read("missing.pit"), FileError);
    EXPECT_THROW(parser.GetScriptText(folder.DanePath("missing.pit")), FileError);
}

// patterns.pak is kept byte for byte, with no check of its content, so NUL, 0xFF and CR LF all
// survive.
TEST_F(ScriptStore, PatternsArchiveIsReadWhole) {
    std::string bytes = "any bytes, not checked";
    bytes.push_back('\0');
    bytes.append("\xFF\r\n");
    folder.Write("patterns.pak", bytes);
    parser.LoadPatterns();
    ASSERT_TRUE(parser.Patterns().has_value());
    EXPECT_EQ(*parser.Patterns(), bytes);
    // Here 201 carries 2 and a single 202 with argument 1 follows, unlike the per-entry counting
    // of the script archive.
    EXPECT_EQ(events, (Events{{200, 0}, {201, 2}, {202, 1}, {203, 0}}));

    // A later load replaces the copy; without the file there is none and no progress.
    std::filesystem::remove(folder.Path() / "patterns.pak");
    events.clear();
    parser.LoadPatterns();
    EXPECT_FALSE(parser.Patterns().has_value());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace zeznik
