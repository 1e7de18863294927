// How the page keeps its fields' state consistent: radio groups, refill chains,
// rebuilding, and text the program (not the user) puts into fields.
#include <gtest/gtest.h>

#include "tests/pages/FrameDefTestSupport.h"

namespace zeznik::pages {
namespace {

using testing::TestPage;

TEST(PageState, OneRadioButtonOfAGroupIsSelectedWhateverTheValuesSay) {
    TestPage page;
    page.SetNumber("P", 1);
    page.SetNumber("Pno", 1);
    page.Build({"YESNO|P|", "CHOICE|RADIO|R1|DEFAULT|a", "CHOICE|RADIO|R2|DEFAULT|b"});
    // The later selection wins, as it does when the buttons are set in order.
    EXPECT_FALSE(page.Get(ControlKind::Radio, "P").checked);
    EXPECT_TRUE(page.Get(ControlKind::Radio, "Pno").checked);
    EXPECT_FALSE(page.Get(ControlKind::Radio, "R1").checked);
    EXPECT_TRUE(page.Get(ControlKind::Radio, "R2").checked);

    page.SetNumber("R1", 1);
    page.SetNumber("R2", 0);
    page.page.LoadValues(page.parser);
    EXPECT_TRUE(page.Get(ControlKind::Radio, "R1").checked);
    EXPECT_FALSE(page.Get(ControlKind::Radio, "R2").checked);
    // The yes/no box is a group of its own.
    EXPECT_TRUE(page.Get(ControlKind::Radio, "Pno").checked);
}

TEST(PageState, EveryDirectDependentIsRefilledEvenWhenAnEarlierChainEmptiedIt) {
    TestPage page;
    page.WriteList("jeden.txt", {"x"});
    page.WriteList("pary.txt", {"x|q", "x|r", "y|s"});
    // C1 switches C2 and C3; C2 switches C3 too, so C2's chain empties C3 before C3's turn.
    page.Build({"COMBO|C1||||||C2;C3|jeden.txt", "COMBO|C2||||||C3|pary.txt|1", "COMBO|C3|||||||pary.txt|1"});
    page.page.SelectItem(page.Find(ControlKind::Combo, "C1"), 0);
    EXPECT_EQ(page.Get(ControlKind::Combo, "C2").items, (std::vector<std::string>{"q", "r"}));
    EXPECT_EQ(page.Get(ControlKind::Combo, "C3").items, (std::vector<std::string>{"q", "r"}));
    EXPECT_TRUE(page.Get(ControlKind::Combo, "C3").enabled);
}

TEST(PageState, ListInsideAnInformationPanelReachesNothing) {
    TestPage page;
    page.WriteList("pary.txt", {"x|q"});
    page.Build({"INFO_BEGIN", "COMBO|C4||||||C5|pary.txt|0", "INFO_END", "COMBO|C5|||||||pary.txt|1"});
    const std::vector<std::string> before = page.Get(ControlKind::Combo, "C5").items;
    page.page.SelectItem(page.Find(ControlKind::Combo, "C4"), 0);
    EXPECT_EQ(page.Get(ControlKind::Combo, "C5").items, before);
}

TEST(PageState, PlusButtonStaysUsableWhenDependentsSwitchItsField) {
    TestPage page;
    page.Build({"CHOICE|CHECK|K||k|||F1", "FLOAT|F1||||K=1"});
    EXPECT_FALSE(page.Get(ControlKind::Amount, "F1").enabled);
    EXPECT_TRUE(page.Get(ControlKind::Plus, "F1").enabled);
    page.page.SetChecked(page.Find(ControlKind::Check, "K"), true);
    EXPECT_TRUE(page.Get(ControlKind::Amount, "F1").enabled);
}

TEST(PageState, RebuildingStartsWithNoContainerOpen) {
    TestPage page;
    page.Build({"GROUP_BEGIN|G|25|G1|", "SPACE|30"});
    page.Build({"GROUP_END", "TEXT|a"});
    // The old group is gone; the text stays at the top of the page.
    EXPECT_EQ(page.Get(ControlKind::Label).y, 10);
}

TEST(PageState, BuildingAndTextsFollowTheirRules) {
    TestPage page;
    page.SetText("NO_IF_PARSE", "1,0");  // equals 1 as a number
    page.Build({"IF|1=2", "TEXTC|a}b{B}c", "ENDIF", "EDITCHOICE|U||||||3|Lista|us"});
    // A "}" before the first "{" does not stop the codes after it.
    const Control& text = page.Get(ControlKind::Label);
    EXPECT_EQ(text.text, "a}bc");
    EXPECT_TRUE(text.font.bold);
    // The chooser's text goes in whole; the maximum length limits typing only.
    page.host.chosen = "Urzad Skarbowy";
    page.page.PressChooser(page.Find(ControlKind::Chooser, "Lista|us"));
    EXPECT_EQ(page.Get(ControlKind::Edit, "U").text, "Urzad Skarbowy");
}

}  // namespace
}  // namespace zeznik::pages
