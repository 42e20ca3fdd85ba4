// The pieces of the K-line pane as plain data: price grid, candles, date
// axis and the header info line.
#pragma once

#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/screen_set.h"

struct GridLine {
    float y;
    std::string label;  // the price of the line, 2 decimals
};
// gridIntervals + 1 lines from the top of the candle rectangle (the highest
// high) to its bottom (the lowest low).
std::vector<GridLine> PriceGrid(const CScreenSet& screen, const ValueRange& range);

enum class CandleKind { Rising, Falling, Cross };
struct CandleShape {
    CandleKind kind;
    bool upColours;  // up pen (and fill) rather than down
    RectF body;      // a cross's line runs from the top-left to the bottom-right corner
    float x;         // centre of the slot, where the wick runs
    float wickTop;
    float wickBottom;
};
// False when the bar has a price that is not a number.
bool CandleFor(const CScreenSet& screen, const BarSeries& bars, int bar, const ValueScale& scale, CandleShape& shape);

struct DateAxisItem {
    enum Kind { MonthTick, YearLabel, MonthLabel } kind;
    float x;    // of the tick
    RectF box;  // of a label
    std::string text;
};
// Month ticks with their numbers and year labels for the visible bars; the
// first visible bar only sets the year and month it starts from.
std::vector<DateAxisItem> DateAxis(const CScreenSet& screen, const std::vector<int>& dates, VisibleBars visible);

struct InfoCell {
    RectF box;
    std::string text;
    bool headerFont;  // the label font rather than the chart font
    Argb color;
};
// The header line for the cursor bar: date, then label and value cells
// while they fit inside the main pane. A previous close of 0 shows a change
// and amplitude of 0.
std::vector<InfoCell> InfoLineCells(const CScreenSet& screen, const std::vector<int>& dates, const BarSeries& bars,
                                    int stockType);

// "%.4d-%.2d-%.2d" of a yyyymmdd date.
std::string DateText(int date);
