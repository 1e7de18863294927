// The step list's model: its entries, their numbering, how each is measured and
// drawn, and the progress bar below the page. Pure rules; the main window's list
// control and the headless host only show what these functions decide.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/SplitLib.h"
#include "pages/core/PageModel.h"
#include "wizard/core/glowna_root.h"

namespace zeznik::wizard {

// One step-list entry, made from a HOTPOINT line of the prepared root script.
struct THotpoint {
    std::string id;          // "ROOT" + line index
    std::string caption;     // rawCaption with "$krok" replaced by the 1-based position
    std::string rawCaption;  // caption + "|", then the step caption + "|" when the line has it
    int line = -1;           // index of the HOTPOINT line in the root script
    bool unvisited = true;   // until the run passes the line or the entry is clicked
    bool rootEntry = false;  // a section header (field 5 "ROOT")

    // Part 0 of the caption (a root entry's text) or part 1 (a step's text).
    std::string CaptionPart(int part) const;
    // What the list shows for the entry: part 0 of a root entry, part 1 of a step.
    std::string ShownText() const { return CaptionPart(rootEntry ? 0 : 1); }
};

// A new entry for a HOTPOINT line, placed at a root script line.
THotpoint MakeHotpoint(const RootLine& hotpoint, int line);

// Every caption := raw caption with "$krok" replaced by the entry's index + 1.
void RenumberEntries(std::vector<THotpoint>& entries);

// --- measuring and drawing ---

inline constexpr int kDefaultRootMeasureSize = 16;  // points, when ROOTHINTSIZE is empty
inline constexpr int kDefaultRootDrawSize = 18;
inline constexpr int kStepFontSize = 9;
inline constexpr std::string_view kRootEntryFace = "Calibri";
inline constexpr std::string_view kStepFace = "Arial";

// The point size of root entries from the ROOTHINTSIZE value's text, or the default.
int RootHintSize(std::string_view rootHintSize, int defaultSize);

// The height of an entry in the list, in pixels of the screen: its text measured
// with word wrap from its left edge to the list's client width less 16 at 96 dpi,
// then scaled by dpi / 96 (rounded as an integer multiply-divide rounds).
int MeasureEntry(const THotpoint& entry, const pages::TextMeasurer& measurer, int listClientWidth,
                 std::string_view rootHintSize, int dpi);

enum class EntryColour { Unvisited, Selected, Ahead, Done, RootWhite };
enum class EntryMarker { None, Current, Done };

// How one entry is drawn: colour, marker and where its text and marker go,
// relative to the item's top-left corner.
struct EntryLook {
    EntryColour colour = EntryColour::Ahead;
    EntryMarker marker = EntryMarker::None;
    pages::Font font;
    int textLeft = 0;
    int textTop = 0;
    int markerX = 0;
    int markerY = 0;
};

// itemHeight: the entry's height; currentMarkerHeight: the height of the current
// marker picture. selected: the entry is the list's selection.
EntryLook LookOfEntry(const THotpoint& entry, int index, bool selected, int returnMark, int itemHeight,
                      int currentMarkerHeight, std::string_view rootHintSize);

// The Windows colour value (red in the low byte) of an entry colour.
pages::Colour ColourOf(EntryColour colour);

// --- progress bar ---

struct ProgressState {
    int maximum = 0;
    int position = 0;
    bool finished = false;  // set at the last step, cleared by New
    bool middleOn = false;  // "GAUGE_2_ON" instead of "GAUGE_2_OFF"
    bool endOn = false;     // "GAUGE_3_ON" instead of "GAUGE_3_OFF"
};

// x rounded to the nearest integer, halves to the even neighbour.
int RoundTiesToEven(double x);

// The bar after an update. maximum: steps whose HOTPOINT condition holds now;
// reached: step entries in the list (root entries left out); nextEnabled: the Next
// button's state; finishedBefore: the finished mark so far.
ProgressState ComputeProgress(int maximum, int reached, bool nextEnabled, bool finishedBefore);

}  // namespace zeznik::wizard
