// Preparing the root script: INCLUDE expansion, HOTPOINT numbering, the debug copy
// and the start-up command line.
#include <gtest/gtest.h>

#include "Errors.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "glowna_root.h"

namespace zeznik::wizard {
namespace {

using test::ProgramFolder;

StringArray Prepare(const ProgramFolder& folder) {
    TParser parser(folder.EnginePath());
    parser.LoadScriptStore();
    return PrepareRootScript(parser);
}

TEST(RootScript, IncludesAreExpandedDepthFirstAndHotpointsNumberedByLine) {
    ProgramFolder folder;
    folder.WriteScript("root.pit",
                       "HOTPOINT|moj||Start\r\nINCLUDE|a\r\n  INCLUDE|b\r\nFORM|koniec\r\n"
                       "HOTPOINT|moj||Koniec|Koniec|ROOT\r\n  HOTPOINT|stary\r\n");
    // An included file may include again, in any position; the same file may come twice in a row.
    folder.WriteScript("a.pit", "INCLUDE|b\r\nSCRIPT|oblicz\r\nINCLUDE|b\r\nHOTPOINT\r\n");
    folder.WriteScript("b.pit", "FORM|b1\r\n");
    const StringArray expected = {
        "HOTPOINT|ROOT0||Start",
        "FORM|b1",
        "SCRIPT|oblicz",
        "FORM|b1",
        "HOTPOINT|ROOT4",  // a bare HOTPOINT gets its id as a new field
        "  INCLUDE|b",     // leading blanks: not expanded
        "FORM|koniec",
        "HOTPOINT|ROOT7||Koniec|Koniec|ROOT",  // written ids never count, duplicates neither
        "  HOTPOINT|stary",                    // leading blanks: keeps its written id
    };
    EXPECT_EQ(Prepare(folder), expected);
}

TEST(RootScript, ScrambledFilesFromTheArchiveAreReadPlain) {
    ProgramFolder folder;
    folder.WriteScriptsPak({{"root.pit", test::ScrambledFile({"INCLUDE|czesc", "FORM|strona"})},
                            {"czesc.pit", test::ScrambledFile({"SCRIPT|licz"})}});
    EXPECT_EQ(Prepare(folder), (StringArray{"SCRIPT|licz", "FORM|strona"}));
}

TEST(RootScript, FailuresOfTheFilesReachTheCaller) {
    {
        ProgramFolder folder;  // no root.pit at all
        EXPECT_THROW(Prepare(folder), FileError);
    }
    {
        ProgramFolder folder;
        folder.WriteScript("root.pit", "");
        EXPECT_THROW(Prepare(folder), IndexError);
    }
    {
        ProgramFolder folder;
        folder.WriteScript("root.pit", "FORM|a\r\nINCLUDE|brak\r\n");
        EXPECT_THROW(Prepare(folder), FileError);
    }
    {
        // A file that includes itself, directly or through another, would expand for ever.
        ProgramFolder folder;
        folder.WriteScript("root.pit", "INCLUDE|a\r\n");
        folder.WriteScript("a.pit", "FORM|x\r\nINCLUDE|b\r\n");
        folder.WriteScript("b.pit", "INCLUDE|A\r\n");
        EXPECT_THROW(Prepare(folder), EngineError);
    }
}

TEST(RootScript, DebugCopyHoldsThePreparedLines) {
    ProgramFolder folder;
    folder.WriteScript("root.pit", test::ScrambledFile({"HOTPOINT|x||Start", "INCLUDE|a"}));
    folder.WriteScript("a.pit", "FORM|strona\r\n");
    TParser parser(folder.EnginePath());
    parser.LoadScriptStore();
    SaveRootDebug(parser, PrepareRootScript(parser));
    EXPECT_EQ(folder.Read("Dane/root_debug.pit"), "HOTPOINT|ROOT0||Start\r\nFORM|strona\r\n");
}

TEST(RootScript, FirstArgumentDecidesTheStartAction) {
    const std::pair<std::string, StartAction> cases[] = {
        {"/home/jan/zeznanie.dpit", StartAction::OpenDeclaration},
        {"C:\\stare\\zeznanie.dpit.bak", StartAction::OpenDeclaration},
        {"/home/jan/ZEZNANIE.DPIT", StartAction::None},  // the extension is looked for case-sensitively
        {"loadfile", StartAction::ShowOpenDialog},
        {"LOADFILE", StartAction::None},
        {"save", StartAction::SaveRootDebug},
        {"", StartAction::None},
    };
    for (const auto& [argument, action] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(StartActionOf(argument), action);
    }
}

}  // namespace
}  // namespace zeznik::wizard
