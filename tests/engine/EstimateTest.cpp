// Calculation sheets: the scrambled side file of a declaration, reading it back,
// truncated files, and keeping one sheet per key.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Pola_obliczen.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using test::TempFolder;

// A sheet whose first rows are the given (description, amount) pairs; the others stay empty.
TEstPoz Sheet(const std::string& key, const std::vector<std::pair<std::string, double>>& rows) {
    TEstPoz sheet;
    sheet.key = key;
    // Rows are indexed directly, so callers pass no more pairs than a sheet has rows. Names are
    // converted from UTF-8 to the code page, and amounts are stored as Double values.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sheet.rows[i].name = Utf8ToCp1250(rows[i].first);
        sheet.rows[i].value = Value::Double(rows[i].second);
    }
    return sheet;
}

// The 21 plain lines of a sheet: the key, then name and value of every row.
StringArray SheetLines(const std::string& key, const StringArray& namesAndValues) {
    StringArray lines = {key};
    // Each row adds two lines, its name and then its value, and rows without data add empty lines.
    // A sheet therefore takes 1 + 2 × kSheetRows lines, the 21 the tests count on.
    for (std::size_t row = 0; row < kSheetRows; ++row) {
        lines.push_back(2 * row < namesAndValues.size() ? namesAndValues[2 * row] : "");
        lines.push_back(2 * row + 1 < namesAndValues.size() ? namesAndValues[2 * row + 1] : "");
    }
    return lines;
}

// The first array is taken by value so it can be appended to and returned without changing the
// caller's array.
StringArray Concat(StringArray a, const StringArray& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> Keys(const TEstimate& estimate) {
    std::vector<std::string> keys;
    for (const TEstPoz& sheet : estimate.Sheets())
        keys.push_back(sheet.key);
    return keys;
}

class Sheets : public testing::Test {
protected:
    // The sheets go to a side file named after the declaration with an "e" appended,
    // "zeznanie.dpite", as the first test checks.
    std::string Declaration() const { return folder.EnginePath() + "zeznanie.dpit"; }

    TempFolder folder;
};

TEST_F(Sheets, SaveWritesTwentyOneScrambledLinesPerSheetAndLoadReadsThemAsText) {
    TEstimate saved;
    saved.Store(Sheet("PIT36_45", {{"Umowa zlecenie – żółw", 12.5}, {"Premia", 1000}}));
    saved.Store(Sheet("PIT36_46", {{"", 0.1}}));
    // Both sheets are written to a single file, and no file with the declaration's own name is
    // created.
    saved.Save(Declaration());

    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"zeznanie.dpite"}));
    const std::string polish = Utf8ToCp1250("Umowa zlecenie – żółw");
    // Amounts are written as text with a decimal comma: 12.5 gives "12,5", 1000 gives "1000" and
    // 0.1 gives "0,1".
    EXPECT_EQ(folder.Read("zeznanie.dpite"),
              test::ScrambledLines(Concat(SheetLines("PIT36_45", {polish, "12,5", "Premia", "1000"}),
                                          SheetLines("PIT36_46", {"", "0,1"}))));

    TEstimate loaded;
    // Load replaces what the estimate held, so the "OLD" sheet does not survive.
    loaded.Store(Sheet("OLD", {}));
    loaded.Load(Declaration());
    ASSERT_EQ(Keys(loaded), (std::vector<std::string>{"PIT36_45", "PIT36_46"}));
    const TEstPoz first = loaded.Find("PIT36_45");
    EXPECT_EQ(first.rows[0].name, polish);
    EXPECT_EQ(first.rows[0].value, Value::Text("12,5"));
    EXPECT_EQ(first.rows[1].value, Value::Text("1000"));
    EXPECT_EQ(first.rows[2].name, "");
    EXPECT_EQ(first.rows[2].value, Value::Text(""));
    EXPECT_EQ(loaded.Find("PIT36_46").rows[0].value, Value::Text("0,1"));
}

TEST_F(Sheets, EmptyKeyLinesAreSkippedAndDuplicateKeysAllLoaded) {
    // The file holds two empty lines, sheet A, another empty line, a second sheet A and then B.
    // Empty lines where a key is expected are skipped.
    const StringArray lines = Concat(Concat(Concat(StringArray{"", ""}, SheetLines("A", {"first", "1"})),
                                            Concat(StringArray{""}, SheetLines("A", {"second", "2"}))),
                                     SheetLines("B", {"third", "3"}));
    folder.Write("zeznanie.dpite", test::ScrambledLines(lines));

    TEstimate estimate;
    estimate.Load(Declaration());
    EXPECT_EQ(Keys(estimate), (std::vector<std::string>{"A", "A", "B"}));
    // Find returns the first sheet with a matching key, even though both copies of A are kept.
    EXPECT_EQ(estimate.Find("A").rows[0].name, "first");  // the first one wins
    EXPECT_EQ(estimate.Find("B").rows[0].value, Value::Text("3"));
}

TEST_F(Sheets, TruncatedFileRaisesIndexErrorAndKeepsTheSheetsBeforeIt) {
    const StringArray whole = Concat(SheetLines("A", {"a", "1"}), SheetLines("B", {"b", "2"}));
    // cut after the key, inside a row (name without value), before the last value
    for (const std::size_t kept : {22u, 23u, 41u}) {
        SCOPED_TRACE(std::to_string(kept) + " lines");
        folder.Write("zeznanie.dpite", test::ScrambledLines(StringArray(
                                           whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept))));
        TEstimate estimate;
        EXPECT_THROW(estimate.Load(Declaration()), IndexError);
        // Sheets read before the cut stay loaded after the exception.
        EXPECT_EQ(Keys(estimate), (std::vector<std::string>{"A"}));
    }
}

TEST_F(Sheets, MissingFileMeansNoSheets) {
    TEstimate estimate;
    estimate.Store(Sheet("A", {{"a", 1}}));
    // A missing side file empties the estimate instead of raising an error.
    estimate.Load(Declaration());
    EXPECT_TRUE(estimate.Sheets().empty());
}

TEST_F(Sheets, SavingNoSheetsRemovesAnOlderSheetsFile) {
    TEstimate estimate;
    estimate.Save(Declaration());
    EXPECT_TRUE(folder.FileNames().empty());

    folder.Write("zeznanie.dpite", test::ScrambledLines(SheetLines("OLD", {"stary", "5"})));
    estimate.Save(Declaration());
    EXPECT_TRUE(folder.FileNames().empty());
    estimate.Load(Declaration());
    EXPECT_TRUE(estimate.Sheets().empty());
}

TEST(Estimate, StoreKeepsThePositionOfAKnownKeyAndAppendsANewOne) {
    TEstimate estimate;
    estimate.Store(Sheet("A", {{"a", 1}}));
    estimate.Store(Sheet("B", {{"b", 2}}));
    estimate.Store(Sheet("C", {{"c", 3}}));

    // Storing a known key replaces that sheet where it stands, so the order A, B, C is unchanged.
    estimate.Store(Sheet("B", {{"new", 9}}));
    EXPECT_EQ(Keys(estimate), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(estimate.Find("B").rows[0].name, "new");
    EXPECT_EQ(estimate.Find("B").rows[0].value, Value::Double(9));

    // "b" does not match "B", so it is appended as a new sheet.
    estimate.Store(Sheet("b", {}));  // keys are case-sensitive
    estimate.Store(Sheet("D", {}));
    EXPECT_EQ(Keys(estimate), (std::vector<std::string>{"A", "B", "C", "b", "D"}));
}

TEST(Estimate, FindOfAnAbsentKeyGivesAnEmptySheetAndFindGivesACopy) {
    TEstimate estimate;
    estimate.Store(Sheet("A", {{"a", 1}}));

    // For an absent key Find returns a default sheet: an empty key and only Unassigned values.
    const TEstPoz absent = estimate.Find("X");
    EXPECT_EQ(absent.key, "");
    for (const TEstRow& row : absent.rows) {
        EXPECT_EQ(row.name, "");
        EXPECT_EQ(row.value.kind(), Value::Kind::Unassigned);
    }

    // Find returns a copy, so changing it leaves the stored sheet as it was.
    TEstPoz copy = estimate.Find("A");
    copy.rows[0].name = "changed";
    EXPECT_EQ(estimate.Find("A").rows[0].name, "a");
}

#if !defined(_WIN32)
TEST_F(Sheets, FailedSaveLeavesTheOlderFileWholeAndNoTemporaryFile) {
    const std::string older = test::ScrambledLines(SheetLines("OLD", {"stary", "5"}));
    folder.Write("zeznanie.dpite", older);

    // The save runs in a child process limited to 4096 bytes per file. A hundred sheets with
    // 100-character names produce far more than that once scrambled, so the save must fail with
    // FileError, which makes the child return 0.
    const int status = test::RunWithFileSizeLimit(4096, [&] {
        TEstimate estimate;
        for (int i = 0; i < 100; ++i)
            estimate.Store(Sheet("PIT36_" + std::to_string(i), {{std::string(100, 'x'), 1}}));
        try {
            estimate.Save(Declaration());
        } catch (const FileError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: the save did not fail; 125: it failed with another error";
    // After the failed save only the older file remains, byte for byte, and no temporary file is
    // left behind.
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"zeznanie.dpite"}));
    EXPECT_EQ(folder.Read("zeznanie.dpite"), older);
}
#endif

}  // namespace
}  // namespace zeznik
