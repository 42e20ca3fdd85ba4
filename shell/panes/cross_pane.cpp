/*
 * Keeps the crosshair in g_ScreenSet. UpdateCursor sets the cursor bar and point from the loaded
 * bar count at the start of a paint, and Draw reads them at the end to draw the two lines and the
 * date and price boxes.
 */
#include "shell/panes/cross_pane.h"

#include "core/data/data_center.h"
#include "shell/panes/chart_drawing.h"
#include "shell/panes/main_pane_parts.h"
#include "shell/panes/text_helpers.h"

CrosshairBoxes CrosshairBoxesFor(const CScreenSet& s, int cursorDate, const ValueRange& range) {
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, range);
    CrosshairBoxes b;
    // Both boxes are 68 wide and as tall as the date strip; the date box ends at the cursor's
    // column and the price box at the crosshair rectangle's left edge.
    b.dateBox = {s.cursorPoint.X - 68, s.dateStripRect.Y, 68, s.dateStripRect.Height};
    b.dateText = DateText(cursorDate);
    b.priceBox = {s.crosshairRect.X - 68, s.cursorPoint.Y, 68, s.dateStripRect.Height};
    // The row maps back to a price on the candles' scale. A range of 110..100 over height 100 from
    // top 0 gives scale 10, so row 50 reads 105.
    b.priceText = FloatToText(scale.ValueAtRow(s.cursorPoint.Y), 2);
    return b;
}

void CCrossPane::UpdateCursor(ChartGraphics*) {
    UpdateCursorState(g_ScreenSet, LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown()));
}

void CCrossPane::Draw(ChartGraphics& g) {
    const CScreenSet& s = g_ScreenSet;
    const std::vector<int>& dates = g_DataCenter.Dates();
    const BarSeries& bars = g_DataCenter.Shown();
    const int n = LoadedBarCount(dates, bars);
    // Nothing is drawn without bars or with a cursor bar outside them, which also keeps the dates
    // lookup below in range.
    if (n <= 0 || s.cursorBar < 0 || s.cursorBar >= n) return;

    const ValueRange range = VisiblePriceRange(bars, GetVisibleBars(s, n), s.candleRect);
    const ChartPen linePen = SolidPen(s.crosshairColor);
    const RectF& r = s.crosshairRect;
    g.DrawLine(linePen, s.cursorPoint.X, r.Y, s.cursorPoint.X, r.Y + r.Height);
    g.DrawLine(linePen, r.X, s.cursorPoint.Y, r.X + r.Width, s.cursorPoint.Y);

    const CrosshairBoxes boxes = CrosshairBoxesFor(s, dates[static_cast<std::size_t>(s.cursorBar)], range);
    const ChartPen border = SolidPen(s.crosshairBorderColor);
    const ChartFont font = ChartTextFont(s);
    g.FillRectangle(s.crosshairBoxColor, boxes.dateBox);
    g.DrawRectangle(border, boxes.dateBox);
    g.DrawString(ToWideText(boxes.dateText), font, boxes.dateBox, kCentred, s.crosshairTextColor);
    g.FillRectangle(s.crosshairBoxColor, boxes.priceBox);
    g.DrawRectangle(border, boxes.priceBox);
    g.DrawString(ToWideText(boxes.priceText), font, boxes.priceBox, kRightAligned, s.crosshairTextColor);
}
