/*
 * Tests the main-pane helpers that place price grid lines, candles, date-axis marks and the info
 * line on an 800x600 layout. Bar data is built with SeriesOf and screens with LaidOut. Some tests
 * then set visibleBars and call UpdateCursorState before measuring positions against SlotCentre or
 * fixed pixel values. The info-line tests share a two-bar fixture whose second bar closes lower.
 */
#include "shell/panes/main_pane_parts.h"

#include <gtest/gtest.h>

namespace {

struct Bar {
    int date;
    float open, high, low, close;
};

// Fills each column of a BarSeries, with volume fixed at 100, and refills dates with the bars'
// dates in the same order.
BarSeries SeriesOf(const std::vector<Bar>& bars, std::vector<int>& dates) {
    BarSeries b;
    dates.clear();
    for (const Bar& x : bars) {
        dates.push_back(x.date);
        b.open.push_back(x.open), b.high.push_back(x.high), b.low.push_back(x.low);
        b.close.push_back(x.close), b.volume.push_back(100);
    }
    return b;
}

CScreenSet LaidOut(int width = 800, int height = 600) {
    CScreenSet s;
    s.Layout({0, 0, width, height});
    return s;
}

TEST(PriceGridTest, FourLinesFromHighToLow) {
    const CScreenSet s = LaidOut();
    const auto grid = PriceGrid(s, {10.5f, 9.6f});
    ASSERT_EQ(grid.size(), 4u);
    const float rows[] = {35, 155, 275, 395};
    const char* labels[] = {"10.50", "10.20", "9.90", "9.60"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(grid[k].y, rows[k], 1e-3);
        EXPECT_EQ(grid[k].label, labels[k]);
    }
}

TEST(CandleForTest, KindAndColourOfEachBar) {
    std::vector<int> dates;
    // A rising bar, a falling one, then crosses after a lower, a higher and an equal close.
    const BarSeries b = SeriesOf({{20240102, 10.0f, 10.5f, 9.8f, 10.2f},
                                  {20240103, 10.2f, 10.4f, 9.6f, 9.7f},
                                  {20240104, 9.9f, 10.1f, 9.7f, 9.9f},
                                  {20240105, 9.8f, 10.1f, 9.7f, 9.8f},
                                  {20240108, 9.8f, 10.1f, 9.7f, 9.8f}},
                                 dates);
    CScreenSet s = LaidOut();
    UpdateCursorState(s, 5);
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, {10.5f, 9.6f});
    struct Case {
        int bar;
        CandleKind kind;
        bool up;
    };
    // Open equal to close makes a cross. Up colours follow the close against the previous close,
    // and an equal close is not up.
    const Case cases[] = {
        {0, CandleKind::Rising, true}, {1, CandleKind::Falling, false}, {2, CandleKind::Cross, true},  // 9.9 above 9.7
        {3, CandleKind::Cross, false},                                                                 // 9.8 below 9.9
        {4, CandleKind::Cross, false},                                                                 // equal close
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        CandleShape shape;
        ASSERT_TRUE(CandleFor(s, b, c.bar, scale, shape));
        EXPECT_EQ(shape.kind, c.kind);
        EXPECT_EQ(shape.upColours, c.up);
    }
    CandleShape rising;
    CandleFor(s, b, 0, scale, rising);
    // Slots are 7.3 px wide, and the body keeps the middle 70% with a 15% margin on each side. At
    // 400 px per price unit, open 10.0 and close 10.2 give a body 80 px high from row 155. The
    // 10.5 high and 9.8 low give wick ends at 35 and 315.
    EXPECT_NEAR(rising.body.X, 60 + 0.15f * 7.3f, 1e-4);
    EXPECT_NEAR(rising.body.Width, 7.3f * 0.7f, 1e-4);
    EXPECT_NEAR(rising.body.Y, 155, 1e-2);
    EXPECT_NEAR(rising.body.Height, 80, 1e-2);
    EXPECT_NEAR(rising.wickTop, 35, 1e-2);
    EXPECT_NEAR(rising.wickBottom, 315, 1e-2);

    CScreenSet cross = s;
    CandleShape single;
    std::vector<int> oneDate;
    const BarSeries one = SeriesOf({{20240102, 10, 10, 10, 10}}, oneDate);
    // A single bar has no previous close, so even its cross takes up colours.
    ASSERT_TRUE(CandleFor(cross, one, 0, scale, single));
    EXPECT_TRUE(single.upColours);  // the oldest bar counts as rising
}

TEST(DateAxisTest, TicksAndLabels) {
    std::vector<int> dates = {20231228, 20231229, 20240102, 20240103, 20240201};
    CScreenSet s = LaidOut();
    s.visibleBars = 5;  // slots 146 wide
    UpdateCursorState(s, 5);
    const auto items = DateAxis(s, dates, {0, 5});
    // New year at bar 2: year then tick and month; new month at bar 4.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, DateAxisItem::YearLabel);
    EXPECT_EQ(items[0].text, "2024");
    // The year label ends at the slot centre, and the month label starts 1 px to the right of it,
    // with no leading zero.
    EXPECT_NEAR(items[0].box.X + items[0].box.Width, SlotCentre(s, 2), 1e-3);
    EXPECT_EQ(items[1].kind, DateAxisItem::MonthTick);
    EXPECT_EQ(items[2].kind, DateAxisItem::MonthLabel);
    EXPECT_EQ(items[2].text, "1");
    EXPECT_NEAR(items[2].box.X, SlotCentre(s, 2) + 1, 1e-3);
    EXPECT_EQ(items[3].kind, DateAxisItem::MonthTick);
    EXPECT_EQ(items[4].text, "2");
}

TEST(DateAxisTest, YearLabelNeedsRoomAndWideBars) {
    struct Case {
        const char* name;
        int newYearBar;  // index of the first bar of 2024
        int visibleBars;
        bool yearLabel;
    };
    const Case cases[] = {
        // name                       new year  slots  year label
        {"91 px from the edge", 3, 24, true},
        {"29.2 px from the edge", 3, 75, false},
        {"292 px, bars 7.3 wide", 40, 100, true},
        {"40 px, bars 1 wide", 40, 730, false},
    };
    // Each name gives the distance to the new-year bar's slot, which is the bar index × (730 /
    // slots), and the bar width. Only the 91 px and 292 px cases get a year label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> dates;
        // Bars before newYearBar fall in one month and the rest in the next year, so the axis sees
        // exactly one change.
        for (int i = 0; i < 50; ++i) dates.push_back(i < c.newYearBar ? 20231201 : 20240102);
        CScreenSet s = LaidOut();
        s.visibleBars = c.visibleBars;
        UpdateCursorState(s, 50);
        int years = 0, ticks = 0;
        for (const auto& item : DateAxis(s, dates, GetVisibleBars(s, 50))) {
            years += item.kind == DateAxisItem::YearLabel;
            ticks += item.kind == DateAxisItem::MonthTick;
        }
        EXPECT_EQ(years, c.yearLabel ? 1 : 0);
        EXPECT_EQ(ticks, 1);  // month ticks whatever the width
    }
}

TEST(DateAxisTest, MonthLabelAtTheRightEdgeOnlyWhenItFits) {
    std::vector<int> dates = {20240130, 20240131, 20240201};
    CScreenSet s = LaidOut();
    s.visibleBars = 3;  // the last slot's centre lies 121.7 px from the right edge
    UpdateCursorState(s, 3);
    // The last slot centre lies 121.7 px from the right edge (730 − 2.5 × 243.3), which leaves
    // room for both the tick and the month label at bar 2.
    EXPECT_EQ(DateAxis(s, dates, {0, 3}).size(), 2u);
    // With only 18 px left past that centre, the label is dropped but the tick stays.
    s.dateStripRect.Width = 730 - 121.7f + 18;  // no room left for the label
    EXPECT_EQ(DateAxis(s, dates, {0, 3}).size(), 1u);
}

// The second bar closes below the first.
class InfoLine : public ::testing::Test {
protected:
    void SetUp() override {
        bars = SeriesOf({{20240130, 10.0f, 10.5f, 9.8f, 10.2f}, {20240131, 10.2f, 10.4f, 9.6f, 9.7f}}, dates);
        s = LaidOut();
    }
    std::vector<int> dates;
    BarSeries bars;
    CScreenSet s;
};

TEST_F(InfoLine, CellsTextsAndColours) {
    s.cursorBar = 1;
    const auto cells = InfoLineCells(s, dates, bars, 0);
    ASSERT_EQ(cells.size(), 13u);
    struct Want {
        const char* text;
        Argb color;
        float x;
    };
    // Each label and value pair steps 80 px, with the value 30 px after its label. Colours compare
    // with the previous close of 10.20: the open is equal, the high above, and the low and close
    // below. The change is (9.70 − 10.20) / 10.20 = −4.90%, and the amplitude is (10.40 − 9.60) /
    // 10.20 = +7.84%, which keeps the equal colour.
    const Want want[] = {
        {"2024-01-31", s.labelTextColor, 60}, {"开盘:", s.labelTextColor, 140},   {"10.20", s.headerEqualColor, 170},
        {"最高:", s.labelTextColor, 220},     {"10.40", s.headerUpColor, 250},    {"最低:", s.labelTextColor, 300},
        {"9.60", s.headerDownColor, 330},     {"收盘:", s.labelTextColor, 380},   {"9.70", s.headerDownColor, 410},
        {"涨幅:", s.labelTextColor, 460},     {"-4.90%", s.headerDownColor, 490}, {"振幅:", s.labelTextColor, 540},
        {"+7.84%", s.headerEqualColor, 570},
    };
    for (std::size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(want[k].text);
        EXPECT_EQ(cells[k].text, want[k].text);
        EXPECT_EQ(cells[k].color, want[k].color);
        EXPECT_FLOAT_EQ(cells[k].box.X, want[k].x);
        // Date and labels one pixel lower than the values.
        const bool moved = k == 0 || cells[k].headerFont;
        EXPECT_FLOAT_EQ(cells[k].box.Y, 18.5f + (moved ? 1 : 0));
    }
}

TEST_F(InfoLine, OldestBarComparesWithItself) {
    s.cursorBar = 0;
    const auto cells = InfoLineCells(s, dates, bars, 0);
    EXPECT_EQ(cells[8].color, s.headerEqualColor);
    EXPECT_EQ(cells[10].text, "+0.00%");
}

TEST_F(InfoLine, PriceDecimalsByStockType) {
    s.cursorBar = 1;
    // Types 11, 12 and 14 print prices with three decimals, and types 10 and 15 with two.
    const std::pair<int, const char*> cases[] = {
        {10, "10.20"}, {11, "10.200"}, {12, "10.200"}, {14, "10.200"}, {15, "10.20"}};
    for (const auto& [type, open] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(InfoLineCells(s, dates, bars, type)[2].text, open);
    }
}

TEST_F(InfoLine, PreviousCloseOfZeroShowsZeroPercent) {
    // With a previous close of zero, both the change and the amplitude read +0.00% instead of
    // dividing by it.
    bars.close[0] = 0;
    s.cursorBar = 1;
    const auto cells = InfoLineCells(s, dates, bars, 0);
    EXPECT_EQ(cells[10].text, "+0.00%");
    EXPECT_EQ(cells[12].text, "+0.00%");
}

TEST_F(InfoLine, NarrowPaneDropsTheCellsThatDoNotFit) {
    s.cursorBar = 1;
    // The cell count steps up at 110 px and 160 px, and cells past the pane width are left off the
    // end.
    const std::pair<float, std::size_t> cases[] = {{100, 1}, {109, 1}, {110, 2}, {159, 2}, {160, 3}};
    for (const auto& [width, count] : cases) {
        SCOPED_TRACE(width);
        s.mainPaneRect.Width = width;
        EXPECT_EQ(InfoLineCells(s, dates, bars, 0).size(), count);
    }
}

}  // namespace
