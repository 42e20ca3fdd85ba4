/*
 * Paints the K-line pane from g_ScreenSet and the shown series: frame, price grid with labels left
 * of the pane, date strip frame, candles, date axis, then the header info line. The positions and
 * texts come from the functions of main_pane_parts.h; this file only issues ChartGraphics calls.
 * With no loaded bars only the frame is drawn.
 */
#include "shell/panes/main_pane.h"

#include "core/data/data_center.h"
#include "shell/panes/chart_drawing.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/main_pane_parts.h"
#include "shell/panes/text_helpers.h"

void CMainPane::Draw(ChartGraphics& g) {
    const CScreenSet& s = g_ScreenSet;
    const std::vector<int>& dates = g_DataCenter.Dates();
    const BarSeries& bars = g_DataCenter.Shown();
    const int n = LoadedBarCount(dates, bars);

    g.DrawRectangle(FramePen(s), s.mainPaneRect);
    if (n <= 0) return;

    const VisibleBars visible = GetVisibleBars(s, n);
    // This range and scale are built the same way the main-chart indicator and signal painters
    // build theirs, so their overlays line up with the candles.
    const ValueRange range = VisiblePriceRange(bars, visible, s.candleRect);
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, range);
    const ChartFont font = ChartTextFont(s);

    for (const GridLine& line : PriceGrid(s, range)) {
        // Grid lines span the whole pane width. Each label is a 12-pixel box centred on its line
        // in the price-scale column, with the font shrunk to fit that column's width.
        g.DrawLine(GridPen(s), s.mainPaneRect.X, line.y, s.mainPaneRect.X + s.mainPaneRect.Width, line.y);
        const std::u16string label = ToWideText(line.label);
        g.DrawString(label, g.FitToWidth(label, font, s.priceScaleWidth),
                     RectF{s.mainPaneRect.X - s.priceScaleWidth, line.y - 6, s.priceScaleWidth, 12}, kRightAligned,
                     s.scaleTextColor);
    }

    g.DrawRectangle(FramePen(s), s.dateStripRect);

    const ChartPen upPen = SolidPen(s.upPenColor);
    const ChartPen downPen = SolidPen(s.downPenColor);
    for (int i = visible.first; i < visible.end(); ++i) {
        CandleShape c;
        // Bars with a non-finite price are skipped and leave a gap.
        if (!CandleFor(s, bars, i, scale, c)) continue;
        const ChartPen& pen = c.upColours ? upPen : downPen;
        if (c.kind == CandleKind::Cross) {
            // Open and close are equal here, so the body has height 0 and this diagonal is a
            // horizontal stroke at that price's row.
            g.DrawLine(pen, c.body.X, c.body.Y, c.body.X + c.body.Width, c.body.Y + c.body.Height);
            g.DrawLine(pen, c.x, c.wickTop, c.x, c.wickBottom);
        } else {
            // Wick first: a rising candle's black fill hides it inside the body.
            g.DrawLine(pen, c.x, c.wickTop, c.x, c.wickBottom);
            g.FillRectangle(c.upColours ? s.upFillColor : s.downFillColor, c.body);
            g.DrawRectangle(pen, c.body);
        }
    }

    // Year labels are right-aligned in a box that ends at the tick; month labels are left-aligned
    // in a box starting one pixel right of it.
    for (const DateAxisItem& item : DateAxis(s, dates, visible)) {
        switch (item.kind) {
            case DateAxisItem::MonthTick:
                g.DrawLine(FramePen(s), item.x, s.dateStripRect.Y, item.x, s.dateStripRect.Y + s.textLineHeight);
                break;
            case DateAxisItem::YearLabel:
                g.DrawString(ToWideText(item.text), font, item.box, kRightAligned, s.scaleTextColor);
                break;
            case DateAxisItem::MonthLabel:
                g.DrawString(ToWideText(item.text), font, item.box, kLeftAligned, s.scaleTextColor);
                break;
        }
    }

    DrawInfoLine(g);
}

void CMainPane::DrawInfoLine(ChartGraphics& g) {
    const CScreenSet& s = g_ScreenSet;
    const ChartFont chartFont = ChartTextFont(s);
    const ChartFont labelFont = HeaderLabelFont(s);
    // Cells are centred in their boxes; label cells use the header font and the stock type selects
    // 2 or 3 price decimals.
    for (const InfoCell& cell : InfoLineCells(s, g_DataCenter.Dates(), g_DataCenter.Shown(), g_DataCenter.Type()))
        g.DrawString(ToWideText(cell.text), cell.headerFont ? labelFont : chartFont, cell.box, kCentred, cell.color);
}
