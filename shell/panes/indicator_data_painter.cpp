#include "shell/panes/indicator_data_painter.h"

#include "shell/panes/chart_drawing.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/indicator_looks.h"
#include "shell/panes/text_helpers.h"

void CIndicatorDataPainter::DrawLevelLine(ChartGraphics* g, float level, float max, float min) {
    const CScreenSet& s = g_ScreenSet;
    const RectF& r = s.subChartRect;
    const float plotHeight = r.Height - 2 * s.subInsetY;
    // A caller's flat range would divide by zero; it gets the painters' span.
    const ValueRange range = DrawableRange({max, min}, FlatRange::Centre, plotHeight);
    const float y = MakeScale(r.Y + s.subInsetY, plotHeight, range).RowOf(level);

    g->DrawLine(GridPen(s), r.X, y, r.X + r.Width, y);
    // A level wider than its box (a large volume) is drawn smaller: clipped,
    // it would show only its tail, a wrong value.
    const std::u16string label = ToWideText(LevelLabelText(level));
    g->DrawString(label, g->FitToWidth(label, ChartTextFont(s), 50), RectF{r.X - 50, y - 6, 50, 12}, kRightAligned,
                  s.scaleTextColor);
}
