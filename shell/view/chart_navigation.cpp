/*
 * Applies zoom and move steps to a ChartWindow in place, where n is the loaded bar count. Moves to
 * the right clamp firstVisibleBar to the last bar index through ClampFirst, widening to long long
 * so a large step cannot overflow. Moves to the left stop only at 0.
 */
#include "shell/view/chart_navigation.h"

#include <algorithm>

namespace {

// Never above the last bar and never below 0, also with no bars at all.
int ClampFirst(long long first, int n) {
    const long long last = std::max(0, n - 1);
    return static_cast<int>(std::clamp<long long>(first, 0, last));
}

}  // namespace

void ZoomIn(ChartWindow& w, int n) {
    int v = static_cast<int>(static_cast<double>(w.visibleBars) * static_cast<double>(0.9f));
    if (v < 1) return;
    // When the drawn bars fill the window, the first bar moves right by the bars removed (100 to
    // 89 moves it 11). Otherwise v rises to barsDrawn if that is larger.
    if (w.barsDrawn == w.visibleBars) {
        w.firstVisibleBar += w.visibleBars - v;  // the right edge stays
    } else if (w.barsDrawn > v) {
        v = w.barsDrawn;
    }
    if (w.firstVisibleBar > n - 1) w.firstVisibleBar = std::max(0, n - 1);
    w.visibleBars = v;
}

void ZoomOut(ChartWindow& w, int n) {
    (void)n;
    int v = static_cast<int>(static_cast<double>(w.visibleBars) * 1.1);
    if (v == w.visibleBars) v = w.visibleBars + 5;
    v = std::min(v, kMaxVisibleBars);
    if (v < w.visibleBars) v = w.visibleBars;
    // The first bar moves left by the bars added (100 to 110 moves it back 10), stopping at 0.
    w.firstVisibleBar = std::max(0, w.firstVisibleBar - (v - w.visibleBars));
    w.visibleBars = v;
}

// Half a window, rounded down: 45 bars for 90 or 91 visible.
void MoveLeft(ChartWindow& w, int) { w.firstVisibleBar = std::max(0, w.firstVisibleBar - w.visibleBars / 2); }

void MoveRight(ChartWindow& w, int n) {
    w.firstVisibleBar = ClampFirst(static_cast<long long>(w.firstVisibleBar) + w.visibleBars / 2, n);
}

void StepLeft(ChartWindow& w, int, int steps) {
    w.firstVisibleBar = static_cast<int>(std::max<long long>(0, static_cast<long long>(w.firstVisibleBar) - steps));
}

void StepRight(ChartWindow& w, int n, int steps) {
    w.firstVisibleBar = ClampFirst(static_cast<long long>(w.firstVisibleBar) + steps, n);
}

int NewestFirstBar(const ChartWindow& w, int n) { return std::max(0, n - w.visibleBars); }

int FirstBarAfterReload(const ChartWindow& w, int barsBefore, int barsAfter) {
    const int d = barsBefore - w.firstVisibleBar;
    // Example: 1200 bars before, first bar 1150, 100 visible gives d = 50, so the newest bars fill
    // the chart. With first bar 1000, d = 200, and 1210 bars after give 1010.
    if (d == 0 || d < w.visibleBars) return NewestFirstBar(w, barsAfter);
    return std::max(0, barsAfter - d);
}
