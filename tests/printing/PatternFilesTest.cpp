// Pattern files: the archive or the disk, page enumeration, field lists, paging.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/printing/PrintingTestSupport.h"

namespace zeznik::test {
namespace {

using printing::PatternField;
using printing::TPrintManage;

std::string Fields(const std::vector<PatternField>& fields) { return printing::WritePatternFields(fields); }

// Each Manager() call builds a fresh TPrintManage over the same folder. Base gives the full path
// of a pattern name inside the Wzorce folder.
class PatternFiles : public testing::Test {
protected:
    TPrintManage Manager() { return TPrintManage(screen_, TestSettings(folder_)); }
    std::string Base(std::string_view name) const { return folder_.EnginePath() + "Wzorce/" + std::string(name); }

    ProgramFolder folder_;
    FakeScreen screen_;
};

// With an archive, any .wmf entry whose name contains the pattern name followed by an underscore
// or a full stop is a page, matched regardless of letter case. So AX_1 and x.old are pages, while
// Y_1, X.txt and the .fff entry are not. Pages keep the archive's order.
TEST_F(PatternFiles, ArchivePagesMatchNameWithUnderscoreOrFullStopAnywhere) {
    const std::string archive = BuildPack(1, {{"X_1.wmf", "a"},
                                              {"X_1.fff", "b"},
                                              {"AX_1.wmf", "c"},
                                              {"X.txt", "d"},
                                              {"Y_1.wmf", "e"},
                                              {"X_2.WMF", "f"},
                                              {"x.old.wmf", "g"}});
    TPrintManage manager = Manager();
    manager.SetPatternsArchive(&archive);
    manager.FindPages(Base("X"));
    // The extension is removed only where it is written in lower case.
    const std::vector<std::string> expected = {Base("X_1"), Base("AX_1"), Base("X_2.WMF"), Base("x.old")};
    EXPECT_EQ(manager.Pages(), expected);
    // Finding pages selects the first page, so only moving forward is possible.
    EXPECT_EQ(manager.CurrentPage(), 1);
    EXPECT_FALSE(manager.PreviousPossible());
    EXPECT_TRUE(manager.NextPossible());
}

// X.wmf makes X a single-page pattern, and the listed X_1 page is ignored even though it comes
// first in the archive.
TEST_F(PatternFiles, SinglePageFileWinsOverPageFiles) {
    const std::string archive = BuildPack(1, {{"X_1.wmf", "a"}, {"X.wmf", "b"}});
    TPrintManage manager = Manager();
    manager.SetPatternsArchive(&archive);
    manager.FindPages(Base("X"));
    EXPECT_EQ(manager.Pages(), std::vector<std::string>{Base("X")});
    EXPECT_FALSE(manager.NextPossible());
}

// Once an archive is set, the disk files X.wmf and X.fff are not found. Archive lookups use only
// the file name, with its letter case exact, so another folder still finds Other.wmf.
TEST_F(PatternFiles, WithAnArchiveTheDiskIsNeverRead) {
    folder_.Write("Wzorce/X.wmf", "disk");
    folder_.Write("Wzorce/X.fff", Fields({{"A", 1, 2, 10, 0, 0, 0, 0}}));
    const std::string archive = BuildPack(1, {{"Other.wmf", "a"}});
    TPrintManage manager = Manager();
    manager.SetPatternsArchive(&archive);
    EXPECT_FALSE(manager.OpenPatternFile(Base("X.wmf")));
    EXPECT_EQ(manager.OpenPatternFile(Base("Other.wmf")), "a");
    // Names in the archive are matched exactly, folder ignored.
    EXPECT_FALSE(manager.OpenPatternFile(Base("other.wmf")));
    EXPECT_EQ(manager.OpenPatternFile("elsewhere/Other.wmf"), "a");
    manager.FindPages(Base("X"));
    EXPECT_EQ(manager.PageCount(), 0);
    EXPECT_TRUE(manager.Fields().empty());
}

// Neither archive can be read, and each one just makes every lookup fail and every page search
// come back empty; no error is raised.
TEST_F(PatternFiles, DamagedArchiveMakesEveryFileAbsent) {
    for (const std::string& archive :
         {std::string("\3PAX") + std::string(20, '\0'), std::string("\3PAK\1\0\0\0\xFF\0\0\0", 12)}) {
        TPrintManage manager = Manager();
        manager.SetPatternsArchive(&archive);
        EXPECT_FALSE(manager.OpenPatternFile(Base("X.wmf")));
        manager.FindPages(Base("X"));
        EXPECT_EQ(manager.PageCount(), 0);
    }
}

// On disk, unlike in the archive, AX_1 is not a page of X. Pages are sorted by name regardless of
// letter case, and only the lower-case .wmf extension is removed from the page name.
TEST_F(PatternFiles, DiskPagesIgnoreLetterCaseAndComeInNameOrder) {
    folder_.Write("Wzorce/X_2.wmf", "2");
    folder_.Write("Wzorce/x_1.WMF", "1");
    folder_.Write("Wzorce/X_1.fff", "");
    folder_.Write("Wzorce/AX_1.wmf", "");
    folder_.Write("Wzorce/X.txt", "");
    TPrintManage manager = Manager();
    manager.FindPages(Base("X"));
    const std::vector<std::string> expected = {Base("x_1.WMF"), Base("X_2")};
    EXPECT_EQ(manager.Pages(), expected);
}

// Both the background and its field list are found although the file names differ in letter case
// from the requested ones.
TEST_F(PatternFiles, DiskFilesAreFoundIgnoringLetterCase) {
    folder_.Write("Wzorce/PIT37.WMF", "w");
    folder_.Write("Wzorce/pit37.FFF", Fields({{"A", 1, 2, 10, 0, 0, 0, 0}}));
    TPrintManage manager = Manager();
    EXPECT_EQ(manager.OpenPatternFile(Base("PIT37.wmf")), "w");
    manager.FindPages(Base("PIT37"));
    EXPECT_EQ(manager.PageCount(), 1);
    EXPECT_EQ(manager.Fields().size(), 1u);
}

// The records hold a negative x, a y of 70000 and a 255-character name, and they round-trip
// unchanged. The 531 trailing bytes are dropped as an incomplete record, and 531 bytes on their
// own give no fields at all.
TEST_F(PatternFiles, FieldListReadsWholeRecordsOnly) {
    const std::vector<PatternField> fields = {{"PIT36_11", -5, 70000, 12, 15, 3, 1, 1},
                                              {std::string(255, 'n'), 1, 2, 8, 0, 0, 0, 2}};
    folder_.Write("Wzorce/X.wmf", "");
    folder_.Write("Wzorce/X.fff", Fields(fields) + std::string(531, '\x7F'));
    TPrintManage manager = Manager();
    manager.FindPages(Base("X"));
    EXPECT_EQ(manager.Fields(), fields);
    EXPECT_TRUE(printing::ReadPatternFields(std::string(531, 'x')).empty());
}

// Loading the pattern draws page 1, which has no field list, so it has no fields. Page 2's fields
// appear only once it is shown. The calls go forward to the third page and back twice, ending on
// page 1.
TEST_F(PatternFiles, PagingMovesThroughThePagesAndSetsTheFlags) {
    folder_.Write("Wzorce/X_1.wmf", "");
    folder_.Write("Wzorce/X_2.wmf", "");
    folder_.Write("Wzorce/X_3.wmf", "");
    folder_.Write("Wzorce/X_2.fff", Fields({{"B", 1, 2, 10, 0, 0, 0, 0}}));
    TParser parser(folder_.EnginePath());
    QImage image;
    TPrintManage manager = Manager();
    manager.LoadPattern(Base("X"), &image, 1, parser);
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(manager.Fields().empty());
    EXPECT_TRUE(manager.ShowAdjacentPage(parser, true, 1));
    EXPECT_EQ(manager.CurrentPage(), 2);
    EXPECT_EQ(manager.Fields().size(), 1u);
    EXPECT_TRUE(manager.PreviousPossible());
    EXPECT_FALSE(manager.ShowAdjacentPage(parser, true, 1));
    EXPECT_TRUE(manager.PreviousPossible());
    EXPECT_TRUE(manager.ShowAdjacentPage(parser, false, 1));
    EXPECT_TRUE(manager.ShowAdjacentPage(parser, false, 1));
    EXPECT_FALSE(manager.PreviousPossible());
    EXPECT_EQ(manager.CurrentPage(), 1);
}

TEST_F(PatternFiles, OnePageFileHasNoNextPage) {
    folder_.Write("Wzorce/X_1.wmf", "");
    TPrintManage manager = Manager();
    manager.FindPages(Base("X"));
    EXPECT_EQ(manager.PageCount(), 1);
    EXPECT_FALSE(manager.NextPossible());
}

// With no pages the preview is a blank A4 sheet at 96 per inch: 210 mm gives 794 pixels (793.7)
// and 297 mm gives 1123 (1122.5).
TEST_F(PatternFiles, NoPagesShowAnEmptyA4Page) {
    TParser parser(folder_.EnginePath());
    QImage image;
    TPrintManage manager = Manager();
    manager.LoadPattern(Base("Missing"), &image, 1, parser);
    EXPECT_EQ(manager.PageCount(), 0);
    EXPECT_EQ(image.size(), QSize(794, 1123));
    EXPECT_EQ(DarkPixels(image, 0, 0, image.width(), image.height()), 0);
}

// Without stored values both coefficients are the screen's resolution over 96, so 120 gives 1.25;
// the constructor already sets them. Stored values override this, and removing one brings back the
// screen's value.
TEST_F(PatternFiles, CoefficientsComeFromTheSettingsOrTheScreen) {
    const FakeScreen wide(120);
    TPrintManage manager(wide, TestSettings(folder_));
    EXPECT_FLOAT_EQ(manager.CoeffX(), 1.25f);
    manager.ReadCoefficients();
    EXPECT_FLOAT_EQ(manager.CoeffY(), 1.25f);
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_X", 0.5));
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_Y", 2.0));
    manager.ReadCoefficients();
    EXPECT_FLOAT_EQ(manager.CoeffX(), 0.5f);
    EXPECT_FLOAT_EQ(manager.CoeffY(), 2.0f);
    ASSERT_TRUE(TestSettings(folder_).Remove("Coeff_X"));
    manager.ReadCoefficients();
    EXPECT_FLOAT_EQ(manager.CoeffX(), 1.25f);
}

// The preferred font is chosen only when the screen lists it with exactly matching letter case;
// otherwise the fallback name is used.
TEST_F(PatternFiles, PrintFontIsMyriadOnlyWhenInstalledUnderExactlyThatName) {
    EXPECT_EQ(Manager().PrintFontName(), "Arial");
    const FakeScreen lower(96, {"myriad pro", "Liberation Sans"});
    EXPECT_EQ(TPrintManage(lower, TestSettings(folder_)).PrintFontName(), "Arial");
    const FakeScreen with(96, {"Arial", "Myriad Pro"});
    EXPECT_EQ(TPrintManage(with, TestSettings(folder_)).PrintFontName(), "Myriad Pro");
}

}  // namespace
}  // namespace zeznik::test
