// zeznik-tool xml and send, run as programs on a saved declaration and a fixture
// installation of the desktop application.
#include <gtest/gtest.h>

#include <cstdlib>

#include "efiling/core/DeclarationXml.h"
#include "engine/CodePage.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

using zeznik::test::ProgramRun;

// Runs the built zeznik-tool binary with the given arguments and returns its status, stdout and
// stderr.
ProgramRun Tool(const std::vector<std::string>& args) { return zeznik::test::RunProgram(ZEZNIK_TOOL_PATH, args); }

// A saved declaration producing PIT-37, with a surname holding an ampersand and a quote.
struct SavedDeclaration {
    zeznik::test::ProgramFolder folder;
    std::string path;

    // Values are written in CP-1250, as a saved declaration holds them, and the amount keeps its
    // decimal comma.
    SavedDeclaration() {
        const StringArray lines = {
            "7",         "PIT_37", "1", "PIT36_11", Utf8ToCp1250("Nowak & \"Syn\""), "PIT36_12", Utf8ToCp1250("Żaneta"),
            "PIT37_101", "1500,5"};
        path = folder.Write("zeznanie.dpit", zeznik::test::DeclarationText("", lines)).string();
    }
};

// --num stores PIT37_102 as a number, which the reference parser matches with the '#' form. The
// tool's output must equal the in-process document, with the ampersand escaped, the quotes kept,
// the surname upper-cased and lines ended by CR LF.
TEST(EfilingTool, XmlPrintsTheDocumentOfTheSavedValues) {
    const SavedDeclaration saved;
    const ProgramRun run =
        Tool({"xml", saved.folder.Path().string(), saved.path, "PIT-37", "--no-replay", "--num", "PIT37_102=12.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    TParser parser;
    test::SetValues(parser,
                    {"PIT_37=1", "PIT36_11=Nowak & \"Syn\"", "PIT36_12=Żaneta", "PIT37_101=1500,5", "PIT37_102#12.5"});
    EXPECT_EQ(run.out, DeclarationXmlUtf8(parser, "PIT-37"));
    EXPECT_NE(run.out.find("<etd:Nazwisko>NOWAK &amp; \"SYN\"</etd:Nazwisko>\r\n"), std::string::npos);
    EXPECT_NE(run.out.find("<P_102>12.5</P_102>"), std::string::npos);
}

TEST(EfilingTool, WrongUsageAndAFolderWithoutInterviewAreReported) {
    const SavedDeclaration saved;
    // Three malformed command lines, each exiting with 2: one without a form code, one with a
    // non-numeric step count, and a send without the saved file.
    EXPECT_EQ(Tool({"xml", saved.folder.Path().string(), saved.path, "--no-replay"}).status, 2);
    EXPECT_EQ(Tool({"xml", saved.folder.Path().string(), "--steps", "x", "PIT-37", "--no-replay"}).status, 2);
    EXPECT_EQ(Tool({"send", saved.folder.Path().string(), "--no-replay"}).status, 2);
    // Replayed, the folder without a root script fails to start.
    const ProgramRun replay = Tool({"xml", saved.folder.Path().string(), saved.path, "PIT-37"});
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("root.pit"), std::string::npos) << replay.err;
    // With zero steps and an unknown form code, the tool still succeeds and prints an empty data
    // element.
    const ProgramRun fresh = Tool({"xml", saved.folder.Path().string(), "--steps", "0", "PIT-99", "--no-replay"});
    EXPECT_EQ(fresh.status, 0);
    EXPECT_EQ(fresh.out, "<data>\r\n</data>\r\n");
}

TEST(EfilingTool, SendWritesTheDraftsIntoTheInstallationFoundThroughAppData) {
    const SavedDeclaration saved;
    const test::Installation installation;
    // The tool finds the installation through APPDATA, which is overwritten for this process and
    // inherited by the child.
    ASSERT_EQ(setenv("APPDATA", installation.appData.Path().c_str(), 1), 0);
    const ProgramRun run =
        Tool({"send", saved.folder.Path().string(), saved.path, "--no-replay", "--set", "PIT_38M=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string lines = run.out;
    // Output starts with the database path, "profile created" and the PIT-37 draft with id 12.
    // PIT-38M, switched on by --set, is written with id 7, and the last line is "instructions" (13
    // characters with its newline).
    EXPECT_EQ(lines.rfind("database " + installation.database.string() + "\nprofile created\ndraft PIT-37 12 ", 0), 0u)
        << lines;
    EXPECT_NE(lines.find("\ndraft PIT-38M 7 "), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(lines.size() - 13), "instructions\n");
    EXPECT_EQ(installation.Rows("SELECT nazwisko, profileName FROM EDK_PROFILES"),
              std::vector<std::string>{"NOWAK & \"SYN\"|ŻANETA NOWAK & \"SYN\""});
    EXPECT_EQ(installation.Rows("SELECT formId, status FROM EDK_DECLARATIONS"),
              (std::vector<std::string>{"12|DRAFT", "7|DRAFT"}));

    const zeznik::test::TempFolder nothing;
    ASSERT_EQ(setenv("APPDATA", nothing.Path().c_str(), 1), 0);
    const ProgramRun missing = Tool({"send", saved.folder.Path().string(), saved.path, "--no-replay"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Zainstaluj program e-Deklaracje Desktop"), std::string::npos);
    // Unsetting APPDATA keeps it from reaching later tests in the same process.
    unsetenv("APPDATA");
}

}  // namespace
}  // namespace zeznik::efiling

namespace zeznik::efiling {
namespace {

// The replay runs two steps of the fixture interview; the surname set with --set survives it and
// appears upper-cased.
TEST(EfilingTool, XmlWritesFromTheReplayedWizard) {
    const std::string fixture = (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string();
    // The interview's own script sets ROK; the name given on the command line is in the
    // table before the steps run, and the replay keeps it.
    const ProgramRun run = zeznik::test::RunProgram(
        ZEZNIK_TOOL_PATH, {"xml", fixture, "--steps", "2", "PIT-37", "--set", "PIT36_11=Kowalski"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("<etd:Nazwisko>KOWALSKI</etd:Nazwisko>"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zeznik::efiling
