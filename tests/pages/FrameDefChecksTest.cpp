// The page's check block: which windows it shows, whether the page may be left, the
// values it writes, and how the fields' shown values enter its conditions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Errors.h"
#include "tests/pages/FrameDefTestSupport.h"

namespace zeznik::pages {
namespace {

using testing::Cp;
using testing::TestPage;
using testing::Utf;
using Answer = PageHost::Answer;

struct CheckCase {
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> values;  // named values before the build
    std::vector<Answer> answers;
    std::vector<std::string> windows;
    bool result;
    std::vector<std::pair<std::string, std::string>> after = {};  // named values after the checks
    std::function<void(TestPage&)> onPage = {};                   // what the user did on the page
};

void RunCases(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPage page;
        page.WriteList("stan.txt", {"wolny", "żonaty"});
        for (const auto& [name, value] : c.values)
            page.SetText(name, value);
        page.Build(c.lines);
        if (c.onPage) c.onPage(page);
        page.host.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(page.page.RunChecks(page.parser), c.result);
        EXPECT_EQ(page.host.windows, c.windows);
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(page.ValueText(name), value) << name;
    }
}

TEST(PageChecks, TestLines) {
    const std::vector<std::string> amount = {"FLOAT|KWOTA", "TEST_BEGIN",     "TEST|KWOTA<1000|Kwota za duża",
                                             "SET|Z|5",     "TEST|1=1|Druga", "TEST_END"};
    RunCases({
        {"no check block", {"EDIT|E", "TEXT|x"}, {}, {}, {}, true},
        {"failing TEST stops the block",
         amount,
         {{"KWOTA", "1500"}},
         {},
         {"Uwaga: Kwota za duża"},
         false,
         {{"Z", "0"}}},
        {"passing TEST goes on", amount, {{"KWOTA", "500"}}, {}, {}, true, {{"Z", "5"}}},
        {"message line breaks",
         {"TEST_BEGIN", "TEST|1=2|Pierwsza\\nDruga", "TEST_END"},
         {},
         {},
         {"Uwaga: Pierwsza\r\nDruga"},
         false},
        {"empty message", {"TEST_BEGIN", "TEST|1=2", "TEST_END"}, {}, {}, {"Uwaga: "}, false},
        // The field's shown value enters the condition, also for the amount the user typed.
        {"field shown value",
         {"FLOAT|KWOTA", "TEST_BEGIN", "TEST|KWOTA<1000|Kwota za duża", "TEST_END"},
         {},
         {},
         {"Uwaga: Kwota za duża"},
         false,
         {{"KWOTA", "1500"}},
         [](TestPage& p) { p.page.SetAmount(p.Find(ControlKind::Amount, "KWOTA"), 1500); }},
    });
}

TEST(PageChecks, QuestionAnswersThatKeepTheUserOnThePage) {
    std::vector<CheckCase> cases;
    struct Row {
        std::string line;
        Answer answer;
        bool result;
    };
    const std::vector<Row> rows = {
        // Three fields or "YES": Yes keeps the user.
        {"QUESTION|X=1|Czy na pewno?", Answer::Yes, false},
        {"QUESTION|X=1|Czy na pewno?", Answer::No, true},
        {"QUESTION|X=1|Czy na pewno?", Answer::Closed, true},
        {"QUESTION|X=1|Czy na pewno?|YES", Answer::Yes, false},
        {"QUESTION|X=1|Czy na pewno?|YES", Answer::No, true},
        // Anything else, an empty field included: No keeps the user.
        {"QUESTION|X=1|Czy na pewno?|NO", Answer::No, false},
        {"QUESTION|X=1|Czy na pewno?|NO", Answer::Yes, true},
        {"QUESTION|X=1|Czy na pewno?|", Answer::No, false},
        {"QUESTION|X=1|Czy na pewno?|yes", Answer::No, false},
        {"QUESTION|X=1|Czy na pewno?|", Answer::Closed, true},
    };
    for (const Row& row : rows) {
        const bool stays = !row.result;
        cases.push_back({row.line + " answered " + std::to_string(static_cast<int>(row.answer)),
                         {"TEST_BEGIN", row.line, "SET|Z|1", "TEST_END"},
                         {{"X", "0"}},
                         {row.answer},
                         {"? Uwaga: Czy na pewno?"},
                         row.result,
                         // A question that keeps the user ends the block.
                         {{"Z", stays ? "0" : "1"}}});
    }
    cases.push_back({"condition holds", {"TEST_BEGIN", "QUESTION|X=1|Czy?", "TEST_END"}, {{"X", "1"}}, {}, {}, true});
    // Nothing on a read-only page can be answered differently: its questions stay unasked.
    cases.push_back({"read-only page",
                     {"TEST_BEGIN", "QUESTION|X=1|Czy?", "TEST|X=0|Zostań", "TEST_END"},
                     {{"X", "0"}},
                     {Answer::Yes},
                     {},
                     true,
                     {},
                     [](TestPage& p) { p.page.MakeReadOnly(); }});
    RunCases(cases);
}

// TESTID checks identifiers in the block: what a field shows, or a named value of an
// earlier page; blank values pass, a wrong one keeps the user with the line's message.
TEST(PageChecks, IdentifierLines) {
    const std::vector<std::string> pesel = {"EDIT|P|120|PESEL:||||11|||PESEL", "TEST_BEGIN", "TESTID|PESEL|P|Zły PESEL",
                                            "SET|Z|1", "TEST_END"};
    const std::vector<std::string> nip = {"EDIT|N|120|NIP:||||13", "TEST_BEGIN", "TESTID|NIP|N|Zły NIP", "TEST_END"};
    const std::vector<std::string> birth = {"EDITDATE|D|100|Data urodzenia:|", "TEST_BEGIN",
                                            "TESTID|BIRTH|P;D|Data nie zgadza się z numerem PESEL", "TEST_END"};
    const auto typed = [](const char* key, const char* text) {
        return [=](TestPage& p) { p.page.SetText(p.Find(ControlKind::Edit, key), Cp(text)); };
    };
    const auto dated = [](const char* text) {
        return [=](TestPage& p) { p.page.SetText(p.Find(ControlKind::Date, "D"), text); };
    };
    RunCases({
        {"valid PESEL", pesel, {}, {}, {}, true, {{"Z", "1"}}, typed("P", "44051401359")},
        {"bad check digit", pesel, {}, {}, {"Uwaga: Zły PESEL"}, false, {{"Z", "0"}}, typed("P", "12345678901")},
        {"ten digits", pesel, {}, {}, {"Uwaga: Zły PESEL"}, false, {}, typed("P", "4405140135")},
        {"blank PESEL passes", pesel, {}, {}, {}, true},
        {"valid NIP with dashes", nip, {}, {}, {}, true, {}, typed("N", "123-456-32-18")},
        {"bad NIP", nip, {}, {}, {"Uwaga: Zły NIP"}, false, {}, typed("N", "1234563219")},
        {"birth date agrees", birth, {{"P", "44051401359"}}, {}, {}, true, {}, dated("14-05-1944")},
        {"birth date differs",
         birth,
         {{"P", "44051401359"}},
         {},
         {"Uwaga: Data nie zgadza się z numerem PESEL"},
         false,
         {},
         dated("15-05-1944")},
        // Months 21-32 are the 2000s.
        {"born in 2005", birth, {{"P", "05231412341"}}, {}, {}, true, {}, dated("14-03-2005")},
        {"wrong century",
         birth,
         {{"P", "05231412341"}},
         {},
         {"Uwaga: Data nie zgadza się z numerem PESEL"},
         false,
         {},
         dated("14-03-1905")},
        {"no date yet", birth, {{"P", "44051401359"}}, {}, {}, true},
        {"PESEL wrong on its own", birth, {{"P", "12345678901"}}, {}, {}, true, {}, dated("01-01-1980")},
        // A bank account: 26 digits whose first two check the rest, as a named value here.
        {"account",
         {"TEST_BEGIN", "TESTID|NRB|K|Zły rachunek", "TEST_END"},
         {{"K", "59 1010 1010 0123 4567 8901 2345"}},
         {},
         {},
         true},
        {"account with a wrong digit",
         {"TEST_BEGIN", "TESTID|NRB|K|Zły rachunek", "TEST_END"},
         {{"K", "59101010100123456789012346"}},
         {},
         {"Uwaga: Zły rachunek"},
         false},
        {"account too short",
         {"TEST_BEGIN", "TESTID|NRB|K|Zły rachunek", "TEST_END"},
         {{"K", "5910101010"}},
         {},
         {"Uwaga: Zły rachunek"},
         false},
    });
}

TEST(PageChecks, InformationLines) {
    RunCases({
        // Both failing INFO lines show; the page stays and its fields show the named values again.
        {"two failing INFO lines",
         {"FLOAT|KW", "TEST_BEGIN", "SET|KW|KW * 2", "INFO|A=1|Pierwsza {KW / 3}", "INFO|B=1|Druga\\nlinia",
          "TEST_END"},
         {{"KW", "100"}},
         {},
         {"Informacja: Pierwsza 66,66", "Informacja: Druga\r\nlinia"},
         false,
         {{"KW", "200"}}},
        {"NOTIF lets the user go",
         {"TEST_BEGIN", "NOTIF|A=1|Tylko {B}", "TEST_END"},
         {{"B", "2,5"}},
         {},
         {"Informacja: Tylko 2,5"},
         true},
        {"passing INFO shows nothing", {"TEST_BEGIN", "INFO|1=1|x", "TEST_END"}, {}, {}, {}, true},
    });
}

TEST(PageChecks, FailedInformationReloadsTheFields) {
    TestPage page;
    page.SetText("KW", "100");
    page.Build({"FLOAT|KW", "EDIT|E", "TEST_BEGIN", "SET|KW|KW * 2", "SET|E|\"nowy\"", "INFO|1=2|x", "TEST_END"});
    page.page.SetText(page.Find(ControlKind::Edit, "E"), "wpisany");
    EXPECT_FALSE(page.page.RunChecks(page.parser));
    EXPECT_EQ(page.Get(ControlKind::Amount, "KW").amount, 200);
    EXPECT_EQ(page.Get(ControlKind::Edit, "E").text, "nowy");

    // Without a failed INFO the fields stay as the user left them.
    TestPage other;
    other.SetText("KW", "100");
    other.Build({"FLOAT|KW", "TEST_BEGIN", "SET|KW|KW * 2", "TEST_END"});
    EXPECT_TRUE(other.page.RunChecks(other.parser));
    EXPECT_EQ(other.Get(ControlKind::Amount, "KW").amount, 100);
    EXPECT_EQ(other.ValueText("KW"), "200");
}

TEST(PageChecks, BlockKeywordsAndBlocks) {
    const std::vector<std::string> branches = {"TEST_BEGIN",        "IF|A=1", "SET|R|1", "ELSE",
                                               "SETROUND|R|10 / 3", "ENDIF",  "SET|E|",  "TEST_END"};
    RunCases({
        {"IF taken", branches, {{"A", "1"}}, {}, {}, true, {{"R", "1"}, {"E", ""}}},
        {"ELSE taken", branches, {{"A", "0"}}, {}, {}, true, {{"R", "3,33"}}},
        // A TEST_BEGIN line with trailing spaces opens a block; in lower case it does not.
        {"trailing spaces", {"EDIT|E", "TEST_BEGIN   ", "TEST|1=2|Stop", "TEST_END"}, {}, {}, {"Uwaga: Stop"}, false},
        {"lower case", {"test_begin", "TEST|1=2|Stop", "TEST_END"}, {}, {}, {}, true},
        // Inside a block keywords are compared as written.
        {"lower-case keyword", {"TEST_BEGIN", "test|1=2|Stop", "TEST_END"}, {}, {}, {}, true},
        {"unknown keyword", {"TEST_BEGIN", "SETV|V|1", "TEXT|x", "TEST_END"}, {}, {}, {}, true, {{"V", "0"}}},
        // Lines between blocks are ignored; a later block runs too.
        {"two blocks",
         {"TEST_BEGIN", "TEST_END", "TEST|1=2|Poza", "TEST_BEGIN", "TEST|1=2|Drugi blok", "TEST_END"},
         {},
         {},
         {"Uwaga: Drugi blok"},
         false},
        // IF reads the named value (a disabled field is not stored), TEST reads the field.
        {"IF does not substitute fields",
         {"FLOAT|A||||1=2", "TEST_BEGIN", "IF|A=1", "TEST|1=2|IF widzi pole", "ENDIF", "TEST|A=1|TEST nie widzi pola",
          "TEST_END"},
         {{"A", "0"}},
         {},
         {},
         true,
         {{"A", "0"}},
         [](TestPage& p) { p.page.SetAmount(p.Find(ControlKind::Amount, "A"), 1); }},
        // Each TEST_BEGIN stores the fields first.
        {"fields stored at TEST_BEGIN",
         {"EDIT|E", "TEST_BEGIN", "TEST|1=1|x", "TEST_END"},
         {},
         {},
         {},
         true,
         {{"E", "wpisany"}},
         [](TestPage& p) { p.page.SetText(p.Find(ControlKind::Edit, "E"), "wpisany"); }},
    });
}

TEST(PageChecks, FieldsInConditions) {
    RunCases({
        {"list showing żonaty",
         {"COMBO|STAN|||||||stan.txt", "TEST_BEGIN", "TEST|STAN=\"żonaty\"|Nie", "TEST_END"},
         {{"STAN", "żonaty"}},
         {},
         {},
         true},
        {"list showing wolny",
         {"COMBO|STAN|||||||stan.txt", "TEST_BEGIN", "TEST|STAN=\"żonaty\"|Nie", "TEST_END"},
         {{"STAN", "wolny"}},
         {},
         {"Uwaga: Nie"},
         false},
        {"blank text counts as 0",
         {"EDIT|T", "TEST_BEGIN", "TEST|T=0|Nie zero", "TEST_END"},
         {{"T", "   "}},
         {},
         {},
         true},
        {"one-letter field last",
         {"FLOAT|X", "FLOAT|A", "TEST_BEGIN", "TEST|X<A|Nie mniej", "TEST_END"},
         {{"X", "5"}, {"A", "7"}},
         {},
         {},
         true},
    });
}

TEST(PageChecks, SubstituteFieldValuesPutsInWhatTheFieldsShow) {
    TestPage page;
    page.WriteList("stan.txt", {"wolny", "żonaty"});
    page.SetText("X", "5");
    page.SetText("A", "7");
    page.SetText("T", "   ");
    page.SetText("STAN", "żonaty");
    page.SetText("N", "N");
    page.SetText("P", "Q");
    page.SetText("Q", "P");
    page.SetText("KW", "1234,5");
    page.SetText("D", "01-02-2016");
    page.Build({"FLOAT|X", "FLOAT|A", "EDIT|T", "COMBO|STAN|||||||stan.txt", "EDIT|N", "EDIT|P", "EDIT|Q", "FLOAT|KW",
                "CHOICE|CHECK|K|DEFAULT|k", "EDITDATE|D", "GROUP_BEGIN|G|20|G1|", "GROUP_END", "EDIT|L||Etykieta"});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"X<A", "5<7"},
        {"X < A", "5 < 7"},
        {"STAN=\"żonaty\"", "\"żonaty\"=\"żonaty\""},
        {"T=0", "0=0"},
        {"KW>1000", "1234,5>1000"},
        {"K=1", "1=1"},
        {"D=\"01-02-2016\"", "\"01-02-2016\"=\"01-02-2016\""},
        {"(X>0)&(A>0)", "(5>0)&(7>0)"},
        // "&" is no delimiter: "0&A" is one word.
        {"X>0&A>0", "5>0&A>0"},
        // Names that are no field's key stay; group boxes and labels never match.
        {"Z>0", "Z>0"},
        {"G1=0", "G1=0"},
        // A name is replaced where it stands as a word, not inside a longer name before it.
        {"(BA>0)&(A>0)", "(BA>0)&(7>0)"},
        // A value holding its own name is put in once.
        {"N=1", "N=1"},
    };
    for (const auto& [condition, expected] : cases) {
        SCOPED_TRACE(condition);
        EXPECT_EQ(Utf(page.page.SubstituteFieldValues(Cp(condition))), expected);
    }
    // Values holding each other's names end too, whatever they leave.
    (void)page.page.SubstituteFieldValues("P=Q");
    EXPECT_EQ(page.page.FieldTestValue("G1"), std::nullopt);
    EXPECT_EQ(page.page.FieldTestValue("brak"), std::nullopt);
}

#if !defined(_WIN32)
// A word of spaces (between "=" and "(") trims to nothing; an input field without a
// name must not be matched to it over and over.
TEST(PageChecks, WordOfSpacesBesideAFieldWithoutNameEnds) {
    TestPage page;
    page.Build({"FLOAT|", "TEST_BEGIN", "TEST|A = (1)|x", "TEST_END"});
    EXPECT_TRUE(testing::EndsInChild([&] { (void)page.page.SubstituteFieldValues("A = (1)"); }))
        << "SubstituteFieldValues did not finish";
    EXPECT_TRUE(testing::EndsInChild([&] { page.page.RunChecks(page.parser); })) << "RunChecks did not finish";
}
#endif

TEST(PageChecks, FieldTestValueIgnoresTheEnabledState) {
    TestPage page;
    page.SetText("F", "3");
    page.Build({"FLOAT|F||||1=2", "EDIT|E||||1=2", "CHOICE|CHECK|K|DEFAULT|k||1=2"});
    EXPECT_EQ(page.page.FieldTestValue("F"), "3");
    EXPECT_EQ(page.page.FieldTestValue("E"), "0");
    EXPECT_EQ(page.page.FieldTestValue("K"), "1");
}

TEST(PageChecks, EvaluationErrorStopsTheChecks) {
    TestPage page;
    page.Build({"TEST_BEGIN", "SET|A|5", "SET|B|1 / 0", "SET|C|1", "TEST_END"});
    EXPECT_THROW(page.page.RunChecks(page.parser), DivisionError);
    EXPECT_EQ(page.ValueText("A"), "5");
    EXPECT_EQ(page.ValueText("C"), "0");
}

TEST(PageChecks, CommandsInTheBlock) {
    TestPage page;
    page.Build({"TEST_BEGIN", "CMD|AUTOSAVE", "IF|1=2", "CMD|AUTOSAVE", "ENDIF", "TEST_END"});
    EXPECT_TRUE(page.page.RunChecks(page.parser));
    EXPECT_EQ(page.host.commands, std::vector<int>{kCommandAutoSave});
}

}  // namespace
}  // namespace zeznik::pages
