// Declaration files: the layout SaveVariables writes, what LoadVariables accepts and
// refuses, and that a failed save never damages the file it was replacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using test::DeclarationText;
using test::TempFolder;

StringArray Utf8Table(const TParser& parser) {
    StringArray lines;
    for (const std::string& line : parser.ShowVariables())
        lines.push_back(Cp1250ToUtf8(line));
    return lines;
}

class Declaration : public testing::Test {
protected:
    std::string PathOf(std::string_view utf8Name) const { return folder.EnginePath() + Utf8ToCp1250(utf8Name); }
    // Loads a file written with the given bytes into a parser that already holds a value.
    int LoadBytes(const std::string& bytes, std::string_view header = {}) {
        folder.Write("plik.dpit", bytes);
        return parser.LoadVariables(PathOf("plik.dpit"), header);
    }

    TempFolder folder;
    TParser parser;
};

TEST_F(Declaration, SaveWritesScrambledPairsInTableOrderAndLoadReadsThemAsText) {
    TParser saved;
    saved.SetValue("ROK", Value::Text("2016"));
    saved.SetValue(Utf8ToCp1250("IMIĘ"), Value::Text(Utf8ToCp1250("Zażółć Gęślą")));
    saved.SetValue("KWOTA", Value::Double(12.5));
    saved.SetValue("SUMA", Value::FromCurrency({-1234567}));
    saved.SetValue("FLAGA", Value::Int(1));
    saved.SetValue("PUSTE", Value());
    saved.SetValue("WIELE", Value::Text("a\r\nb"));
    const StringArray table = {"ROK = 2016", "IMIĘ = Zażółć Gęślą", "KWOTA = 12,5", "SUMA = -123,4567", "FLAGA = 1",
                               "PUSTE = ",   "WIELE = a\r\nb"};

    // Older files with ".DPI" in their name are read the same way.
    for (const std::string name : {"zeznanie.dpit", "Łódź.dpit", "STARE.DPI"}) {
        SCOPED_TRACE(name);
        saved.SaveVariables(PathOf(name), 7, "");
        EXPECT_EQ(ReadWholeFile(PathOf(name)),
                  DeclarationText("", {"7", "ROK", "2016", Utf8ToCp1250("IMIĘ"), Utf8ToCp1250("Zażółć Gęślą"), "KWOTA",
                                       "12,5", "SUMA", "-123,4567", "FLAGA", "1", "PUSTE", "", "WIELE", "a\r\nb"}));

        TParser loaded;
        loaded.SetValue("STARY", Value::Int(1));  // the whole table is replaced
        EXPECT_EQ(loaded.LoadVariables(PathOf(name), ""), 7);
        EXPECT_EQ(Utf8Table(loaded), table);
        for (const TZmienna& entry : loaded.Variables().Entries())
            EXPECT_EQ(entry.value.kind(), Value::Kind::Text) << entry.name;
    }
}

TEST_F(Declaration, HeaderDecidesWhetherTheFileIsRead) {
    struct Case {
        std::string fileHeader;
        std::string expectedHeader;
        int result;
    };
    const std::vector<Case> cases = {
        {"", "", 3}, {"PIT", "PIT", 3}, {"PIT", "", -2}, {"PIT", "INNY", -1}, {"", "PIT", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("file '" + c.fileHeader + "', expected '" + c.expectedHeader + "'");
        parser.Variables().Clear();
        parser.SetValue("STARY", Value::Int(1));
        EXPECT_EQ(LoadBytes(DeclarationText(c.fileHeader, {"3", "A", "1"}), c.expectedHeader), c.result);
        EXPECT_EQ(Utf8Table(parser), c.result < 0 ? StringArray{"STARY = 1"} : StringArray{"A = 1"});
    }

    // The header is written as it is, unscrambled.
    parser.SaveVariables(PathOf("plik.dpit"), 3, "PIT");
    EXPECT_EQ(folder.Read("plik.dpit"), DeclarationText("PIT", {"3", "STARY", "1"}));
}

TEST_F(Declaration, LastLineWithoutPartnerIsIgnored) {
    EXPECT_EQ(LoadBytes(DeclarationText("", {"2", "A", "1", "B"})), 2);
    EXPECT_EQ(Utf8Table(parser), StringArray{"A = 1"});

    EXPECT_EQ(LoadBytes(DeclarationText("", {"0"})), 0);
    EXPECT_TRUE(parser.Variables().Entries().empty());
}

TEST_F(Declaration, StepCountThatIsNoNumberFailsAndLoadsNothing) {
    const std::vector<std::string> files = {
        DeclarationText("", {"abc", "A", "1"}),
        DeclarationText("", {"1,5", "A", "1"}),
        DeclarationText("", {"", "A", "1"}),
        // A negative count would read as the "wrong header" answer with the table replaced.
        DeclarationText("", {"-1", "A", "1"}),
        DeclarationText("", {"-2", "A", "1"}),
        "\r\n",  // the header alone
        "",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE("'" + bytes + "'");
        parser.Variables().Clear();
        parser.SetValue("STARY", Value::Int(1));
        EXPECT_THROW(LoadBytes(bytes), ConversionError);
        EXPECT_EQ(Utf8Table(parser), StringArray{"STARY = 1"});
    }
}

TEST_F(Declaration, MissingFileIsAFileError) {
    parser.SetValue("STARY", Value::Int(1));
    EXPECT_THROW(parser.LoadVariables(PathOf("brak.dpit"), ""), FileError);
    EXPECT_EQ(Utf8Table(parser), StringArray{"STARY = 1"});
}

TEST_F(Declaration, SaveReplacesTheOlderFileAndLeavesNothingElse) {
    folder.Write("zeznanie.dpit", DeclarationText("", {"1", "STARY", "1"}));
    parser.SetValue("A", Value::Text("1"));
    parser.SaveVariables(PathOf("zeznanie.dpit"), 2, "");
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"zeznanie.dpit"}));
    EXPECT_EQ(folder.Read("zeznanie.dpit"), DeclarationText("", {"2", "A", "1"}));
}

// A save killed part-way leaves its temporary sibling; the next save of the same file
// removes those of earlier runs, and nothing that is not its own or is still fresh.
TEST_F(Declaration, SaveRemovesTemporaryFilesThatKilledSavesOfTheSameFileLeft) {
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* stale : {"zeznanie.dpit.tmp-0123abcd", "zeznanie.dpit.tmp-ffffffff"}) {
        folder.Write(stale, "half");
        std::filesystem::last_write_time(folder.Path() / stale, past);
    }
    const std::vector<std::string> kept = {
        "inne.dpit.tmp-0123abcd",      // another file's
        "zeznanie.dpit.tmp-0123abc",   // not a name a save makes
        "zeznanie.dpit.tmp-0123ABCD",  // nor this
        "zeznanie.dpit.tmp-89abcdef",  // written after this program started: a save in progress
    };
    for (const std::string& name : kept) {
        folder.Write(name, "x");
        if (name != "zeznanie.dpit.tmp-89abcdef") std::filesystem::last_write_time(folder.Path() / name, past);
    }
    parser.SetValue("A", Value::Text("1"));
    parser.SaveVariables(PathOf("zeznanie.dpit"), 1, "");
    std::vector<std::string> expected = kept;
    expected.push_back("zeznanie.dpit");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.FileNames(), expected);
}

TEST_F(Declaration, SaveThatCannotReplaceTheTargetLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder.Path() / "zeznanie.dpit");
    folder.Write("zeznanie.dpit/inside", "x");
    parser.SetValue("A", Value::Text("1"));
    EXPECT_THROW(parser.SaveVariables(PathOf("zeznanie.dpit"), 1, ""), FileError);
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"zeznanie.dpit"}));
    EXPECT_EQ(folder.FileNames("zeznanie.dpit"), (std::vector<std::string>{"inside"}));
}

#if !defined(_WIN32)
// The tests may run as root, which ignores file permissions; a file size limit in a
// child process makes the write itself fail part-way instead.
TEST_F(Declaration, FailedSaveLeavesTheOlderFileWholeAndNoTemporaryFile) {
    const std::string older = DeclarationText("", {"4", "ROK", "2016", "STARY", "1"});
    folder.Write("zeznanie.dpit", older);

    const int status = test::RunWithFileSizeLimit(4096, [&] {
        TParser big;
        for (int i = 0; i < 1000; ++i)
            big.SetValue("POLE_" + std::to_string(i), Value::Text(std::string(100, 'x')));
        try {
            big.SaveVariables(PathOf("zeznanie.dpit"), 9, "");
        } catch (const FileError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: the save did not fail; 125: it failed with another error";
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"zeznanie.dpit"}));
    EXPECT_EQ(folder.Read("zeznanie.dpit"), older);
}
#endif

}  // namespace
}  // namespace zeznik
