// Page fields: their layout and the values they show, what StoreValues writes for
// each kind, exit checks, yes/no pairs and boxes, and the fields that switch or refill
// other fields. Positions are those of the fixed measurer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/pages/FrameDefTestSupport.h"

namespace zeznik::pages {
namespace {

using testing::Box;
using testing::BoxOf;
using testing::Cp;
using testing::TestPage;
using testing::Utf;

// Converts each of a list control's items to UTF-8, so they can be compared with readable
// literals.
std::vector<std::string> Items(const Control& combo) {
    std::vector<std::string> items;
    for (const std::string& item : combo.items)
        items.push_back(Utf(item));
    return items;
}

// Each row sets KW, builds a single amount line, and checks the amount held, its formatted text
// and the field's width. Text values are read with spaces as group separators and either ',' or
// '.' as the decimal sign. A negative value shows as 0 unless the line carries FORCE_NEGATIVE.
// With the fixed measurer, a width of 100 gives 85, a non-numeric width gives 106, and FLOAT's
// default is 121.
TEST(PageFields, AmountFieldsShowClampedFormattedValues) {
    struct Case {
        std::string line;
        Value value;
        double amount;
        std::string shown;
        int width;
    };
    const std::vector<Case> cases = {
        {"FLOAT|KW", Value::Double(1234567.5), 1234567.5, "1 234 567,50", 121},
        {"FLOAT|KW", Value(), 0, "0", 121},
        {"FLOAT|KW", Value::Text(" 1 234,5 "), 1234.5, "1 234,50", 121},
        {"FLOAT|KW", Value::Text("12.5"), 12.5, "12,50", 121},
        {"FLOAT|KW", Value::Double(-5), 0, "0", 121},
        {"FLOAT|KW||||||FORCE_NEGATIVE", Value::Double(-5), -5, "-5,00", 121},
        {"FLOAT|KW|100", Value::Double(1), 1, "1,00", 85},
        {"FLOAT|KW|abc", Value::Double(1), 1, "1,00", 106},
        {"FLOATOLD|KW", Value::Double(1234567.5), 1234567.5, "1234 567,50", 106},
        {"FLOATOLD|KW|100", Value::Double(0), 0, "0", 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " = " + c.value.ToText());
        TestPage page;
        page.parser.SetValue("KW", c.value);
        page.Build({c.line});
        const Control& field = page.Get(ControlKind::Amount, "KW");
        EXPECT_DOUBLE_EQ(field.amount, c.amount);
        EXPECT_EQ(Utf(field.text), c.shown);
        EXPECT_EQ(field.width, c.width);
    }
}

// A is built twice, the second copy inside an INFO panel, which the ShowAmount check below relies
// on.
TEST(PageFields, AmountFieldClampsWhatTheUserEnters) {
    TestPage page;
    page.Build({"FLOAT|A", "FLOAT|B||||||FORCE_NEGATIVE", "INFO_BEGIN", "FLOAT|A", "INFO_END"});
    const int a = page.Find(ControlKind::Amount, "A");
    const int b = page.Find(ControlKind::Amount, "B");
    page.page.SetAmount(a, -5);
    page.page.LeaveField(a);
    page.page.SetAmount(b, -5);
    page.page.LeaveField(b);
    EXPECT_EQ(page.At(a).amount, 0);
    EXPECT_EQ(page.At(b).amount, -5);
    EXPECT_EQ(page.At(b).text, "-5,00");
    // SetAmount clamps at once, without LeaveField: 2e10 becomes 1e10.
    page.page.SetAmount(a, 2e10);
    EXPECT_EQ(page.At(a).amount, 1e10);

    // The adding machine's total reaches the fields of its key, but not inside a panel.
    page.page.ShowAmount("A", 1234567.5);
    EXPECT_EQ(page.At(a).text, "1 234 567,50");
    // Index 1 picks the second A, the one inside the panel, which keeps 0.
    EXPECT_EQ(page.Get(ControlKind::Amount, "A", 1).amount, 0);
}

// L1 is set to 300 so that G's left operand names a value rather than a number. All positions
// below are in the fixed measurer's pixels.
TEST(PageFields, FieldLayoutDescriptionLabelAndButtons) {
    TestPage page;
    page.SetNumber("L1", 300);
    page.Build({"EDIT|E|200|Imię:|Opis pola", "FLOAT|F||Kwota:||1=2", "EDIT|G||Lewo:||1=1|L1",
                "EDITDATE|D1||Data:||1=1|150", "EDITDATE|D2||Data:||1=1|150|", "COMBO|C"});
    const auto& c = page.page.Controls();
    // The description and label of an EDIT carry its name; other kinds' do not.
    EXPECT_EQ(BoxOf(c[0]), (Box{10, 12, 564, 13}));
    EXPECT_EQ(c[0].key, "E");
    // c[1] is E's label 'Imię:', 25 wide. The field starts at 40, that is 10 + 25 plus a 5-pixel
    // gap, and sits 3 higher than the label because it is 21 tall against the label's 13.
    EXPECT_EQ(BoxOf(c[1]), (Box{10, 26, 25, 13}));
    EXPECT_EQ(c[1].key, "E");
    EXPECT_EQ(BoxOf(page.Get(ControlKind::Edit, "E")), (Box{40, 23, 200, 21}));
    // Disabled with its label; an empty description makes no label and no gap.
    EXPECT_EQ(Utf(c[3].text), "Kwota:");
    EXPECT_EQ(c[3].key, "");
    EXPECT_FALSE(c[3].enabled);
    const Control& amount = page.Get(ControlKind::Amount, "F");
    // The amount field is 121 wide at x=45. Its '+' button follows at 45 + 121 = 166, 18 wide and
    // as tall as the field.
    EXPECT_EQ(BoxOf(amount), (Box{45, 44, 121, 21}));
    EXPECT_FALSE(amount.enabled);
    const Control& plus = page.Get(ControlKind::Plus, "F");
    EXPECT_EQ(BoxOf(plus), (Box{166, 44, 18, 21}));
    EXPECT_EQ(plus.text, "+");
    // The left operand places the field; a date field honours it only on a seven-field line.
    EXPECT_EQ(page.Get(ControlKind::Edit, "G").x, 300);
    EXPECT_EQ(page.Get(ControlKind::Date, "D1").x, 150);
    EXPECT_EQ(page.Get(ControlKind::Date, "D2").x, 40);
    // A COMBO without a width comes out 145 wide.
    EXPECT_EQ(page.Get(ControlKind::Combo, "C").width, 145);
}

// With TestPage(192), E's 100 becomes 200 and the COMBO's default 145 becomes 290. F's 115 becomes
// 200 and G's unset width becomes 242.
TEST(PageFields, FieldWidthsAreScaled) {
    TestPage page(192);
    page.Build({"EDIT|E|100", "FLOAT|F|115", "COMBO|C", "EDIT|G"});
    EXPECT_EQ(page.Get(ControlKind::Edit, "E").width, 200);
    EXPECT_EQ(page.Get(ControlKind::Amount, "F").width, 200);
    EXPECT_EQ(page.Get(ControlKind::Combo, "C").width, 290);
    EXPECT_EQ(page.Get(ControlKind::Edit, "G").width, 242);
}

// Each EDITCHOICE puts a chooser button after its field and, when the line gives one, a clear
// button after that. The button's key joins the line's title and list name with '|'. Here the two
// chooser fields get the tags 1 and 2.
TEST(PageFields, ChooserFieldButtons) {
    TestPage page;
    page.SetText("U", "Pierwszy");
    page.Build({"EDITCHOICE|U|||||||Urzędy|us.txt|Wybierz|Wyczyść", "EDITCHOICE|V||||||3|Tytuł"});
    const int field = page.Find(ControlKind::Edit, "U");
    const Control& chooser = page.Get(ControlKind::Chooser, "Urzędy|us.txt");
    // Four fields or more bring a label (here empty, so 5 wide with its gap); the empty
    // description adds no line above the field.
    EXPECT_EQ(BoxOf(page.At(field)), (Box{15, 10, 121, 21}));
    // Buttons follow with 10-pixel gaps: the field ends at 15 + 121 = 136, so the chooser starts
    // at 146 and, being 45 wide, ends at 191; the clear button starts at 201.
    EXPECT_EQ(BoxOf(chooser), (Box{146, 10, 45, 21}));
    EXPECT_EQ(Utf(chooser.text), "Wybierz");
    EXPECT_EQ(chooser.tag, 1);
    const int clear = page.Find(ControlKind::Clear, "Urzędy|us.txt");
    EXPECT_EQ(BoxOf(page.At(clear)), (Box{201, 10, 45, 21}));
    EXPECT_EQ(page.At(clear).tag, 1);
    EXPECT_EQ(page.At(field).text, "Pierwszy");
    // ClearChooserField, given the clear button's index, empties the field it belongs to.
    page.page.ClearChooserField(clear);
    EXPECT_EQ(page.At(field).text, "");

    // Without a caption: "Lista", 75 wide; without a list name the hint is the title alone.
    const Control& second = page.Get(ControlKind::Chooser, "Tytuł");
    EXPECT_EQ(second.text, "Lista");
    EXPECT_EQ(second.width, 75);
    EXPECT_EQ(second.tag, 2);
    // The maximum length cuts what the user types.
    const int v = page.Find(ControlKind::Edit, "V");
    page.page.SetText(v, "abcdef");
    EXPECT_EQ(page.At(v).text, "abc");
}

// The list button asks the host for a choice with its title and list; the "+" button
// asks for the adding machine's total, which becomes the named value and shows in
// every amount field of the key outside information panels.
TEST(PageFields, ChooserAndAddingMachineGoThroughTheHost) {
    // host.chosen is what the host answers for the list. With nullopt the field keeps its text;
    // with a value, the field takes it.
    TestPage page;
    page.SetText("U", "Stary");
    page.Build({"EDITCHOICE|U|||||||Urzedy|us", "FLOAT|K", "INFO_BEGIN", "FLOAT|K", "INFO_END", "FLOAT|K"});
    const int chooser = page.Find(ControlKind::Chooser, "Urzedy|us");
    page.host.chosen = std::nullopt;
    page.page.PressChooser(chooser);
    EXPECT_EQ(page.At(page.Find(ControlKind::Edit, "U")).text, "Stary");
    page.host.chosen = "Nowy";
    page.page.PressChooser(chooser);
    EXPECT_EQ(page.At(page.Find(ControlKind::Edit, "U")).text, "Nowy");

    // The machine is told what the field holds (its first row when the field has no sheet).
    page.page.SetAmount(page.Find(ControlKind::Amount, "K", 0), 600);
    page.host.machineTotal = 1234.5;
    // sButton1Click stores the total as a Currency. The 12345000 compared below is 1234.5 times
    // 10000.
    page.page.sButton1Click(page.Find(ControlKind::Plus, "K"), page.parser);
    EXPECT_EQ(page.parser.GetValue("K"), Value::FromCurrency(Currency{12345000}));
    EXPECT_EQ(page.At(page.Find(ControlKind::Amount, "K", 0)).amount, 1234.5);
    EXPECT_EQ(page.At(page.Find(ControlKind::Amount, "K", 1)).amount, 0);  // inside the panel
    EXPECT_EQ(page.At(page.Find(ControlKind::Amount, "K", 2)).amount, 1234.5);
    // The host records each request: for the chooser, its key and the field's text at that moment;
    // for the machine, the key and the 600 held by the first K field.
    EXPECT_EQ(page.host.requests,
              (std::vector<std::string>{"chooser Urzedy|us|Stary", "chooser Urzedy|us|Stary", "adding machine K 600"}));

    // Cancelled: nothing changes.
    page.host.machineTotal = std::nullopt;
    page.page.sButton1Click(page.Find(ControlKind::Plus, "K"), page.parser);
    EXPECT_EQ(page.parser.GetValue("K"), Value::FromCurrency(Currency{12345000}));
}

// With one empty field after the question there is no question label. A second empty field adds
// the label and moves the box from y=16 to 29, its width from 92 to 122 and each button's width
// from 28 to 43. A number in that field sets the box's left edge, as 200 does here.
TEST(PageFields, YesNoPairLayout) {
    struct Case {
        std::string line;
        Box box;
        int buttonWidth;
        int noLeft;
        int nextTop;
        bool question;
    };
    const std::vector<Case> cases = {
        {"YESNO|P_ULGA|Czy...?|", {10, 16, 92, 28}, 28, 61, 44, false},
        {"YESNO|P_ULGA|Czy...?||", {10, 29, 122, 28}, 43, 76, 57, true},
        {"YESNO|P_ULGA|Czy...?||200", {200, 29, 122, 28}, 43, 76, 57, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestPage page;
        page.Build({c.line, "TEXT|pod"});
        EXPECT_EQ(page.Texts(ControlKind::Label).size(), c.question ? 2u : 1u);
        const int box = page.Find(ControlKind::Group);
        EXPECT_EQ(BoxOf(page.At(box)), c.box);
        const Control& yes = page.Get(ControlKind::Radio, "P_ULGA");
        const Control& no = page.Get(ControlKind::Radio, "P_ULGAno");
        // Both radio buttons sit inside the group box, and their positions are relative to it. The
        // 'no' button's key is the pair's key with 'no' appended.
        EXPECT_EQ(yes.container, box);
        EXPECT_EQ(BoxOf(yes), (Box{3, 3, c.buttonWidth, 22}));
        EXPECT_EQ(BoxOf(no), (Box{c.noLeft, 3, c.buttonWidth, 22}));
        EXPECT_EQ(page.Texts(ControlKind::Label).back(), "pod");
        // The next line starts right under the box: 16 + 28 = 44, or 29 + 28 = 57.
        EXPECT_EQ(page.page.Controls().back().y, c.nextTop);
    }
}

// P and Pno are the named values of the two buttons. YESNODEFAULT set to 1 checks 'no' unless P is
// 1; set to 0, it leaves both clear. StoreValues then writes 1 or 0 for each button from its
// checked state.
TEST(PageFields, YesNoPairStateAndStore) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        bool yes;
        bool no;
    };
    const std::vector<Case> cases = {
        {{}, false, false},
        {{{"P", "1"}}, true, false},
        {{{"Pno", "1"}}, false, true},
        {{{"YESNODEFAULT", "1"}}, false, true},
        {{{"YESNODEFAULT", "1"}, {"P", "0"}}, false, true},
        {{{"YESNODEFAULT", "1"}, {"P", "1"}}, true, false},
        {{{"YESNODEFAULT", "0"}}, false, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        TestPage page;
        for (const auto& [name, value] : c.values) {
            page.SetText(name, value);
            trace += name + "=" + value + " ";
        }
        SCOPED_TRACE(trace);
        page.Build({"YESNO|P|Czy?|"});
        EXPECT_EQ(page.Get(ControlKind::Radio, "P").checked, c.yes);
        EXPECT_EQ(page.Get(ControlKind::Radio, "Pno").checked, c.no);
        page.page.StoreValues(page.parser);
        EXPECT_EQ(page.ValueText("P"), c.yes ? "1" : "0");
        EXPECT_EQ(page.ValueText("Pno"), c.no ? "1" : "0");
    }
}

// With DEFAULT, the box is checked when K1 is unset, '0' or '1', and stays clear for '2'. Without
// DEFAULT, an unset value leaves it clear. The next line sits at y=28 in every row.
TEST(PageFields, ChoiceBoxLayoutAndInitialState) {
    struct Case {
        std::string line;
        std::string value;  // of K1, empty: never set
        ControlKind kind;
        int width;
        bool checked;
    };
    const std::vector<Case> cases = {
        // Five fields: no description, the box shows alone.
        {"CHOICE|CHECK|K1|DEFAULT|Zaznacz", "", ControlKind::Check, 16, true},
        {"CHOICE|CHECK|K1|DEFAULT|Zaznacz", "0", ControlKind::Check, 16, true},
        {"CHOICE|CHECK|K1|DEFAULT|Zaznacz", "1", ControlKind::Check, 16, true},
        {"CHOICE|CHECK|K1|DEFAULT|Zaznacz", "2", ControlKind::Check, 16, false},
        {"CHOICE|CHECK|K1||Zaznacz", "", ControlKind::Check, 16, false},
        {"CHOICE|RADIO|K1||Tak|Opis", "1", ControlKind::Radio, 41, true},
        // The caption is measured as written, codes included, in the font they give.
        {"CHOICE|RADIO|K1||{B}Tak|Opis", "", ControlKind::Radio, 62, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " with K1 = " + c.value);
        TestPage page;
        if (!c.value.empty()) page.SetText("K1", c.value);
        page.Build({c.line, "TEXT|pod"});
        const Control& box = page.Get(c.kind, "K1");
        EXPECT_EQ(BoxOf(box), (Box{10, 10, c.width, 22}));
        EXPECT_EQ(box.checked, c.checked);
        EXPECT_EQ(page.page.Controls().back().y, 28);
    }
}

// R's description is built as a label just before its radio. It takes R as its key and is italic
// from its '{I}' code, and '$krok' shows as 1. The label is disabled together with the radio,
// because the line's 'A=1' does not hold.
TEST(PageFields, ChoiceDescription) {
    TestPage page;
    page.Build({"CHOICE|RADIO|R||{B}Tak|{I}Opis $krok|A=1", "CHOICE|INNE|X||Tak|Opis tylko",
                "CHOICE|CHECK|K||Tak|" + std::string(60, 'x') + " " + std::string(60, 'y'), "TEXT|pod"});
    const Control& description = page.page.Controls().at(0);
    EXPECT_EQ(description.kind, ControlKind::Label);
    EXPECT_EQ(description.key, "R");
    EXPECT_EQ(description.text, "Opis 1");
    EXPECT_TRUE(description.font.italic);
    EXPECT_EQ(BoxOf(description), (Box{76, 13, 498, 13}));
    EXPECT_FALSE(description.enabled);
    const Control& radio = page.Get(ControlKind::Radio, "R");
    EXPECT_EQ(radio.text, "Tak");
    EXPECT_TRUE(radio.font.bold);
    EXPECT_FALSE(radio.enabled);
    // Another kind builds only its description.
    EXPECT_EQ(page.page.Controls().at(2).key, "X");
    EXPECT_EQ(page.page.Controls().at(2).y, 31);
    // A description taller than 18 moves the next element by its own height.
    EXPECT_EQ(page.Get(ControlKind::Check, "K").y, 46);
    EXPECT_EQ(page.page.Controls().back().y, 46 + 26);
}

// Each kind gets a named value, and then the user changes it. The fields whose names end in 0
// carry '1=2', so they are disabled. The test compares what ValuesToStore lists with the values
// StoreValues leaves behind.
TEST(PageFields, StoreValuesWritesEachKindByItsRule) {
    TestPage page;
    page.WriteList("lista.txt", {"a", "b"});
    for (const char* name : {"E1", "E0"})
        page.SetText(name, "stary");
    for (const char* name : {"F1", "F0"})
        page.SetNumber(name, 5);
    for (const char* name : {"D1", "D0"})
        page.SetText(name, "01-01-2000");
    for (const char* name : {"C1", "C0"})
        page.SetText(name, "b");
    for (const char* name : {"K1", "K0", "R0"})
        page.SetText(name, "1");
    page.Build({"EDIT|E1", "EDIT|E0||||1=2", "FLOAT|F1", "FLOAT|F0||||1=2", "EDITDATE|D1", "EDITDATE|D0||||1=2",
                "COMBO|C1|||||||lista.txt", "COMBO|C0||||1=2|||lista.txt", "CHOICE|CHECK|K1||k",
                "CHOICE|CHECK|K0||k||1=2", "CHOICE|RADIO|R1||r", "CHOICE|RADIO|R0||r||1=2", "EDITDATE|D2"});
    for (const char* name : {"E1", "E0"})
        page.page.SetText(page.Find(ControlKind::Edit, name), "nowy");
    for (const char* name : {"F1", "F0"})
        page.page.SetAmount(page.Find(ControlKind::Amount, name), 7.5);
    for (const char* name : {"D1", "D0"})
        page.page.SetText(page.Find(ControlKind::Date, name), "02-02-2002");
    for (const char* name : {"C1", "C0"})
        page.page.SelectItem(page.Find(ControlKind::Combo, name), 0);
    for (const char* name : {"K1", "K0"})
        page.page.SetChecked(page.Find(ControlKind::Check, name), false);
    page.page.SetChecked(page.Find(ControlKind::Radio, "R1"), true);
    EXPECT_FALSE(page.Get(ControlKind::Radio, "R0").checked);

    // Disabled amount, date, radio and check fields keep their named value; text and list fields write.
    std::vector<std::string> stored;
    // Each entry shows its value's kind. D2 has no named value and stores its empty date mask,
    // spaces around the dashes.
    for (const auto& [name, value] : page.page.ValuesToStore())
        stored.push_back(name + " = " + value.ToText() + " (" + std::string(KindName(value.kind())) + ")");
    EXPECT_EQ(stored, (std::vector<std::string>{"E1 = nowy (text)", "E0 = nowy (text)", "F1 = 7,5 (double)",
                                                "D1 = 02-02-2002 (text)", "C1 = a (text)", "C0 = a (text)",
                                                "K1 = 0 (int)", "R1 = 1 (int)", "D2 =   -  -     (text)"}));
    // After storing, the disabled fields left out of the list keep their earlier values: F0 stays
    // 5, D0 01-01-2000, and K0 and R0 1. The disabled E0 and C0 take the new text.
    page.page.StoreValues(page.parser);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"E0", "nowy"}, {"F0", "5"}, {"D0", "01-01-2000"}, {"C0", "a"}, {"K0", "1"}, {"R0", "1"}}) {
        EXPECT_EQ(page.ValueText(name), value) << name;
    }
}

// The line's last field names the exit check. After typing, the field is left, and a warning
// window shows with the 'Uwaga: ' prefix. Leaving BEZ, which has no check, must not add another
// window.
TEST(PageFields, ExitChecksWarnWhenTheFocusLeaves) {
    const std::string nip =
        "Uwaga: Wprowadzony numer NIP wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby skorygować.";
    const std::string pesel =
        "Uwaga: Wprowadzony numer PESEL wydaje się być niepoprawny. Proszę go sprawdzić i w razie potrzeby "
        "skorygować.";
    const std::string date =
        "Uwaga: Wprowadzona data wydaje się być niepoprawna. Proszę ją sprawdzić i w razie potrzeby skorygować.";
    struct Case {
        std::string check;
        std::string text;
        std::string warning;  // empty: none
    };
    const std::vector<Case> cases = {
        {"NIP", "1234563218", ""},
        {"NIP", "123-456-32-18", ""},
        {"NIP", "1234567890", nip},
        {"NIP", "123456321", nip},
        {"NIP", "", ""},
        {"PESEL", "12345678903", ""},
        {"PESEL", "12345678904", pesel},
        {"PESEL", "1234567890", pesel},
        {"PESEL", "   ", ""},
        {"DATE", "29-02-2016", ""},
        {"DATE", "31-02-2016", date},
        {"DATE", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check + " '" + c.text + "'");
        TestPage page;
        page.Build({"EDIT|E||||||||" + c.check, "EDIT|BEZ"});
        const int field = page.Find(ControlKind::Edit, "E");
        page.page.SetText(field, c.text);
        page.page.LeaveField(field);
        EXPECT_EQ(page.host.windows, c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning});
        // The field keeps what the user typed.
        EXPECT_EQ(page.At(field).text, c.text);
        page.page.LeaveField(page.Find(ControlKind::Edit, "BEZ"));
        EXPECT_EQ(page.host.windows.size(), c.warning.empty() ? 0u : 1u);
    }
}

// K lists D and A as dependents, and both carry 'K = 1', so they start disabled with their labels.
// Checking K enables each field and the label just before it; clearing K disables them again.
TEST(PageFields, TheLabelsOfDateAndAmountFieldsFollowTheirFields) {
    TestPage page;
    page.Build({"CHOICE|CHECK|K||Wysyłam|||D;A", "EDITDATE|D|100|Data:||K = 1", "FLOATOLD|A|100|Kwota:||K = 1"});
    // Takes a field's label to be the control just before it in page order.
    const auto labelOf = [&page](ControlKind kind, const char* key) -> const Control& {
        const int field = page.Find(kind, key);
        return page.page.Controls().at(static_cast<std::size_t>(field - 1));
    };
    const Control& dateLabel = labelOf(ControlKind::Date, "D");
    const Control& amountLabel = labelOf(ControlKind::Amount, "A");
    ASSERT_EQ(Utf(dateLabel.text), "Data:");
    ASSERT_EQ(Utf(amountLabel.text), "Kwota:");
    EXPECT_FALSE(dateLabel.enabled || amountLabel.enabled);
    page.page.SetChecked(page.Find(ControlKind::Check, "K"), true);
    EXPECT_TRUE(page.Get(ControlKind::Date, "D").enabled && dateLabel.enabled);
    EXPECT_TRUE(page.Get(ControlKind::Amount, "A").enabled && amountLabel.enabled);
    page.page.SetChecked(page.Find(ControlKind::Check, "K"), false);
    EXPECT_FALSE(dateLabel.enabled || amountLabel.enabled);
}

// K's dependents are P1, 'not P2' and the group key G1. Checked, K enables P1 and disables P2;
// cleared, it does the reverse. A disabled label is struck through.
TEST(PageFields, BoxSwitchesItsDependents) {
    TestPage page;
    page.Build({"CHOICE|CHECK|K||Zależne|||P1;not P2;G1", "CHOICE|CHECK|L|DEFAULT|Listy|||P2", "EDIT|P1||Pierwsze:",
                "EDIT|P2||Drugie:", "COMBO|P2", "GROUP_BEGIN|G|20|G1|", "TEXT|w grupie", "HINT||Więcej|x",
                "CHOICE|CHECK|KG||g", "GROUP_END", "INFO_BEGIN", "CHOICE|CHECK|KP||p|||P1", "INFO_END"});
    const int k = page.Find(ControlKind::Check, "K");
    const Control& p1 = page.Get(ControlKind::Edit, "P1");
    const Control& p1Label = page.Get(ControlKind::Label, "P1");
    const Control& p2 = page.Get(ControlKind::Edit, "P2");
    const Control& p2Label = page.Get(ControlKind::Label, "P2");
    const Control& list = page.Get(ControlKind::Combo, "P2");
    const Control& group = page.Get(ControlKind::Group, "G1");
    const Control& inGroupText = page.Get(ControlKind::Label, "");
    const Control& inGroupHint = page.Get(ControlKind::Hint);
    const Control& inGroupBox = page.Get(ControlKind::Check, "KG");
    ASSERT_EQ(Utf(inGroupText.text), "w grupie");

    // The group follows K's state. When the group is disabled, each of its three controls turns
    // grey, the hint changing from green.
    page.page.SetChecked(k, true);
    EXPECT_TRUE(p1.enabled && p1Label.enabled && !p1Label.font.strikeOut);
    EXPECT_TRUE(!p2.enabled && !p2Label.enabled && p2Label.font.strikeOut);
    // "not P2" does not name the list P2.
    EXPECT_TRUE(list.enabled);
    EXPECT_TRUE(group.enabled);
    EXPECT_EQ(inGroupText.font.colour, kBlack);
    EXPECT_EQ(inGroupHint.font.colour, kGreen);
    EXPECT_EQ(inGroupBox.font.colour, kBlack);

    page.page.SetChecked(k, false);
    EXPECT_TRUE(!p1.enabled && !p1Label.enabled && p1Label.font.strikeOut);
    EXPECT_TRUE(p2.enabled && p2Label.enabled && !p2Label.font.strikeOut);
    EXPECT_TRUE(list.enabled);
    EXPECT_FALSE(group.enabled);
    EXPECT_EQ(inGroupText.font.colour, kDisabledGrey);
    EXPECT_EQ(inGroupHint.font.colour, kDisabledGrey);
    EXPECT_EQ(inGroupBox.font.colour, kDisabledGrey);

    // A plain entry switches the list by the box's state as well.
    page.page.SetChecked(page.Find(ControlKind::Check, "L"), false);
    EXPECT_FALSE(list.enabled);
    EXPECT_FALSE(p2.enabled);

    // A box inside an information panel switches nothing.
    page.page.SetChecked(k, true);
    page.page.SetChecked(page.Find(ControlKind::Check, "KP"), false);
    EXPECT_TRUE(p1.enabled);
}

// Without a column every line is an item, duplicates included. With a column the part after '|' is
// taken, lines without it are skipped, and a repeat, even one differing only in letter case like
// 'B' after 'b', is listed once. A following field name keeps only lines whose first column equals
// that named value.
TEST(PageFields, ListsFillFromTheirFiles) {
    struct Case {
        std::string line;
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> items;
        int selected;
        bool enabled;
    };
    // The value is matched ignoring case to select an item ('PIERWSZY' selects 0). A filter with
    // no match empties and disables the list. A missing file leaves an empty list that is disabled
    // only by its own condition.
    const std::vector<Case> cases = {
        {"COMBO|X|||||||l.txt", {{"X", "PIERWSZY"}}, {"pierwszy", "1|b", "2|a", "3|B", "pierwszy"}, 0, true},
        {"COMBO|X|||||||l.txt|1", {}, {"b", "a"}, -1, true},
        {"COMBO|X|||||||l.txt|1|F", {{"F", "2"}, {"X", "A"}}, {"a"}, 0, true},
        // Column 0 has nothing before it to filter on.
        {"COMBO|X|||||||l.txt|0|F", {{"F", "2"}}, {"pierwszy", "1", "2", "3"}, -1, true},
        {"COMBO|X|||||||l.txt|1|F", {{"F", "9"}}, {}, -1, false},
        {"COMBO|X||||1=2|||brak.txt|1", {}, {}, -1, false},
        {"COMBO|X|||||||brak.txt|1", {}, {}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestPage page;
        page.WriteList("l.txt", {"pierwszy", "1|b", "2|a", "3|B", "pierwszy"});
        for (const auto& [name, value] : c.values)
            page.SetText(name, value);
        page.Build({c.line});
        const Control& list = page.Get(ControlKind::Combo, "X");
        EXPECT_EQ(Items(list), c.items);
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_EQ(list.enabled, c.enabled);
    }
}

// The 'adres' fixture chains the WOJ, POW and GMI lists. Selecting in one refills the next from
// its file, resets that list's selection and text, and empties and disables the lists after it
// until a choice is made there.
TEST(PageFields, ListChangeRefillsItsDependentChain) {
    TestPage page(testing::FixtureFolder("page-lists"));
    page.SetText("WOJ", "MAZOWIECKIE");
    page.SetText("POW", "warszawski");
    page.SetText("GMI", "Łomianki");
    page.BuildNamed("adres");
    const int woj = page.Find(ControlKind::Combo, "WOJ");
    const Control& pow = page.Get(ControlKind::Combo, "POW");
    const Control& gmi = page.Get(ControlKind::Combo, "GMI");
    EXPECT_EQ(Items(page.At(woj)), (std::vector<std::string>{"mazowieckie", "małopolskie", "opolskie"}));
    EXPECT_EQ(page.At(woj).text, "mazowieckie");
    // The filter compares the named value as written.
    EXPECT_EQ(Items(pow), std::vector<std::string>{"płocki"});
    EXPECT_EQ(pow.selected, -1);
    EXPECT_EQ(Items(gmi), (std::vector<std::string>{"Ożarów", "Łomianki"}));
    EXPECT_EQ(Utf(gmi.text), "Łomianki");

    page.page.SelectItem(woj, 0);
    EXPECT_EQ(Items(pow), (std::vector<std::string>{"warszawski", "radomski"}));
    EXPECT_TRUE(pow.enabled);
    EXPECT_EQ(pow.selected, -1);
    EXPECT_EQ(pow.text, "");
    EXPECT_TRUE(Items(gmi).empty());
    EXPECT_FALSE(gmi.enabled);

    page.page.SelectItem(page.Find(ControlKind::Combo, "POW"), 0);
    EXPECT_EQ(Items(gmi), (std::vector<std::string>{"Ożarów", "Łomianki"}));
    EXPECT_TRUE(gmi.enabled);

    page.page.SelectItem(woj, 1);
    EXPECT_EQ(Items(pow), std::vector<std::string>{"krakowski"});
    EXPECT_TRUE(pow.enabled);
    // Further down the chain the list is emptied and waits for its own choice.
    EXPECT_EQ(Items(gmi), std::vector<std::string>{});
    EXPECT_FALSE(gmi.enabled);

    // No line matches: the dependent and everything below it are disabled.
    page.page.SelectItem(page.Find(ControlKind::Combo, "POW"), 0);
    EXPECT_TRUE(gmi.enabled);
    page.page.SelectItem(woj, 2);
    EXPECT_TRUE(Items(pow).empty());
    EXPECT_FALSE(pow.enabled);
    EXPECT_TRUE(Items(gmi).empty());
    EXPECT_FALSE(gmi.enabled);
}

// Selecting in A refills B with 'x'. The call has to return for the checks after it to run. C
// still lists both items and takes its own selection.
TEST(PageFields, ListsThatDependOnEachOtherStop) {
    TestPage page(testing::FixtureFolder("page-lists"));
    page.SetText("B", "x");
    page.BuildNamed("krag");
    const int a = page.Find(ControlKind::Combo, "A");
    ASSERT_EQ(Items(page.At(a)), std::vector<std::string>{"y"});
    page.page.SelectItem(a, 0);
    EXPECT_EQ(Items(page.Get(ControlKind::Combo, "B")), std::vector<std::string>{"x"});
    const int c = page.Find(ControlKind::Combo, "C");
    ASSERT_EQ(Items(page.At(c)), (std::vector<std::string>{"y", "x"}));
    page.page.SelectItem(c, 1);
    EXPECT_EQ(page.At(c).text, "x");
}

// A masked field edited in place keeps its empty places where the user left them:
// the view hands the whole shown text over, and the stored text has the blanks as spaces.
TEST(PageFields, MaskedFieldKeepsHolesEditedInPlace) {
    TestPage page;
    page.Build({"EDITDATE|D", "EDIT|K|||||||00-000;1;_", "EDIT|P"});
    const int date = page.Find(ControlKind::Date, "D");
    page.page.SetShownText(date, "1 -03-2016");
    EXPECT_EQ(page.At(date).text, "1 -03-2016");
    const int code = page.Find(ControlKind::Edit, "K");
    page.page.SetShownText(code, "0_-12_");
    EXPECT_EQ(page.At(code).text, "0_-12_");
    page.page.SetShownText(page.Find(ControlKind::Edit, "P"), "wolny tekst");
    page.page.StoreValues(page.parser);
    EXPECT_EQ(page.ValueText("D"), "1 -03-2016");
    // The postcode mask keeps literals, so '0_-12_' is stored with its dash and with each blank
    // turned into a space.
    EXPECT_EQ(page.ValueText("K"), "0 -12 ");
    EXPECT_EQ(page.ValueText("P"), "wolny tekst");
}

// What a screen reader is given for each control: a field its own label (else its
// description, else the text above it), a yes/no pair's box its question, a radio button
// outside a captioned box the question above it; labels that belong to a field point at it.
TEST(PageFields, ControlsAreNamedByTheirLabels) {
    // One page with a heading, a question label and most field kinds is built, and the accessible
    // name and description of each control are compared together.
    TestPage page;
    page.Build({"HEAD|Dane osobowe", "TEXT|Jak się rozliczasz?", "CHOICE|RADIO|R1|DEFAULT|sam|",
                "CHOICE|RADIO|R2||z małżonkiem|opis\\ndrugi", "EDIT|NAZW|120|Nazwisko:|Wpisz tak, jak w dowodzie.",
                "EDIT|CEL|120||Cel szczegółowy:", "EDIT|BEZ|120", "YESNO|YN|Czy mieszkasz w Polsce?||",
                "GROUP_BEGIN|{B}Kwoty|22|G|", "FLOAT|KW|140|Przychód:", "CHOICE|RADIO|R3||pierwszy|", "GROUP_END",
                "EDITCHOICE|US|120|Urząd:|||10|120|Wybór|us|Lista|Wyczyść"});
    struct Case {
        ControlKind kind;
        const char* key;
        const char* name;
        const char* description;
    };
    // R2's description joins the question above it with its own description, the line break turned
    // into a space. The group's '{B}' code is dropped from its name. The '+', chooser and clear
    // buttons get an empty name and the field's label as their description.
    const Case cases[] = {
        {ControlKind::Radio, "R1", "sam", "Jak się rozliczasz?"},
        {ControlKind::Radio, "R2", "z małżonkiem", "Jak się rozliczasz? opis drugi"},
        {ControlKind::Edit, "NAZW", "Nazwisko:", "Wpisz tak, jak w dowodzie."},
        {ControlKind::Edit, "CEL", "Cel szczegółowy:", ""},
        {ControlKind::Edit, "BEZ", "Jak się rozliczasz?", ""},
        {ControlKind::Radio, "YN", "tak", ""},
        {ControlKind::Radio, "YNno", "nie", ""},
        {ControlKind::Group, "G", "Kwoty", ""},
        {ControlKind::Amount, "KW", "Przychód:", ""},
        {ControlKind::Plus, "KW", "", "Przychód:"},  // its caption "+" names it
        {ControlKind::Radio, "R3", "pierwszy", ""},  // the box says "Kwoty"
        {ControlKind::Edit, "US", "Urząd:", ""},
        {ControlKind::Chooser, "Wybór|us", "", "Urząd:"},
        {ControlKind::Clear, "Wybór|us", "", "Urząd:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Control& control = page.Get(c.kind, c.key);
        EXPECT_EQ(Utf(control.accessibleName), c.name);
        EXPECT_EQ(Utf(control.accessibleDescription), c.description);
    }
    // The HEAD line builds the first control, marked as a heading and named by its text.
    const Control& heading = page.page.Controls().front();
    EXPECT_TRUE(heading.heading);
    EXPECT_EQ(Utf(heading.accessibleName), "Dane osobowe");
    // The yes/no pair's box carries its question; its question label points at the box.
    const int box = page.Get(ControlKind::Radio, "YN").container;
    EXPECT_EQ(Utf(page.At(box).accessibleName), "Czy mieszkasz w Polsce?");
    const int label = page.Find(ControlKind::Label, "NAZW");
    // The label of NAZW points at its field through labelFor.
    EXPECT_EQ(page.At(label).labelFor, page.Find(ControlKind::Edit, "NAZW"));
}

}  // namespace
}  // namespace zeznik::pages
