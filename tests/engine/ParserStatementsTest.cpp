// Statement blocks: line preparation, SET with its functions, SUMS, IF/ELSE/ENDIF,
// GETFILE, SPECIAL, the failure rule and the debugging list.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/Parser.h"
#include "engine/TextFile.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using Given = std::vector<std::pair<std::string, Value>>;

// This file is UTF-8; the engine works on Windows-1250.
Value Text(std::string_view utf8) { return Value::Text(Utf8ToCp1250(utf8)); }

// Converts each UTF-8 test line to Windows-1250 so Polish letters reach the engine as the single
// bytes it expects. Line order is kept.
StringArray ToEngine(const StringArray& utf8Lines) {
    StringArray lines;
    for (const std::string& line : utf8Lines)
        lines.push_back(Utf8ToCp1250(line));
    return lines;
}

// The reverse conversion, so engine output can be compared against the UTF-8 literals in the
// cases.
StringArray ToUtf8(const StringArray& engineLines) {
    StringArray lines;
    for (const std::string& line : engineLines)
        lines.push_back(Cp1250ToUtf8(line));
    return lines;
}

// Only the names are converted here. The values are already built in engine encoding by Text or
// Value::Double, so converting them again would garble them.
void SetGiven(TParser& parser, const Given& given) {
    for (const auto& [name, value] : given)
        parser.SetValue(Utf8ToCp1250(name), value);
}

// The table as "name = value" lines in UTF-8.
StringArray Table(const TParser& parser) { return ToUtf8(parser.ShowVariables()); }

// One scenario. The given values are set first and the lines run as a single block. The table is
// compared whole and in order: given names come first, then the names SET or SUMS create, in order
// of first creation.
struct BlockCase {
    std::string title;
    Given given;
    StringArray lines;
    StringArray table;  // the whole table afterwards, in order
};

// Each case gets a fresh parser so no value leaks between cases. A throwing block is reported by
// EXPECT_NO_THROW, but the table is still compared.
void RunCases(const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.title);
        TParser parser;
        SetGiven(parser, c.given);
        EXPECT_NO_THROW(parser.RunScript(ToEngine(c.lines)));
        EXPECT_EQ(Table(parser), c.table);
    }
}

// "no precedence" evaluates left to right: 1 + 2 = 3, then 3 * 3 = 9. In "later lines see earlier
// values", A = 2 and B = 6, then A = 6 + 2 = 8. A keeps its first place in the table because
// reassignment does not move it.
TEST(StatementBlock, SetLinesAndTheirQuotedTexts) {
    RunCases({
        {"operators need no spaces", {}, {"SET A=1+2*3"}, {"A = 9"}},
        {"no precedence", {}, {"SET A = 1 + 2 * 3"}, {"A = 9"}},
        {"extra spaces", {}, {"   SET   A  =  2   "}, {"A = 2"}},
        {"later lines see earlier values", {}, {"SET A = 2", "SET B = A * 3", "SET A = B + A"}, {"A = 8", "B = 6"}},
        {"first quoted text keeps its spaces, runs collapsed", {}, {"SET A = \"Ala ma  kota\""}, {"A = Ala ma kota"}},
        // Only the first quoted text is protected: "2 3" splits into the tokens "2 and 3",
        // so the expression reads 5 + "2 (skipped pair 3" +) 1 and ends at the lone 1.
        {"second quoted text splits", {}, {"SET A = \"5\" + \"2 3\" + 1"}, {"A = 7"}},
        {"'=' in a quoted text", {}, {"SET A = \"x=y\""}, {"A = x y"}},
        {"minus in a quoted text", {}, {"SET A = \"a-b\""}, {"A = a - b"}},
        {"escaped minus in a quoted text", {}, {"SET A = \"a\\-b\""}, {"A = a-b"}},
        {"no expression", {}, {"SET A", "SET B ="}, {"A = ", "B = "}},
        {"no name", {}, {"SET"}, {}},
        {"absent name", {}, {"SET X = B"}, {"X = 0"}},
        // The name is created before its expression runs, so it reads as unassigned, not as 0.
        {"own name", {}, {"SET X = X", "SET Y = Y + 1"}, {"X = ", "Y = 1"}},
    });
}

// ROUND[2.345] gives 2,35 with two places by default. ROUND to tens takes 125 to 130. TRUNC of
// -7,89 to one place cuts toward zero, giving -7,8. FORMATZL[A * 10] with A = 8386,2 formats 83862
// as "83 862,00".
TEST(StatementBlock, NumberFunctions) {
    // In SLOWNIE[123,45] the comma stays inside the number instead of starting a second argument.
    // The expected word text is compared verbatim.
    RunCases({
        {"ROUND of an expression", {{"A", Value::Double(10)}}, {"SET X = ROUND[A / 3,2]"}, {"A = 10", "X = 3,33"}},
        {"ROUND defaults to 2 places", {}, {"SET X = ROUND[2.345]"}, {"X = 2,35"}},
        {"ROUND halves away from zero", {{"A", Text("-2,5")}}, {"SET X = ROUND[A,0]"}, {"A = -2,5", "X = -3"}},
        // An unescaped minus would be spaced into " - 1", which is no integer.
        {"ROUND to tens", {{"A", Value::Double(125)}}, {"SET X = ROUND[A,\\-1]"}, {"A = 125", "X = 130"}},
        {"TRUNC defaults to 0 places", {}, {"SET X = TRUNC[7.89]"}, {"X = 7"}},
        {"TRUNC toward zero", {{"A", Text("-7,89")}}, {"SET X = TRUNC[A,1]"}, {"A = -7,89", "X = -7,8"}},
        {"TRUNC of an exact amount", {{"A", Text("0,29")}}, {"SET X = TRUNC[A,2]"}, {"A = 0,29", "X = 0,29"}},
        {"TRUNC of an expression", {{"A", Value::Double(10)}}, {"SET X = TRUNC[A / 3,2]"}, {"A = 10", "X = 3,33"}},
        {"SLOWNIE takes the whole argument", {}, {"SET X = SLOWNIE[123,45]"}, {"X = JED*DWA*TRZ*ZŁ*CZT*PIĘ*GR"}},
        {"SLOWNIE of a text",
         {{"A", Text("99,99")}},
         {"SET X = SLOWNIE[A]"},
         {"A = 99,99", "X = DZI*DZI*ZŁ*DZI*DZI*GR"}},
        // Money for page texts: grosze always, groups of thousands, halves away from zero.
        {"FORMATZL adds the missing zero",
         {{"A", Value::Double(80.2)}},
         {"SET X = FORMATZL[A]"},
         {"A = 80,2", "X = 80,20"}},
        {"FORMATZL groups thousands",
         {{"A", Value::Double(8386.2)}},
         {"SET X = FORMATZL[A * 10]"},
         {"A = 8386,2", "X = 83 862,00"}},
        {"FORMATZL of a whole million", {}, {"SET X = FORMATZL[1234567]"}, {"X = 1 234 567,00"}},
        {"FORMATZL rounds to the grosz",
         {{"A", Text("4012,485")}},
         {"SET X = FORMATZL[A]"},
         {"A = 4012,485", "X = 4 012,49"}},
        {"FORMATZL of a negative amount",
         {{"A", Text("-1234,5")}},
         {"SET X = FORMATZL[A]"},
         {"A = -1234,5", "X = -1 234,50"}},
        {"FORMATZL of nothing", {}, {"SET X = FORMATZL[B]"}, {"X = 0,00"}},
        // A name merely containing the function's name is no call.
        {"a name holding FORMAT",
         {{"FORMAT_A", Value::Double(2)}},
         {"SET X = FORMAT_A + 1"},
         {"FORMAT_A = 2", "X = 3"}},
    });
}

// TRCSTR keeps the first n characters, so "Przykład" to 20 stays whole. A number is cut as its
// text: "12,5" to 3 gives "12,". In TRIM[A,45], 45 is the code of '-', and the ends lose that
// character. REPLACE with no new text deletes each "an": "banana" becomes "ba".
TEST(StatementBlock, TextFunctions) {
    // TEXTUNSQUARE drops the bracketed part and keeps the spaces around it. It trims only in the
    // second case: " [x] a " becomes "  a ", then "a". A ']' before the '[', or a '[' with no ']',
    // leaves the text unchanged.
    RunCases({
        {"TRCSTR", {{"N", Text("Przykład")}}, {"SET X = TRCSTR[N,3]"}, {"N = Przykład", "X = Prz"}},
        {"TRCSTR zero", {{"N", Text("Przykład")}}, {"SET X = TRCSTR[N,0]"}, {"N = Przykład", "X = "}},
        {"TRCSTR longer", {{"N", Text("Przykład")}}, {"SET X = TRCSTR[N,20]"}, {"N = Przykład", "X = Przykład"}},
        {"TRCSTR of a number", {{"N", Value::Double(12.5)}}, {"SET X = TRCSTR[N,3]"}, {"N = 12,5", "X = 12,"}},
        {"TRIM a code", {{"A", Text("-abc-")}}, {"SET X = TRIM[A,45]"}, {"A = -abc-", "X = abc"}},
        {"TRIM one character", {{"A", Text("-")}}, {"SET X = TRIM[A,45]"}, {"A = -", "X = "}},
        {"TRIM two characters", {{"A", Text("--")}}, {"SET X = TRIM[A,45]"}, {"A = --", "X = "}},
        {"TRIM one space each end", {{"A", Text("  x  ")}}, {"SET X = TRIM[A]"}, {"A =   x  ", "X =  x "}},
        {"TRIM of empty", {{"A", Text("")}}, {"SET X = TRIM[A,45]"}, {"A = ", "X = "}},
        {"REPLACE", {{"A", Text("banana")}}, {"SET X = REPLACE[A,an,AN]"}, {"A = banana", "X = bANANa"}},
        {"REPLACE missing new", {{"A", Text("banana")}}, {"SET X = REPLACE[A,an]"}, {"A = banana", "X = ba"}},
        {"REPLACE missing old", {{"A", Text("banana")}}, {"SET X = REPLACE[A]"}, {"A = banana", "X = banana"}},
        // the spaced minus is trimmed as old; the quotes of new are ordinary characters
        {"REPLACE old trimmed", {{"A", Text("12-34")}}, {"SET X = REPLACE[A,-,_]"}, {"A = 12-34", "X = 12_34"}},
        {"REPLACE quotes", {{"A", Text("ab")}}, {"SET X = REPLACE[A,b,\"c\"]"}, {"A = ab", "X = a\"c\""}},
        {"TEXT of an absent name", {}, {"SET X = TEXT[B]"}, {"X = "}},
        {"TEXT keeps the value", {{"B", Value::Double(2.5)}}, {"SET X = TEXT[B]"}, {"B = 2,5", "X = 2,5"}},
        {"TEXTUNSQUARE",
         {{"U", Text("Urząd [1234] Skarbowy")}},
         {"SET X = TEXTUNSQUARE[U]"},
         {"U = Urząd [1234] Skarbowy", "X = Urząd  Skarbowy"}},
        {"TEXTUNSQUARE trims", {{"U", Text(" [x] a ")}}, {"SET X = TEXTUNSQUARE[U]"}, {"U =  [x] a ", "X = a"}},
        {"TEXTUNSQUARE ']' first", {{"U", Text("a ] [b")}}, {"SET X = TEXTUNSQUARE[U]"}, {"U = a ] [b", "X = a ] [b"}},
        {"TEXTUNSQUARE unclosed", {{"U", Text("a [b")}}, {"SET X = TEXTUNSQUARE[U]"}, {"U = a [b", "X = a [b"}},
        // The first word contains TEXT, so TEXT runs, on an argument that is not there.
        {"TEXT inside a name", {{"TEXTA", Value::Double(5)}}, {"SET X = TEXTA + 1"}, {"TEXTA = 5", "X = "}},
        {"UPPERCASE",
         {{"N", Text("zażółć gęślą jaźń")}},
         {"SET X = UPPERCASE[N]"},
         {"N = zażółć gęślą jaźń", "X = ZAŻÓŁĆ GĘŚLĄ JAŹŃ"}},
    });
}

// The kind of a result depends on what produced it. Arithmetic and ROUND give Currency, TRUNC and
// a lone number give Double, and a bare absent name gives Int. TEXT keeps its argument's kind, so
// TEXT[N] is Double while TEXT of an absent name is Text.
TEST(StatementBlock, ValuesKeepTheKindOfWhatProducedThem) {
    struct Case {
        std::string line;
        Value::Kind kind;
    };
    const std::vector<Case> cases = {
        {"SET X = 1 + 2 * 3", Value::Kind::Currency},
        {"SET X = ROUND[2.345]", Value::Kind::Currency},
        {"SET X = TRUNC[7.89]", Value::Kind::Double},
        {"SET X = 7", Value::Kind::Double},
        {"SET X = TEXT[B]", Value::Kind::Text},
        {"SET X = B", Value::Kind::Int},
        {"SET X = TEXT[N]", Value::Kind::Double},
        {"SET X = SLOWNIE[1]", Value::Kind::Text},
        {"SUMS X N", Value::Kind::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TParser parser;
        // N is a Double here, so TEXT[N] and SUMS X N have a non-text value to act on.
        parser.SetValue("N", Value::Double(2.5));
        parser.RunScript({c.line});
        EXPECT_EQ(KindName(parser.GetValue("X").kind()), KindName(c.kind));
    }
}

// SUMS joins texts. A quoted "_" becomes a space, while "/" is kept. '-' is no join operator: in X
// - Y + X it skips its pair, leaving "ab" + "ab". In "own name", A exists but is empty when its
// own expression runs, so the result is "x".
TEST(StatementBlock, Concatenation) {
    const Given xy = {{"X", Text("ab")}, {"Y", Text("cd")}};
    RunCases({
        {"quoted underscore is a space", xy, {"SUMS A X + \"_\" + Y"}, {"X = ab", "Y = cd", "A = ab cd"}},
        {"quoted slash", xy, {"SUMS A X + \"/\" + Y"}, {"X = ab", "Y = cd", "A = ab/cd"}},
        {"other operators skip their pair", xy, {"SUMS A X - Y + X"}, {"X = ab", "Y = cd", "A = abab"}},
        {"numbers as text", {{"N", Value::Double(1.5)}}, {"SUMS A \"x\" + N"}, {"N = 1,5", "A = x1,5"}},
        {"own name", {}, {"SUMS A A + \"x\""}, {"A = x"}},
        {"no expression", {}, {"SUMS A"}, {"A = "}},
        {"no name", {}, {"SUMS"}, {}},
    });
}

// Sections keep one state, with no nesting stack. In "an inner IF", the skipped outer IF is
// overridden when the inner IF A = 1 holds, so C is set. The first ENDIF ends all skipping, so D =
// 1 runs even though the outer condition failed.
TEST(StatementBlock, ConditionalSections) {
    // With A absent, A = 1 is false (an absent name reads as 0), so the ELSE branch sets B = 2.
    const StringArray ifElse = {"IF A = 1", "SET B = 1", "ELSE", "SET B = 2", "ENDIF"};
    RunCases({
        {"IF holds", {{"A", Value::Double(1)}}, ifElse, {"A = 1", "B = 1"}},
        {"IF fails", {{"A", Value::Double(2)}}, ifElse, {"A = 2", "B = 2"}},
        {"IF with an absent name", {}, ifElse, {"B = 2"}},
        // OFFSET holds SET: the "=" becomes a space, leaving a condition without an operator.
        {"SET inside an IF word",
         {{"OFFSET", Value::Double(1)}},
         {"IF OFFSET = 1", "SET B = 1", "ENDIF"},
         {"OFFSET = 1"}},
        {"an inner IF replaces a skipping state",
         {{"A", Value::Double(1)}},
         {"IF A = 2", "IF A = 1", "SET C = 1", "ENDIF", "SET D = 1", "ENDIF"},
         {"A = 1", "C = 1", "D = 1"}},
        {"an inner ENDIF ends the outer section",
         {{"A", Value::Double(1)}},
         {"IF A = 2", "IF A = 2", "ENDIF", "SET D = 1", "ENDIF"},
         {"A = 1", "D = 1"}},
        {"ELSE without IF skips to ENDIF",
         {},
         {"SET A = 1", "ELSE", "SET B = 1", "ENDIF", "SET C = 1"},
         {"A = 1", "C = 1"}},
        {"second ELSE flips again",
         {{"A", Value::Double(1)}},
         {"IF A = 1", "ELSE", "SET B = 1", "ELSE", "SET C = 1", "ENDIF"},
         {"A = 1", "C = 1"}},
    });
}

// A line whose first non-blank character is '#' is a comment, and blank or whitespace-only lines
// are skipped. A trailing '\r' is tolerated. Keywords match only in upper case: "set", "Set" and
// FOO do nothing and raise no error.
TEST(StatementBlock, CommentsBlankLinesAndUnknownKeywords) {
    RunCases({
        {"comments and blank lines", {}, {"# SET A = 1", "   #SET B = 1", "", " \t ", "\tSET C = 2\r"}, {"C = 2"}},
        {"keywords are upper case", {}, {"set A = 1", "Set B = 1", "FOO C = 1"}, {}},
    });
}

// Each failing line sits between SET A = 1 and SET C = 3, with T holding the non-number "abc". The
// error's exact dynamic type is compared through type_index, so a base-class or sibling error type
// would not pass.
TEST(StatementBlock, FailingLineEndsTheBlockThere) {
    struct Case {
        std::string line;
        std::type_index error;
    };
    const std::vector<Case> cases = {
        {"SET X = 1 / 0", typeid(DivisionError)},          {"SET X = T + 1", typeid(ConversionError)},
        {"SET X = ROUND[A,x]", typeid(ConversionError)},   {"SET X = ROUND[A,5]", typeid(DivisionError)},
        {"SET X = TRUNC[A,1.5]", typeid(ConversionError)}, {"SET X = TRCSTR[T]", typeid(ConversionError)},
        {"SET X = TRIM[T,x]", typeid(ConversionError)},    {"SET X = SLOWNIE[T]", typeid(ConversionError)},
        {"SUMS X \"a\" + 5%x", typeid(ConversionError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TParser parser;
        parser.SetValue("T", Value::Text("abc"));
        // A try/catch is used rather than EXPECT_THROW so the exact type can be checked and the
        // table inspected afterwards.
        try {
            parser.RunScript({"SET A = 1", c.line, "SET C = 3"});
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_EQ(std::type_index(typeid(error)), c.error) << error.what();
        }
        // Earlier assignments stay; the failing new name exists, unassigned; C never ran.
        EXPECT_EQ(Table(parser), (StringArray{"T = abc", "A = 1", "X = "}));
        // X must be Unassigned, not merely shown as an empty text.
        EXPECT_EQ(parser.GetValue("X").kind(), Value::Kind::Unassigned);
    }
}

// Unlike a new name, an existing name whose expression fails keeps its previous value.
TEST(StatementBlock, FailingAssignmentKeepsTheOldValue) {
    TParser parser;
    parser.SetValue("X", Value::Text("old"));
    EXPECT_THROW(parser.RunScript({"SET X = 1 / 0"}), DivisionError);
    EXPECT_EQ(parser.GetValue("X"), Value::Text("old"));
}

// A condition that throws stops the block before anything is created, so the table stays empty.
TEST(StatementBlock, FailingConditionEndsTheBlock) {
    TParser parser;
    EXPECT_THROW(parser.RunScript({"IF True & xyz", "SET A = 1"}), ConversionError);
    EXPECT_EQ(parser.Variables().Count(), 0u);
}

// The callback receives the table after each executed line. Comments, blank lines, ELSE and the
// skipped SET B give no snapshot, while IF, ENDIF and the unknown keyword each give one, for 5 in
// all.
TEST(StatementBlock, DebugListFollowsEveryExecutedLineExceptElse) {
    TParser parser;
    std::vector<StringArray> snapshots;
    parser.RunScript(
        {
            "SET A = 1",
            "# a comment",
            "",
            "IF A = 2",
            "SET B = 1",
            "ELSE",
            "SET C = 1",
            "ENDIF",
            "UNKNOWN",
        },
        [&](const StringArray& lines) { snapshots.push_back(lines); });
    const std::vector<StringArray> expected = {
        {"A = 1"},           // SET A
        {"A = 1"},           // IF
        {"A = 1", "C = 1"},  // SET C
        {"A = 1", "C = 1"},  // ENDIF
        {"A = 1", "C = 1"},  // UNKNOWN
    };
    EXPECT_EQ(snapshots, expected);
}

// Each word after SPECIAL is appended to the list. The SPECIAL inside the false IF is skipped. The
// second run adds "ABC" again.
TEST(StatementBlock, SpecialWordsIgnoreLetterCase) {
    TParser parser;
    parser.RunScript(ToEngine({"SPECIAL ABC żółw", "IF A = 1", "SPECIAL SKIPPED", "ENDIF"}));
    parser.RunScript({"SPECIAL ABC"});

    // The list grows for the life of the parser, duplicates included.
    EXPECT_EQ(ToUtf8(parser.SpecialList()), (StringArray{"ABC", "żółw", "ABC"}));
    // Matching ignores case, including the Polish letters in Windows-1250, so "ŻÓŁW" matches
    // "żółw".
    for (const std::string word : {"ABC", "abc", "aBc", "ŻÓŁW", "Żółw"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(parser.IsSpecial(Utf8ToCp1250(word)));
    }
    // Matching needs the whole word: prefixes, longer words, a spelling without the diacritics, a
    // skipped word and the empty string all fail.
    for (const std::string word : {"AB", "ABCD", "zolw", "SKIPPED", ""}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(parser.IsSpecial(Utf8ToCp1250(word)));
    }
}

// GETFILE reads list files from Dane/ of the program folder.
class ListLookup : public testing::Test {
protected:
    // The parser is built on the folder's engine path so GETFILE finds lists under Dane/. This
    // depends on folder being declared before parser, because members are initialized in
    // declaration order.
    ListLookup() : parser(folder.EnginePath()) {}

    // Writes a list in engine encoding, either as plain joined lines or in the scrambled file
    // form, to cover both readers.
    void WriteList(const std::string& fileName, const StringArray& utf8Lines, bool scrambled = false) const {
        const StringArray lines = ToEngine(utf8Lines);
        folder.WriteScript(fileName, scrambled ? test::ScrambledFile(lines) : JoinLines(lines));
    }
    void Run(const StringArray& utf8Lines) { parser.RunScript(ToEngine(utf8Lines)); }
    std::string Get(const std::string& name) const { return Cp1250ToUtf8(parser.GetValue(name).ToText()); }

    test::ProgramFolder folder;
    TParser parser;
};

// The fields are separated by '|'. The list includes an empty line and a spaces-only line, and two
// lines share the key "Urząd Skarbowy B", so the test can check that the first one wins.
const StringArray kOffices = {
    "Urząd Skarbowy A|1234|ul. Długa 1", "", "   ", "Urząd Skarbowy B|5678|", "Urząd Skarbowy B|9999|second match",
};

// "GETFILE US us WYBOR" names the prefix, the list file us.pit and the name holding the key. The
// matching line's fields become US_0, US_1 and US_2. The table is cleared so the scrambled pass
// starts from nothing and must give the same result.
TEST_F(ListLookup, FirstMatchingLineFillsPrefixedValues) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled list" : "plain list");
        WriteList("us.pit", kOffices, scrambled);
        parser.SetValue("WYBOR", Text("Urząd Skarbowy B"));
        Run({"GETFILE US us WYBOR"});
        // The line ends with "|": its last field is the empty text.
        EXPECT_EQ(Table(parser),
                  (StringArray{"WYBOR = Urząd Skarbowy B", "US_0 = Urząd Skarbowy B", "US_1 = 5678", "US_2 = "}));
        parser.Variables().Clear();
    }
}

// The list is read again at each GETFILE. The first lookup finds no user copy and uses the
// program's list. After the user's us.pit appears, the next lookup reads that copy instead.
TEST_F(ListLookup, TheUsersEditedCopyOfAListComesFirst) {
    WriteList("us.pit", {"Urząd A|program"});
    test::TempFolder user;
    parser.SetUserFolder(user.EnginePath());
    parser.SetValue("WYBOR", Text("Urząd A"));
    Run({"GETFILE US us WYBOR"});
    EXPECT_EQ(Get("US_1"), "program");  // no copy of the user's yet
    user.Write("us.pit", JoinLines(ToEngine({"Urząd A|poprawiony"})));
    Run({"GETFILE US us WYBOR"});
    EXPECT_EQ(Get("US_1"), "poprawiony");
}

// With "Fundacja KRS:222", the text before " KRS:" is the key and 222 is matched against the third
// field (index 2), selecting the second line. Without KRS, the first "Fundacja" line is chosen.
TEST_F(ListLookup, KrsNumberSelectsByTheThirdField) {
    WriteList("opp.pit", {"Fundacja|a|111|x", "Fundacja|b|222|y", "Inna|c"});
    parser.SetValue("W", Text("Fundacja KRS:222"));
    Run({"GETFILE O opp W"});
    EXPECT_EQ(Get("O_1"), "b");
    EXPECT_EQ(Get("O_3"), "y");

    parser.SetValue("W", Text("Fundacja"));
    Run({"GETFILE O opp W"});
    EXPECT_EQ(Get("O_1"), "a");

    // A number that no line carries in its third field (a missing one counts as empty).
    parser.SetValue("W", Text("Inna KRS:c"));
    // "Inna" carries "c" in its second field and has no third field, so no line matches. O_1 still
    // holds the "a" left by the previous lookup.
    Run({"GETFILE O opp W"});
    EXPECT_EQ(Get("O_1"), "a");
}

// None of these four lookups changes the table. US_0 keeps "stary", no US_1 appears and US_5 is
// untouched. The keys differ only in letter case, which is enough to prevent a match.
TEST_F(ListLookup, IneffectiveLookupsLeaveEarlierValues) {
    WriteList("us.pit", kOffices);
    parser.SetValue("US_0", Text("stary"));
    parser.SetValue("US_5", Text("x"));
    parser.SetValue("WYBOR", Text("urząd skarbowy a"));  // keys match exactly
    Run({
        "GETFILE US us WYBOR",
        "GETFILE US brak WYBOR",  // no such list
        "GETFILE US us",          // fewer than three words
        "GETFILE US us NIEMA",    // absent selector: the empty key
    });
    EXPECT_EQ(Table(parser), (StringArray{"US_0 = stary", "US_5 = x", "WYBOR = urząd skarbowy a"}));
}

// Both lists exist in the loaded scripts archive, but GETFILE reads only from disk. us.pit comes
// from Dane/ ("DYSK"), and opp.pit, which exists only in the archive, creates no O_0.
TEST_F(ListLookup, ListsComeFromTheDiskNeverFromTheArchive) {
    folder.WriteScriptsPak({{"us.pit", "K|ARCHIWUM\r\n"}, {"opp.pit", "K|ARCHIWUM\r\n"}});
    WriteList("us.pit", {"K|DYSK"});
    parser.LoadScriptStore();
    parser.SetValue("W", Text("K"));
    Run({"GETFILE US us W", "GETFILE O opp W"});
    EXPECT_EQ(Get("US_1"), "DYSK");
    EXPECT_EQ(parser.IndexOfName("O_0", false), -1);
}

// After the key is taken, the rest of the line is cut to 255 characters. That leaves 255 x's and
// drops "|z", so US_1 holds the 255 x's and US_2 is never created.
TEST_F(ListLookup, RestOfTheLineIsCutTo255CharactersAfterEachField) {
    const std::string longField(300, 'x');
    WriteList("us.pit", {"K|" + longField + "|z"});
    parser.SetValue("W", Text("K"));
    Run({"GETFILE US us W"});
    EXPECT_EQ(Get("US_1"), std::string(255, 'x'));
    EXPECT_EQ(parser.IndexOfName("US_2", false), -1);
}

// ScriptPath("calc") resolves to calc.pit, the file written here. The scrambled file is decoded
// before its lines run, and the Polish text survives the round trip.
TEST(StatementFile, RunsThePlainLinesOfAScrambledFile) {
    test::ProgramFolder folder;
    folder.WriteScript("calc.pit", test::ScrambledFile(ToEngine({"SET A = 2", "SET B = \"żółw\""})));
    TParser parser(folder.EnginePath());
    parser.RunScriptFile(parser.ScriptPath("calc"));
    EXPECT_EQ(Table(parser), (StringArray{"A = 2", "B = żółw"}));
}

}  // namespace
}  // namespace zeznik
