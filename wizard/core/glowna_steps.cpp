// The step list's model: entries, numbering, measuring, drawing and progress.
#include "wizard/core/glowna_steps.h"

#include <cmath>

#include "engine/Biblioteka.h"
#include "engine/Value.h"

namespace zeznik::wizard {

namespace {

// Subtracted from the list's client width together with the text's left edge to get the wrap
// width: a 300-pixel list wraps a step's text at 300 - 16 - 60 = 224.
constexpr int kListTextMargin = 16;
// The same left edges are used by MeasureEntry and LookOfEntry, so text wraps where it was
// measured to wrap.
constexpr int kRootTextLeft = 19;
constexpr int kStepTextLeft = 60;
// The wrapped height of a single-line step; such a step gets a fixed item height of 39 instead of
// text height + 20.
constexpr int kOneLineHeight = 15;

// MulDiv: value * numerator / denominator, rounded to the nearest integer.
int MultiplyDivide(int value, int numerator, int denominator) {
    // The product is taken in double so it cannot overflow int before the division; lround rounds
    // halves away from zero, e.g. 45 * 120 / 96 = 56.25 gives 56.
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

// Splits the numbered caption, not the raw one; a part index past the last split part yields an
// empty string.
std::string THotpoint::CaptionPart(int part) const {
    const StringArray parts = SplitText(caption, "|");
    return part < static_cast<int>(parts.size()) ? parts[part] : std::string();
}

// Every caption part is followed by "|", so part 0 is the caption and part 1 the step caption;
// caption copies rawCaption until RenumberEntries replaces "$krok", and unvisited keeps its
// default of true.
THotpoint MakeHotpoint(const RootLine& hotpoint, int line) {
    THotpoint entry;
    entry.id = hotpoint.argument;
    entry.rawCaption = hotpoint.caption + "|";
    if (hotpoint.stepCaption) entry.rawCaption += *hotpoint.stepCaption + "|";
    entry.caption = entry.rawCaption;
    entry.line = line;
    entry.rootEntry = hotpoint.rootEntry;
    return entry;
}

// Numbers follow vector position and root entries count too, so this must run again after any
// insert or removal; an entry at index 2 gets "3".
void RenumberEntries(std::vector<THotpoint>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].caption = ReplaceAll(entries[i].rawCaption, "$krok", std::to_string(i + 1));
}

// Blank or unparsable text and values outside (0, 1000) fall back to the default; other values
// round half away from zero, so "12.5" gives 13.
int RootHintSize(std::string_view rootHintSize, int defaultSize) {
    const std::string text = Trim(rootHintSize);
    if (text.empty()) return defaultSize;
    const std::optional<double> size = ParseNumber(text);
    return size && *size > 0 && *size < 1000 ? static_cast<int>(std::lround(*size)) : defaultSize;
}

// Root entries measure part 0 in the root face at the hint size, plus 42; steps measure part 1 at
// the step size. The height is worked out at 96 dpi and scaled afterwards.
int MeasureEntry(const THotpoint& entry, const pages::TextMeasurer& measurer, int listClientWidth,
                 std::string_view rootHintSize, int dpi) {
    pages::Font font;
    int height = 0;
    if (entry.rootEntry) {
        font.face = std::string(kRootEntryFace);
        font.size = RootHintSize(rootHintSize, kDefaultRootMeasureSize);
        const int width = listClientWidth - kListTextMargin - kRootTextLeft;
        height = measurer.WrappedHeight(Trim(entry.CaptionPart(0)), font, width) + 42;
    } else {
        font.face = std::string(kStepFace);
        font.size = kStepFontSize;
        const int width = listClientWidth - kListTextMargin - kStepTextLeft;
        const int textHeight = measurer.WrappedHeight(Trim(entry.CaptionPart(1)), font, width);
        // Two lines measuring 30 give 50.
        height = textHeight == kOneLineHeight ? 39 : textHeight + 20;
    }
    // A 39-pixel step at 144 dpi becomes 58.5, which rounds to 59.
    return MultiplyDivide(height, dpi, 96);
}

pages::Colour ColourOf(EntryColour colour) {
    // Windows colour values, red in the low byte. The red, grey and blue are a little
    // lighter than the classic ones so that they read on the list's dark background
    // (4.5:1 at least against its lightest pixel).
    switch (colour) {
        case EntryColour::Unvisited:
            return 0x9595EE;  // RGB 238, 149, 149
        case EntryColour::Selected:
        case EntryColour::RootWhite:
            return pages::kWhite;
        case EntryColour::Ahead:
            return 0xADACAC;  // RGB 172, 172, 173
        case EntryColour::Done:
            return 0xEFA9A0;  // RGB 160, 169, 239
    }
    // Reached only for a value outside the enumerators, since each one returns above.
    return pages::kBlack;
}

// Root entries return early with white text and no marker. For steps, unvisited wins; otherwise an
// index past returnMark is Selected or Ahead, and one at or before it is Done.
EntryLook LookOfEntry(const THotpoint& entry, int index, bool selected, int returnMark, int itemHeight,
                      int currentMarkerHeight, std::string_view rootHintSize) {
    EntryLook look;
    if (entry.rootEntry) {
        look.colour = EntryColour::RootWhite;
        look.font.face = std::string(kRootEntryFace);
        look.font.size = RootHintSize(rootHintSize, kDefaultRootDrawSize);
        look.textLeft = kRootTextLeft;
        look.textTop = 26;
        look.font.colour = ColourOf(look.colour);
        return look;
    }
    if (entry.unvisited) {
        look.colour = EntryColour::Unvisited;
    } else if (index > returnMark) {
        look.colour = selected ? EntryColour::Selected : EntryColour::Ahead;
    } else {
        look.colour = EntryColour::Done;
    }
    look.font.face = std::string(kStepFace);
    look.font.size = kStepFontSize;
    look.font.colour = ColourOf(look.colour);
    look.textLeft = kStepTextLeft;
    look.textTop = 10;
    if (selected) {
        look.marker = EntryMarker::Current;
        look.markerX = 24;
        // A marker shorter than the item is centred: an item of 39 gives 39 / 2 - 12 = 7.
        // Otherwise it is pinned at 10.
        look.markerY = currentMarkerHeight < itemHeight ? itemHeight / 2 - 12 : 10;
    } else {
        look.marker = EntryMarker::Done;
        look.markerX = 33;
        look.markerY = 15;
    }
    return look;
}

int RoundTiesToEven(double x) {
    const double floor = std::floor(x);
    const double fraction = x - floor;
    int result = static_cast<int>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return result;
}

ProgressState ComputeProgress(int maximum, int reached, bool nextEnabled, bool finishedBefore) {
    ProgressState state;
    state.maximum = maximum;
    state.finished = finishedBefore;
    // While Next is enabled the position lags the reached count by one. Otherwise the bar is full
    // and finished is set, and it stays set because the caller passes it back as finishedBefore.
    if (nextEnabled && !finishedBefore) {
        state.position = reached - 1;
    } else {
        state.position = maximum;
        state.finished = true;
    }
    // The threshold is half the maximum plus a half, rounded with ties to even: a maximum of 4
    // gives 2.5, so 2; a maximum of 5 gives 3; a maximum of 3 gives 2.
    state.middleOn = state.position >= RoundTiesToEven(maximum / 2.0 + 0.5);
    state.endOn = state.position >= maximum || state.finished;
    return state;
}

}  // namespace zeznik::wizard
