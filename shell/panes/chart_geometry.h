// The geometry every pane and painter shares: which bars are visible, the
// visible price range, value-to-row scales and the per-paint cursor update.
// Plain functions over plain data, so they are tested without painting.
#pragma once

#include <vector>

#include "core/data/data_center.h"
#include "shell/panes/screen_set.h"

// Number of bars that every series of the shown stock holds: the shortest of
// the dates and the five shown copies, so no index past any of them is read.
int LoadedBarCount(const std::vector<int>& dates, const BarSeries& bars);

// Visible bar indexes first .. first + count - 1, inside the loaded bars.
struct VisibleBars {
    int first = 0;
    int count = 0;
    int end() const { return first + count; }
};
VisibleBars GetVisibleBars(const CScreenSet& screen, int loaded);

// The value at index i, NaN when the line does not reach it.
float ValueAt(const std::vector<float>& line, int i);

// A range with max at the top of a plot and min at its bottom.
struct ValueRange {
    float max = 100;
    float min = 0;
};

// How a range without span (every value equal, or none at all) is opened up
// so that the mapping never divides by zero.
enum class FlatRange {
    Centre,  // around the value: the flat line in the middle of the plot
    Above,   // upwards from the value, for ranges whose minimum is fixed (volume)
};

// The range itself when it can be drawn on a plot of that height; otherwise
// a small span around (or above) its value. The span is never zero and the
// scale it gives is finite.
ValueRange DrawableRange(ValueRange range, FlatRange flat, float plotHeight);

// Range of the finite values of some lines over the visible bars, starting
// from max -FLT_MIN and min FLT_MAX as the indicators' dynamic ranges do.
// Non-finite values take no part.
ValueRange DynamicRange(const std::vector<const std::vector<float>*>& lines, VisibleBars visible);

// The highest shown high and lowest shown low of the visible bars (lo 0, hi
// 100 with no bars), made drawable on the candle rectangle.
ValueRange VisiblePriceRange(const BarSeries& bars, VisibleBars visible, const RectF& candleRect);

// row = top + (max - v) * scale, with scale = height / (max - min).
struct ValueScale {
    float top = 0;
    float max = 0;
    float scale = 1;

    float RowOf(float value) const { return top + (max - value) * scale; }
    float ValueAtRow(float row) const { return max - (row - top) / scale; }
};
// The range must be drawable (DrawableRange) for the scale to be finite.
ValueScale MakeScale(float top, float height, const ValueRange& range);

// Centre of the slot of visible bar i.
float SlotCentre(const CScreenSet& screen, int bar);

// CCrossPane::UpdateCursor without the drawing surface: barsDrawn, barWidth,
// barGap, cursorBar and cursorPoint for n loaded bars. A first visible bar
// below 0 is raised to 0; a zero or negative slot width still gives a valid
// cursor bar.
void UpdateCursorState(CScreenSet& screen, int loaded);
