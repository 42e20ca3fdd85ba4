/*
 * Checks the chart's geometry. CScreenSet::Layout splits a client rectangle into the frame, main
 * pane, candle area, date strip, sub-chart and crosshair rectangles. UpdateCursorState maps the
 * cursor point to a bar and clamps it, and GetVisibleBars keeps the window inside the loaded
 * series. Price ranges are then turned into a drawable, finite ValueScale. Most expected numbers
 * come from an 800x600 layout whose candle area is 730 pixels wide, starting at x 60.
 */
#include "shell/panes/chart_geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectRect(const RectF& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

// n bars with highs and lows around 10.
BarSeries Bars(int n) {
    BarSeries b;
    for (int i = 0; i < n; ++i) {
        // base cycles through 10.0 to 10.6, so highs peak at 10.6 + 0.5 = 11.1 and lows bottom out
        // at 10.0 - 0.5 = 9.5.
        const float base = 10 + static_cast<float>(i % 7) * 0.1f;
        b.open.push_back(base), b.high.push_back(base + 0.5f), b.low.push_back(base - 0.5f);
        b.close.push_back(base), b.volume.push_back(1000);
    }
    return b;
}

TEST(ScreenSetLayout, At800x600) {
    CScreenSet s;
    s.Layout({0, 0, 800, 600});
    ExpectRect(s.chartRect, 10, 15, 785, 600);
    // At 800x600 the main pane spans x 60 to 790. The candle area sits 20 pixels inside its top
    // and bottom, rows 35 to 395. The date strip covers rows 415 to 428, and the sub-chart ends at
    // 585, where the crosshair area also ends.
    ExpectRect(s.mainPaneRect, 60, 15, 730, 400);
    ExpectRect(s.candleRect, 60, 35, 730, 360);
    ExpectRect(s.dateStripRect, 60, 415, 730, 13);
    ExpectRect(s.subChartRect, 60, 428, 730, 157);
    ExpectRect(s.crosshairRect, 60, 15, 730, 570);
}

// Pane widths follow only the client width (800 gives 730), and pane heights only the client
// height (600 gives 400 and 157). At 40x20 the results go negative rather than being clamped.
TEST(ScreenSetLayout, WidthAndHeightAreIndependentAndNotClamped) {
    CScreenSet s;
    s.Layout({0, 0, 800, 300});
    EXPECT_FLOAT_EQ(s.mainPaneRect.Width, 730);
    s.Layout({0, 0, 1000, 600});
    EXPECT_FLOAT_EQ(s.mainPaneRect.Height, 400);
    EXPECT_FLOAT_EQ(s.subChartRect.Height, 157);
    s.Layout({0, 0, 40, 20});
    EXPECT_LT(s.mainPaneRect.Width, 0);
    EXPECT_LT(s.subChartRect.Height, 0);
}

// Containment is half-open: 60 + 730 = 790 and 15 + 570 = 585 are already outside.
TEST(RectContains, ExcludesRightAndBottomEdges) {
    const RectF r{60, 15, 730, 570};
    EXPECT_TRUE(r.Contains(60, 15));
    EXPECT_TRUE(r.Contains(789.9f, 584.9f));
    EXPECT_FALSE(r.Contains(790, 100));
    EXPECT_FALSE(r.Contains(100, 585));
    EXPECT_FALSE(r.Contains(59.9f, 100));
}

class CursorUpdate : public ::testing::Test {
protected:
    void SetUp() override { s.Layout({0, 0, 800, 600}); }
    CScreenSet s;
};

TEST_F(CursorUpdate, ShortSeriesFillsTheLeftSlots) {
    s.cursorPoint = {700, 100};
    UpdateCursorState(s, 40);
    EXPECT_EQ(s.barsDrawn, 40);
    // 7.3 = 730 / 100, so the fresh set has 100 slots. The 40 bars fill the left 40 slots, and the
    // gap is 15% of the bar width.
    EXPECT_FLOAT_EQ(s.barWidth, 7.3f);
    EXPECT_FLOAT_EQ(s.barGap, 7.3f * 0.15f);
    // x 700 falls in slot (700 - 60) / 7.3, about 87, which is past the 40 bars. The point is then
    // moved to bar 39's centre.
    EXPECT_EQ(s.cursorBar, 39);  // an empty slot selects the last bar
    EXPECT_FLOAT_EQ(s.cursorPoint.X, 60 + 39.5f * 7.3f);
}

TEST_F(CursorUpdate, RightHalfOf30BarsIsThe30thBar) {
    // x 607.5 lies three quarters across, in slot 75, past the 30 bars, so bar 29 is chosen.
    s.cursorPoint = {60 + 730 * 0.75f, 100};
    UpdateCursorState(s, 30);
    EXPECT_EQ(s.cursorBar, 29);
}

TEST_F(CursorUpdate, ClampsThePointIntoTheCandles) {
    // x 10 is left of the candle area, so bar 0 is chosen. y 500 is clamped to the candle area's
    // bottom, 35 + 360 = 395.
    s.cursorPoint = {10, 500};  // over the price scale and the sub-chart
    UpdateCursorState(s, 200);
    EXPECT_EQ(s.cursorBar, 0);
    EXPECT_FLOAT_EQ(s.cursorPoint.Y, 395);
    EXPECT_FLOAT_EQ(s.cursorPoint.X, 60 + 0.5f * 7.3f);
}

TEST_F(CursorUpdate, NothingChangesWithoutBars) {
    s.cursorPoint = {5, 5};
    // With zero bars the call leaves the state as it was, so cursorBar and the point keep their
    // previous values.
    UpdateCursorState(s, 0);
    EXPECT_EQ(s.cursorBar, 5);
    EXPECT_FLOAT_EQ(s.cursorPoint.X, 5);
}

// Layouts with zero or negative candle width, a negative first bar, or zero visible bars must
// still yield a cursor bar inside the 20 bars. They must also give a first bar of at least 0, at
// least one visible bar, a finite x, and a visible window that stays within the series.
TEST_F(CursorUpdate, ZeroWidthAndNegativeFirstBarStayDefined) {
    struct Case {
        const char* name;
        int right;  // client right edge: 65 gives a candle width of 0
        int firstVisible;
        int visibleBars;
    };
    const Case cases[] = {
        // name                 right  first  visible
        {"zero width", 65, 0, 100},
        {"negative width", 30, 3, 100},
        {"first below zero", 800, -50, 100},
        {"zero visible bars", 800, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScreenSet t;
        t.Layout({0, 0, c.right, 600});
        t.firstVisibleBar = c.firstVisible;
        t.visibleBars = c.visibleBars;
        t.cursorPoint = {400, 100};
        UpdateCursorState(t, 20);
        EXPECT_GE(t.cursorBar, 0);
        EXPECT_LT(t.cursorBar, 20);
        EXPECT_GE(t.firstVisibleBar, 0);
        EXPECT_GE(t.visibleBars, 1);
        EXPECT_TRUE(std::isfinite(t.cursorPoint.X));
        const VisibleBars v = GetVisibleBars(t, 20);
        EXPECT_GE(v.first, 0);
        EXPECT_LE(v.end(), 20);
    }
}

// From bar 90 of 120, the 100 drawn bars are cut to the 30 that exist. Starting at 150, past the
// end, leaves none.
TEST(VisibleBarsTest, StayInsideTheLoadedSeries) {
    CScreenSet s;
    s.firstVisibleBar = 90;
    s.barsDrawn = 100;
    EXPECT_EQ(GetVisibleBars(s, 120).count, 30);
    s.firstVisibleBar = 150;
    EXPECT_EQ(GetVisibleBars(s, 120).count, 0);
}

TEST(PriceRange, HighestHighAndLowestLowOfTheVisibleBars) {
    BarSeries b = Bars(20);
    b.high[15] = 99;  // outside the window
    // The window {0, 10} covers bars 0 to 9, so bar 15's high of 99 is ignored. The highest high
    // is bar 6's 11.1 and the lowest low is bar 0's 9.5. An empty window returns the fallback
    // range of 100 down to 0.
    const ValueRange r = VisiblePriceRange(b, {0, 10}, {0, 0, 100, 360});
    EXPECT_FLOAT_EQ(r.max, 11.1f);
    EXPECT_FLOAT_EQ(r.min, 9.5f);
    const ValueRange none = VisiblePriceRange(b, {0, 0}, {0, 0, 100, 360});
    EXPECT_FLOAT_EQ(none.max, 100);
    EXPECT_FLOAT_EQ(none.min, 0);
}

TEST(PriceRange, NonFinitePricesTakeNoPart) {
    BarSeries b = Bars(3);
    b.high = {10, kNaN, kInf};
    b.low = {9, -kInf, 8};
    // NaN and both infinities are skipped, leaving highs {10} and lows {9, 8}.
    const ValueRange r = VisiblePriceRange(b, {0, 3}, {0, 0, 100, 360});
    EXPECT_FLOAT_EQ(r.max, 10);
    EXPECT_FLOAT_EQ(r.min, 8);
}

// The cases trace DrawableRange with a height of 117. Centre widens a flat 10 to 9.5 .. 10.5 and a
// flat 0 to ±0.01. Above lifts a flat 0 to 0 .. 0.02 and a flat 500 to 500 .. 550. The "nothing
// found" pair (min FLT_MAX above max) and all-NaN both end like a flat 0, and a denormal span is
// treated as flat. Every result must then give a finite, positive scale.
TEST(DrawableRangeTest, FlatRangesOpenAndGiveAFiniteScale) {
    struct Case {
        const char* name;
        ValueRange in;
        FlatRange flat;
        ValueRange want;
    };
    const Case cases[] = {
        // name                 range (max, min)          rule              expected
        {"kept", {12, 10}, FlatRange::Centre, {12, 10}},
        {"flat price", {10, 10}, FlatRange::Centre, {10.5f, 9.5f}},
        {"flat zero", {0, 0}, FlatRange::Centre, {0.01f, -0.01f}},
        {"zero volume", {0, 0}, FlatRange::Above, {0.02f, 0}},
        {"flat volume 500", {500, 500}, FlatRange::Above, {550, 500}},
        {"no value found", {-FLT_MIN, FLT_MAX}, FlatRange::Centre, {0.01f, -0.01f}},
        {"all NaN", {kNaN, kNaN}, FlatRange::Centre, {0.01f, -0.01f}},
        {"denormal span", {1e-40f, 0}, FlatRange::Centre, {1e-40f + 0.01f, 1e-40f - 0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueRange r = DrawableRange(c.in, c.flat, 117);
        EXPECT_FLOAT_EQ(r.max, c.want.max);
        EXPECT_FLOAT_EQ(r.min, c.want.min);
        const ValueScale scale = MakeScale(448, 117, r);
        EXPECT_TRUE(std::isfinite(scale.scale));
        EXPECT_GT(scale.scale, 0);
    }
}

TEST(ValueScaleTest, MapsMaxToTopAndMinToBottom) {
    // Rows 35 to 395 carry 10.5 down to 9.6: 360 rows for 0.9, or 400 rows per unit. Row 300 is
    // 265 rows down, so its value is 10.5 - 265 / 400 = 9.8375.
    const ValueScale s = MakeScale(35, 360, {10.5f, 9.6f});
    EXPECT_NEAR(s.RowOf(10.5f), 35, 1e-3);
    EXPECT_NEAR(s.RowOf(9.6f), 395, 1e-3);
    EXPECT_NEAR(s.ValueAtRow(300), 9.8375f, 1e-4);
}

}  // namespace
