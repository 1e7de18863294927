// zeznik-tool pattern compile and render, end to end.
#include <gtest/gtest.h>

#include "tests/printing/PrintingTestSupport.h"

namespace zeznik::test {
namespace {

// A page and four items on it; the render checks below look for the NAZWISKO field at 20 mm across
// and 30 mm down.
constexpr const char* kForm = R"(page 210 297
text 20 12 16 "Zeznanie" bold
boxes 20 60 5 7 3
field NAZWISKO 20 30 12
field KWOTA 190 80 11 amount right
)";

// Runs the tool binary at the path set by the build and returns its exit status together with the
// output and error text it captured.
ProgramRun Tool(const std::vector<std::string>& args) { return RunProgram(ZEZNIK_TOOL_PATH, args); }

TEST(PrintTool, CompiledPatternRendersWithTheValues) {
    const ProgramFolder folder;
    folder.Write("form.txt", kForm);
    const std::string base = (folder.Path() / "Wzorce" / "P37").string();
    std::filesystem::create_directories(folder.Path() / "Wzorce");
    // Compiling writes two files next to the base path, base.wmf and base.fff, and prints their
    // paths one per line in that order.
    const ProgramRun compiled = Tool({"pattern", "compile", (folder.Path() / "form.txt").string(), base});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.out, base + ".wmf\n" + base + ".fff\n");

    const std::string png = (folder.Path() / "page.png").string();
    const std::string settings = (folder.Path() / "settings.ini").string();
    // Page 1 with no values set, at the default zoom: the 210 x 297 mm page at 96 dpi comes to 794
    // x 1123 pixels. The settings file sits in the test folder.
    const ProgramRun empty = Tool({"render", folder.Path().string(), "P37", "1", png, "--settings", settings});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "794x1123\n");
    const QImage without(QString::fromStdString(png));
    // A zoom of 0.5 halves the page, and 1123 * 0.5 = 561.5 is reported as 562.
    const ProgramRun filled = Tool({"render", folder.Path().string(), "P37", "1", png, "--settings", settings, "--zoom",
                                    "0.5", "--set", "NAZWISKO=Kowalski", "--num", "KWOTA=1234.5"});
    ASSERT_EQ(filled.status, 0) << filled.err;
    EXPECT_EQ(filled.out, "397x562\n");
    const QImage with(QString::fromStdString(png));
    // The name at 20 mm, 30 mm: ink there only with the value.
    const int x = 38, y = 57;
    // The empty render is scaled to the zoomed size so both images share coordinates: 20 mm at 48
    // dpi is 37.8 px and 30 mm is 56.7 px, hence 38 and 57.
    EXPECT_EQ(DarkPixels(without.scaled(397, 562), x, y, x + 40, y + 10), 0);
    EXPECT_GT(DarkPixels(with, x, y, x + 40, y + 10), 0);
}

TEST(PrintTool, FailuresAndWrongUsage) {
    const ProgramFolder folder;
    folder.Write("bad.txt", "page 210 297\nfield A 1 1 10 sideways\n");
    const ProgramRun bad = Tool({"pattern", "compile", (folder.Path() / "bad.txt").string(), "out"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    // An unknown subcommand and a page number of 0 are usage errors with status 2. A pattern that
    // does not exist fails with status 1.
    EXPECT_EQ(Tool({"pattern", "build", "a", "b"}).status, 2);
    EXPECT_EQ(Tool({"render", folder.Path().string(), "P", "0", "x.png"}).status, 2);
    const ProgramRun missingPage =
        Tool({"render", folder.Path().string(), "Missing", "2", (folder.Path() / "x.png").string()});
    EXPECT_EQ(missingPage.status, 1);
    EXPECT_NE(missingPage.err.find("has 0 pages"), std::string::npos) << missingPage.err;
}

}  // namespace
}  // namespace zeznik::test
