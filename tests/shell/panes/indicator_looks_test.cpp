/*
 * Tests the indicator look tables and the helpers that turn indicator values into chart shapes and
 * legend text. Most tests run a case table under SCOPED_TRACE and compare what a helper returns
 * for an IndicatorId and a set of values against fixed names, ranges, levels, colours and strings.
 * The PaintGeometry fixture lays out an 800x600 screen with ten visible bars. Its tests build a
 * ValueScale with MakeScale and check the points and rectangles placed in each bar slot and at
 * each value row.
 */
#include "shell/panes/indicator_looks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "shell/panes/indicator_data_painter.h"

namespace {

// NaN and infinity drive the cases where ranges, polylines and legends must skip or mask values
// that are not finite.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Used as the plot height for SubChartRange and MakeScale, so a 0..100 range maps at 1.17 px per
// unit.
constexpr float kPlot = 117;  // inset plot of the 800x600 sub-chart

// Each entry gives the name used in legends and the pane the indicator draws in: MA and BOLL go to
// the main chart, the rest to the sub-chart. It also gives the number of value lines, which is
// four for VOL.
TEST(IndicatorLooks, NamesKindsAndLineCounts) {
    struct Case {
        IndicatorId id;
        const char* name;
        int kind;
        int lines;
    };
    const Case cases[] = {
        {IndicatorId::Vol, "VOL", kSubChartPane, 4},    {IndicatorId::Kdj, "KDJ", kSubChartPane, 3},
        {IndicatorId::Macd, "MACD", kSubChartPane, 3},  {IndicatorId::Ma, "MA", kMainChartPane, 3},
        {IndicatorId::Cci, "CCI", kSubChartPane, 1},    {IndicatorId::Rsi, "RSI", kSubChartPane, 3},
        {IndicatorId::Boll, "BOLL", kMainChartPane, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(LookOf(c.id).name, c.name);
        EXPECT_EQ(LookOf(c.id).paneKind, c.kind);
        EXPECT_EQ(LookOf(c.id).lineCount, c.lines);
    }
}

TEST(IndicatorLooks, RangesAndLevelLines) {
    struct Case {
        const char* name;
        IndicatorId id;
        IndicatorLines lines;  // three visible bars
        ValueRange want;
        std::vector<float> levels;
    };
    // Volume reads only its first line and starts at zero, so the 999 line is ignored; an all-zero
    // volume gets a 0.02 top so the range is not empty. MACD spans all three lines and always has
    // a zero level between max and min, even when zero lies outside the range. KDJ and RSI keep
    // 0..100 whatever the data, and RSI adds 20, 50 and 80. CCI ignores values that are not finite
    // and falls back to ±0.01 when none is left.
    const Case cases[] = {
        // name                 id                  lines                                     range           levels
        {"volume from zero", IndicatorId::Vol, {{100, 300, 200}, {999, 999, 999}}, {300, 0}, {300, 150, 0}},
        {"all-zero volume", IndicatorId::Vol, {{0, 0, 0}}, {0.02f, 0}, {0.02f, 0.01f, 0}},
        {"MACD over three lines", IndicatorId::Macd, {{1, 2, 3}, {0.5f, 4, 0}, {-2, 1, 1}}, {4, -2}, {4, 0, -2}},
        // Every value negative: the top is -FLT_MIN, in effect zero.
        {"MACD all negative",
         IndicatorId::Macd,
         {{-1, -2, -3}, {-1, -1, -1}, {-5, -1, -1}},
         {-FLT_MIN, -5},
         {-FLT_MIN, 0, -5}},
        {"MACD all positive", IndicatorId::Macd, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {3, 1}, {3, 0, 1}},
        {"KDJ fixed", IndicatorId::Kdj, {{150, -20, 50}, {0, 0, 0}, {0, 0, 0}}, {100, 0}, {100, 50, 0}},
        {"RSI fixed", IndicatorId::Rsi, {{30, 40, 50}, {}, {}}, {100, 0}, {100, 20, 50, 80, 0}},
        {"CCI skips NaN and inf", IndicatorId::Cci, {{kNaN, 120, -80}}, {120, -80}, {120, 0, -80}},
        {"CCI with no finite value", IndicatorId::Cci, {{kNaN, kInf, kNaN}}, {0.01f, -0.01f}, {0.01f, 0, -0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // {0, 3} is the first visible bar and the bar count, so all three values of each line are
        // read.
        const ValueRange r = SubChartRange(c.id, c.lines, {0, 3}, kPlot);
        EXPECT_FLOAT_EQ(r.max, c.want.max);
        EXPECT_FLOAT_EQ(r.min, c.want.min);
        // LevelLines sees only the range, so a fixed-range indicator gets the same levels for any
        // data.
        const auto levels = LevelLines(c.id, r);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (std::size_t k = 0; k < levels.size(); ++k) EXPECT_FLOAT_EQ(levels[k], c.levels[k]);
    }
}

TEST(IndicatorLooks, RangeOnlyOverTheVisibleBars) {
    const IndicatorLines lines = {{500, 1, 2, 3, 900}};
    // {1, 3} covers bars 1 to 3, so the 500 and 900 at bars 0 and 4 must not widen the range.
    const ValueRange r = SubChartRange(IndicatorId::Cci, lines, {1, 3}, kPlot);
    EXPECT_FLOAT_EQ(r.max, 3);
    EXPECT_FLOAT_EQ(r.min, 1);
}

// Labels have two decimals and put a negative sign after the number: -3.456 rounds to 3.46 and
// reads "3.46-".
TEST(IndicatorLooks, LevelLabels) {
    const std::pair<float, const char*> cases[] = {
        {0, "0.00"}, {100, "100.00"}, {-3.456f, "3.46-"}, {-12.5f, "12.50-"}, {7500, "7500.00"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(LevelLabelText(level), text);
}

TEST(IndicatorLooks, PolylinesInDrawingOrder) {
    struct Case {
        IndicatorId id;
        std::vector<std::pair<int, Argb>> want;
    };
    const Case cases[] = {
        {IndicatorId::Ma, {{0, kKhaki}, {1, kYellow}, {2, kPlum}}},
        {IndicatorId::Boll, {{1, kKhaki}, {0, kPlum}, {2, kPlum}}},
        {IndicatorId::Vol, {{1, kYellow}, {2, kLime}, {3, kPurple}}},
        {IndicatorId::Macd, {{0, kWhite}, {1, kYellow}}},
        {IndicatorId::Kdj, {{0, kKhaki}, {1, kCyan}, {2, kPlum}}},
        {IndicatorId::Cci, {{0, kKhaki}}},
        {IndicatorId::Rsi, {{0, kKhaki}, {1, kGreen}, {2, kPurple}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LookOf(c.id).name);
        const auto styles = PolylineStyles(c.id);
        ASSERT_EQ(styles.size(), c.want.size());
        for (std::size_t k = 0; k < styles.size(); ++k) {
            EXPECT_EQ(styles[k].line, c.want[k].first);
            EXPECT_EQ(styles[k].color, c.want[k].second);
        }
    }
}

TEST(IndicatorLooks, LegendTextsAtTheCursorBar) {
    constexpr Argb kLabel = 0xFFF0E4E4;
    struct Case {
        IndicatorId id;
        std::vector<float> params;
        IndicatorLines lines;  // values at bar 1
        std::vector<std::pair<std::string, Argb>> want;
    };
    // The first text is the title with its parameters, in the label colour, followed by one value
    // per line at the cursor bar. The MA title shows only two of its three parameters, and RSI
    // cuts 6.9 to 6. VOL values have no decimals, so 12000.4 reads 12000. The MACD value is red at
    // 0 and lime below zero or when NaN.
    const Case cases[] = {
        {IndicatorId::Ma,
         {5, 10, 30},
         {{0, 10.123f}, {0, 10.5f}, {0, 0}},
         {{"MA(5,10)", kLabel}, {"MA5: 10.12", kKhaki}, {"MA10: 10.50", kYellow}, {"MA30: 0.00", kPlum}}},
        {IndicatorId::Boll,
         {26, 2},
         {{0, 11}, {0, 10}, {0, 9}},
         {{"BOLL(26,2)", kLabel}, {"UPPER: 11.00", kPlum}, {"MID: 10.00", kKhaki}, {"LOWER: 9.00", kPlum}}},
        {IndicatorId::Vol,
         {5, 10, 20},
         {{0, 15000}, {0, 12000.4f}, {0, 0}, {0, 0}},
         {{"VOL(5,10,20)", kLabel},
          {"VOL: 15000", kWhite},
          {"MA1: 12000", kYellow},
          {"MA2: 0", kLime},
          {"MA3: 0", kPurple}}},
        {IndicatorId::Macd,
         {12, 26, 9},
         {{0, 0.5f}, {0, 0.25f}, {0, 0}},
         {{"MACD(12,26,9)", kLabel}, {"DIFF: 0.50", kWhite}, {"DEA: 0.25", kYellow}, {"MACD: 0.00", kRed}}},
        {IndicatorId::Macd,
         {12, 26, 9},
         {{0, 0}, {0, 0}, {0, -0.1f}},
         {{"MACD(12,26,9)", kLabel}, {"DIFF: 0.00", kWhite}, {"DEA: 0.00", kYellow}, {"MACD: -0.10", kLime}}},
        {IndicatorId::Kdj,
         {9, 3, 3},
         {{0, 80}, {0, 70}, {0, 100}},
         {{"KDJ(9,3,3)", kLabel}, {"K: 80.00", kKhaki}, {"D: 70.00", kCyan}, {"J: 100.00", kPlum}}},
        {IndicatorId::Cci, {14}, {{0, -120.5f}}, {{"CCI(14)", kLabel}, {"CCI: -120.50", kKhaki}}},
        {IndicatorId::Rsi,
         {6.9f, 12, 24},
         {{0, 55}, {0, 50}, {0, 45}},
         {{"RSI(6,12,24)", kLabel}, {"RSI6: 55.00", kKhaki}, {"RSI12: 50.00", kGreen}, {"RSI24: 45.00", kPurple}}},
        // Values that are not finite show "--", never "nan" or "inf".
        {IndicatorId::Ma,
         {5, 10, 30},
         {{0, kNaN}, {0, kInf}, {0, -kInf}},
         {{"MA(5,10)", kLabel}, {"MA5: --", kKhaki}, {"MA10: --", kYellow}, {"MA30: --", kPlum}}},
        {IndicatorId::Vol,
         {5, 10, 20},
         {{0, kNaN}, {0, 1}, {0, kInf}, {0, 2}},
         {{"VOL(5,10,20)", kLabel}, {"VOL: --", kWhite}, {"MA1: 1", kYellow}, {"MA2: --", kLime}, {"MA3: 2", kPurple}}},
        {IndicatorId::Macd,
         {12, 26, 9},
         {{0, kNaN}, {0, 0.25f}, {0, kNaN}},
         {{"MACD(12,26,9)", kLabel}, {"DIFF: --", kWhite}, {"DEA: 0.25", kYellow}, {"MACD: --", kLime}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LookOf(c.id).name);
        // Bar 1 is the cursor bar, so only the second entry of each line is read and the zeros at
        // bar 0 never show.
        const auto texts = LegendTexts(c.id, c.params, c.lines, 1, kLabel);
        ASSERT_EQ(texts.size(), c.want.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            EXPECT_EQ(texts[k].text, c.want[k].first);
            EXPECT_EQ(texts[k].color, c.want[k].second);
        }
    }
}

TEST(IndicatorLooks, LegendWithoutValuesOrParameters) {
    // Lines shorter than the cursor bar leave their columns empty; missing
    // parameters read as 0.
    const auto texts = LegendTexts(IndicatorId::Kdj, {}, {{1}, {}, {}}, 5, 0xFFF0E4E4);
    // The title and one text per line still come back, even with no values to show.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "KDJ(0,0,0)");
    EXPECT_EQ(texts[1].text, "");
    EXPECT_EQ(texts[3].text, "");
}

TEST(IndicatorLooks, LegendColumnsThatFit) {
    const std::vector<LegendText> four = {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}};
    // Columns are 100 px apart from the box's left edge at 60. Column k is kept only when 100 × (k
    // + 1) is below the width, so 400 fits three columns, 400.5 fits four and 100 fits none.
    const std::pair<float, std::size_t> cases[] = {{350, 3}, {400, 3}, {400.5f, 4}, {100, 0}, {730, 4}};
    for (const auto& [width, count] : cases) {
        SCOPED_TRACE(width);
        const auto cells = LayoutLegendRow(four, {60, 0, width, 10}, 431.5f, 13);
        ASSERT_EQ(cells.size(), count);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            EXPECT_FLOAT_EQ(cells[k].box.X, 60 + 100.0f * static_cast<float>(k));
            // Y comes from the 431.5 argument, not from the box's own Y of 0.
            EXPECT_FLOAT_EQ(cells[k].box.Y, 431.5f);
        }
    }
}

// Ten visible bars over a ten-bar series let the tests use SlotCentre(s, i) for bar i.
class PaintGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        s.Layout({0, 0, 800, 600});
        s.visibleBars = 10;
        UpdateCursorState(s, 10);
    }
    CScreenSet s;
};

TEST_F(PaintGeometry, SubChartLinesSplitAtValuesThatAreNotNumbers) {
    // The range 100..0 is spread over 117 px from row 448. A value v lands at 448 + (100 − v) ×
    // 1.17, so 50 lands at 506.5.
    const ValueScale scale = MakeScale(448, 117, {100, 0});
    const std::vector<float> rsi = {kNaN, kNaN, 50, 60, kInf, 70, 80, 90, kNaN, 10};
    // Each value that is not finite ends a run. That gives the runs 50–60, 70–80–90 and the single
    // 10, and an empty series gives no runs.
    const auto runs = SubChartPolylines(rsi, {0, 10}, s, scale);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[1].size(), 3u);
    EXPECT_EQ(runs[2].size(), 1u);
    EXPECT_FLOAT_EQ(runs[0][0].X, SlotCentre(s, 2));
    EXPECT_FLOAT_EQ(runs[0][0].Y, 448 + 50 * 1.17f);
    EXPECT_TRUE(SubChartPolylines({}, {0, 10}, s, scale).empty());
}

TEST_F(PaintGeometry, MainChartLinesKeepOnlyRowsInsideTheCandles) {
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, {11, 9});
    // Zeros of a young average and a value above the range are left out.
    const std::vector<float> ma = {0, 0, 9.5f, 10, 12, 10.5f, 11, 9, kNaN, 10};
    // Dropped values do not split the result: the six kept values 9.5, 10, 10.5, 11, 9 and 10 form
    // a single polyline.
    const auto points = MainChartPolyline(ma, {0, 10}, s, scale);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_FLOAT_EQ(points[0].X, SlotCentre(s, 2));
    EXPECT_NEAR(points[3].Y, s.candleRect.Y, 1e-3);  // 11 on the top edge
    EXPECT_NEAR(points[4].Y, s.candleRect.Y + s.candleRect.Height, 1e-3);
}

TEST_F(PaintGeometry, VolumeBarsRiseOnAHigherClose) {
    // A bar rises when its close is above the previous close. Volume 300 fills the whole 117-px
    // plot from row 448, and 0 gives zero height.
    const ValueScale scale = MakeScale(448, 117, {300, 0});
    const std::vector<float> volume = {300, 150, 100, 0};
    const std::vector<float> close = {10, 10.5f, 10.5f, 10.4f};
    const auto bars = VolumeBars(volume, close, {0, 4}, s, scale);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_TRUE(bars[0].rising);  // the oldest bar
    EXPECT_TRUE(bars[1].rising);
    EXPECT_FALSE(bars[2].rising);  // an equal close falls
    EXPECT_FALSE(bars[3].rising);
    EXPECT_FLOAT_EQ(bars[0].rect.Y, 448);
    EXPECT_FLOAT_EQ(bars[0].rect.Height, 117);
    EXPECT_FLOAT_EQ(bars[3].rect.Height, 0);
    // Each bar is centred on its slot and inset by barGap on both sides.
    EXPECT_FLOAT_EQ(bars[1].rect.X, SlotCentre(s, 1) - s.barWidth / 2 + s.barGap);
    EXPECT_FLOAT_EQ(bars[1].rect.Width, s.barWidth - 2 * s.barGap);
}

TEST_F(PaintGeometry, MacdHistogramFromTheZeroRow) {
    // With the top at -FLT_MIN, zero maps to the top row, and a value of 0 is not positive.
    const ValueScale scale = MakeScale(448, 117, {-FLT_MIN, -4});
    const auto lines = MacdHistogram({-1, -4, 0}, {0, 3}, s, scale);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].zeroRow, 448, 1e-3);  // zero at the top of an all-negative plot
    for (const auto& h : lines) EXPECT_FALSE(h.positive);
    // The range 3..1 puts zero at 448 + 3 × 117 / 2 = 623.5, below the plot bottom at 565, and the
    // bar still starts there.
    const auto positive = MacdHistogram({2}, {0, 1}, s, MakeScale(448, 117, {3, 1}));
    EXPECT_TRUE(positive[0].positive);
    EXPECT_GT(positive[0].zeroRow, 448 + 117);  // below the plot
}

}  // namespace
