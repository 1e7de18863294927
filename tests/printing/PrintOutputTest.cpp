// Composition for the printer and PDF: a compiled pattern's fields at their
// millimetre positions, the print coefficients, page ranges, both print methods,
// file naming and failures that leave nothing behind.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <stdexcept>

#include "engine/Engine.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tools/PatternCompiler.h"

namespace zeznik::test {
namespace {

using printing::PrintChoice;
using printing::TPrintManage;

// A4 form with two background texts, a row of five boxes and one field of each kind: text,
// right-aligned amount, boxed digits with a 5 mm pitch, and checkbox.
constexpr const char* kDescription = R"(# a test form
page 210 297
text 20 10 14 "FORMULARZ"
text 120 5 40 "TYTUL"
boxes 20 70 5 7 5
field NAME 20 30 12
field KWOTA 150 50 12 amount right
field PESEL 20 70 12 pitch 5
field ZNAK 100 100 12 checkbox
)";

// Field positions of kDescription in the background's pixels at 96 dpi.
constexpr int kNameX = 76, kNameY = 113, kAmountRight = 567, kPeselX = 76, kPitch = 19;

// Wraps a single line, usually a field, in an A4 page description.
std::string PageDescription(const std::string& field) { return "page 210 297\n" + field + "\n"; }

class PrintOutput : public testing::Test {
protected:
    // Values for every field of kDescription, plus P1 to P3 for the three-page pattern X, where
    // page n shows Pn.
    PrintOutput() : parser_(folder_.EnginePath()) {
        parser_.SetValue("NAME", Value::Text("Kowalski"));
        parser_.SetValue("KWOTA", Value::Double(9876.5));
        parser_.SetValue("PESEL", Value::Text("12345"));
        parser_.SetValue("ZNAK", Value::Int(1));
        parser_.SetValue("P1", Value::Text("first"));
        parser_.SetValue("P2", Value::Text("second"));
        parser_.SetValue("P3", Value::Text("third"));
    }

    // Compiles the description and writes both the background and the field list under Wzorce,
    // where the manager looks for patterns.
    void WritePattern(const std::string& name, std::string_view description) const {
        const tools::CompiledPattern compiled = tools::CompilePattern(description);
        folder_.Write("Wzorce/" + name + ".wmf", compiled.wmf);
        folder_.Write("Wzorce/" + name + ".fff", compiled.fff);
    }
    // A three-page pattern X whose page n shows the value Pn.
    void WriteThreePages() const {
        for (int page = 1; page <= 3; ++page) {
            const std::string n = std::to_string(page);
            WritePattern("X_" + n, PageDescription("field P" + n + " 20 20 12"));
        }
    }
    // Saves a single tab captioned "Form" into the out folder, which the test must create first,
    // and reads back the text of Form.pdf.
    PdfText SaveOne(const std::string& pattern) {
        const auto written = printing::SaveFormsAsPdf(parser_, {{"Form", pattern, ""}}, folder_.EnginePath() + "out",
                                                      screen_, TestSettings(folder_));
        return ReadPdfText(folder_.Path() / "out" / "Form.pdf");
    }

    ProgramFolder folder_;
    FakeScreen screen_;
    TParser parser_;
};

// The x position is checked within 0.3 and the y position within 1.5. The ASSERT returns only from
// this helper, so the test goes on.
void ExpectNear(const PdfWord* word, double x, double y, const char* what) {
    ASSERT_NE(word, nullptr) << what << " is not in the PDF";
    EXPECT_NEAR(word->xMin, x, 0.3) << what;
    EXPECT_NEAR(word->yMin, y, 1.5) << what;
}

// The thousands space splits the amount "9 876,50" into the words "9" and "876,50", so its right
// end is checked on the second word. Each digit of the boxed field is its own word, 19 pixels
// further on, and the checkbox prints X.
TEST_F(PrintOutput, CompiledPatternPrintsEveryFieldAtItsPlace) {
    std::filesystem::create_directories(folder_.Path() / "out");
    WritePattern("P37", kDescription);
    const PdfText pdf = SaveOne("P37");
    ASSERT_EQ(pdf.pages, 1);
    const PrinterLayout layout;
    ExpectNear(pdf.Find("Kowalski"), layout.X(kNameX), layout.Y(kNameY), "the text field");
    const PdfWord* amount = pdf.Find("876,50");
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(amount->xMax, layout.X(kAmountRight), 0.5) << "the right-aligned amount ends at its x";
    ASSERT_NE(pdf.Find("9"), nullptr);
    for (int i = 0; i < 5; ++i) {
        const std::string digit(1, static_cast<char>('1' + i));
        const PdfWord* box = pdf.Find(digit);
        ASSERT_NE(box, nullptr) << digit;
        EXPECT_NEAR(box->xMin, layout.X(kPeselX + kPitch * i), 0.3) << "box " << i;
    }
    EXPECT_NE(pdf.Find("X"), nullptr);
    EXPECT_NE(pdf.Find("FORMULARZ"), nullptr) << "the background's text stays text";
    EXPECT_NE(pdf.Find("TYTUL"), nullptr) << "large text stays text too";
}

TEST_F(PrintOutput, ATextTooLongForItsBoxEndsBeforeTheNextField) {
    std::filesystem::create_directories(folder_.Path() / "out");
    // The surname's box ends where the first name's begins, 90 mm further on.
    WritePattern("P37", "page 210 297\nfield NAZWISKO 20 30 12\nfield IMIE 110 30 12\nfield INNE 20 60 12\n");
    const std::string wide(40, 'W');
    parser_.SetValue("NAZWISKO", Value::Text(wide));
    parser_.SetValue("IMIE", Value::Text("Jan"));
    parser_.SetValue("INNE", Value::Text(wide));
    const PdfText pdf = SaveOne("P37");
    const PdfWord* first = pdf.Find("Jan");
    ASSERT_NE(first, nullptr);
    std::vector<const PdfWord*> surnames;
    for (const PdfWord& word : pdf.words) {
        if (word.text == wide) surnames.push_back(&word);
    }
    ASSERT_EQ(surnames.size(), 2u) << "both stay whole text";
    const PdfWord* onTheLine = surnames[0]->yMin < surnames[1]->yMin ? surnames[0] : surnames[1];
    const PdfWord* alone = onTheLine == surnames[0] ? surnames[1] : surnames[0];
    EXPECT_LT(onTheLine->xMax, first->xMin);
    // Alone on its line nothing limits it, and it keeps its natural width.
    EXPECT_GT(alone->xMax, first->xMin);
}

TEST_F(PrintOutput, CoefficientsMoveFieldsButNotTheBackground) {
    std::filesystem::create_directories(folder_.Path() / "out");
    WritePattern("P37", kDescription);
    // The same pattern is saved before and after the coefficients are stored, so the only change
    // is the coefficients.
    const PdfText plain = SaveOne("P37");
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_X", 1.25));
    ASSERT_TRUE(TestSettings(folder_).WriteDouble("Coeff_Y", 1.25));
    const PdfText moved = SaveOne("P37");
    PrinterLayout layout;
    layout.cx = layout.cy = 1.25;
    ExpectNear(moved.Find("Kowalski"), layout.X(kNameX), layout.Y(kNameY), "the moved field");
    const PdfWord* before = plain.Find("FORMULARZ");
    const PdfWord* after = moved.Find("FORMULARZ");
    ASSERT_TRUE(before && after);
    // The background text lands at exactly the same place, so the coefficients touch only the
    // fields.
    EXPECT_DOUBLE_EQ(before->xMin, after->xMin);
    EXPECT_DOUBLE_EQ(before->yMin, after->yMin);
}

TEST_F(PrintOutput, ArchivePagesBecomePdfPagesInOrder) {
    std::filesystem::create_directories(folder_.Path() / "out");
    PackFiles files;
    for (int page = 1; page <= 2; ++page) {
        const std::string n = std::to_string(page);
        const auto compiled = tools::CompilePattern(PageDescription("field P" + n + " 20 20 12"));
        files.emplace_back("X_" + n + ".wmf", compiled.wmf);
        files.emplace_back("X_" + n + ".fff", compiled.fff);
    }
    // The archive is written as patterns.pak and loaded by the parser; the save then takes both
    // pages from it in page order.
    folder_.Write("patterns.pak", BuildPack(1, files));
    parser_.LoadPatterns();
    const PdfText pdf = SaveOne("X");
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_NE(pdf.Find("first", 1), nullptr);
    EXPECT_NE(pdf.Find("second", 2), nullptr);
}

TEST_F(PrintOutput, OneFilePerTabNamedAfterItsCaptionLastTabFirst) {
    WritePattern("A", PageDescription("field P1 20 20 12"));
    WritePattern("B", PageDescription("field P2 20 20 12"));
    folder_.Write("PIT-37-A.pdf", "old contents");
    // A caption becomes the file name with each slash replaced by a hyphen. The files are written
    // last tab first, the existing PIT-37-A.pdf is overwritten, and a missing pattern still yields
    // a one-page file.
    const std::vector<PrintTab> tabs = {{"PIT-37/A", "A", ""}, {"PIT/O", "B", ""}, {"Empty", "Missing", ""}};
    const auto written = printing::SaveFormsAsPdf(parser_, tabs, folder_.EnginePath(), screen_, TestSettings(folder_));
    const std::vector<std::string> expected = {folder_.EnginePath() + "Empty.pdf", folder_.EnginePath() + "PIT-O.pdf",
                                               folder_.EnginePath() + "PIT-37-A.pdf"};
    EXPECT_EQ(written, expected);
    EXPECT_NE(ReadPdfText(folder_.Path() / "PIT-37-A.pdf").Find("first"), nullptr) << "the old file is replaced";
    EXPECT_NE(ReadPdfText(folder_.Path() / "PIT-O.pdf").Find("second"), nullptr);
    EXPECT_EQ(ReadPdfText(folder_.Path() / "Empty.pdf").pages, 1) << "a pattern without pages gives an empty sheet";
}

TEST_F(PrintOutput, UnwritablePdfRaisesTheFileErrorAndLeavesNothing) {
    WritePattern("A", PageDescription("field P1 20 20 12"));
    // A missing target folder raises FileError.
    EXPECT_THROW(printing::SaveFormsAsPdf(parser_, {{"Form", "A", ""}}, folder_.EnginePath() + "no/such/folder",
                                          screen_, TestSettings(folder_)),
                 FileError);
    // The name is taken by a folder: the finished file cannot replace it.
    std::filesystem::create_directories(folder_.Path() / "out" / "Form.pdf");
    EXPECT_THROW(printing::SaveFormsAsPdf(parser_, {{"Form", "A", ""}}, folder_.EnginePath() + "out", screen_,
                                          TestSettings(folder_)),
                 FileError);
    // Only the blocking folder remains in out, so a failed save leaves no partial or temporary
    // file.
    EXPECT_EQ(folder_.FileNames("out"), std::vector<std::string>{"Form.pdf"});
    EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "out" / "Form.pdf"));
}

// A printer that is a PDF file, with scripted dialog answers.
class PdfPrinterHost final : public printing::PrintHost {
public:
    // A4 with zero margins at 600 dpi; the alternative-method test relies on this resolution.
    PdfPrinterHost(const std::filesystem::path& file, std::optional<PrintChoice> choice)
        : writer_(QString::fromStdString(file.string())), choice_(choice) {
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer_.setResolution(600);
    }
    // Records the page count it was asked about and returns the scripted choice; nullopt stands
    // for a cancelled dialog.
    std::optional<PrintChoice> AskPages(int pageCount) override {
        asked = pageCount;
        return choice_;
    }
    QPagedPaintDevice& Printer() override {
        // With fail set, asking for the device throws, as a missing printer would.
        if (fail) throw printing::PrintError("no printer");
        return writer_;
    }
    bool SetUpPrinter() override { return true; }
    int asked = 0;
    bool fail = false;

private:
    QPdfWriter writer_;
    std::optional<PrintChoice> choice_;
};

struct RangeCase {
    const char* name;
    bool all;
    std::optional<PrintChoice> choice;
    // A cancelled dialog expects no file or an empty one.
    std::vector<std::string> printed;  // the page values in print order; empty: no job
};

class PrintRanges : public PrintOutput, public testing::WithParamInterface<RangeCase> {};

TEST_P(PrintRanges, PrintsTheChosenPagesAndRestoresTheShownPage) {
    WriteThreePages();
    TPrintManage manager(screen_, TestSettings(folder_));
    manager.FindPages(folder_.EnginePath() + "Wzorce/X");
    // Page 2 is shown before printing, so restoring it after the job is observable.
    manager.SelectPage(2);
    const std::filesystem::path file = folder_.Path() / "printed.pdf";
    {
        // The host lives in an inner scope, so its writer is destroyed and the file finished
        // before it is read. The dialog is asked only when not printing all, and then with the 3
        // pages.
        PdfPrinterHost host(file, GetParam().choice);
        manager.PrintPages(parser_, GetParam().all, host);
        EXPECT_EQ(host.asked, GetParam().all ? 0 : 3);
    }
    EXPECT_EQ(manager.CurrentPage(), 2);
    EXPECT_EQ(manager.Fields().front().name, "P2");
    if (GetParam().printed.empty()) {
        EXPECT_FALSE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0);
        return;
    }
    const PdfText pdf = ReadPdfText(file);
    ASSERT_EQ(pdf.pages, static_cast<int>(GetParam().printed.size()));
    for (std::size_t i = 0; i < GetParam().printed.size(); ++i) {
        EXPECT_NE(pdf.Find(GetParam().printed[i], static_cast<int>(i) + 1), nullptr) << GetParam().printed[i];
    }
}

// A range is inclusive, so 2 to 3 prints the second and third pages; a selection prints only the
// shown page 2.
const RangeCase kRanges[] = {
    {"all", true, std::nullopt, {"first", "second", "third"}},
    {"dialog_all", false, PrintChoice{PrintChoice::Kind::All}, {"first", "second", "third"}},
    {"dialog_selection", false, PrintChoice{PrintChoice::Kind::Selection}, {"second"}},
    {"dialog_range", false, PrintChoice{PrintChoice::Kind::Range, 2, 3}, {"second", "third"}},
    {"dialog_cancelled", false, std::nullopt, {}},
};

INSTANTIATE_TEST_SUITE_P(Pages, PrintRanges, testing::ValuesIn(kRanges), CaseName<RangeCase>);

TEST_F(PrintOutput, FailedPrintingStillRestoresTheShownPage) {
    WriteThreePages();
    TPrintManage manager(screen_, TestSettings(folder_));
    manager.FindPages(folder_.EnginePath() + "Wzorce/X");
    manager.SelectPage(3);
    PdfPrinterHost host(folder_.Path() / "never.pdf", std::nullopt);
    host.fail = true;
    // The PrintError from Printer() propagates, and the shown page 3 and its fields are restored
    // anyway.
    EXPECT_THROW(manager.PrintPages(parser_, true, host), printing::PrintError);
    EXPECT_EQ(manager.CurrentPage(), 3);
    EXPECT_EQ(manager.Fields().front().name, "P3");
}

TEST_F(PrintOutput, AlternativeMethodComposesFirstThenPrintsScaledIntoTheKitPage) {
    WriteThreePages();
    ASSERT_TRUE(TestSettings(folder_).WriteInteger("AlternativePrint", 1));
    TPrintManage manager(screen_, TestSettings(folder_));
    manager.FindPages(folder_.EnginePath() + "Wzorce/X");
    const std::filesystem::path file = folder_.Path() / "kit.pdf";
    {
        PdfPrinterHost host(file, std::nullopt);
        manager.PrintPages(parser_, true, host);
    }
    // The alternative method first composes all three pages into the kit, then prints them.
    EXPECT_EQ(manager.Kit().PageCount(), 3u);
    const PdfText pdf = ReadPdfText(file);
    ASSERT_EQ(pdf.pages, 3);
    const PdfWord* first = pdf.Find("first", 1);
    ASSERT_NE(first, nullptr);
    // The kit page is the sheet at 600 dpi; the composed area is stretched into it.
    const double px = 600 / 25.4;
    const int sheet = static_cast<int>(210 * px);
    const int mx = sheet * 10 / 209;
    const double natural = std::trunc(px * 181);
    const double fieldX = std::trunc(76 * (px * 181 / 794));
    EXPECT_NEAR(first->xMin, (mx / 2 + fieldX * (sheet - 2 * mx) / natural) * 72 / 600, 0.5);
    EXPECT_NE(pdf.Find("third", 3), nullptr);
}

// Every print job goes to a PDF file of its own: job-1.pdf, job-2.pdf ... toFile:
// the host says that its printer writes into one file.
class JobsHost final : public printing::PrintHost {
public:
    JobsHost(std::filesystem::path folder, bool setUp, bool toFile = false)
        : folder_(std::move(folder)), setUp_(setUp), toFile_(toFile) {}
    std::optional<PrintChoice> AskPages(int) override { return std::nullopt; }
    // Each call starts a new job in a new file, numbered by how many jobs came before.
    QPagedPaintDevice& Printer() override {
        const std::string name = "job-" + std::to_string(writers_.size() + 1) + ".pdf";
        writers_.push_back(std::make_unique<QPdfWriter>(QString::fromStdString((folder_ / name).string())));
        return *writers_.back();
    }
    // Counts how often the setup dialog is shown; its scripted answer decides whether printing
    // goes on.
    bool SetUpPrinter() override {
        ++setUpShown;
        return setUp_;
    }
    bool WritesToFile() const override { return toFile_; }
    int setUpShown = 0;
    std::size_t Jobs() const { return writers_.size(); }

private:
    std::filesystem::path folder_;
    bool setUp_;
    bool toFile_;
    std::vector<std::unique_ptr<QPdfWriter>> writers_;
};

TEST_F(PrintOutput, PrintAllFormsPrintsEachTabAsAJobLastTabFirst) {
    WritePattern("A", PageDescription("field P1 20 20 12"));
    WriteThreePages();
    const std::vector<PrintTab> tabs = {{"A", "A", ""}, {"X", "X", ""}};
    {
        // The setup dialog is shown once for the whole set of tabs. Each tab is its own job, taken
        // last tab first, so job-1 holds X's three pages.
        JobsHost host(folder_.Path(), true);
        printing::PrintAllForms(parser_, tabs, host, screen_, TestSettings(folder_));
        EXPECT_EQ(host.setUpShown, 1);
        EXPECT_EQ(host.Jobs(), 2u);
    }
    const PdfText first = ReadPdfText(folder_.Path() / "job-1.pdf");
    EXPECT_EQ(first.pages, 3);
    EXPECT_NE(first.Find("third", 3), nullptr);
    EXPECT_NE(ReadPdfText(folder_.Path() / "job-2.pdf").Find("first", 1), nullptr);

    // A refused setup dialog starts no job, and an empty tab list still shows the dialog once but
    // prints nothing.
    JobsHost cancelled(folder_.Path(), false);
    printing::PrintAllForms(parser_, tabs, cancelled, screen_, TestSettings(folder_));
    EXPECT_EQ(cancelled.setUpShown, 1);
    EXPECT_EQ(cancelled.Jobs(), 0u);
    JobsHost none(folder_.Path(), true);
    printing::PrintAllForms(parser_, {}, none, screen_, TestSettings(folder_));
    EXPECT_EQ(none.setUpShown, 1);
    EXPECT_EQ(none.Jobs(), 0u);
}

TEST_F(PrintOutput, PrintAllFormsIntoAFileIsOneJobWithEveryFormFirstTabFirst) {
    // A second job would start the file afresh and leave only the last form in it. A file
    // is read from the top, so the first form (PIT-37) comes first there.
    WritePattern("A", PageDescription("field P1 20 20 12"));
    WriteThreePages();
    const std::vector<PrintTab> tabs = {{"A", "A", ""}, {"X", "X", ""}, {"Empty", "Missing", ""}};
    // Both print methods must put everything into one job.
    for (const int alternative : {0, 1}) {
        ASSERT_TRUE(TestSettings(folder_).WriteInteger("AlternativePrint", alternative));
        {
            JobsHost host(folder_.Path(), true, true);
            printing::PrintAllForms(parser_, tabs, host, screen_, TestSettings(folder_));
            EXPECT_EQ(host.Jobs(), 1u) << "alternative " << alternative;
        }
        const PdfText all = ReadPdfText(folder_.Path() / "job-1.pdf");
        // A's single page comes first, then X's three. The tab with a missing pattern adds no page
        // here, unlike a PDF save, which gives it a blank sheet.
        ASSERT_EQ(all.pages, 4) << "alternative " << alternative;
        for (const auto& [page, text] : {std::pair{1, "first"}, {2, "first"}, {3, "second"}, {4, "third"}})
            EXPECT_NE(all.Find(text, page), nullptr) << text << " on page " << page << ", alternative " << alternative;
        // Removing the file makes the second method write a fresh job-1.pdf rather than having the
        // first one read again.
        std::filesystem::remove(folder_.Path() / "job-1.pdf");
    }
    // Nothing to print: no job at all.
    JobsHost empty(folder_.Path(), true, true);
    printing::PrintAllForms(parser_, {{"Empty", "Missing", ""}}, empty, screen_, TestSettings(folder_));
    EXPECT_EQ(empty.Jobs(), 0u);
}

TEST_F(PrintOutput, ExistingPdfFilesNamesTheFilesThatWouldBeReplacedOnce) {
    folder_.Write("out/PIT-37-A.pdf", "someone else's return");
    std::filesystem::create_directories(folder_.Path() / "out" / "Folder.pdf");
    const std::vector<PrintTab> tabs = {
        {"PIT-37/A", "A", ""}, {"PIT/O", "B", ""}, {"Folder", "C", ""}, {"PIT-37/A", "A", ""}, {"Przelew", "D", ""}};
    folder_.Write("out/Przelew.pdf", "");
    // Only regular files count, so the Folder.pdf directory is left out. The repeated PIT-37/A tab
    // is named once, and names come last tab first, the order of saving; a missing folder gives an
    // empty list.
    EXPECT_EQ(printing::ExistingPdfFiles(tabs, folder_.EnginePath() + "out"),
              (std::vector<std::string>{"Przelew.pdf", "PIT-37-A.pdf"}));
    EXPECT_TRUE(printing::ExistingPdfFiles(tabs, folder_.EnginePath() + "none").empty());
}

}  // namespace
}  // namespace zeznik::test
