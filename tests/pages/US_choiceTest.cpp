// The chooser of tax offices and organisations, driven headlessly: list modes, entries
// and their order, filters, search, details, result texts, the tax-office edit and
// writing the list back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "pages/core/US_choice.h"
#include "pages/core/US_edit.h"
#include "tests/support/TestSupport.h"

namespace zeznik::pages {

// Readable failure output for the model's value types (their text is Windows-1250).
static void PrintTo(const TaxOfficeData& data, std::ostream* out) {
    *out << "{" << Cp1250ToUtf8(data.name) << " | " << Cp1250ToUtf8(data.address) << " | " << Cp1250ToUtf8(data.account)
         << "}";
}
// gtest finds these PrintTo overloads in the types' namespace, so a failed comparison prints the
// Windows-1250 fields as UTF-8 rather than raw bytes.
static void PrintTo(const ChoiceDetails& details, std::ostream* out) {
    *out << "{" << Cp1250ToUtf8(details.telephone) << " | " << Cp1250ToUtf8(details.krs) << " | "
         << Cp1250ToUtf8(details.address) << " | " << Cp1250ToUtf8(details.activity) << " | "
         << Cp1250ToUtf8(details.webTarget) << "}";
}

namespace {

using test::ProgramFolder;

// Converts each UTF-8 literal to Windows-1250 and keeps the order, so the fixtures match the bytes
// the model reads from list files. An empty literal stays as an empty line.
StringArray Cp(std::initializer_list<std::string_view> utf8) {
    StringArray lines;
    for (const std::string_view line : utf8)
        lines.push_back(Utf8ToCp1250(line));
    return lines;
}

// The single-text form, used to compare with entry texts and to look them up; the model holds
// those in Windows-1250.
std::string Cp(std::string_view utf8) { return Utf8ToCp1250(utf8); }

// Fictional organisations in file order: a blank line among them, one line too short
// to carry details, and names whose Polish order differs from their byte order.
const StringArray kOrganisations = Cp({
    "Towarzystwo Przyjaciół Książki|ul. Kwiatowa 3, 31-001 Kraków|0000333333|Kraków|małopolskie|12 333 33 33||"
    "kultura",
    "Fundacja Ślężańska|Rynek 1, 55-050 Sobótka|0000444444|Sobótka|dolnośląskie|||ekologia",
    "",
    "Stowarzyszenie Biegaczy 2016|ul. Polna 2, 30-002 Kraków|0000222222|Kraków|małopolskie||www.biegacze.example.pl|"
    "sport",
    "Fundacja Łąka|  ul. Leśna 5, 00-001 Warszawa  |0000111111|Warszawa|mazowieckie|22 111 11 11|"
    "www.laka.example.pl|ochrona przyrody",
    "Fundacja Szkoła Życia|ul. Szkolna 9, 31-002 Kraków|0000555555|Kraków|małopolskie|12 555 55 55||edukacja",
    "Fundacja Zdrowie|ul. Ogrodowa 1, 32-020 Wieliczka|0000666666|Wieliczka|małopolskie|||zdrowie",
    "Fundacja Krótka|ul. Krótka 1, 31-003 Kraków|0000777777|Kraków|małopolskie",
});

// Tax offices (real names, made-up addresses and accounts); the last line has eight fields.
const StringArray kTaxOffices = Cp({
    "URZĄD SKARBOWY W BOLESŁAWCU ul. Przykładowa 1, 59-700 Bolesławiec|ul. Przykładowa 1, 59-700 Bolesławiec|"
    "11 1010 0000 0000 0000 0000 0202|Bolesławiec|dolnośląskie||||URZĄD SKARBOWY W BOLESŁAWCU|0202",
    "URZĄD SKARBOWY W BIAŁOBRZEGACH ul. Przykładowa 2, 26-800 Białobrzegi|ul. Przykładowa 2, 26-800 Białobrzegi|"
    "11 1010 0000 0000 0000 0000 1402|Białobrzegi|mazowieckie||||URZĄD SKARBOWY W BIAŁOBRZEGACH|1402",
    "URZĄD SKARBOWY W CIECHANOWIE ul. Przykładowa 3, 06-400 Ciechanów|ul. Przykładowa 3, 06-400 Ciechanów|"
    "11 1010 0000 0000 0000 0000 1403|Ciechanów|mazowieckie||||URZĄD SKARBOWY W CIECHANOWIE|1403",
    "URZĄD SKARBOWY WARSZAWA-BEMOWO ul. Przykładowa 4, 01-001 Warszawa|ul. Przykładowa 4, 01-001 Warszawa|"
    "11 1010 0000 0000 0000 0000 1431|Warszawa|mazowieckie||||URZĄD SKARBOWY WARSZAWA-BEMOWO|1431",
    "URZĄD SKARBOWY KRAKÓW-PODGÓRZE ul. Przykładowa 5, 30-001 Kraków|ul. Przykładowa 5, 30-001 Kraków|"
    "11 1010 0000 0000 0000 0000 1210|Kraków|małopolskie|||",
});

// A program folder holding one list, and the chooser on it.
class Chooser : public testing::Test {
protected:
    // Each test gets a fresh program folder, and the model works over its engine path. WriteScript
    // therefore puts lists where LoadList looks for them.
    Chooser() : model(folder.EnginePath()) {}

    // Writes NAME.pit either joined plainly or in the scrambled form, then names the list and
    // loads it. A test that changes the chosen text or the user folder afterwards calls LoadList
    // again itself.
    void Load(const StringArray& lines, bool scrambled = false, const std::string& name = "opp") {
        folder.WriteScript(name + ".pit", scrambled ? test::ScrambledFile(lines) : JoinLines(lines));
        model.SetListName(name);
        model.LoadList();
    }

    // Entry texts in the model's current order, which is sorted and filtered, converted to UTF-8
    // for readable failures.
    std::vector<std::string> EntryTexts() const {
        std::vector<std::string> texts;
        for (const ChoiceEntry& entry : model.Entries())
            texts.push_back(Cp1250ToUtf8(entry.text));
        return texts;
    }
    static std::vector<std::string> Utf8(const StringArray& items) {
        std::vector<std::string> texts;
        for (const std::string& item : items)
            texts.push_back(Cp1250ToUtf8(item));
        return texts;
    }
    // An empty string means no selection; the search and result tables use "" the same way.
    std::string Selected() const {
        return model.ItemIndex() ? Cp1250ToUtf8(model.Entries()[*model.ItemIndex()].text) : std::string();
    }
    // Selects through the list box click handler, so details and search text update as they do for
    // a user's click. A missing text fails the test but returns from this helper only, and the
    // caller carries on.
    void Select(std::string_view utf8) {
        const auto& entries = model.Entries();
        const auto at = std::find_if(entries.begin(), entries.end(),
                                     [&](const ChoiceEntry& entry) { return entry.text == Cp(utf8); });
        ASSERT_NE(at, entries.end()) << utf8;
        model.sListBox1Click(static_cast<std::size_t>(at - entries.begin()));
    }
    // Yields the list's size when the text is absent, which is never a valid index.
    static std::size_t IndexOf(const StringArray& items, std::string_view utf8) {
        return static_cast<std::size_t>(std::find(items.begin(), items.end(), Cp(utf8)) - items.begin());
    }

    // Declared before the model because members are built in declaration order and the model's
    // constructor reads folder.EnginePath().
    ProgramFolder folder;
    TForm5Model model;
};

// --- Modes ---

struct ModeCase {
    const char* name;
    std::optional<StringArray> lines;  // std::nullopt: no list file at all
    bool officeMode;
    // Expected visibility of the details, in the order activity (eighth field), web (seventh),
    // telephone (sixth), as the single-field rows show. Office-mode rows expect the default.
    DetailVisibility visibility;
};

class ChooserMode : public Chooser, public testing::WithParamInterface<ModeCase> {};

// In these rows the chooser works on organisations only when a line reaches the eighth field and
// fills at least one detail field. The seven-field line, the office list with its empty detail
// fields, an empty file and a missing file all give office mode. The search caption follows the
// mode.
TEST_P(ChooserMode, FollowsTheDetailFieldsOfLongEnoughLines) {
    const ModeCase& c = GetParam();
    if (c.lines) {
        Load(*c.lines);
    } else {
        model.SetListName("opp");
        model.LoadList();
    }
    EXPECT_EQ(model.OfficeMode(), c.officeMode);
    EXPECT_EQ(model.Visibility(), c.visibility);
    EXPECT_EQ(Cp1250ToUtf8(model.SearchCaption()), c.officeMode ? "Nazwa:" : "Nazwa lub pełny numer KRS:");
}

// Each row's name field becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Lists, ChooserMode,
    testing::Values(ModeCase{"TaxOffices", kTaxOffices, true, {}},
                    ModeCase{"Organisations", kOrganisations, false, {true, true, true}},
                    ModeCase{"ActivityOnly", StringArray{"A|a|1|c|v|||x"}, false, {true, false, false}},
                    ModeCase{"WebOnly", StringArray{"A|a|1|c|v||w|"}, false, {false, true, false}},
                    ModeCase{"TelephoneOnly", StringArray{"A|a|1|c|v|t||"}, false, {false, false, true}},
                    ModeCase{"DetailsOnSevenFields", StringArray{"A|a|1|c|v|t|w"}, true, {}},
                    ModeCase{"EmptyFile", StringArray{}, true, {}}, ModeCase{"NoFile", std::nullopt, true, {}}),
    [](const testing::TestParamInfo<ModeCase>& row) { return row.param.name; });

// Without a list the chooser has no entries. The chosen text still seeds the search field, and the
// timer finds nothing to select.
TEST_F(Chooser, MissingListGivesAnEmptyChooserThatChoosesNothing) {
    model.SetChosenText("US Warszawa");
    model.SetListName("");  // a chooser opened without a list name
    model.LoadList();
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_EQ(model.SearchText(), "US Warszawa");
    model.FormShow();
    model.Timer1Timer();
    // OK with nothing selected returns Ok and clears the chosen text rather than keeping "US
    // Warszawa".
    EXPECT_EQ(model.sBitBtn1Click(), ChooserResult::Ok);
    EXPECT_EQ(model.ChosenText(), "");
}

// --- Entries, drop-down lists and filters ---

TEST_F(Chooser, EntriesAreSortedInPolishOrderAndCarryTheirKeys) {
    // ListLines gives the unscrambled lines in file order, blank and short lines included. Entries
    // are sorted, and only the blank line is missing from them (seven of eight lines).
    Load(kOrganisations, true);
    EXPECT_TRUE(model.Scrambled());
    EXPECT_EQ(model.ListLines(), kOrganisations);
    EXPECT_EQ(EntryTexts(), (std::vector<std::string>{
                                "Fundacja Krótka", "Fundacja Łąka", "Fundacja Szkoła Życia", "Fundacja Ślężańska",
                                "Fundacja Zdrowie", "Stowarzyszenie Biegaczy 2016", "Towarzystwo Przyjaciół Książki"}));
    std::vector<std::string> keys;
    for (const ChoiceEntry& entry : model.Entries())
        keys.push_back(entry.object.Key);
    // Each key is the line's third field, the KRS number, so the keys follow the sorted entries
    // and not the file order.
    EXPECT_EQ(keys, (std::vector<std::string>{"0000777777", "0000111111", "0000555555", "0000444444", "0000666666",
                                              "0000222222", "0000333333"}));
    EXPECT_FALSE(model.ItemIndex());
    EXPECT_FALSE(model.EditEnabled());
}

// Each pair is checked both ways, so the order is strict. Letters compare ignoring case, and "ABC"
// before "abc" breaks the tie of otherwise equal texts. Digits and spaces come before letters, a
// prefix before its longer text, and "é" after every Polish letter.
TEST_F(Chooser, PolishOrderIgnoresCaseAndPlacesDiacriticsAfterTheirLetter) {
    const std::vector<std::pair<const char*, const char*>> ordered = {
        {"a", "ą"},     {"ą", "b"},     {"Lz", "Ła"}, {"łz", "M"}, {"Sz", "Śa"},  {"Zz", "Źa"}, {"źz", "Ża"},
        {"abc", "ABD"}, {"ABC", "abc"}, {"1", "a"},   {" z", "a"}, {"ab", "abc"}, {"Zz", "é"},
    };
    for (const auto& [less, more] : ordered) {
        EXPECT_TRUE(PolishLess(Cp(less), Cp(more))) << less << " < " << more;
        EXPECT_FALSE(PolishLess(Cp(more), Cp(less))) << more << " !< " << less;
    }
}

TEST_F(Chooser, VoivodeshipAndCityListsFilterTheEntries) {
    // "wszystkie..." heads both lists, before the places sorted in Polish order.
    Load(kTaxOffices);
    // Built from the fifth field with duplicates removed, and the cities from the fourth. Kraków
    // comes from the eight-field line, which still carries both places.
    EXPECT_EQ(Utf8(model.Voivodeships()),
              (std::vector<std::string>{"wszystkie...", "dolnośląskie", "małopolskie", "mazowieckie"}));
    EXPECT_EQ(Utf8(model.Cities()), (std::vector<std::string>{"wszystkie...", "Białobrzegi", "Bolesławiec", "Ciechanów",
                                                              "Kraków", "Warszawa"}));
    // Both lists start on their "wszystkie..." item, which filters nothing.
    EXPECT_EQ(model.VoivodeshipIndex(), IndexOf(model.Voivodeships(), "wszystkie..."));
    EXPECT_EQ(model.CityIndex(), IndexOf(model.Cities(), "wszystkie..."));

    // An entry is selected first to show that a voivodeship change drops the selection.
    Select("URZĄD SKARBOWY W CIECHANOWIE ul. Przykładowa 3, 06-400 Ciechanów");
    // Choosing a voivodeship narrows the cities to its own and resets the city filter. It leaves
    // the three mazowieckie offices and clears the selection, search text, details and the edit
    // button.
    model.sComboBox1Click(IndexOf(model.Voivodeships(), "mazowieckie"));
    EXPECT_EQ(Utf8(model.Cities()), (std::vector<std::string>{"wszystkie...", "Białobrzegi", "Ciechanów", "Warszawa"}));
    EXPECT_EQ(model.CityIndex(), IndexOf(model.Cities(), "wszystkie..."));
    EXPECT_EQ(model.Entries().size(), 3u);
    EXPECT_EQ(model.SearchText(), "");
    EXPECT_FALSE(model.ItemIndex());
    EXPECT_EQ(model.Details(), ChoiceDetails{});
    EXPECT_FALSE(model.EditEnabled());

    // The city filter works on top of the voivodeship filter.
    model.sComboBox2Click(IndexOf(model.Cities(), "Warszawa"));
    EXPECT_EQ(EntryTexts(),
              (std::vector<std::string>{"URZĄD SKARBOWY WARSZAWA-BEMOWO ul. Przykładowa 4, 01-001 Warszawa"}));
    model.sComboBox2Click(IndexOf(model.Cities(), "wszystkie..."));
    EXPECT_EQ(model.Entries().size(), 3u);

    // A new voivodeship starts the city list again, whatever city was chosen.
    model.sComboBox2Click(IndexOf(model.Cities(), "Warszawa"));
    model.sComboBox1Click(IndexOf(model.Voivodeships(), "dolnośląskie"));
    EXPECT_EQ(Utf8(model.Cities()), (std::vector<std::string>{"wszystkie...", "Bolesławiec"}));
    EXPECT_EQ(model.Entries().size(), 1u);

    // Going back to every voivodeship shows all five offices and all five cities, plus the heading
    // item.
    model.sComboBox1Click(IndexOf(model.Voivodeships(), "wszystkie..."));
    EXPECT_EQ(model.Entries().size(), kTaxOffices.size());
    EXPECT_EQ(model.Cities().size(), 6u);
}

// --- Search ---

struct SearchCase {
    const char* name;
    const char* preselected;  // entry selected before the search, or ""
    const char* typed;
    const char* selected;  // entry selected after it, or ""
};

class ChooserSearch : public Chooser, public testing::WithParamInterface<SearchCase> {};

// Typing only marks a search as pending; the timer runs it. The first entry in sorted order whose
// name contains the text, in any letter case, is selected, or else the one whose key equals the
// text. A result text "name KRS:number" falls back to its number when the name no longer matches.
// When nothing matches, the earlier selection stays.
TEST_P(ChooserSearch, SelectsTheFirstEntryByNamePartOrKey) {
    const SearchCase& c = GetParam();
    Load(kOrganisations);
    // An empty C string in the table means nothing is preselected.
    if (*c.preselected != '\0') Select(c.preselected);
    model.sEdit1KeyUp(Cp(c.typed));
    EXPECT_TRUE(model.SearchPending());
    model.Timer1Timer();
    EXPECT_FALSE(model.SearchPending());
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Cp1250ToUtf8(model.SearchText()), c.typed);  // the typed text stays, not the entry's
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ChooserSearch,
    testing::Values(SearchCase{"FirstInListOrder", "", "fundacja", "Fundacja Krótka"},
                    SearchCase{"PolishLettersIgnoringCase", "", "ślęż", "Fundacja Ślężańska"},
                    SearchCase{"NamePartInTheMiddle", "", "szkoła ż", "Fundacja Szkoła Życia"},
                    SearchCase{"FullKrsNumber", "", "0000222222", "Stowarzyszenie Biegaczy 2016"},
                    SearchCase{"DigitsOfAName", "", "2016", "Stowarzyszenie Biegaczy 2016"},
                    SearchCase{"ResultTextByName", "", "Fundacja Zdrowie KRS:0000666666", "Fundacja Zdrowie"},
                    SearchCase{"ResultTextByNumber", "", "Fundacja Stara Nazwa KRS:0000444444", "Fundacja Ślężańska"},
                    SearchCase{"PartOfANumberKeepsTheSelection", "Fundacja Łąka", "00001", "Fundacja Łąka"},
                    SearchCase{"NoMatchKeepsNoSelection", "", "xyz", ""},
                    SearchCase{"EmptyTextSelectsNothing", "", "", ""}),
    [](const testing::TestParamInfo<SearchCase>& row) { return row.param.name; });

// A result text given before loading becomes the search text. FormShow only schedules the search,
// and the entry is selected when the timer fires. OK then rebuilds the same result text.
TEST_F(Chooser, ReopeningOnAResultTextSelectsThatEntryOnceTheTimerFires) {
    folder.WriteScript("opp.pit", JoinLines(kOrganisations));
    model.SetListName("opp");
    model.SetChosenText(Cp("Fundacja Łąka KRS:0000111111"));
    model.LoadList();
    EXPECT_EQ(model.SearchText(), model.ChosenText());
    model.FormShow();
    EXPECT_TRUE(model.SearchPending());
    EXPECT_FALSE(model.ItemIndex());
    model.Timer1Timer();
    EXPECT_EQ(Selected(), "Fundacja Łąka");
    EXPECT_EQ(model.sBitBtn1Click(), ChooserResult::Ok);
    EXPECT_EQ(Cp1250ToUtf8(model.ChosenText()), "Fundacja Łąka KRS:0000111111");
}

// --- Details and results ---

TEST_F(Chooser, DetailsComeFromTheLineWithTheEntrysKey) {
    // The address field's surrounding spaces are trimmed in the details. sBitBtn3Click returns the
    // web target, or nullopt when the line has none, as Ślężańska's does.
    Load(kOrganisations);
    Select("Fundacja Łąka");  // its line comes after a blank line
    EXPECT_EQ(Cp1250ToUtf8(model.SearchText()), "Fundacja Łąka");
    EXPECT_EQ(model.Details(), (ChoiceDetails{"22 111 11 11", "0000111111", Cp("ul. Leśna 5, 00-001 Warszawa"),
                                              "ochrona przyrody", "www.laka.example.pl"}));
    EXPECT_EQ(model.sBitBtn3Click(), "www.laka.example.pl");
    EXPECT_TRUE(model.EditEnabled());

    Select("Fundacja Ślężańska");
    EXPECT_EQ(model.Details().krs, "0000444444");
    EXPECT_EQ(model.sBitBtn3Click(), std::nullopt);

    // A line too short for details shows none, never those of the entry before it.
    Select("Fundacja Łąka");
    Select("Fundacja Krótka");
    EXPECT_EQ(model.Details(), ChoiceDetails{});
    EXPECT_FALSE(model.EditEnabled());
    model.sBitBtn1Click();
    EXPECT_EQ(Cp1250ToUtf8(model.ChosenText()), "Fundacja Krótka KRS:");

    // A click on no item also clears the details and turns the edit button off.
    model.sListBox1Click(std::nullopt);
    EXPECT_EQ(model.Details(), ChoiceDetails{});
    EXPECT_FALSE(model.EditEnabled());
}

struct ResultCase {
    const char* name;
    bool offices;
    const char* selected;  // "" for none
    const char* result;
};

class ChooserResultText : public Chooser, public testing::WithParamInterface<ResultCase> {};

// Cancel keeps the previous chosen text. OK replaces it: an organisation gives "name KRS:number",
// an office its whole entry text, and no selection gives "".
TEST_P(ChooserResultText, DependsOnTheMode) {
    const ResultCase& c = GetParam();
    Load(c.offices ? kTaxOffices : kOrganisations);
    model.SetChosenText("previous");
    if (*c.selected != '\0') Select(c.selected);
    EXPECT_EQ(model.PNGButton1Click(), ChooserResult::Cancel);
    EXPECT_EQ(model.ChosenText(), "previous");
    EXPECT_EQ(model.sBitBtn1Click(), ChooserResult::Ok);
    EXPECT_EQ(Cp1250ToUtf8(model.ChosenText()), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ChooserResultText,
    testing::Values(ResultCase{"Organisation", false, "Fundacja Szkoła Życia", "Fundacja Szkoła Życia KRS:0000555555"},
                    ResultCase{"OrganisationNoneSelected", false, "", ""},
                    ResultCase{"TaxOffice", true, "URZĄD SKARBOWY W BOLESŁAWCU ul. Przykładowa 1, 59-700 Bolesławiec",
                               "URZĄD SKARBOWY W BOLESŁAWCU ul. Przykładowa 1, 59-700 Bolesławiec"},
                    ResultCase{"TaxOfficeNoneSelected", true, "", ""}),
    [](const testing::TestParamInfo<ResultCase>& row) { return row.param.name; });

// --- The tax-office edit ---

TEST(TaxOfficeEditor, RefusesIncompleteData) {
    // The refusal is compared as a whole value: caption and text, both in Windows-1250.
    const MessageText refusal{Cp("BŁĄD"), Cp("Wypełnij wszystkie wymagane dane Urzędu Skarbowego.")};
    EXPECT_EQ(CheckTaxOfficeData({"US", "ul. A 1", "12"}), std::nullopt);
    EXPECT_EQ(CheckTaxOfficeData({" ", " ", " "}), std::nullopt);  // spaces count as content
    EXPECT_EQ(CheckTaxOfficeData({"", "ul. A 1", "12"}), refusal);
    EXPECT_EQ(CheckTaxOfficeData({"US", "", "12"}), refusal);
    EXPECT_EQ(CheckTaxOfficeData({"US", "ul. A 1", ""}), refusal);
}

TEST(TaxOfficeEditor, RebuildsTheLineWithTenFields) {
    struct Case {
        const char* line;
        TaxOfficeData data;
        const char* rebuilt;
    };
    // In the first case the name is trimmed and joined to the trimmed address for the first field.
    // The raw name goes to the ninth field, the raw address to the second, and the city,
    // voivodeship and tenth field stay from the old line. A "|" in the data becomes a space, CR LF
    // becomes two spaces, and fields after the tenth are dropped. An eight-field line gains an
    // empty tenth field.
    const Case cases[] = {
        {"old|a|1|Warszawa|mazowieckie||||old name|1431",
         {" US  Bemowo ", "\tul. A 1 ", "22"},
         "US  Bemowo ul. A 1|\tul. A 1 |22|Warszawa|mazowieckie|||| US  Bemowo |1431"},
        {"old|a|1|Kraków|małopolskie|||", {"US", "ul. B 2", "33"}, "US ul. B 2|ul. B 2|33|Kraków|małopolskie||||US|"},
        {"old|a|1|c|v|||||x|extra", {"US|X", "ul.\r\nC", "4|4"}, "US X ul.  C|ul.  C|4 4|c|v||||US X|x"},
    };
    for (const Case& c : cases) {
        const std::string rebuilt = RebuildTaxOfficeLine(SplitText(c.line, "|"), c.data);
        EXPECT_EQ(rebuilt, c.rebuilt) << c.line;
        EXPECT_EQ(SplitText(rebuilt, "|").size(), kTaxOfficeFieldCount) << c.line;
    }
    // The name comes from the ninth field, so an eight-field line gives an empty name. The address
    // and account come from the second and third fields.
    EXPECT_EQ(TaxOfficeDataOf(SplitText("t|addr|acc|c|v|||", "|")), (TaxOfficeData{"", "addr", "acc"}));
}

class ChooserEdit : public Chooser, public testing::WithParamInterface<bool> {};

TEST_P(ChooserEdit, StoresTheCorrectedOfficeAndSelectsItAgain) {
    const bool scrambled = GetParam();
    Load(kTaxOffices, scrambled, "us");
    model.SetChosenText("typed before");
    model.LoadList();
    Select("URZĄD SKARBOWY WARSZAWA-BEMOWO ul. Przykładowa 4, 01-001 Warszawa");

    std::optional<TaxOfficeData> shown;
    const TaxOfficeData corrected{Cp(" US Warszawa "), Cp("ul. Długa 1"), "11 1010 0000 0000 0000 0000 9999"};
    EXPECT_TRUE(model.sBitBtn4Click([&](const TaxOfficeData& current) {
        shown = current;
        return corrected;
    }));
    EXPECT_EQ(shown, (TaxOfficeData{Cp("URZĄD SKARBOWY WARSZAWA-BEMOWO"), Cp("ul. Przykładowa 4, 01-001 Warszawa"),
                                    "11 1010 0000 0000 0000 0000 1431"}));

    // The first field joins the trimmed name and the address, and the ninth keeps the name with
    // its spaces. The city, the voivodeship and "1431" stay from the old line.
    const std::string edited =
        Cp("US Warszawa ul. Długa 1|ul. Długa 1|11 1010 0000 0000 0000 0000 9999|Warszawa|mazowieckie|||| US "
           "Warszawa |1431");
    StringArray expected = kTaxOffices;
    expected[3] = edited;
    EXPECT_EQ(model.ListLines(), expected);
    EXPECT_EQ(Selected(), "US Warszawa ul. Długa 1");
    // In office mode the details' krs field holds the account, here the corrected one.
    EXPECT_EQ(model.Details().krs, "11 1010 0000 0000 0000 0000 9999");
    EXPECT_TRUE(model.EditEnabled());
    EXPECT_EQ(model.Entries().size(), kTaxOffices.size());

    const std::string written = folder.Read("Dane/us.pit");
    EXPECT_EQ(written, scrambled ? test::ScrambledFile(expected) : JoinLines(expected));
    // A fresh model reading the written file gets the same lines and the same plain or scrambled
    // form.
    TForm5Model reopened(folder.EnginePath());
    reopened.SetListName("us");
    reopened.LoadList();
    EXPECT_EQ(reopened.ListLines(), expected);
    EXPECT_EQ(reopened.Scrambled(), scrambled);
}

INSTANTIATE_TEST_SUITE_P(Lists, ChooserEdit, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "Scrambled" : "Plain"; });

#if !defined(_WIN32)
// With Dane not writable, the edit succeeds by writing a scrambled copy to the root of the user
// folder and leaves the installed file untouched. A later model given the same user folder reads
// that copy.
TEST_F(Chooser, AnInstalledReadOnlyListIsEditedInTheUsersCopy) {
    Load(kTaxOffices, true, "us");
    const std::string before = folder.Read("Dane/us.pit");
    test::TempFolder user;
    // Installed by the system: the program folder cannot be written.
    std::filesystem::permissions(folder.Path() / "Dane", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    model.SetUserFolder(user.EnginePath());
    model.LoadList();
    Select("URZĄD SKARBOWY W CIECHANOWIE ul. Przykładowa 3, 06-400 Ciechanów");
    EXPECT_TRUE(model.sBitBtn4Click([](const TaxOfficeData& current) {
        return TaxOfficeData{Cp("US Ciechanów"), current.address, current.account};
    }));
    // Write permission is given back at once; without it the files in Dane could not be removed.
    std::filesystem::permissions(folder.Path() / "Dane", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(folder.Read("Dane/us.pit"), before);
    EXPECT_EQ(user.Read("us.pit"), test::ScrambledFile(model.ListLines()));

    // The next chooser of this user reads the corrected list.
    TForm5Model reopened(folder.EnginePath());
    reopened.SetUserFolder(user.EnginePath());
    reopened.SetListName("us");
    reopened.LoadList();
    EXPECT_EQ(reopened.ListLines(), model.ListLines());
}
#endif

// The eight-field office has no ninth field, so the editor gets an empty name. The line written
// back has ten fields, and the selection follows the new entry text.
TEST_F(Chooser, EditingAnEightFieldOfficeWritesTenFields) {
    Load(kTaxOffices, false, "us");
    Select("URZĄD SKARBOWY KRAKÓW-PODGÓRZE ul. Przykładowa 5, 30-001 Kraków");
    ASSERT_TRUE(model.sBitBtn4Click([](const TaxOfficeData& current) {
        EXPECT_EQ(current.name, "");
        return TaxOfficeData{Cp("US Podgórze"), current.address, current.account};
    }));
    EXPECT_EQ(SplitText(model.ListLines()[4], "|").size(), kTaxOfficeFieldCount);
    EXPECT_EQ(Selected(), "US Podgórze ul. Przykładowa 5, 30-001 Kraków");
}

// Both a cancelled edit (nullopt) and one with an empty address return false. Neither changes the
// lines in memory or the file on disk.
TEST_F(Chooser, CancelledOrIncompleteEditLeavesTheListAlone) {
    Load(kTaxOffices, true, "us");
    const std::string before = folder.Read("Dane/us.pit");
    Select("URZĄD SKARBOWY W BIAŁOBRZEGACH ul. Przykładowa 2, 26-800 Białobrzegi");
    EXPECT_FALSE(model.sBitBtn4Click([](const TaxOfficeData&) { return std::nullopt; }));
    EXPECT_FALSE(model.sBitBtn4Click([](const TaxOfficeData&) { return TaxOfficeData{"US", "", "1"}; }));
    EXPECT_EQ(model.ListLines(), kTaxOffices);
    EXPECT_EQ(folder.Read("Dane/us.pit"), before);

    // Organisations are never edited.
    Load(kOrganisations);
    Select("Fundacja Łąka");
    bool shown = false;
    EXPECT_FALSE(model.sBitBtn4Click([&](const TaxOfficeData&) {
        shown = true;
        return std::nullopt;
    }));
    EXPECT_FALSE(shown);
}

#if !defined(_WIN32)
// The size limit equals the current file's size and the corrected name is longer, so writing must
// fail with a FileError. The child returns 0 only when the model still holds the old lines and
// entries, 2 when they changed, and 1 when no error was thrown.
TEST_F(Chooser, FailedSaveKeepsTheOldListInTheFileAndTheChooser) {
    Load(kTaxOffices, true, "us");
    const std::string before = folder.Read("Dane/us.pit");
    // The corrected list is longer than the limit, so writing it fails.
    const int status = test::RunWithFileSizeLimit(before.size(), [this] {
        Select("URZĄD SKARBOWY W BIAŁOBRZEGACH ul. Przykładowa 2, 26-800 Białobrzegi");
        try {
            model.sBitBtn4Click([](const TaxOfficeData& current) {
                return TaxOfficeData{current.name + " (poprawiony)", current.address, current.account};
            });
        } catch (const FileError&) {
            return model.ListLines() == kTaxOffices && model.Entries().size() == kTaxOffices.size() ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.Read("Dane/us.pit"), before);
    // Dane holds only us.pit afterwards, with no other file left next to it.
    EXPECT_EQ(folder.FileNames("Dane"), (std::vector<std::string>{"us.pit"}));
}
#endif

// --- Writing the list back ---

class ChooserSave : public Chooser, public testing::WithParamInterface<bool> {};

// Loading copes with LF line ends, spaces around the marker and a file named OPP.pit for the list
// "opp". Saving writes back to that same file, with no second file, in the form JoinLines or
// test::ScrambledFile produces.
TEST_P(ChooserSave, KeepsTheFormAndTheFileName) {
    const bool scrambled = GetParam();
    const StringArray lines = Cp({"Fundacja Łąka|a|1|Łódź|łódzkie|t||", "", "Fundacja B|b|2|c|v|||x"});
    // Read from LF line ends, a marker with spaces around it, and a name in other letter case.
    std::string file;
    // Only the scrambled form starts with the marker line.
    if (scrambled) file = "  " + std::string(kScrambleMarker) + " \n";
    for (const std::string& line : lines)
        file += (scrambled ? ScrambleText(kScramblerKey, line) : line) + "\n";
    folder.WriteScript("OPP.pit", file);
    model.SetListName("opp");
    model.LoadList();
    ASSERT_EQ(model.ListLines(), lines);
    ASSERT_EQ(model.Scrambled(), scrambled);

    model.SaveList();
    EXPECT_EQ(folder.FileNames("Dane"), (std::vector<std::string>{"OPP.pit"}));
    EXPECT_EQ(folder.Read("Dane/OPP.pit"), scrambled ? test::ScrambledFile(lines) : JoinLines(lines));
    model.LoadList();
    EXPECT_EQ(model.ListLines(), lines);
    EXPECT_EQ(model.Scrambled(), scrambled);
}

INSTANTIATE_TEST_SUITE_P(Lists, ChooserSave, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "Scrambled" : "Plain"; });

TEST_F(Chooser, ProgressCountsUnscramblingAndReading) {
    StringArray lines;
    for (int k = 0; k < 250; ++k)
        lines.push_back("US " + std::to_string(k) + "|a|" + std::to_string(k) + "|c|v|||");
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    // Set before Load so that the load's own reports are captured.
    model.SetProgress([&](std::size_t position, std::size_t maximum) { reports.emplace_back(position, maximum); });
    Load(lines, true);
    // The maximum is the same in every report and the positions only grow, so the count runs on
    // across both passes instead of starting again at zero.
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {
        {0, 502}, {100, 502}, {200, 502}, {350, 502}, {450, 502}};
    EXPECT_EQ(reports, expected);
}

}  // namespace
}  // namespace zeznik::pages
