// zeznik-tool prepare end to end: the prepared root script, and its failures.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

TEST(ToolPrepare, PrintsTheExpandedNumberedRootScript) {
    test::ProgramFolder folder;
    // The root script pulls in czesc.pit. The expected output has czesc.pit's two lines in place
    // of the INCLUDE line, with CR LF turned into LF. Each HOTPOINT name is replaced by ROOT
    // followed by its line's index in the expanded script: 0 for the first line, 2 for the third.
    folder.WriteScript("root.pit", "HOTPOINT|x||Dane\r\nINCLUDE|czesc\r\nFORM|koniec\r\n");
    // Polish letters reach the console in UTF-8.
    folder.WriteScript("czesc.pit", "FORM|strona\r\nHOTPOINT|y||Ulga|Ulga na dzieci \xEA\r\n");
    const test::ProgramRun run = test::RunProgram(ZEZNIK_TOOL_PATH, {"prepare", folder.Path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "HOTPOINT|ROOT0||Dane\nFORM|strona\nHOTPOINT|ROOT2||Ulga|Ulga na dzieci \xC4\x99\nFORM|koniec\n");
}

TEST(ToolPrepare, MissingIncludeFailsWithAMessage) {
    test::ProgramFolder folder;
    folder.WriteScript("root.pit", "INCLUDE|brak\r\n");
    const test::ProgramRun run = test::RunProgram(ZEZNIK_TOOL_PATH, {"prepare", folder.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("brak.pit"), std::string::npos) << run.err;
    // prepare with no program folder is a usage error.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"prepare"}).status, 2);
}

}  // namespace
}  // namespace zeznik
