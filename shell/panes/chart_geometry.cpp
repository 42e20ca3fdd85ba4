/*
 * Turns loaded bar series and a screen set into the numbers the chart panes draw with: how many
 * bars are usable, which of them are visible, the value range to fit vertically, the
 * value-to-pixel scale, and each slot's x centre. UpdateCursorState recomputes the screen set's
 * bar width, drawn count and cursor bar, which the other functions then read, so it runs before
 * drawing.
 */
#include "shell/panes/chart_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/c_numbers.h"

// Bars count only while every series has a value, so a shorter series limits the count instead of
// being read past its end.
int LoadedBarCount(const std::vector<int>& dates, const BarSeries& bars) {
    const std::size_t n = std::min(
        {dates.size(), bars.open.size(), bars.high.size(), bars.low.size(), bars.close.size(), bars.volume.size()});
    return static_cast<int>(n);
}

VisibleBars GetVisibleBars(const CScreenSet& screen, int loaded) {
    VisibleBars v;
    // Example: firstVisibleBar 95, barsDrawn 10, loaded 100 gives first 95, count 5.
    v.first = std::clamp(screen.firstVisibleBar, 0, std::max(loaded, 0));
    v.count = std::clamp(screen.barsDrawn, 0, loaded - v.first);
    return v;
}

// Out-of-range indexes give NaN, which every range scan skips as non-finite.
float ValueAt(const std::vector<float>& line, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= line.size()) return std::numeric_limits<float>::quiet_NaN();
    return line[static_cast<std::size_t>(i)];
}

ValueRange DrawableRange(ValueRange range, FlatRange flat, float plotHeight) {
    const bool finiteEnds = std::isfinite(range.max) && std::isfinite(range.min);
    // A range so narrow that the plot height divided by it overflows is treated as flat too.
    if (finiteEnds && range.max > range.min && std::isfinite(plotHeight / (range.max - range.min))) return range;

    // A flat range, or one that found no value (max below min), opens by 5 %
    // of its value, at least 0.01, so the bars or lines still show.
    float value = 0.0f;
    if (flat == FlatRange::Above && std::isfinite(range.min)) value = range.min;
    if (flat == FlatRange::Centre && std::isfinite(range.max) && range.max >= range.min) value = range.max;
    // Example: a Centre range of 50 to 50 gives d 2.5, so 47.5 to 52.5. An Above range at 0 gives
    // 0 to 0.02.
    const float d = std::max(std::fabs(value) * 0.05f, 0.01f);
    if (flat == FlatRange::Above) return {value + 2 * d, value};
    return {value + d, value - d};
}

ValueRange DynamicRange(const std::vector<const std::vector<float>*>& lines, VisibleBars visible) {
    // When no finite value is found, max stays below min, which DrawableRange treats as a range
    // that found no value.
    ValueRange r{-FLT_MIN, FLT_MAX};
    for (const auto* line : lines) {
        for (int i = visible.first; i < visible.end(); ++i) {
            const float v = ValueAt(*line, i);
            if (!std::isfinite(v)) continue;
            if (v > r.max) r.max = v;
            if (v < r.min) r.min = v;
        }
    }
    return r;
}

ValueRange VisiblePriceRange(const BarSeries& bars, VisibleBars visible, const RectF& candleRect) {
    // With no bars, or no finite high or low, the fixed range 0 to 100 is used.
    if (visible.count <= 0) return {100, 0};
    ValueRange r{-FLT_MAX, FLT_MAX};
    bool any = false;
    for (int i = visible.first; i < visible.end(); ++i) {
        const float h = ValueAt(bars.high, i);
        const float l = ValueAt(bars.low, i);
        if (std::isfinite(h)) r.max = std::max(r.max, h), any = true;
        if (std::isfinite(l)) r.min = std::min(r.min, l), any = true;
    }
    if (!any) return {100, 0};
    // When only lows or only highs were finite, the missing end takes the other, giving a flat
    // range that DrawableRange opens.
    if (r.max == -FLT_MAX) r.max = r.min;
    if (r.min == FLT_MAX) r.min = r.max;
    return DrawableRange(r, FlatRange::Centre, candleRect.Height);
}

ValueScale MakeScale(float top, float height, const ValueRange& range) {
    // The third field is pixels per value unit: a height of 200 over 90 to 110 gives 10.
    return {top, range.max, height / (range.max - range.min)};
}

float SlotCentre(const CScreenSet& screen, int bar) {
    // Example: candleRect.X 10, firstVisibleBar 20, bar 22 and barWidth 8 give 10 + 2.5 × 8 = 30.
    return screen.candleRect.X + (static_cast<float>(bar - screen.firstVisibleBar) + 0.5f) * screen.barWidth;
}

void UpdateCursorState(CScreenSet& screen, int loaded) {
    if (loaded <= 0) return;
    const RectF& c = screen.candleRect;
    PointF p = screen.cursorPoint;
    // The upper bound uses max so a negative height or width still gives a valid clamp range.
    p.Y = std::clamp(p.Y, c.Y, std::max(c.Y, c.Y + c.Height));
    p.X = std::clamp(p.X, c.X, std::max(c.X, c.X + c.Width));

    screen.visibleBars = std::max(screen.visibleBars, 1);
    screen.firstVisibleBar = std::max(screen.firstVisibleBar, 0);
    screen.barsDrawn = screen.visibleBars;
    // The sum is formed as long long so a large firstVisibleBar cannot overflow int.
    if (static_cast<long long>(screen.firstVisibleBar) + screen.visibleBars > loaded)
        screen.barsDrawn = std::max(loaded - screen.firstVisibleBar, 0);

    // The slot width comes from visibleBars, not barsDrawn, so a partly filled last page keeps the
    // same bar width.
    screen.barWidth = c.Width / static_cast<float>(screen.visibleBars);
    screen.barGap = screen.barWidth * 0.15f;

    // A zero slot width divides to inf or NaN: truncation saturates (NaN
    // gives 0), and the sum is formed wide before it is clamped.
    long long b = platform::TruncateToInt((p.X - c.X) / screen.barWidth);
    b += screen.firstVisibleBar;
    b = std::clamp<long long>(b, 0, loaded - 1);
    screen.cursorBar = static_cast<int>(b);

    // The cursor snaps to its bar's slot centre. Example: X 0, width 400, 40 visible bars, p.X 123
    // and first 30 give bar 42 and p.X 125.
    p.X = (static_cast<float>(screen.cursorBar - screen.firstVisibleBar) + 0.5f) * screen.barWidth + c.X;
    screen.cursorPoint = p;
}
