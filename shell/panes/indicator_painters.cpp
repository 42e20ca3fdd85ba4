/*
 * Draws indicators by fetching each one's lines from g_DataCenter under its look's name, passing
 * them through the plain functions of indicator_looks.h, and turning the results into
 * ChartGraphics calls. Sub-chart painting runs in this order: frame, level lines, volume bars or
 * MACD histogram, polylines, then the legend. Main-chart painting draws polylines on the candles'
 * own price range and scale, then the legend. Every entry point reads g_ScreenSet afresh and stops
 * before any data drawing when the first fetched line is empty.
 */
#include "shell/panes/indicator_painters.h"

#include "core/data/data_center.h"
#include "shell/panes/chart_drawing.h"
#include "shell/panes/text_helpers.h"

namespace {

// Lines are fetched by index 0 to lineCount - 1, so a lineCount of 0 gives an empty set, which
// every painter below treats as nothing to draw.
IndicatorLines FetchLines(IndicatorId id) {
    const IndicatorLook& look = LookOf(id);
    IndicatorLines lines;
    for (int k = 0; k < look.lineCount; ++k) lines.push_back(g_DataCenter.GetIndicatorLine(look.name, k));
    return lines;
}

// The parameters are looked up under the same name as the lines. LayoutLegendRow drops any column
// that would cross the area's right edge, so a narrow area shows fewer values.
void DrawLegend(ChartGraphics* g, IndicatorId id, const IndicatorLines& lines, const RectF& area, float rowTop) {
    const CScreenSet& s = g_ScreenSet;
    const auto texts =
        LegendTexts(id, g_DataCenter.GetIndicatorParams(LookOf(id).name), lines, s.cursorBar, s.labelTextColor);
    const ChartFont font = ChartTextFont(s);
    for (const LegendCell& cell : LayoutLegendRow(texts, area, rowTop, s.textLineHeight))
        g->DrawString(ToWideText(cell.text), font, cell.box, kLeftAligned, cell.color);
}

// The legend's row: above the sub-chart's plot, or in the candles' bottom
// inset for a main-chart indicator.
void DrawLegendInPlace(ChartGraphics* g, IndicatorId id, const IndicatorLines& lines) {
    const CScreenSet& s = g_ScreenSet;
    if (LookOf(id).paneKind == kSubChartPane) {
        const RectF& r = s.subChartRect;
        // The row is centred in the top inset: with subInsetY 20 and textLineHeight 12 its top
        // lies 4 pixels below the sub-chart's top.
        DrawLegend(g, id, lines, r, r.Y + (s.subInsetY - s.textLineHeight) / 2);
    } else {
        const RectF& c = s.candleRect;
        // Here the row is centred in the mainInsetY band just below the candle rectangle.
        DrawLegend(g, id, lines, c, c.Y + c.Height + (s.mainInsetY - s.textLineHeight) / 2);
    }
}

// An index outside the fetched lines yields a shared empty vector, so a style or the MACD index
// beyond lineCount draws nothing rather than reading out of range. The vector is static, so the
// returned reference stays valid after the call.
const std::vector<float>& LineOrEmpty(const IndicatorLines& lines, int k) {
    static const std::vector<float> none;
    return k >= 0 && static_cast<std::size_t>(k) < lines.size() ? lines[static_cast<std::size_t>(k)] : none;
}

}  // namespace

void PaintSubChartIndicator(ChartGraphics* g, IndicatorId id) {
    const CScreenSet& s = g_ScreenSet;
    const RectF& r = s.subChartRect;
    // The frame is drawn before the data check, so an indicator without data still shows its empty
    // box.
    g->DrawRectangle(FramePen(s), r);

    const IndicatorLines lines = FetchLines(id);
    if (lines.empty() || lines[0].empty()) return;

    const VisibleBars visible = GetVisibleBars(s, LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown()));
    // The plot leaves subInsetY free above and below; the scale built further down starts at r.Y +
    // subInsetY to match.
    const float plotHeight = r.Height - 2 * s.subInsetY;
    const ValueRange range = SubChartRange(id, lines, visible, plotHeight);
    // Level lines go first so that bars and polylines are painted over them.
    for (float level : LevelLines(id, range)) CIndicatorDataPainter::DrawLevelLine(g, level, range.max, range.min);

    const ValueScale scale = MakeScale(r.Y + s.subInsetY, plotHeight, range);
    if (id == IndicatorId::Vol) {
        const ChartPen redPen = SolidPen(kRed), cyanPen = SolidPen(kCyan);
        // Rising volume bars are only outlined in red; the others are filled and outlined in cyan.
        for (const VolumeBar& bar : VolumeBars(lines[0], g_DataCenter.Shown().close, visible, s, scale)) {
            if (bar.rising) {
                g->DrawRectangle(redPen, bar.rect);
            } else {
                g->FillRectangle(kCyan, bar.rect);
                g->DrawRectangle(cyanPen, bar.rect);
            }
        }
    } else if (id == IndicatorId::Macd) {
        const ChartPen redPen = SolidPen(kRed), limePen = SolidPen(kLime);
        for (const HistogramLine& h : MacdHistogram(LineOrEmpty(lines, 2), visible, s, scale))
            g->DrawLine(h.positive ? redPen : limePen, h.x, h.zeroRow, h.x, h.valueRow);
    }

    const auto styles = PolylineStyles(id);
    // The first style's line gates all polylines: when it has no finite point, no line is drawn
    // for any style, even if later lines have values.
    if (!styles.empty() && !SubChartPolylines(LineOrEmpty(lines, styles[0].line), visible, s, scale).empty()) {
        for (const PolylineStyle& style : styles) {
            const ChartPen pen = SolidPen(style.color);
            for (const auto& run : SubChartPolylines(LineOrEmpty(lines, style.line), visible, s, scale))
                g->DrawLines(pen, run);
        }
    }

    // The legend comes last so its text lies on top of the lines.
    DrawLegendInPlace(g, id, lines);
}

void PaintMainChartIndicator(ChartGraphics* g, IndicatorId id) {
    const CScreenSet& s = g_ScreenSet;
    const IndicatorLines lines = FetchLines(id);
    if (lines.empty() || lines[0].empty()) return;

    const BarSeries& bars = g_DataCenter.Shown();
    const VisibleBars visible = GetVisibleBars(s, LoadedBarCount(g_DataCenter.Dates(), bars));
    // The range and scale are built from the same calls as the candles pane uses, so the lines sit
    // on the candles' price scale.
    const ValueRange range = VisiblePriceRange(bars, visible, s.candleRect);
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, range);
    for (const PolylineStyle& style : PolylineStyles(id))
        g->DrawLines(SolidPen(style.color), MainChartPolyline(LineOrEmpty(lines, style.line), visible, s, scale));

    DrawLegendInPlace(g, id, lines);
}

void PaintIndicatorLegend(ChartGraphics* g, IndicatorId id) {
    const IndicatorLines lines = FetchLines(id);
    // Only the first line is checked, as in the two painters, so the legend appears exactly when
    // they would draw it.
    if (lines.empty() || lines[0].empty()) return;
    DrawLegendInPlace(g, id, lines);
}
