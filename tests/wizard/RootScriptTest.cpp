// Preparing the root script: INCLUDE expansion, HOTPOINT numbering, the debug copy
// and the start-up command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"
#include "wizard/core/glowna_root.h"

namespace zeznik::wizard {
namespace {

using test::ProgramFolder;

// Loads the folder's scripts into a fresh parser and returns the prepared root as plain lines, so
// each test compares text only.
StringArray Prepare(const ProgramFolder& folder) {
    TParser parser(folder.EnginePath());
    parser.LoadScriptStore();
    return RootTexts(PrepareRootScript(parser));
}

TEST(RootScript, IncludesAreExpandedDepthFirstAndHotpointsNumberedByLine) {
    ProgramFolder folder;
    folder.WriteScript("root.pit",
                       "HOTPOINT|moj||Start\r\nINCLUDE|a\r\n  INCLUDE|b\r\nFORM|koniec\r\n"
                       "HOTPOINT|moj||Koniec|Koniec|ROOT\r\n  HOTPOINT|stary\r\n");
    // An included file may include again, in any position; the same file may come twice in a row.
    folder.WriteScript("a.pit", "INCLUDE|b\r\nSCRIPT|oblicz\r\nINCLUDE|b\r\nHOTPOINT\r\n");
    folder.WriteScript("b.pit", "FORM|b1\r\n");
    // a.pit's lines take the place of its INCLUDE, and each INCLUDE|b among them is replaced in
    // turn by FORM|b1. A HOTPOINT's new id is ROOT plus its index among these prepared lines: 0, 4
    // and 7 here.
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
    // The included lines take the INCLUDE's place, ahead of FORM|strona.
    EXPECT_EQ(Prepare(folder), (StringArray{"SCRIPT|licz", "FORM|strona"}));
}

TEST(RootScript, FailuresOfTheFilesReachTheCaller) {
    {
        ProgramFolder folder;  // no root.pit at all
        // The failure reaches the caller as FileError.
        EXPECT_THROW(Prepare(folder), FileError);
    }
    {
        ProgramFolder folder;
        // An empty root.pit throws IndexError.
        folder.WriteScript("root.pit", "");
        EXPECT_THROW(Prepare(folder), IndexError);
    }
    {
        ProgramFolder folder;
        // An INCLUDE naming a file that does not exist throws FileError, even after a good line.
        folder.WriteScript("root.pit", "FORM|a\r\nINCLUDE|brak\r\n");
        EXPECT_THROW(Prepare(folder), FileError);
    }
    {
        // A file that includes itself, directly or through another, would expand for ever.
        ProgramFolder folder;
        folder.WriteScript("root.pit", "INCLUDE|a\r\n");
        folder.WriteScript("a.pit", "FORM|x\r\nINCLUDE|b\r\n");
        // b's INCLUDE|A is written in capitals; the preparation must end in an EngineError rather
        // than run on.
        folder.WriteScript("b.pit", "INCLUDE|A\r\n");
        EXPECT_THROW(Prepare(folder), EngineError);
    }
}

TEST(RootScript, DebugCopyHoldsThePreparedLines) {
    ProgramFolder folder;
    // The root is scrambled and the included file is plain; the debug copy holds both as plain
    // text.
    folder.WriteScript("root.pit", test::ScrambledFile({"HOTPOINT|x||Start", "INCLUDE|a"}));
    folder.WriteScript("a.pit", "FORM|strona\r\n");
    TParser parser(folder.EnginePath());
    parser.LoadScriptStore();
    // SaveRootDebug writes the prepared lines, not the scripts as read, to Dane/root_debug.pit in
    // the program folder, each line ending in CR LF.
    SaveRootDebug(parser, PrepareRootScript(parser));
    EXPECT_EQ(folder.Read("Dane/root_debug.pit"), "HOTPOINT|ROOT0||Start\r\nFORM|strona\r\n");
}

TEST(RootScript, EachLineIsReadOnceIntoNamedFields) {
    struct Case {
        std::string text;
        RootCommand command;
        std::string argument;
        std::string condition;
        std::string caption;
        std::string pattern;
        std::optional<std::string> stepCaption;
        bool rootEntry;
    };
    // Fields follow the pipes. HOTPOINT takes id, condition, caption and step caption, and sets
    // rootEntry only for a fifth field of exactly ROOT. PRINT takes its third field as the pattern
    // and its fourth as the caption.
    const std::vector<Case> cases = {
        {"", RootCommand::Blank, "", "", "", "", std::nullopt, false},
        {" \t ", RootCommand::Blank, "", "", "", "", std::nullopt, false},
        {"  FORM|dane  ", RootCommand::Form, "dane", "", "", "", std::nullopt, false},
        {"SCRIPT|oblicz", RootCommand::Script, "oblicz", "", "", "", std::nullopt, false},
        {"IF|A = 1", RootCommand::If, "A = 1", "", "", "", std::nullopt, false},
        {"ENDIF", RootCommand::EndIf, "", "", "", "", std::nullopt, false},
        {"ENDIF|uwaga", RootCommand::EndIf, "uwaga", "", "", "", std::nullopt, false},
        {"SETMINGOTO", RootCommand::SetMinGoto, "", "", "", "", std::nullopt, false},
        {"DEBUG|1", RootCommand::Debug, "1", "", "", "", std::nullopt, false},
        {"SIMPLEDEBUG|0", RootCommand::SimpleDebug, "0", "", "", "", std::nullopt, false},
        {"HOTPOINT|ROOT3|A > 0|Dochody", RootCommand::Hotpoint, "ROOT3", "A > 0", "Dochody", "", std::nullopt, false},
        {"HOTPOINT|ROOT4||Dane|Krok $krok|ROOT", RootCommand::Hotpoint, "ROOT4", "", "Dane", "", "Krok $krok", true},
        {"HOTPOINT|ROOT5|||", RootCommand::Hotpoint, "ROOT5", "", "", "", "", false},
        {"HOTPOINT|ROOT6||||root", RootCommand::Hotpoint, "ROOT6", "", "", "", "", false},
        {"PRINT|pit37|B = 2|PIT37|Zeznanie PIT-37", RootCommand::Print, "pit37", "B = 2", "Zeznanie PIT-37", "PIT37",
         std::nullopt, false},
        {"DELPRINT|pit37|B = 3", RootCommand::DelPrint, "pit37", "B = 3", "", "", std::nullopt, false},
        {"CMD|HIDEBACK", RootCommand::Cmd, "HIDEBACK", "", "", "", std::nullopt, false},
        // Words compare exactly: other spellings, and an INCLUDE left in place, do nothing.
        {"form|dane", RootCommand::Other, "dane", "", "", "", std::nullopt, false},
        {"INCLUDE|b", RootCommand::Other, "b", "", "", "", std::nullopt, false},
        {"|x", RootCommand::Other, "x", "", "", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RootLine line = ParseRootLine(c.text);
        // text keeps the line exactly as given, blanks included, while the fields are read as if
        // outer blanks were absent.
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.argument, c.argument);
        EXPECT_EQ(line.condition, c.condition);
        EXPECT_EQ(line.caption, c.caption);
        EXPECT_EQ(line.pattern, c.pattern);
        // stepCaption is empty rather than absent once the pipe before the fourth field is there,
        // as in HOTPOINT|ROOT5|||.
        EXPECT_EQ(line.stepCaption, c.stepCaption);
        EXPECT_EQ(line.rootEntry, c.rootEntry);
    }
    // hasArgument tells a bare HOTPOINT from one with an empty argument after a pipe; the argument
    // text is empty in both.
    EXPECT_FALSE(ParseRootLine("HOTPOINT").hasArgument);
    EXPECT_TRUE(ParseRootLine("HOTPOINT|").hasArgument);
}

TEST(RootScript, FirstArgumentDecidesTheStartAction) {
    // Only the exact lowercase words and a path with ".dpit" in lower case choose an action. Their
    // capitalised forms and an empty argument give None. A path with ".bak" after ".dpit" still
    // opens.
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
