// The step list's rules without a wizard: entries from HOTPOINT lines, "$krok"
// numbering, measuring, the look of an entry and the progress bar.
#include <gtest/gtest.h>

#include "wizard/core/glowna_steps.h"

namespace zeznik::wizard {
namespace {

TEST(StepList, EntriesComeFromTheHotpointFieldsAndAreNumberedByPosition) {
    std::vector<THotpoint> entries = {
        MakeHotpoint(ParseRootLine("  HOTPOINT|ROOT3||Dane $krok||ROOT  "), 3),
        MakeHotpoint(ParseRootLine("HOTPOINT|ROOT4|A = 1||Krok $krok: dochody ($krok)"), 4),
        MakeHotpoint(ParseRootLine("HOTPOINT|ROOT9|"), 9),
    };
    // RenumberEntries has to run before ShownText: each "$krok" becomes the entry's one-based
    // position, and every occurrence is replaced, as "(2)" beside "Krok 2" shows.
    RenumberEntries(entries);
    EXPECT_TRUE(entries[0].rootEntry);
    // The raw caption keeps the "||" of the later fields as read, while the shown text "Dane 1"
    // drops them; the blanks around the line are gone from both.
    EXPECT_EQ(entries[0].rawCaption, "Dane $krok||");
    EXPECT_EQ(entries[0].ShownText(), "Dane 1");
    // Without the final ROOT field the entry is an ordinary step.
    EXPECT_FALSE(entries[1].rootEntry);
    EXPECT_EQ(entries[1].ShownText(), "Krok 2: dochody (2)");
    EXPECT_EQ(entries[1].line, 4);
    // A line without caption fields still gives an entry, with empty texts.
    EXPECT_EQ(entries[2].rawCaption, "|");
    EXPECT_EQ(entries[2].ShownText(), "");
    // A freshly made entry starts unvisited.
    EXPECT_TRUE(entries[2].unvisited);

    // After the first entry is removed, renumbering gives the former second entry number 1, so
    // "$krok" follows the current position in the list and not the root line.
    entries.erase(entries.begin());
    RenumberEntries(entries);
    EXPECT_EQ(entries[0].ShownText(), "Krok 1: dochody (1)");
}

TEST(StepList, RootLinesAreReadTrimmed) {
    const RootLine blank = ParseRootLine("   ");
    // A line of blanks reads as the Blank command with an empty argument.
    EXPECT_EQ(blank.command, RootCommand::Blank);
    EXPECT_EQ(blank.argument, "");
    const RootLine form = ParseRootLine(" FORM|a ");
    EXPECT_EQ(form.command, RootCommand::Form);
    EXPECT_EQ(form.argument, "a");
    // The command and argument come from the trimmed line, while `text` keeps the line exactly as
    // given, blanks included.
    EXPECT_EQ(form.text, " FORM|a ");
}

TEST(StepList, EntryHeightsFollowTheTextAndTheScreen) {
    const pages::FixedMeasurer measurer;  // Arial 9: lines of 15 pixels, 6 pixels a character
    const auto step = [](std::string text) {
        THotpoint entry = MakeHotpoint(ParseRootLine("HOTPOINT|x|||" + text), 0);
        return entry;
    };
    const THotpoint root = MakeHotpoint(ParseRootLine("HOTPOINT|x||Sekcja||ROOT"), 0);
    struct Case {
        const char* name;
        THotpoint entry;
        std::string rootHintSize;
        int dpi;
        int height;
    };
    // "Krok pierwszy dochody" needs two lines of 15 pixels inside the 197-pixel width and "Krok 1"
    // only one; at 120 dpi the 96-dpi height is scaled, 39 * 120 / 96 = 48.75, and 49 is expected;
    // a root entry's text part follows ROOTHINTSIZE (26 at the default 16, 13 at 8) above a fixed
    // 42.
    const std::vector<Case> cases = {
        {"one line", step("Krok 1"), "", 96, 39},
        {"two lines", step("Krok pierwszy dochody"), "", 96, 15 * 2 + 20},
        {"one line at 120 dpi", step("Krok 1"), "", 120, 49},  // 39 * 120 / 96 = 48.75
        {"root entry at the default 16", root, "", 96, 26 + 42},
        {"root entry at ROOTHINTSIZE 8", root, "8", 96, 13 + 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureEntry(c.entry, measurer, 197, c.rootHintSize, c.dpi), c.height) << c.name;
}

TEST(StepList, LookOfAnEntryFollowsVisitsSelectionAndTheReturnMark) {
    THotpoint step = MakeHotpoint(ParseRootLine("HOTPOINT|x|||Krok"), 0);
    step.unvisited = false;
    THotpoint unvisited = step;
    unvisited.unvisited = true;
    struct Case {
        const char* name;
        const THotpoint& entry;
        int index;
        bool selected;
        EntryColour colour;
        EntryMarker marker;
    };
    // With the return mark at 2, indexes 0 to 2 form the blue part drawn as Done, and index 3 or
    // later is ahead.
    const int returnMark = 2;
    const std::vector<Case> cases = {
        {"unvisited wins over selection", unvisited, 5, true, EntryColour::Unvisited, EntryMarker::Current},
        {"ahead and selected", step, 3, true, EntryColour::Selected, EntryMarker::Current},
        {"ahead", step, 3, false, EntryColour::Ahead, EntryMarker::Done},
        {"selected in the blue part stays blue", step, 2, true, EntryColour::Done, EntryMarker::Current},
        {"blue part", step, 0, false, EntryColour::Done, EntryMarker::Done},
    };
    for (const Case& c : cases) {
        // Each case is drawn in an item 39 pixels high with a 24-pixel marker; only a selected
        // entry gets the Current marker, and an unvisited entry is drawn Unvisited whatever its
        // index or selection.
        const EntryLook look = LookOfEntry(c.entry, c.index, c.selected, returnMark, 39, 24, "");
        EXPECT_EQ(look.colour, c.colour) << c.name;
        EXPECT_EQ(look.marker, c.marker) << c.name;
    }
    // Windows colour values: red in the low byte.
    const auto rgb = [](unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; };
    EXPECT_EQ(ColourOf(EntryColour::Unvisited), rgb(238, 149, 149));
    EXPECT_EQ(ColourOf(EntryColour::Done), rgb(160, 169, 239));
    EXPECT_EQ(ColourOf(EntryColour::Ahead), rgb(172, 172, 173));

    // The marker is centred: 59 / 2 - 12 = 29 - 12 = 17, half the item height less half the marker
    // height.
    const EntryLook current = LookOfEntry(step, 3, true, returnMark, 59, 24, "");
    EXPECT_EQ(current.markerY, 59 / 2 - 12);
    // In a 20-pixel item centring would give 10 - 12 = -2, and the look puts the marker at 10
    // instead.
    EXPECT_EQ(LookOfEntry(step, 3, true, returnMark, 20, 24, "").markerY, 10);  // marker taller than the item

    const THotpoint root = MakeHotpoint(ParseRootLine("HOTPOINT|x||Sekcja||ROOT"), 0);
    // A root entry has no marker and is drawn at kDefaultRootDrawSize in white, even when selected
    // at index 0.
    const EntryLook rootLook = LookOfEntry(root, 0, true, returnMark, 60, 24, "");
    EXPECT_EQ(rootLook.marker, EntryMarker::None);
    EXPECT_EQ(rootLook.font.size, kDefaultRootDrawSize);
    EXPECT_EQ(rootLook.font.colour, pages::kWhite);
}

TEST(StepList, ProgressMarkersRoundHalvesToEven) {
    // Halves go to the even neighbour: 5.5 and 4.5 give 6 and 4, not 6 and 5.
    EXPECT_EQ(RoundTiesToEven(5.5), 6);
    EXPECT_EQ(RoundTiesToEven(4.5), 4);
    EXPECT_EQ(RoundTiesToEven(7.5), 8);
    EXPECT_EQ(RoundTiesToEven(5.0), 5);
    struct Case {
        int maximum;
        int position;  // reached - 1 while Next is enabled
        bool middleOn;
    };
    // The middle marker lights from round(maximum / 2 + 0.5).
    const std::vector<Case> cases = {{10, 5, false}, {10, 6, true}, {9, 5, true},  {9, 4, false},
                                     {8, 4, true},   {8, 3, false}, {14, 8, true}, {14, 7, false}};
    // Worked through the rule: maximum 10 gives 5.5, rounded to 6, so position 5 is off and 6 on;
    // 9 gives 5.0, so 5 is on; 8 gives 4.5, rounded to 4; 14 gives 7.5, rounded to 8.
    for (const Case& c : cases) {
        // While Next is enabled, the position lags one behind the steps reached, and the end
        // marker stays off.
        const ProgressState state = ComputeProgress(c.maximum, c.position + 1, true, false);
        EXPECT_EQ(state.position, c.position);
        EXPECT_EQ(state.middleOn, c.middleOn) << c.maximum << " " << c.position;
        EXPECT_FALSE(state.endOn);
    }
}

TEST(StepList, TheBarStaysFullOnceTheLastStepWasReached) {
    // All 6 steps reached with Next disabled: the bar is full, the end marker lights, and the
    // finished mark is returned for later calls.
    const ProgressState last = ComputeProgress(6, 6, false, false);
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(last.position, 6);
    EXPECT_TRUE(last.endOn);
    // Going back with Next enabled again keeps the full bar until New clears the mark.
    const ProgressState back = ComputeProgress(6, 2, true, last.finished);
    EXPECT_EQ(back.position, 6);
    EXPECT_TRUE(back.endOn);
    // Without the finished mark the same call gives reached - 1 = 1.
    EXPECT_EQ(ComputeProgress(6, 2, true, false).position, 1);
}

}  // namespace
}  // namespace zeznik::wizard
