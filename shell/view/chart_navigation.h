// Zoom and move rules of the chart on the navigation state of the chart
// style object, with n the number of loaded bars.
#pragma once

// The part of the navigation state the rules change.
struct ChartWindow {
    int visibleBars = 100;
    int barsDrawn = 0;
    int firstVisibleBar = 0;
};

// Far above any use (1200 bars are loaded at most), low enough that the
// next zoom step cannot overflow an int.
inline constexpr int kMaxVisibleBars = 100000;

// Integer part of visibleBars x 0.9f (100 -> 89); below 1 nothing changes.
void ZoomIn(ChartWindow& w, int n);
// Integer part of visibleBars x 1.1, at least 5 more (1 -> 6), at most
// kMaxVisibleBars.
void ZoomOut(ChartWindow& w, int n);
void MoveLeft(ChartWindow& w, int n);
void MoveRight(ChartWindow& w, int n);
// The arrow keys: steps bars left or right.
void StepLeft(ChartWindow& w, int n, int steps);
void StepRight(ChartWindow& w, int n, int steps);

// The newest bars fill the chart: max(0, n - visibleBars).
int NewestFirstBar(const ChartWindow& w, int n);

// After a reload of the shown stock: d = bars before - first visible; the
// newest bars stay in view when they were (d is 0 or below visibleBars),
// otherwise the leftmost shown bar keeps its distance from the newest.
int FirstBarAfterReload(const ChartWindow& w, int barsBefore, int barsAfter);
