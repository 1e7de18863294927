// zeznik-tool page end to end on the page-tool fixture: the layout lines, the values
// the page stores and the windows its check block shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using test::ProgramRun;

// These are zeznik-tool's exit statuses as the tests expect them: success, a failure reported on
// standard error, and wrong usage.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The fixture program folder that every page run here is pointed at.
std::string Fixture() { return (zeznik::test::TestsFolder() / "fixtures" / "page-tool").string(); }

// args is taken by value, so inserting the leading "page <fixture> strona" does not change the
// caller's vector.
ProgramRun Page(std::vector<std::string> args) {
    args.insert(args.begin(), {"page", Fixture(), "strona"});
    return test::RunProgram(ZEZNIK_TOOL_PATH, args);
}

// This is the expected layout output: one tab-separated line per control, in page order. '-' fills
// the name column of controls printed without a variable name. The G1 group line is the only one
// that ends in 0.
const char* const kLayout =
    "label\t-\t10\t10\t564\t20\t1\n"
    "label\t-\t10\t30\t564\t13\t1\n"
    "label\tIMIE\t10\t46\t25\t13\t1\n"
    "edit\tIMIE\t40\t43\t121\t21\t1\n"
    "label\t-\t10\t67\t30\t13\t1\n"
    "amount\tKWOTA\t45\t64\t85\t21\t1\n"
    "plus\tKWOTA\t130\t64\t18\t21\t1\n"
    "label\t-\t10\t88\t65\t13\t1\n"
    "combo\tSTAN\t80\t85\t145\t21\t1\n"
    "group\t-\t10\t112\t92\t28\t1\n"
    "radio\tP_ULGA\t3\t3\t28\t22\t1\n"
    "radio\tP_ULGAno\t61\t3\t28\t22\t1\n"
    "check\tK1\t10\t140\t16\t22\t1\n"
    "group\tG1\t10\t158\t564\t41\t0\n"
    "amount\tDOCHOD\t10\t20\t106\t21\t1\n"
    "button\t-\t224\t201\t150\t50\t1\n";

TEST(ToolPage, LayoutPrintsOneLinePerControl) {
    // Running once with --layout and once with no option shows that the layout is what the tool
    // prints by default.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--layout"}, std::vector<std::string>{}}) {
        const ProgramRun run = Page(args);
        EXPECT_EQ(run.status, kOk) << run.err;
        EXPECT_EQ(run.out, kLayout);
    }
}

TEST(ToolPage, StorePrintsWhatThePageWrites) {
    const ProgramRun empty = Page({"--store"});
    EXPECT_EQ(empty.status, kOk) << empty.err;
    // With nothing given, each field stores its empty or zero default, except K1, which stores 1.
    EXPECT_EQ(empty.out, "IMIE = \nKWOTA = 0\nSTAN = \nP_ULGA = 0\nP_ULGAno = 0\nK1 = 1\nDOCHOD = 0\n");

    // Given ŻONATY, the combo stores żonaty, and K1 set to 2 stores 0.
    const ProgramRun filled = Page({"--store", "--set", "IMIE=Zażółć", "--num", "KWOTA=1234,5", "--set", "STAN=ŻONATY",
                                    "--set", "P_ULGA=1", "--set", "K1=2", "--num", "DOCHOD=9"});
    EXPECT_EQ(filled.status, kOk) << filled.err;
    // The disabled group's field is still enabled itself, so it writes.
    EXPECT_EQ(filled.out,
              "IMIE = Zażółć\nKWOTA = 1234,5\nSTAN = żonaty\nP_ULGA = 1\nP_ULGAno = 0\nK1 = 0\nDOCHOD = 9\n");
}

TEST(ToolPage, CheckPrintsEveryWindowAndTheResult) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Each window the check block opens prints one line. Question windows begin with "? " and show
    // the answer taken from --check. Extra answers are not an error: with "yes,no" only one
    // question is shown and the run still ends with status 0.
    const std::vector<Case> cases = {
        {{"--check", "yes,no"}, "? Uwaga: Czy na pewno? -> yes\nresult: false\n"},
        {{"--check", "no"}, "? Uwaga: Czy na pewno? -> no\nInformacja: Stan: \nInformacja: Bez ulgi\nresult: false\n"},
        {{"--check", "no", "--set", "STAN=żonaty", "--set", "P_ULGA=1"},
         "? Uwaga: Czy na pewno? -> no\nresult: true\n"},
        {{"--check", "yes", "--set", "K1=2", "--set", "STAN=żonaty"}, "Informacja: Bez ulgi\nresult: true\n"},
        {{"--check", "yes", "--num", "KWOTA=1500"}, "Uwaga: Kwota za duża\nresult: false\n"},
    };
    for (const Case& c : cases) {
        std::string trace;
        // The arguments joined by spaces label each case in failure messages.
        for (const std::string& arg : c.args)
            trace += arg + " ";
        SCOPED_TRACE(trace);
        const ProgramRun run = Page(c.args);
        EXPECT_EQ(run.status, kOk) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(ToolPage, LayoutStoreAndCheckPrintInThatOrder) {
    // The options are given in reverse order, yet the output is layout, then store, then check.
    const ProgramRun run = Page({"--check", "yes", "--store", "--layout"});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, std::string(kLayout) +
                           "IMIE = \nKWOTA = 0\nSTAN = \nP_ULGA = 0\nP_ULGAno = 0\nK1 = 1\nDOCHOD = 0\n"
                           "? Uwaga: Czy na pewno? -> yes\nresult: false\n");
}

TEST(ToolPage, FailuresAndWrongUsage) {
    // A page name with no script fails with 1, prints nothing on standard output, and names the
    // missing brak.pit in the message.
    const ProgramRun missing = test::RunProgram(ZEZNIK_TOOL_PATH, {"page", Fixture(), "brak"});
    EXPECT_EQ(missing.status, kFailed);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("brak.pit"), std::string::npos) << missing.err;

    // An unknown answer, --check with no answers, and no page name at all are each a usage error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"page", Fixture(), "strona", "--check", "maybe"},
          std::vector<std::string>{"page", Fixture(), "strona", "--check"},
          std::vector<std::string>{"page", Fixture()}}) {
        const ProgramRun run = test::RunProgram(ZEZNIK_TOOL_PATH, args);
        // The last argument is printed to tell the cases apart.
        EXPECT_EQ(run.status, kUsage) << args.back();
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace zeznik
