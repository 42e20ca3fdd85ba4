/*
 * Turns an indicator's computed lines into what its painter draws: a fixed look per indicator, the
 * sub-chart value range and its level lines, line colours, legend texts at the cursor bar, and
 * point runs, volume bars and MACD histogram lines for the visible bars. Apart from the fixed
 * tables, the functions read only their arguments. A painter gets a range, builds a ValueScale
 * from it, and then asks for shapes on that scale. Lines that are too short or hold non-finite
 * values give gaps or empty cells.
 */
#include "shell/panes/indicator_looks.h"

#include <cmath>

#include "platform/c_numbers.h"
#include "shell/panes/indicator_data_painter.h"
#include "shell/panes/text_helpers.h"

namespace {

// A parameter past the end of the list reads as 0, so a title shows 0 for it.
int Param(const std::vector<float>& params, std::size_t k) {
    return k < params.size() ? platform::TruncateToInt(params[k]) : 0;
}

// The column's label with "--" for a value that is not finite: the format's
// last conversion (the value's) gives way to it.
std::string NotANumberText(const char* format, const int* param) {
    std::string text = format;
    // The text from the last '%' through the next 'f' is replaced. For example, "MA%d: %.2f"
    // becomes "MA%d: --", which the parameter then fills to "MA5: --".
    const std::size_t at = text.rfind('%');
    text.replace(at, text.find('f', at) + 1 - at, "--");
    return param ? platform::CFormat(text.c_str(), *param) : text;
}

// A value column: empty when the line does not reach the cursor bar.
LegendText Value(const IndicatorLines& lines, std::size_t line, int bar, Argb color, const char* format,
                 const int* param = nullptr) {
    // A missing line or a bar beyond its length gives an empty text in the column's colour, so the
    // column still holds its place in the legend row.
    if (line >= lines.size() || bar < 0 || static_cast<std::size_t>(bar) >= lines[line].size()) return {"", color};
    const double v = lines[line][static_cast<std::size_t>(bar)];
    if (!std::isfinite(v)) return {NotANumberText(format, param), color};
    return {param ? platform::CFormat(format, *param, v) : platform::CFormat(format, v), color};
}

// A missing line reads as one shared empty vector, so ValueAt on it gives NaN for every index
// instead of needing a bounds check.
const std::vector<float>& Line(const IndicatorLines& lines, std::size_t k) {
    static const std::vector<float> none;
    return k < lines.size() ? lines[k] : none;
}

}  // namespace

// The table is indexed by the id's numeric value, so its entries must stay in IndicatorId's order.
const IndicatorLook& LookOf(IndicatorId id) {
    static const IndicatorLook looks[] = {
        {"VOL", kSubChartPane, 4}, {"KDJ", kSubChartPane, 3}, {"MACD", kSubChartPane, 3},  {"MA", kMainChartPane, 3},
        {"CCI", kSubChartPane, 1}, {"RSI", kSubChartPane, 3}, {"BOLL", kMainChartPane, 3},
    };
    return looks[static_cast<int>(id)];
}

ValueRange SubChartRange(IndicatorId id, const IndicatorLines& lines, VisibleBars visible, float plotHeight) {
    switch (id) {
        case IndicatorId::Vol: {
            // The minimum is pinned to 0 so that volume bars rise from the plot's bottom; a flat
            // range then opens upwards from that value instead of around it.
            ValueRange r = DynamicRange({&Line(lines, 0)}, visible);
            r.min = 0;
            return DrawableRange(r, FlatRange::Above, plotHeight);
        }
        case IndicatorId::Macd:
            // DIFF, DEA and the histogram share one range, so all three are drawn on the same
            // scale.
            return DrawableRange(DynamicRange({&Line(lines, 0), &Line(lines, 1), &Line(lines, 2)}, visible),
                                 FlatRange::Centre, plotHeight);
        case IndicatorId::Cci:
            return DrawableRange(DynamicRange({&Line(lines, 0)}, visible), FlatRange::Centre, plotHeight);
        case IndicatorId::Kdj:
        case IndicatorId::Rsi:
            // KDJ and RSI keep a fixed 0 to 100 scale, whatever the visible values are.
            return {100, 0};
        case IndicatorId::Ma:
        case IndicatorId::Boll:
            break;  // on the candles' range
    }
    return {100, 0};
}

std::vector<float> LevelLines(IndicatorId id, const ValueRange& range) {
    switch (id) {
        case IndicatorId::Vol:
            // Levels are values on the range just computed. A volume range of 0..8000 gives lines
            // at 8000, 4000 and 0; MACD and CCI mark the top, zero and the bottom.
            return {range.max, range.max / 2, 0};
        case IndicatorId::Macd:
        case IndicatorId::Cci:
            return {range.max, 0, range.min};
        case IndicatorId::Kdj:
            return {100, 50, 0};
        case IndicatorId::Rsi:
            return {100, 20, 50, 80, 0};
        case IndicatorId::Ma:
        case IndicatorId::Boll:
            break;
    }
    return {};
}

std::string LevelLabelText(float level) {
    std::string text = FloatToText(std::fabs(level), 2);
    // The sign follows the digits, so -12.5 is labelled "12.50-".
    if (level < 0) text += "-";
    return text;
}

std::vector<PolylineStyle> PolylineStyles(IndicatorId id) {
    switch (id) {
        case IndicatorId::Ma:
            return {{0, kKhaki}, {1, kYellow}, {2, kPlum}};
        case IndicatorId::Boll:
            return {{1, kKhaki}, {0, kPlum}, {2, kPlum}};
        case IndicatorId::Vol:
            return {{1, kYellow}, {2, kLime}, {3, kPurple}};
        case IndicatorId::Macd:
            return {{0, kWhite}, {1, kYellow}};
        case IndicatorId::Kdj:
            return {{0, kKhaki}, {1, kCyan}, {2, kPlum}};
        case IndicatorId::Cci:
            return {{0, kKhaki}};
        case IndicatorId::Rsi:
            return {{0, kKhaki}, {1, kGreen}, {2, kPurple}};
    }
    return {};
}

std::vector<LegendText> LegendTexts(IndicatorId id, const std::vector<float>& params, const IndicatorLines& lines,
                                    int bar, Argb titleColor) {
    const int p1 = Param(params, 0), p2 = Param(params, 1), p3 = Param(params, 2);
    using platform::CFormat;
    switch (id) {
        case IndicatorId::Ma:
            // The title names two of the three averages.
            return {{CFormat("MA(%d,%d)", p1, p2), titleColor},
                    Value(lines, 0, bar, kKhaki, "MA%d: %.2f", &p1),
                    Value(lines, 1, bar, kYellow, "MA%d: %.2f", &p2),
                    Value(lines, 2, bar, kPlum, "MA%d: %.2f", &p3)};
        case IndicatorId::Boll:
            return {{CFormat("BOLL(%d,%d)", p1, p2), titleColor},
                    Value(lines, 0, bar, kPlum, "UPPER: %.2f"),
                    Value(lines, 1, bar, kKhaki, "MID: %.2f"),
                    Value(lines, 2, bar, kPlum, "LOWER: %.2f")};
        case IndicatorId::Vol:
            return {{CFormat("VOL(%d,%d,%d)", p1, p2, p3), titleColor},
                    Value(lines, 0, bar, kWhite, "VOL: %.0f"),
                    Value(lines, 1, bar, kYellow, "MA1: %.0f"),
                    Value(lines, 2, bar, kLime, "MA2: %.0f"),
                    Value(lines, 3, bar, kPurple, "MA3: %.0f")};
        case IndicatorId::Macd: {
            const float macd = ValueAt(Line(lines, 2), bar);
            return {{CFormat("MACD(%d,%d,%d)", p1, p2, p3), titleColor},
                    Value(lines, 0, bar, kWhite, "DIFF: %.2f"),
                    Value(lines, 1, bar, kYellow, "DEA: %.2f"),
                    Value(lines, 2, bar, macd >= 0 ? kRed : kLime, "MACD: %.2f")};
        }
        case IndicatorId::Kdj:
            return {{CFormat("KDJ(%d,%d,%d)", p1, p2, p3), titleColor},
                    Value(lines, 0, bar, kKhaki, "K: %.2f"),
                    Value(lines, 1, bar, kCyan, "D: %.2f"),
                    Value(lines, 2, bar, kPlum, "J: %.2f")};
        case IndicatorId::Cci:
            return {{CFormat("CCI(%d)", p1), titleColor}, Value(lines, 0, bar, kKhaki, "CCI: %.2f")};
        case IndicatorId::Rsi:
            return {{CFormat("RSI(%d,%d,%d)", p1, p2, p3), titleColor},
                    Value(lines, 0, bar, kKhaki, "RSI%d: %.2f", &p1),
                    Value(lines, 1, bar, kGreen, "RSI%d: %.2f", &p2),
                    Value(lines, 2, bar, kPurple, "RSI%d: %.2f", &p3)};
    }
    return {};
}

// Columns of kLegendColumnWidth are laid out from the area's left. A column is placed only if it
// ends strictly inside the area, and the first one that does not fit ends the row. With a width of
// 80 in an area of 300, the columns start at 0, 80 and 160, and a fourth column would end at 320,
// so it is dropped.
std::vector<LegendCell> LayoutLegendRow(const std::vector<LegendText>& texts, const RectF& area, float rowTop,
                                        float lineHeight) {
    std::vector<LegendCell> cells;
    float x = area.X;
    for (const LegendText& t : texts) {
        if (!(x + kLegendColumnWidth < area.X + area.Width)) break;
        cells.push_back({{x, rowTop, kLegendColumnWidth, lineHeight}, t.text, t.color});
        x += kLegendColumnWidth;
    }
    return cells;
}

std::vector<std::vector<PointF>> SubChartPolylines(const std::vector<float>& line, VisibleBars visible,
                                                   const CScreenSet& screen, const ValueScale& scale) {
    // A non-finite row closes the current run, so gaps are not bridged, and no run is left empty.
    // Values 1, NaN, NaN, 2 give the runs {1} and {2}; all-NaN values give no runs.
    std::vector<std::vector<PointF>> runs(1);
    for (int i = visible.first; i < visible.end(); ++i) {
        const float v = ValueAt(line, i);
        const float y = scale.RowOf(v);
        if (!std::isfinite(y)) {
            if (!runs.back().empty()) runs.emplace_back();
            continue;
        }
        runs.back().push_back({SlotCentre(screen, i), y});
    }
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

std::vector<PointF> MainChartPolyline(const std::vector<float>& line, VisibleBars visible, const CScreenSet& screen,
                                      const ValueScale& scale) {
    std::vector<PointF> points;
    const RectF& c = screen.candleRect;
    for (int i = visible.first; i < visible.end(); ++i) {
        const float y = scale.RowOf(ValueAt(line, i));
        // Points off the candle rectangle are dropped rather than splitting the list, so the
        // points on either side of them are joined directly.
        if (c.Y <= y && y <= c.Y + c.Height) points.push_back({SlotCentre(screen, i), y});  // NaN fails both
    }
    return points;
}

std::vector<VolumeBar> VolumeBars(const std::vector<float>& volume, const std::vector<float>& close,
                                  VisibleBars visible, const CScreenSet& screen, const ValueScale& scale) {
    std::vector<VolumeBar> bars;
    const float base = scale.RowOf(0);
    for (int i = visible.first; i < visible.end(); ++i) {
        const float y = scale.RowOf(ValueAt(volume, i));
        if (!std::isfinite(y)) continue;
        const float x = SlotCentre(screen, i);
        // The first loaded bar always counts as rising. A NaN close on either side fails the
        // comparison, so that bar counts as falling.
        const bool rising = i == 0 || ValueAt(close, i) > ValueAt(close, i - 1);
        bars.push_back(
            {{x - screen.barWidth / 2 + screen.barGap, y, screen.barWidth - 2 * screen.barGap, base - y}, rising});
    }
    return bars;
}

std::vector<HistogramLine> MacdHistogram(const std::vector<float>& macd, VisibleBars visible, const CScreenSet& screen,
                                         const ValueScale& scale) {
    std::vector<HistogramLine> lines;
    const float zero = scale.RowOf(0);
    for (int i = visible.first; i < visible.end(); ++i) {
        const float y = scale.RowOf(ValueAt(macd, i));
        if (!std::isfinite(y)) continue;
        // The flag is set when the row lies above zero's row. Rows grow downwards, so that means a
        // positive value; zero itself gives false.
        lines.push_back({SlotCentre(screen, i), zero, y, y < zero});
    }
    return lines;
}
