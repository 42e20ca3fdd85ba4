// The interface of the chart's painters: the seven indicator painters and
// the trade-signal painter. A painter keeps nothing but its visible flag;
// all it draws is recomputed at each paint from g_DataCenter and g_ScreenSet.
#pragma once

#include <string>

class ChartGraphics;

// Where a painter draws (GetPaneKind).
enum PaneKind {
    kOverlayPane = 0,    // on the candles, on their price scale
    kMainChartPane = 1,  // on the candles, legend in the main pane's bottom inset
    kSubChartPane = 2,   // in the sub-chart, on a scale of its own
};

class CIndicatorDataPainter {
public:
    virtual ~CIndicatorDataPainter() = default;

    virtual std::string GetName() const = 0;
    virtual int GetPaneKind() const = 0;
    // Called inside a chart paint, after layout and cursor update, with
    // g_SeriesLock held.
    virtual void Paint(ChartGraphics* graphics) = 0;

    void SetVisible(int visible) { visible_ = visible; }
    int IsVisible() const { return visible_; }

    // One dotted line across the sub-chart at the level's row, on the scale
    // that puts max at the top and min at the bottom of the inset plot, with
    // the level's value as a label left of the sub-chart. Not clipped.
    static void DrawLevelLine(ChartGraphics* graphics, float level, float max, float min);

private:
    int visible_ = 0;
};
