// The K-line pane: frame, dotted price grid with its scale, candles, date
// axis and the header info line of the bar under the crosshair.
#pragma once

class ChartGraphics;

class CMainPane {
public:
    virtual ~CMainPane() = default;

    // Reads g_ScreenSet and the shown series of g_DataCenter; the caller
    // holds g_SeriesLock and has run the layout and the cursor update.
    void Draw(ChartGraphics& graphics);
    // The header info line of the cursor bar alone, the last part of Draw.
    void DrawInfoLine(ChartGraphics& graphics);
};
