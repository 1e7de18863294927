// zeznik-tool end to end: the built program run with arguments and standard input,
// checked by its standard output and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using test::ProgramFolder;
using test::ProgramRun;
using test::TempFolder;

// These are the same exit statuses as in the other tool tests: success, failure, and wrong usage.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Runs the built zeznik-tool with the arguments and an optional standard input.
ProgramRun Tool(const std::vector<std::string>& args, std::string_view input = {}) {
    return test::RunProgram(ZEZNIK_TOOL_PATH, args, input);
}

// Builds a readable command line for SCOPED_TRACE, with each argument in single quotes so empty or
// spaced ones stay visible.
std::string Describe(const std::vector<std::string>& args) {
    std::string text = "zeznik-tool";
    for (const std::string& arg : args)
        text += " '" + arg + "'";
    return text;
}

TEST(ToolEvaluation, PrintsTheResultOfEvalCondAndRound) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // eval prints the value and its kind, joined by a tab. "2 + 3 * 4" gives 20, that is (2 + 3) *
    // 4, so operators are applied left to right. "12x" and an unknown name both give 0 as int, and
    // "5%" gives 0,05. --num accepts a comma or a dot. --set keeps everything after the first '='
    // as text, the later of two settings wins, and a newline in a value prints as \n.
    const std::vector<Case> cases = {
        {{"eval", "2 + 3 * 4"}, "20\tcurrency\n"},
        {{"eval", "(0 - 5) + 10"}, "10\tcurrency\n"},
        {{"eval", "12x"}, "0\tint\n"},
        {{"eval", "5%"}, "0,05\tdouble\n"},
        {{"eval", "--num", "A=2,5", "A * 2"}, "5\tcurrency\n"},
        {{"eval", "--num", "A=2.5", "A"}, "2,5\tdouble\n"},
        {{"eval", "--num", "A=-1,5", "A"}, "-1,5\tdouble\n"},
        {{"eval", "--set", "A=5", "A"}, "5\ttext\n"},
        {{"eval", "--set", "A=1,5", "--num", "B=2", "A + B"}, "3,5\tcurrency\n"},
        {{"eval", "--set", "A=", "A"}, "\ttext\n"},
        {{"eval", "--set", "A=x=y", "A"}, "x=y\ttext\n"},
        {{"eval", "--set", "A=first\nsecond", "A"}, "first\\nsecond\ttext\n"},
        {{"eval", "--set", "A=1", "--set", "A=2", "A"}, "2\ttext\n"},
        {{"eval", "absent"}, "0\tint\n"},
        {{"cond", "--num", "A=1", "--num", "B=3", "(A = 1) & (B = 2)"}, "2\n"},
        {{"cond", "--num", "A=1", "--num", "B=2", "(A = 1) & (B = 2)"}, "1\n"},
        {{"cond", "A <> 1"}, "1\n"},
        {{"cond", "--num", "A=5", "A >= 1"}, "2\n"},
        {{"cond", "--num", "A=5", "A = 5"}, "1\n"},
        {{"cond", "--set", "A=5", "A = 5"}, "1\n"},
        {{"cond", "--set", "A=5,00", "A = 5"}, "2\n"},
        {{"round", "0,125"}, "0,13\n"},
        {{"round", "1,225"}, "1,22\n"},
        {{"round", "3,3333"}, "3,33\n"},
        {{"round", "1,005"}, "1\n"},
        {{"round", "--num", "X=10.125", "X"}, "10,13\n"},
    };
    // For cond, 1 marks a true condition and 2 a false one: with A=1 and B=2, (A = 1) & (B = 2)
    // prints 1, while B=3 prints 2. A text set to 5 equals 5, but one set to 5,00 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const ProgramRun run = Tool(c.args);
        EXPECT_EQ(run.status, kOk) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(ToolEvaluation, PolishLettersPassThroughTheConsoleInUtf8) {
    // A Polish variable name and value given in UTF-8 come back unchanged.
    ProgramRun run = Tool({"eval", "--set", "IMIĘ=Zażółć gęślą jaźń", "IMIĘ"});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, "Zażółć gęślą jaźń\ttext\n");

    // Inside a quoted string ^^ prints as one space, so "Łódź^^Śląsk" gives "Łódź Śląsk".
    run = Tool({"eval", "\"Łódź^^Śląsk\""});
    EXPECT_EQ(run.out, "Łódź Śląsk\ttext\n");

    // Compared as engine text: the same word from the option and from the condition.
    run = Tool({"cond", "--set", "MIASTO=Łódź", "MIASTO = \"Łódź\""});
    EXPECT_EQ(run.out, "1\n");
    // The comparison is case-sensitive: Łódź is not ŁÓDŹ, so the condition is false and prints 2.
    run = Tool({"cond", "--set", "MIASTO=Łódź", "MIASTO = \"ŁÓDŹ\""});
    EXPECT_EQ(run.out, "2\n");
}

TEST(ToolEvaluation, FailedEvaluationExitsWithOneAndAMessage) {
    // Each of these fails with 1 and nothing on standard output: text in arithmetic, division by
    // zero, a stray character after %, an unknown name in a logical expression, and rounding a
    // text.
    const std::vector<std::vector<std::string>> cases = {
        {"eval", "--set", "A=abc", "A + 0"}, {"eval", "1 / 0"}, {"eval", "5%x"}, {"cond", "True & xyz"},
        {"round", "--set", "A=abc", "A"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Describe(args));
        const ProgramRun run = Tool(args);
        EXPECT_EQ(run.status, kFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(ToolUsage, WrongUsageExitsWithTwo) {
    // Each of these exits with 2 and a message: missing or extra arguments, an unknown subcommand
    // or option, a --set without '=' or without a name, a --num that is not a number or mixes
    // comma and dot, and options given to pak.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"eval"},
        {"eval", "1", "2"},
        {"eval", "--set", "A", "A"},
        {"eval", "--set", "=5", "A"},
        {"eval", "--set"},
        {"eval", "--num", "A=abc", "A"},
        {"eval", "--num", "A=1,5.5", "A"},
        {"eval", "--frob", "1"},
        {"pak"},
        {"pak", "frob"},
        {"pak", "create", "out.pak"},
        {"pak", "create", "out.pak", "1x", "file"},
        {"pak", "list"},
        {"pak", "extract", "a.pak"},
        {"pak", "list", "--set", "A=1", "a.pak"},
        {"scramble", "extra"},
        {"unscramble", "extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Describe(args));
        const ProgramRun run = Tool(args);
        EXPECT_EQ(run.status, kUsage);
        EXPECT_NE(run.err, "");
    }
}

TEST(ToolPak, CreateListExtractRoundTrip) {
    const TempFolder work;
    std::string binary;
    // All 256 byte values are used, so any byte altered or dropped on the way shows in the
    // extracted copy.
    for (int b = 0; b < 256; ++b)
        binary.push_back(static_cast<char>(b));
    const std::string root = "FORM|start\r\nSCRIPT|calc\r\n";
    const auto rootPath = work.Write("in/root.pit", root);
    const auto binaryPath = work.Write("in/data.bin", binary);
    const auto pak = work.Path() / "scripts.pak";

    // The arguments are the archive, the version and the files. The entries take the bare file
    // names, without the in/ folder.
    ProgramRun run = Tool({"pak", "create", pak.string(), "2016", rootPath.string(), binaryPath.string()});
    ASSERT_EQ(run.status, kOk) << run.err;

    // The archive is one the engine reads: version and entries as given.
    const std::string bytes = work.Read("scripts.pak");
    // The archive is read back with the engine's own reader, not with the tool.
    const auto directory = ReadPackDirectory(MemorySource(bytes));
    ASSERT_TRUE(directory.has_value());
    EXPECT_EQ(directory->version, 2016);

    // Each list line is the name, the data offset and the size, separated by tabs. The first
    // entry's data starts at dataStart and the second's right after the first's bytes, so data is
    // stored back to back in the given order.
    const std::size_t dataStart = 12 + 2 * 272;
    run = Tool({"pak", "list", pak.string()});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, "root.pit\t" + std::to_string(dataStart) + "\t" + std::to_string(root.size()) + "\n" +
                           "data.bin\t" + std::to_string(dataStart + root.size()) + "\t256\n");

    // The out folder does not exist beforehand, so extract makes the target folder itself.
    run = Tool({"pak", "extract", pak.string(), (work.Path() / "out").string()});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(work.Read("out/root.pit"), root);
    EXPECT_EQ(work.Read("out/data.bin"), binary);
}

TEST(ToolPak, UnreadableInputFailsWithOne) {
    const TempFolder work;
    // These bytes are not an archive, so list and extract must fail on them.
    work.Write("bad.pak", "NOT A PACK ARCHIVE");
    const std::string missing = (work.Path() / "missing").string();
    const std::string bad = (work.Path() / "bad.pak").string();
    // A missing archive, a file that is not an archive, and a missing input file for create each
    // fail with 1.
    const std::vector<std::vector<std::string>> cases = {
        {"pak", "list", missing},
        {"pak", "list", bad},
        {"pak", "extract", bad, (work.Path() / "out").string()},
        {"pak", "create", (work.Path() / "new.pak").string(), "1", missing},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Describe(args));
        const ProgramRun run = Tool(args);
        EXPECT_EQ(run.status, kFailed);
        EXPECT_NE(run.err, "");
    }
}

TEST(ToolPak, ExtractRefusesNamesThatLeaveTheTargetFolder) {
    const TempFolder work;
    const auto outside = work.Path() / "outside.pit";  // where an absolute entry name would point
    const auto target = work.Path() / "target" / "out";
    // The names tried climb up, enter a subfolder, are absolute, are the folder itself or its
    // parent, hold a backslash, or are empty.
    for (const std::string& name : {std::string("../evil.pit"), std::string("sub/evil.pit"), EngineName(outside),
                                    std::string(".."), std::string("."), std::string("a\\b.pit"), std::string()}) {
        SCOPED_TRACE("entry '" + name + "'");
        // Each round rebuilds evil.pak with the harmless good.pit first and the bad name second.
        work.Write("evil.pak", BuildPack(1, {{"good.pit", "GOOD"}, {name, "EVIL"}}));
        std::filesystem::create_directories(target);

        const ProgramRun run = Tool({"pak", "extract", (work.Path() / "evil.pak").string(), target.string()});
        EXPECT_EQ(run.status, kFailed);
        EXPECT_NE(run.err, "");
        // Nothing at all is written, not even the harmless entry.
        EXPECT_TRUE(std::filesystem::is_empty(target));
        // Neither the target's parent nor the absolute path may have gained a file.
        EXPECT_FALSE(std::filesystem::exists(work.Path() / "target" / "evil.pit"));
        EXPECT_FALSE(std::filesystem::exists(outside));
        // The target is removed here and made again at the top of the next round, so each case
        // starts empty.
        std::filesystem::remove_all(work.Path() / "target");
    }
}

TEST(ToolScramble, ScrambleAndUnscrambleRoundTripLineByLine) {
    // The input covers LF, CR LF, an empty line and a last line with no line end.
    const std::string input = "Zażółć gęślą jaźń\nFORM|x\r\n\nlast";
    const ProgramRun scrambled = Tool({"scramble"}, input);
    ASSERT_EQ(scrambled.status, kOk) << scrambled.err;

    const StringArray lines = SplitLines(input);
    const StringArray out = SplitLines(scrambled.out);
    ASSERT_EQ(out.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // Each output line is the scrambled CP1250 form of the matching input line, so the tool
        // converts UTF-8 input before scrambling.
        EXPECT_EQ(out[i], ScrambleText(kScramblerKey, Utf8ToCp1250(lines[i])));
    }

    const ProgramRun plain = Tool({"unscramble"}, scrambled.out);
    EXPECT_EQ(plain.status, kOk) << plain.err;
    // Unscrambling gives the UTF-8 text back, each line ended by LF, the last one included.
    EXPECT_EQ(plain.out, "Zażółć gęślą jaźń\nFORM|x\n\nlast\n");
}

// A program folder whose Dane/calc.pit is the scrambled block, in UTF-8 here.
void WriteBlock(const ProgramFolder& folder, const StringArray& utf8Lines) {
    // Lines are converted to CP1250 before scrambling, so the file holds what a script written in
    // that code page would.
    StringArray lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(Utf8ToCp1250(line));
    folder.WriteScript("calc.pit", test::ScrambledFile(lines));
}

TEST(ToolRun, PrintsTheTableAfterTheBlock) {
    const ProgramFolder folder;
    WriteBlock(folder, {"SET X = ROUND[A / 3,2]", "SET N = UPPERCASE[IMIĘ]", "SUMS S N + \"_\" + X"});
    // The table lists the given values, then each value the block sets, in order. With A = 10,
    // ROUND[A / 3,2] gives 3,33, and the "_" in the SUMS text shows as a space in S.
    const ProgramRun run = Tool({"run", folder.Path().string(), "calc", "--num", "A=10", "--set", "IMIĘ=łukasz"});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, "A = 10\nIMIĘ = łukasz\nX = 3,33\nN = ŁUKASZ\nS = ŁUKASZ 3,33\n");
}

TEST(ToolRun, FailingLineExitsWithOneAndStillPrintsTheTable) {
    const ProgramFolder folder;
    WriteBlock(folder, {"SET A = 1", "SET B = A / 0", "SET C = 2"});
    // The block stops at the division by zero: B is listed empty, C never appears, and the status
    // is 1.
    ProgramRun run = Tool({"run", folder.Path().string(), "calc"});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.out, "A = 1\nB = \n");
    EXPECT_NE(run.err, "");

    // A block name with no script also fails with 1.
    run = Tool({"run", folder.Path().string(), "missing"});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_NE(run.err, "");
}

TEST(ToolWords, PrintsTheAmountInWords) {
    struct Case {
        std::string amount;
        std::string out;
    };
    // Each digit is named on its own and joined by '*'. ZŁ closes the whole złoty and GR closes
    // the grosze. A zero złoty part is left out, so 0.05 gives PIĘ*GR and 0 gives just GR.
    const std::vector<Case> cases = {
        {"123,45", "JED*DWA*TRZ*ZŁ*CZT*PIĘ*GR\n"},
        {"0.05", "PIĘ*GR\n"},
        {"21474836,48", "DWA*JED*CZT*SIE*CZT*OSI*TRZ*SZE*ZŁ*CZT*OSI*GR\n"},
        {"0", "GR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const ProgramRun run = Tool({"words", c.amount});
        EXPECT_EQ(run.status, kOk) << run.err;
        EXPECT_EQ(run.out, c.out);
    }

    // A text argument is not an amount: the exit is 1 and nothing is printed.
    ProgramRun run = Tool({"words", "\"abc\""});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");

    // Missing or extra arguments, and options, which words does not take, are usage errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"words"}, {"words", "1", "2"}, {"words", "--set", "A=1", "A"}}) {
        SCOPED_TRACE(Describe(args));
        run = Tool(args);
        EXPECT_EQ(run.status, kUsage);
    }
}

// A declaration saved after seven steps, with Polish letters, a decimal comma and
// a text of two lines.
std::string WriteDeclaration(const TempFolder& folder, std::string_view header = {}) {
    // The plain lines are the step count, 7, then name and value pairs. IMIĘ and Łukasz are stored
    // in CP1250, KWOTA holds a decimal comma, and UWAGI has a CR LF inside.
    folder.Write("zeznanie.dpit",
                 test::DeclarationText(header, {"7", "ROK", "2016", Utf8ToCp1250("IMIĘ"), Utf8ToCp1250("Łukasz"),
                                                "KWOTA", "12,5", "UWAGI", "a\r\nb"}));
    // The path is the same on every call, so a later call overwrites the earlier file.
    return (folder.Path() / "zeznanie.dpit").string();
}

TEST(ToolValues, PrintsTheStepCountAndTheTable) {
    const TempFolder folder;
    const std::string path = WriteDeclaration(folder);
    ProgramRun run = Tool({"values", path});
    EXPECT_EQ(run.status, kOk) << run.err;
    // The first line is the step count and the table follows. Names and values come back in UTF-8,
    // and the CR LF inside UWAGI shows as \n.
    EXPECT_EQ(run.out, "7\nROK = 2016\nIMIĘ = Łukasz\nKWOTA = 12,5\nUWAGI = a\\nb\n");

    run = Tool({"values", (folder.Path() / "missing.dpit").string()});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_NE(run.err, "");

    // The same path is rewritten with a header other than the empty one, which values refuses
    // without printing anything.
    WriteDeclaration(folder, "not a declaration");
    run = Tool({"values", path});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");

    // A missing or extra path, and a --values option where the path belongs, are usage errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"values"}, {"values", path, path}, {"values", "--values", path}}) {
        SCOPED_TRACE(Describe(args));
        EXPECT_EQ(Tool(args).status, kUsage);
    }
}

TEST(ToolValues, DeclarationLoadedFirstForOtherSubcommands) {
    const TempFolder folder;
    const std::string path = WriteDeclaration(folder);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        // every loaded value is text; a number text still counts in arithmetic
        {{"eval", "--values", path, "KWOTA"}, "12,5\ttext\n"},
        {{"eval", "--values", path, "KWOTA + 1"}, "13,5\tcurrency\n"},
        {{"eval", "--values", path, "IMIĘ"}, "Łukasz\ttext\n"},
        // values given as options come after the file
        {{"eval", "--set", "KWOTA=2", "--values", path, "KWOTA"}, "2\ttext\n"},
        {{"cond", "--values", path, "ROK = 2016"}, "1\n"},
        {{"round", "--values", path, "KWOTA + 0,125"}, "12,63\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const ProgramRun run = Tool(c.args);
        EXPECT_EQ(run.status, kOk) << run.err;
        EXPECT_EQ(run.out, c.out);
    }

    const ProgramFolder program;
    WriteBlock(program, {"SET X = KWOTA * 2"});
    // The loaded values head the table and the block's result follows: 12,5 times 2 gives X = 25.
    const ProgramRun run = Tool({"run", program.Path().string(), "calc", "--values", path});
    EXPECT_EQ(run.status, kOk) << run.err;
    EXPECT_EQ(run.out, "ROK = 2016\nIMIĘ = Łukasz\nKWOTA = 12,5\nUWAGI = a\\nb\nX = 25\n");
}

}  // namespace
}  // namespace zeznik
