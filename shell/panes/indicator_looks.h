// What each of the seven indicator painters draws, as plain functions of the
// indicator's lines: range, level lines, polylines with their colours and
// the legend row. The painters only turn these into drawing calls.
#pragma once

#include <string>
#include <vector>

#include "shell/panes/chart_geometry.h"
#include "shell/panes/screen_set.h"

enum class IndicatorId { Vol, Kdj, Macd, Ma, Cci, Rsi, Boll };

// Line colours of the indicators.
inline constexpr Argb kKhaki = 0xFFF0E68C;
inline constexpr Argb kYellow = 0xFFFFFF00;
inline constexpr Argb kPlum = 0xFFDDA0DD;
inline constexpr Argb kCyan = 0xFF00FFFF;
inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb kRed = 0xFFFF0000;
inline constexpr Argb kLime = 0xFF00FF00;
inline constexpr Argb kGreen = 0xFF008000;
inline constexpr Argb kPurple = 0xFF800080;

struct IndicatorLook {
    const char* name;  // also the key of the indicator's lines in the data hub
    int paneKind;      // PaneKind
    int lineCount;     // lines fetched from the data hub
};
const IndicatorLook& LookOf(IndicatorId id);

// The indicator's lines as the data hub gives them, one float per loaded day.
using IndicatorLines = std::vector<std::vector<float>>;

// The sub-chart's range over the visible bars, made drawable on a plot of
// that height (a flat volume range opens upwards from 0, others around
// their value). Non-finite values take no part.
ValueRange SubChartRange(IndicatorId id, const IndicatorLines& lines, VisibleBars visible, float plotHeight);

// Level lines of a sub-chart indicator, in drawing order.
std::vector<float> LevelLines(IndicatorId id, const ValueRange& range);

// |level| with 2 decimals and, below 0, a minus sign appended: laid out
// right to left it reads -12.50 on screen.
std::string LevelLabelText(float level);

struct PolylineStyle {
    int line;
    Argb color;
};
// The lines drawn as polylines, in drawing order (the volume and the MACD
// line are drawn as bars instead).
std::vector<PolylineStyle> PolylineStyles(IndicatorId id);

struct LegendText {
    std::string text;  // empty when the line has no value at the cursor bar
    Argb color;
};
// The title (parameters truncated to int) and then the values at the cursor
// bar, in column order.
std::vector<LegendText> LegendTexts(IndicatorId id, const std::vector<float>& params, const IndicatorLines& lines,
                                    int cursorBar, Argb titleColor);

struct LegendCell {
    RectF box;
    std::string text;
    Argb color;
};
// Columns 100 pixels wide from the area's left; a column is kept only while
// its right edge lies strictly left of the area's right edge.
std::vector<LegendCell> LayoutLegendRow(const std::vector<LegendText>& texts, const RectF& area, float rowTop,
                                        float lineHeight);
inline constexpr float kLegendColumnWidth = 100;

// Points of a sub-chart line, one per visible bar at the slot centre, split
// where a value is not finite (those have no place on the plot).
std::vector<std::vector<PointF>> SubChartPolylines(const std::vector<float>& line, VisibleBars visible,
                                                   const CScreenSet& screen, const ValueScale& scale);

// Points of a main-chart line: only those whose row lies within the candle
// rectangle, joined across the ones left out.
std::vector<PointF> MainChartPolyline(const std::vector<float>& line, VisibleBars visible, const CScreenSet& screen,
                                      const ValueScale& scale);

struct VolumeBar {
    RectF rect;   // from the volume's row down to the row of 0
    bool rising;  // the oldest bar, or a close above the previous close
};
std::vector<VolumeBar> VolumeBars(const std::vector<float>& volume, const std::vector<float>& close,
                                  VisibleBars visible, const CScreenSet& screen, const ValueScale& scale);

struct HistogramLine {
    float x;
    float zeroRow;
    float valueRow;
    bool positive;  // above the zero row: red, else lime
};
std::vector<HistogramLine> MacdHistogram(const std::vector<float>& macd, VisibleBars visible, const CScreenSet& screen,
                                         const ValueScale& scale);
