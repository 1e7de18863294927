// Page building: the build walk and its conditions, page texts, margins, containers,
// the PRINTALL button and its commands, the read-only page and the build's errors.
// Positions are those of the fixed measurer on a 599-pixel-wide page.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Errors.h"
#include "tests/pages/FrameDefTestSupport.h"

namespace zeznik::pages {
namespace {

using testing::Box;
using testing::BoxOf;
using testing::Cp;
using testing::TestPage;

using Lines = std::vector<std::string>;
using Numbers = std::vector<std::pair<std::string, double>>;

// Checks how page definition lines become controls, values and host calls. Each test makes a fresh
// TestPage from the support header and feeds it lines through Build, or a script file through
// BuildNamed. It then reads the built controls from page.page.Controls(), or looks one up by kind,
// key and index with Get and Find. Calls the page makes outward land in page.host, which records
// posted commands, shown windows and banners and replays queued answers. Most tests run a table of
// cases in a loop. Joined turns a case's lines into one string, with " / " after each line, so
// SCOPED_TRACE can name a failing case.
std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + " / ";
    return text;
}

// BG and TEXT sit between TEST_BEGIN and TEST_END, so neither may add a control or change the
// background from white; that block is read by RunChecks, not built.
TEST(PageBuild, DefinitionStartingWithTestBeginBuildsAnEmptyWhitePage) {
    TestPage page;
    page.Build({"TEST_BEGIN", "BG|255", "TEXT|nie ta sekcja", "TEST_END"});
    EXPECT_TRUE(page.page.Controls().empty());
    EXPECT_EQ(page.page.Background(), kWhite);
}

TEST(PageBuild, ConditionsUseOneFlagWithoutNesting) {
    // Each case sets its numbers before the build and lists the label texts it expects, in order.
    struct Case {
        Lines lines;
        Numbers values;
        std::vector<std::string> built;
    };
    // With A=0 the walk skips from the first IF to the first ENDIF, so TEXT|c is built and the
    // second ENDIF changes nothing. With A=1 and B=0 the inner IF clears the flag and that same
    // first ENDIF sets it again, giving a, c, d.
    const Lines nested = {"IF|A=1", "TEXT|a", "IF|B=1", "TEXT|b", "ENDIF", "TEXT|c", "ENDIF", "TEXT|d"};
    // ELSE flips the one flag, so exactly one branch is built unless NO_IF_PARSE is set.
    const Lines withElse = {"IF|A=1", "TEXT|a", "ELSE", "TEXT|b", "ENDIF", "TEXT|c"};
    const std::vector<Case> cases = {
        // The inner IF is not seen while skipping; the first ENDIF ends the skipped region.
        {nested, {{"A", 0}, {"B", 1}}, {"c", "d"}},
        {nested, {{"A", 1}, {"B", 0}}, {"a", "c", "d"}},
        {withElse, {{"A", 1}}, {"a", "c"}},
        {withElse, {{"A", 0}}, {"b", "c"}},
        // NO_IF_PARSE = 1 builds both branches.
        {withElse, {{"A", 0}, {"NO_IF_PARSE", 1}}, {"a", "b", "c"}},
        {withElse, {{"A", 1}, {"NO_IF_PARSE", 1}}, {"a", "b", "c"}},
        // Keywords in any case; unknown keywords and blank lines are skipped; lines are trimmed.
        {{"if|A=1", "text|a", "Else", "tExt|b", "endif"}, {{"A", 0}}, {"b"}},
        {{"   ", "NIEZNANE|x", "  TEXT|a  "}, {}, {"a"}},
        // An ELSE without IF inverts the flag all the same.
        {{"ELSE", "TEXT|a", "ENDIF", "TEXT|b"}, {}, {"b"}},
    };
    // A new TestPage for each case keeps values and the condition flag from passing between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.lines));
        TestPage page;
        for (const auto& [name, value] : c.values)
            page.SetNumber(name, value);
        page.Build(c.lines);
        EXPECT_EQ(page.Texts(ControlKind::Label), c.built);
    }
}

TEST(PageBuild, TextElementsFollowThePageTextConventions) {
    // The second argument of Build is the value that $krok is replaced by, so every $krok below
    // reads 3.
    TestPage page;
    // The TEXT fields after the text are size, style letters, alignment and colour; TEXTC puts the
    // same settings in braces ahead of the text.
    page.Build({"TEXT|Krok $krok\\nDalej", "TEXT|a|12|BU|C|255", "TEXT|b||SI|P|$FF00", "TEXTC|{B}{12}{C255}Uwaga|C",
                "TEXTC|{B Uwaga", "HEAD|Nagłówek", "HINT|R|Więcej $krok\\n|Treść $krok\\n"},
               "3");
    const auto& c = page.page.Controls();
    ASSERT_EQ(c.size(), 7u);
    // Two lines: the step number and a line feed followed by a carriage return.
    EXPECT_EQ(c[0].text, "Krok 3\n\rDalej");
    EXPECT_EQ(BoxOf(c[0]), (Box{10, 10, 564, 26}));
    EXPECT_EQ(c[0].font.face, "Tahoma");
    // The second row starts at 36: the first row's top of 10 plus its two-line height of 26, with
    // no gap between rows by default.
    EXPECT_EQ(c[1].y, 36);

    EXPECT_EQ(c[1].font.size, 12);
    EXPECT_TRUE(c[1].font.bold && c[1].font.underline && !c[1].font.italic);
    EXPECT_EQ(c[1].alignment, Alignment::Centre);
    EXPECT_EQ(c[1].font.colour, 255u);
    EXPECT_EQ(c[2].font.size, 8);
    EXPECT_TRUE(c[2].font.strikeOut && c[2].font.italic && !c[2].font.bold);
    EXPECT_EQ(c[2].alignment, Alignment::Right);
    EXPECT_EQ(c[2].font.colour, 0xFF00u);

    EXPECT_EQ(c[3].text, "Uwaga");
    EXPECT_TRUE(c[3].font.bold);
    EXPECT_EQ(c[3].font.size, 12);
    EXPECT_EQ(c[3].font.colour, 255u);
    EXPECT_EQ(c[3].alignment, Alignment::Centre);
    // A "{" without a "}" is shown as written.
    EXPECT_EQ(c[4].text, "{B Uwaga");
    EXPECT_FALSE(c[4].font.bold);

    // HEAD takes no style fields here, yet it comes out Arial 12, underlined, on a row 20 high.
    EXPECT_EQ(c[5].font.size, 12);
    EXPECT_TRUE(c[5].font.underline);
    EXPECT_EQ(c[5].font.face, "Arial");
    EXPECT_EQ(c[5].height, 20);

    // A hint keeps "\n" as written in its caption; its text goes to the hint list.
    EXPECT_EQ(c[6].kind, ControlKind::Hint);
    EXPECT_EQ(testing::Utf(c[6].text), "Więcej 3\\n");
    EXPECT_EQ(c[6].alignment, Alignment::Right);
    EXPECT_TRUE(c[6].font.bold);
    EXPECT_EQ(c[6].font.colour, kGreen);
    EXPECT_EQ(c[6].tag, 0);
    ASSERT_EQ(page.page.HintTexts().size(), 1u);
    EXPECT_EQ(testing::Utf(page.page.HintTexts()[0]), "Treść 3\\n");
}

TEST(PageBuild, TextVarShowsValuesCutAfterTwoDecimals) {
    struct Case {
        std::string line;
        Numbers values;
        std::string shown;
    };
    // Groups in braces are evaluated and shown with a decimal comma, cut rather than rounded. So
    // 10.5 + 0.255 = 10.755 shows as 10,75, -0.019 shows as -0,01, and 1234.5 keeps its single
    // decimal.
    const std::vector<Case> cases = {
        {"TEXTVAR|Podatek: {P1 + P2} zł", {{"P1", 10.5}, {"P2", 0.255}}, "Podatek: 10,75 zł"},
        {"TEXTVAR|{A}", {{"A", 1234.5678}}, "1234,56"},
        {"TEXTVAR|{A}", {{"A", 1234.5}}, "1234,5"},
        {"TEXTVAR|{A}", {{"A", -0.019}}, "-0,01"},
        // The group is upper-cased before it is evaluated; every copy of a group is replaced.
        {"TEXTVAR|{a} i {a} i {A}", {{"A", 7}}, "7 i 7 i 7"},
        {"TEXTVAR|Suma {A", {{"A", 7}}, "Suma {A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestPage page;
        for (const auto& [name, value] : c.values)
            page.SetNumber(name, value);
        page.Build({c.line});
        EXPECT_EQ(page.Texts(ControlKind::Label), std::vector<std::string>{c.shown});
    }
}

#if !defined(_WIN32)
// A value that holds its own placeholder must not keep the build (or the check
// block's information) expanding for ever. Run in a child that an alarm ends.
TEST(PageBuild, PlaceholderWhoseValueRepeatsItEnds) {
    // The first definition expands the placeholder while building. The second keeps it in an INFO
    // line of the check block, which RunChecks expands, so the child runs both calls.
    for (const Lines& lines : {Lines{"TEXTVAR|a {X} b"}, Lines{"TEST_BEGIN", "INFO|1=2|a {X} b", "TEST_END"}}) {
        SCOPED_TRACE(Joined(lines));
        TestPage page;
        page.SetText("X", "{X}");
        // EndsInChild reports whether the work finished in the child before the alarm, so a loop
        // that never ends shows as false.
        EXPECT_TRUE(testing::EndsInChild([&] {
            page.Build(lines);
            page.page.RunChecks(page.parser);
        })) << "the page did not finish";
    }
}
#endif

TEST(PageBuild, SetcxSetcxrAndSetcyMoveTheMarginsAndThePosition) {
    struct Case {
        Lines lines;
        int dpi;
        // The right edge, x plus width, stays at 574 unless SETCXR moves it.
        Box text;  // of a TEXT line that follows
    };
    // CX+20 gives left 30 and width 544. CXR*2 pulls the right edge in by 10, to 564. At 192 dpi
    // the new left margin of 30 is drawn at 60 and the width shrinks to 514, while a CY+5 still
    // moves the row by 5 only.
    const std::vector<Case> cases = {
        {{"SETCX|CX+20"}, 96, {30, 10, 544, 13}},
        {{"setcx|cx + 20"}, 96, {30, 10, 544, 13}},
        // CXR is replaced before CX, so it is never read as CX followed by R.
        {{"SETCXR|CXR*2"}, 96, {10, 10, 554, 13}},
        {{"SETCY|CY"}, 96, {10, 10, 564, 13}},
        {{"SETCY|CY+25"}, 96, {10, 35, 564, 13}},
        {{"SETCX|50", "SETCXR|50", "SETCX", "SETCXR", "SETCY"}, 96, {10, 10, 564, 13}},
        // A margin that cannot be computed stays.
        {{"SETCX|40", "SETCX|1 / 0"}, 96, {40, 10, 534, 13}},
        // Margins are scaled to the screen, the position is not.
        {{"SETCX|CX+20"}, 192, {60, 10, 514, 13}},
        {{"SETCY|CY+5"}, 192, {10, 15, 564, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.lines) + " at " + std::to_string(c.dpi) + " dpi");
        // TestPage takes the screen dpi, which scales the margins of the cases below.
        TestPage page(c.dpi);
        Lines lines = c.lines;
        lines.push_back("TEXT|x");
        page.Build(lines);
        EXPECT_EQ(BoxOf(page.Get(ControlKind::Label)), c.text);
    }
}

TEST(PageBuild, GroupBoxGrowsAroundItsElements) {
    // Each case gives the GROUP_BEGIN line, lines built before it, the expected tops of two
    // 30-high bevels inside the group, the group's height and the top of the TEXT after GROUP_END.
    struct Case {
        std::string begin;
        Lines before;
        std::vector<int> elementTops;
        int height;
        int nextTop;
    };
    // In the first case the bevels sit at the inner top 25 and at 25 + 30 = 55. The group is 55 +
    // 30 = 85 high, and the next row starts at 10 + 85 = 95. With CONSTSPACE 5 the second bevel
    // moves to 60 and the height to 95, but the row after the group gets no further 5.
    const std::vector<Case> cases = {
        {"GROUP_BEGIN|Dochody|25|G1|", {}, {25, 55}, 85, 95},
        // Fewer than three fields: the inner top is 20; a top that is no number leaves LinePos.
        {"GROUP_BEGIN|Dochody", {}, {20, 50}, 80, 90},
        {"GROUP_BEGIN|Dochody|abc", {}, {10, 40}, 70, 80},
        // Row spacing follows each element inside, but not the box itself.
        {"GROUP_BEGIN|Dochody|25|G1|", {"CONSTSPACE|5"}, {25, 60}, 95, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin + " after " + Joined(c.before));
        TestPage page;
        Lines lines = c.before;
        lines.insert(lines.end(), {c.begin, "BEVEL|30|1", "BEVEL|30|1", "GROUP_END", "TEXT|pod"});
        page.Build(lines);
        const Control& group = page.page.Controls().at(0);
        EXPECT_EQ(group.kind, ControlKind::Group);
        EXPECT_EQ(BoxOf(group), (Box{10, 10, 564, c.height}));
        for (int i = 0; i < 2; ++i) {
            const Control& bevel = page.Get(ControlKind::Bevel, "", i);
            EXPECT_EQ(bevel.container, 0);
            // Bevel positions count from the group, not the page, and a row inside is 529 wide, 35
            // narrower than a row on the page.
            EXPECT_EQ(BoxOf(bevel), (Box{10, c.elementTops[static_cast<std::size_t>(i)], 529, 30}));
        }
        const Control& after = page.Get(ControlKind::Label);
        EXPECT_EQ(after.container, -1);
        EXPECT_EQ(after.y, c.nextTop);
    }
}

TEST(PageBuild, GroupCaptionNameAndEnabledState) {
    TestPage page;
    page.SetNumber("A", 1);
    // The fourth GROUP_BEGIN field is DISABLED or a condition: A=1 holds and enables G2, while A=2
    // fails and disables G3.
    page.Build({"GROUP_BEGIN|{B}Dochody|20|G1|DISABLED", "TEXT|a", "HINT||Więcej|x", "CHOICE|CHECK|K||Opcja",
                "FLOATOLD|F", "GROUP_END", "GROUP_BEGIN|Inne|20|G2|A=1", "TEXT|b", "GROUP_END",
                "GROUP_BEGIN|Trzecia|20|G3|A=2", "GROUP_END"});
    const Control& g1 = page.Get(ControlKind::Group, "G1");
    EXPECT_EQ(testing::Utf(g1.text), "Dochody");
    EXPECT_TRUE(g1.font.bold);
    EXPECT_FALSE(g1.enabled);
    // The labels and boxes of a disabled group read grey; its fields keep their own state.
    EXPECT_EQ(page.Get(ControlKind::Label).font.colour, kDisabledGrey);
    EXPECT_EQ(page.Get(ControlKind::Hint).font.colour, kDisabledGrey);
    EXPECT_EQ(page.Get(ControlKind::Check, "K").font.colour, kDisabledGrey);
    EXPECT_TRUE(page.Get(ControlKind::Amount, "F").enabled);
    EXPECT_TRUE(page.Get(ControlKind::Group, "G2").enabled);
    EXPECT_EQ(page.Get(ControlKind::Label, "", 1).font.colour, kBlack);
    EXPECT_FALSE(page.Get(ControlKind::Group, "G3").enabled);
}

TEST(PageBuild, InformationPanelHoldsItsElements) {
    TestPage page;
    // The first panel has an empty top and colour 255; the second has top 5, a colour x that is no
    // number, and INFO_END|0.
    page.Build({"INFO_BEGIN||255", "TEXT|a", "INFO_END", "INFO_BEGIN|5|x", "TEXT|b", "INFO_END|0", "TEXT|c"});
    const Control& first = page.Get(ControlKind::Panel);
    // The height is the last element's bottom plus the INFO_END number: 10 + 13 + 10 = 33 when the
    // number is absent, and 5 + 13 + 0 = 18 for the second panel.
    EXPECT_EQ(BoxOf(first), (Box{10, 10, 564, 33}));
    EXPECT_EQ(first.colour, 255u);
    EXPECT_EQ(first.font.size, 10);
    const Control& second = page.Get(ControlKind::Panel, "", 1);
    EXPECT_EQ(BoxOf(second), (Box{10, 43, 564, 18}));
    EXPECT_EQ(second.colour, kWhite);
    const Control& a = page.Get(ControlKind::Label);
    EXPECT_EQ(a.container, page.Find(ControlKind::Panel));
    EXPECT_EQ(BoxOf(a), (Box{10, 10, 529, 13}));
    EXPECT_EQ(page.Get(ControlKind::Label, "", 1).y, 5);
    // The label after the panels starts right under the second one: 43 + 18 = 61.
    EXPECT_EQ(page.Get(ControlKind::Label, "", 2).y, 61);
}

TEST(PageBuild, PrintAllButtonSizeAndPlace) {
    struct Case {
        // The fields after PRINTALL are caption, width, height, action and left edge.
        std::string line;
        Box box;
        std::string caption;
        int action;
    };
    // With no fields the button is 150 x 50 and centred on the 599-pixel page, left (599 - 150) /
    // 2 = 224; at 75 wide it sits at 262. An action of 9 gives 0, and a left edge x that is no
    // number puts the button at 0.
    const std::vector<Case> cases = {
        {"PRINTALL", {224, 22, 150, 50}, "Drukuj zeznanie", 0},
        {"PRINTALL|Zapisz|100|30|1|5", {5, 22, 100, 30}, "Zapisz", 1},
        // Present but empty or no number: the button's standard 75 x 25.
        {"PRINTALL||||4", {262, 22, 75, 25}, "Drukuj zeznanie", 4},
        {"PRINTALL||abc|x", {262, 22, 75, 25}, "Drukuj zeznanie", 0},
        {"PRINTALL||||9|x", {0, 22, 75, 25}, "Drukuj zeznanie", 0},
        {"PRINTALL|{B}Wyślij\\nteraz", {224, 22, 150, 50}, "Wyślij\n\rteraz", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestPage page;
        // The group's inner top of 20 plus 2 gives the button's y of 22 in every case.
        page.Build({"GROUP_BEGIN|G|20|G1|", c.line, "GROUP_END"});
        const Control& button = page.Get(ControlKind::Button);
        // Always in the scrolling area, but 2 below the position inside the open group.
        EXPECT_EQ(button.container, -1);
        EXPECT_EQ(BoxOf(button), c.box);
        EXPECT_EQ(testing::Utf(button.text), c.caption);
        EXPECT_EQ(button.action, c.action);
    }
}

TEST(PageBuild, PrintAllActionsPostTheirCommand) {
    // The posted command is 20 plus the action number, so actions 0 to 5 map to 20 to 25.
    for (int action = 0; action <= 5; ++action) {
        for (const bool checksPass : {true, false}) {
            SCOPED_TRACE("action " + std::to_string(action) + (checksPass ? ", checks pass" : ", checks fail"));
            TestPage page;
            page.SetNumber("A", checksPass ? 1 : 0);
            // TEST|A=1|Stop fails when A is 0, and the failing check shows its text in a window
            // instead of letting the command go.
            page.Build({"PRINTALL||||" + std::to_string(action), "TEST_BEGIN", "TEST|A=1|Stop", "TEST_END"});
            page.page.PressButton(page.Find(ControlKind::Button), page.parser);
            // Actions 0 to 3 run the checks first; 4 and 5 post at once.
            const bool checked = action <= 3;
            const bool posts = checksPass || !checked;
            EXPECT_EQ(page.host.commands, posts ? std::vector<int>{20 + action} : std::vector<int>{});
            EXPECT_EQ(page.host.windows,
                      checked && !checksPass ? std::vector<std::string>{"Uwaga: Stop"} : std::vector<std::string>{});
        }
    }
}

TEST(PageBuild, CommandLinesReachTheMainWindow) {
    TestPage page;
    // A BANNER line is passed on without its keyword, and one with only three fields gets an empty
    // fourth. An unknown CMD word posts nothing.
    page.Build({"CMD|AUTOSAVE", "CMD|BANNER|2|LOGO|PNG|http://example.pl", "CMD|BANNER|3|LOGO|GIF", "CMD|INNE"});
    EXPECT_EQ(page.host.commands, std::vector<int>{kCommandAutoSave});
    EXPECT_EQ(page.host.banners, (std::vector<std::string>{"2|LOGO|PNG|http://example.pl", "3|LOGO|GIF|"}));
}

TEST(PageBuild, SetLinesWriteNamedValues) {
    TestPage page;
    page.SetNumber("A", 2);
    // SET evaluates, so A * 3 is 6, and an empty expression stores empty text. SETROUND shows 10 /
    // 3 as 3,33. SETV stores its text as written.
    page.Build({"SET|S|A * 3", "SET|E|", "SETROUND|R|10 / 3", "SETV|V|A * 3"});
    EXPECT_EQ(page.ValueText("S"), "6");
    EXPECT_EQ(page.parser.GetValue("E").kind(), Value::Kind::Text);
    EXPECT_EQ(page.ValueText("E"), "");
    EXPECT_EQ(page.ValueText("R"), "3,33");
    EXPECT_EQ(page.ValueText("V"), "A * 3");
}

TEST(PageBuild, BackgroundColour) {
    // A $ prefix reads hexadecimal. A bad hex part or a $ inside the number gives 0, while a plain
    // BG|abc throws ConversionError, as the error test below shows.
    const std::vector<std::pair<std::string, Colour>> cases = {
        {"BG|255", 255u}, {"BG|$FF", 255u}, {"BG|$zz", 0u}, {"BG|1$0", 0u}};
    for (const auto& [line, colour] : cases) {
        SCOPED_TRACE(line);
        TestPage page;
        page.Build({line});
        EXPECT_EQ(page.page.Background(), colour);
    }
}

TEST(PageBuild, ReadOnlyPageDisablesItsControlsAndOffersANewDeclaration) {
    TestPage page;
    // This builds one of each sort: a label, an edit, an amount inside a group, a YESNO, and an
    // edit W inside an information panel.
    page.Build({"TEXT|a", "EDIT|E", "GROUP_BEGIN|G|20|G1|", "FLOATOLD|F", "GROUP_END", "YESNO|Y||", "INFO_BEGIN",
                "EDIT|W", "INFO_END"});
    page.page.MakeReadOnly();
    const auto& controls = page.page.Controls();
    // MakeReadOnly appends one button at the end, and the loop below leaves it out.
    ASSERT_EQ(controls.back().kind, ControlKind::Button);
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
        SCOPED_TRACE(std::string(ControlKindName(controls[i].kind)) + " " + controls[i].key);
        // Only what sits inside an information panel stays as it was.
        EXPECT_EQ(controls[i].enabled, controls[i].key == "W");
    }
    const Control& edit = controls.back();
    EXPECT_EQ(testing::Utf(edit.text), "Edytuj planszę");
    EXPECT_EQ(edit.container, -1);
    EXPECT_EQ(edit.x, 10);
    EXPECT_EQ(edit.y, 177);  // LinePos 160 after the panel, + 15, + 2
    EXPECT_EQ(edit.width, 100);
    EXPECT_TRUE(edit.enabled);

    const int button = static_cast<int>(controls.size() - 1);
    // The host answers No to the first press and Yes to the second. Both presses ask in a window
    // first, and only the Yes posts kCommandNewDeclaration.
    page.host.answers = {PageHost::Answer::No, PageHost::Answer::Yes};
    page.page.PressButton(button, page.parser);
    EXPECT_TRUE(page.host.commands.empty());
    page.page.PressButton(button, page.parser);
    EXPECT_EQ(page.host.commands, std::vector<int>{kCommandNewDeclaration});
    ASSERT_EQ(page.host.windows.size(), 2u);
    EXPECT_EQ(page.host.windows[0],
              "? : UWAGA! Kroki oznaczone na liście na niebiesko można zmienić tylko, wypełniając zeznanie od "
              "początku. Wszystkie wprowadzone dane zostaną wtedy utracone. Czy chcesz zacząć od nowa?");
}

TEST(PageBuild, ErrorsOfTheDefinitionReachTheCaller) {
    struct Case {
        std::string name;
        std::string content;  // no file when empty name
        const std::type_info& error;
    };
    // Each name is a script file in the test folder, and each line ends in \r\n as in a file. brak
    // is never written, so loading it fails with FileError, and an empty file fails with
    // IndexError.
    const std::vector<Case> cases = {
        {"brak", {}, typeid(FileError)},
        {"pusta", "", typeid(IndexError)},
        {"strona", "BG|abc\r\n", typeid(ConversionError)},
        {"strona", "TEXT|a||||czerwony\r\n", typeid(ConversionError)},
        {"strona", "BEVEL|x\r\n", typeid(ConversionError)},
        {"strona", "BEVEL|4|1|szeroki\r\n", typeid(ConversionError)},
        {"strona", "COMBO|X|||||||lista.txt|abc\r\n", typeid(ConversionError)},
        {"strona", "SET|X|1 / 0\r\n", typeid(DivisionError)},
        {"strona", "TEXTVAR|{1 / 0}\r\n", typeid(DivisionError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.content);
        TestPage page;
        if (c.name != "brak") page.folder.WriteScript(c.name + ".pit", c.content);
        // An EngineError of the wrong type fails the typeid check, and no error at all hits
        // ADD_FAILURE.
        try {
            page.BuildNamed(c.name);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_EQ(typeid(error), c.error) << error.what();
        }
    }
}

TEST(PageBuild, AnAmountFieldWhoseValueIsNoNumberStopsTheBuild) {
    TestPage page;
    // KW holds text, so FLOAT|KW cannot show it as an amount and throws, and TEXT|po is never
    // reached.
    page.SetText("KW", "abc");
    EXPECT_THROW(page.Build({"TEXT|przed", "FLOAT|KW", "TEXT|po"}), ConversionError);
    // What was built before the failing line stays.
    EXPECT_EQ(page.Texts(ControlKind::Label), std::vector<std::string>{"przed"});
}

}  // namespace
}  // namespace zeznik::pages
