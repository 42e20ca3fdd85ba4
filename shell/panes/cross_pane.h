// The crosshair: snaps the mouse position to the bar under it at the start
// of each paint, and draws the two lines with a date box on the date strip
// and a price box beside the price scale at the end.
#pragma once

#include <string>

#include "shell/panes/chart_geometry.h"
#include "shell/panes/screen_set.h"

class ChartGraphics;

struct CrosshairBoxes {
    RectF dateBox;
    std::string dateText;
    RectF priceBox;
    std::string priceText;  // the price of the crosshair's row, 2 decimals
};
CrosshairBoxes CrosshairBoxesFor(const CScreenSet& screen, int cursorDate, const ValueRange& range);

class CCrossPane {
public:
    virtual ~CCrossPane() = default;

    // Sets barsDrawn, barWidth, barGap, cursorBar and cursorPoint of
    // g_ScreenSet for the loaded bars; the surface is not used.
    void UpdateCursor(ChartGraphics* graphics);
    void Draw(ChartGraphics& graphics);
};
