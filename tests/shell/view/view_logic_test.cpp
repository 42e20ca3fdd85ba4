// The view's plain rules: zoom and move, download items, signal window
// texts, placement of the signal window and the home list, scroll-bar
// thumbs, the command enable/check table and the context menu's greying.
#include <gtest/gtest.h>

#include "shell/view/chart_navigation.h"
#include "shell/view/command_rules.h"
#include "shell/view/signal_window_texts.h"
#include "shell/view/stock_sync_request.h"
#include "shell/view/view_geometry.h"

namespace {

// Each case zooms a copy of its window once and checks only the visible count and the first
// visible bar; the drawn count is input only. Zooming in moves the first bar right by the drop in
// visible bars, so the right edge stays put: 100 to 89 takes 1100 to 1111.
TEST(ChartNavigation, ZoomTable) {
    struct Case {
        const char* name;
        bool zoomIn;
        ChartWindow before;
        int n;
        ChartWindow want;
    };
    // Zooming out moves the first bar left by the rise, with 0 as the floor: 100 to 110 from 3
    // would reach -7 and ends at 0. The 60-of-64 case expects the count held at the 60 drawn bars,
    // and 1195 plus 11 is held at n-1, 1199.
    const Case cases[] = {
        // name                       in     visible drawn first   n     visible drawn first
        {"100 full gives 89", true, {100, 100, 1100}, 1200, {89, 100, 1111}},
        {"89 gives 80", true, {89, 89, 0}, 1200, {80, 89, 9}},
        {"10 gives 8", true, {10, 10, 0}, 1200, {8, 10, 2}},
        {"2 gives 1", true, {2, 2, 5}, 1200, {1, 2, 6}},
        {"1 stays", true, {1, 1, 7}, 1200, {1, 1, 7}},
        {"40 drawn of 100 slots", true, {100, 40, 0}, 40, {89, 40, 0}},
        {"60 drawn of 64 slots", true, {64, 60, 0}, 60, {60, 60, 0}},
        {"first lowered to n-1", true, {100, 100, 1195}, 1200, {89, 100, 1199}},
        {"no bars: first stays 0", true, {100, 100, 0}, 0, {89, 100, 0}},
        {"out 1 gives 6", false, {1, 1, 10}, 1200, {6, 1, 5}},
        {"out 5 gives 10", false, {5, 5, 10}, 1200, {10, 5, 5}},
        {"out 9 gives 14", false, {9, 9, 10}, 1200, {14, 9, 5}},
        {"out 10 gives 11", false, {10, 10, 10}, 1200, {11, 10, 9}},
        {"out 100 gives 110, first not below 0", false, {100, 100, 3}, 1200, {110, 100, 0}},
        {"out at the bound stays", false, {kMaxVisibleBars, 10, 0}, 10, {kMaxVisibleBars, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow w = c.before;
        // The conditional picks ZoomIn or ZoomOut, and both change the window in place through the
        // reference.
        c.zoomIn ? ZoomIn(w, c.n) : ZoomOut(w, c.n);
        EXPECT_EQ(w.visibleBars, c.want.visibleBars);
        EXPECT_EQ(w.firstVisibleBar, c.want.firstVisibleBar);
    }
}

// A thousand zoom-out steps from one bar must stop at kMaxVisibleBars rather than wrap past it,
// and must never push the first bar below 0.
TEST(ChartNavigation, ZoomOutNeverOverflows) {
    ChartWindow w{1, 1, 0};
    for (int i = 0; i < 1000; ++i) ZoomOut(w, 1200);
    EXPECT_EQ(w.visibleBars, kMaxVisibleBars);
    EXPECT_GE(w.firstVisibleBar, 0);
}

// With 100 visible bars a move shifts the first bar by 50, so 500 goes to 450 or 550. A left move
// from 20 stops at 0, a right move from 1180 stops at 1199, and with no bars a right move leaves
// 0.
TEST(ChartNavigation, MovesStayInsideTheBars) {
    struct Case {
        const char* name;
        void (*move)(ChartWindow&, int);
        int first, n, want;
    };
    const Case cases[] = {
        // name                 move       first  n     want
        {"left by half", MoveLeft, 500, 1200, 450},   {"left not below 0", MoveLeft, 20, 1200, 0},
        {"right by half", MoveRight, 500, 1200, 550}, {"right not past last", MoveRight, 1180, 1200, 1199},
        {"right with no bars", MoveRight, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow w{100, 100, c.first};
        c.move(w, c.n);
        EXPECT_EQ(w.firstVisibleBar, c.want);
    }
    // The step functions take a bar count as the third argument. With no bars the step right is
    // refused; from 0, right 30 and then left 10 give 20.
    ChartWindow w{100, 100, 0};
    StepRight(w, 0, 10);
    EXPECT_EQ(w.firstVisibleBar, 0);
    StepRight(w, 1200, 30);
    StepLeft(w, 1200, 10);
    EXPECT_EQ(w.firstVisibleBar, 20);
}

// A window scrolled back keeps its distance from the last bar across a reload: 895 sat 300 before
// the end of 1195 bars, so with 1200 bars it becomes 900. A window whose 100 bars already reach
// the last bar keeps 1100.
TEST(ChartNavigation, PlacementAfterReload) {
    struct Case {
        const char* name;
        int first, before, after, want;
    };
    const Case cases[] = {
        // name                          first before after want
        {"newest shown stays in view", 1100, 1200, 1200, 1100},
        {"new bars keep newest in view", 1100, 1195, 1200, 1100},
        {"scrolled back 300 stays 300", 900, 1200, 1200, 900},
        {"300 back, 5 new bars", 895, 1195, 1200, 900},
        {"no bars before", 0, 0, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstBarAfterReload(ChartWindow{100, 100, c.first}, c.before, c.after), c.want);
    }
}

// Turns each item into one string, so a whole item list can be compared as plain text.
std::vector<std::string> ItemTexts(const std::vector<exchange::SyncItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.market + i.code + " " + std::to_string(i.first) + "-" + std::to_string(i.last));
    return out;
}

// With no local bars the items walk back from the year argument in two-year spans, newest first,
// down to 2008. With year 2025 there are nine spans, the last covering 2008 to 2009. With local
// bars through 20100105, a later day starts the item one day after that bar.
TEST(StockSyncRequest, ItemsByLocalData) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ItemTexts(StockSyncItems("SS", "000001", {0, 0}, 20260105, 2026)),
              (V{"SS000001 20250101-20261231", "SS000001 20230101-20241231", "SS000001 20210101-20221231",
                 "SS000001 20190101-20201231", "SS000001 20170101-20181231", "SS000001 20150101-20161231",
                 "SS000001 20130101-20141231", "SS000001 20110101-20121231", "SS000001 20090101-20101231",
                 "SS000001 20080101-20081231"}));
    const auto in2025 = StockSyncItems("SS", "000001", {0, 0}, 20250105, 2025);
    ASSERT_EQ(in2025.size(), 9u);
    EXPECT_EQ(ItemTexts({in2025.back()}), (V{"SS000001 20080101-20091231"}));
    EXPECT_EQ(ItemTexts(StockSyncItems("SZ", "000002", {20100104, 20100105}, 20100105, 2026)),
              (V{"SZ000002 20100105-20100105"}));
    EXPECT_EQ(ItemTexts(StockSyncItems("SZ", "000002", {20100104, 20100105}, 20100108, 2026)),
              (V{"SZ000002 20100106-99999999"}));

    // A request built with these arguments keeps the version argument unchanged and is not a full
    // refresh. RequestNames matches it only when both the market and the code agree.
    auto request = MakeStockSyncRequest("SZ", "000002", {0, 0}, 0, 2009, 1106);
    EXPECT_FALSE(request->refreshAll);
    EXPECT_EQ(request->version, 1106);
    EXPECT_EQ(request->message, 2027u);
    EXPECT_TRUE(RequestNames(*request, "SZ", "000002"));
    EXPECT_FALSE(RequestNames(*request, "SS", "000002"));
}

// The change text gets a plus sign only above zero and has two decimals, so -0.0 prints as 0.00%.
// Types 11 and 12 print prices with three decimals, types 1 and 15 with two. The signal colour
// follows the word, not the change, so the last case is red for the change and yellow for the
// signal.
TEST(SignalWindowTexts, ChangePriceAndWordColours) {
    struct Case {
        const char* name;
        int type;
        float price, change;
        const char* signal;
        const char *changeText, *priceText;
        ColorRef changeColor, signalColor;
    };
    const ColorRef red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), yellow = Rgb(255, 255, 0);
    const Case cases[] = {
        // name          type price  change  signal  change   price    colours
        {"rise buys", 1, 10.5f, 1.234f, "买入", "+1.23%", "10.50", red, red},
        {"fall sells", 1, 9.0f, -0.5f, "卖出", "-0.50%", "9.00", green, green},
        {"flat holds", 1, 9.0f, 0.0f, "持有", "0.00%", "9.00", yellow, yellow},
        {"fund 3 decimals", 12, 1.2344f, 0.0f, "观望", "0.00%", "1.234", yellow, yellow},
        {"type 15 two", 15, 1.2345f, -0.0f, "", "0.00%", "1.23", yellow, yellow},
        {"type 11 three", 11, 2.0f, 0.1f, "", "+0.10%", "2.000", red, yellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignalWindowTexts t = MakeSignalWindowTexts(c.type, c.price, c.change, c.signal);
        EXPECT_EQ(t.change, c.changeText);
        EXPECT_EQ(t.price, c.priceText);
        EXPECT_EQ(t.changeColor, c.changeColor);
        EXPECT_EQ(t.signalColor, c.signalColor);
    }
    // A zero base or empty lists give 0 instead of a quotient, while a move from 10 to 11 gives 10
    // percent.
    EXPECT_FLOAT_EQ(LastChangePercent({10, 10}, {10, 11}), 10.0f);
    EXPECT_FLOAT_EQ(LastChangePercent({10}, {11}), 10.0f);
    EXPECT_EQ(LastChangePercent({10, 10}, {0, 11}), 0.0f);  // previous close 0
    EXPECT_EQ(LastChangePercent({0}, {11}), 0.0f);
    EXPECT_EQ(LastChangePercent({}, {}), 0.0f);
}

// The view spans 100 to 900 across and 100 to 700 down, and every window keeps its 135 by 105 size
// when moved. A window larger than the view ends with its right and bottom edges on the view's, so
// its left and top sit at -100.
TEST(ViewGeometry, SignalWindowKeptInside) {
    struct Case {
        const char* name;
        EdgeRect window, want;
    };
    const EdgeRect view{100, 100, 900, 700};
    const Case cases[] = {
        // name                 window                  moved to
        {"inside stays", {200, 200, 335, 305}, {200, 200, 335, 305}},
        {"above pulled down", {200, 50, 335, 155}, {200, 100, 335, 205}},
        {"left pulled right", {40, 200, 175, 305}, {100, 200, 235, 305}},
        {"below pulled up", {200, 650, 335, 755}, {200, 595, 335, 700}},
        {"right pulled left", {850, 200, 985, 305}, {765, 200, 900, 305}},
        {"larger ends bottom right", {0, 0, 1000, 800}, {-100, -100, 900, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EdgeRect got = KeepInside(c.window, view);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.right, c.want.right);
        EXPECT_EQ(got.bottom, c.want.bottom);
    }
    // From an 800 by 600 area the list starts 11 in and 16 down, leaving 26 on the right and 31
    // below.
    const EdgeRect list = HomeListPlace({0, 0, 800, 600});
    EXPECT_EQ(list.left, 11);
    EXPECT_EQ(list.top, 16);
    EXPECT_EQ(list.Width(), 763);
    EXPECT_EQ(list.Height(), 553);
}

// With a zero limit the thumb rests at 18 whatever the position. It also rests at 18 on a 60-long
// bar. On a 300-long bar with a limit of 10, position 5 starts at 150 and position 10 at 242.
TEST(ViewGeometry, ThumbsWithAndWithoutScrolling) {
    struct Case {
        const char* name;
        int length, limit, position, wantStart;
    };
    const Case cases[] = {
        // name                length limit pos  thumb start
        {"limit 0 rests at 18", 300, 0, 0, 18},
        {"limit 0 with a position", 300, 0, 7, 18},
        {"top", 300, 10, 0, 18},
        {"middle", 300, 10, 5, 18 + 132},
        {"end is held before the arrow", 300, 10, 10, 300 - 58},
        {"bar shorter than arrows and thumb", 60, 10, 5, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbStart(c.length, c.limit, c.position), c.wantStart);
    }
    // A thumb start of 150 on the 300-long bar maps back to position 5, which undoes the middle
    // case above.
    EXPECT_EQ(ThumbRatio(300, 0), 0.0);
    EXPECT_EQ(PositionForThumb(300, 0, 100), 0);
    EXPECT_EQ(PositionForThumb(300, 10, 18 + 132), 5);
}

// The base state is a chart with two favourites, VOL and BS shown, and adjusted prices shown; each
// variant below changes only the fields it sets.
TEST(CommandRules, EnableAndCheckTable) {
    ViewCommandState chart;
    chart.mode = 1;
    chart.favourites = 2;
    chart.storedReportEmpty = false;
    chart.cleanToDate = 20091231;
    chart.shownIndicators = {"VOL", "BS"};
    chart.signalsCoverBars = true;
    chart.adjustedShown = true;

    ViewCommandState syncingChart = chart;
    syncingChart.syncing = true;
    syncingChart.runnerIdle = false;
    ViewCommandState waitingChart = chart;  // the shown stock done, another waiting
    waitingChart.runnerIdle = false;

    ViewCommandState home = chart;
    home.mode = 0;
    home.selectedLines = 1;
    home.firstSelectedHasReport = true;
    // emptyHome starts from the defaults and gets only a clean date, so the clean case on it can
    // fail only for lack of favourites.
    ViewCommandState emptyHome;
    emptyHome.cleanToDate = 20091231;
    ViewCommandState noCleanDate = home;
    noCleanDate.cleanToDate = 0;
    ViewCommandState shortSignals = chart;
    shortSignals.signalsCoverBars = false;

    struct Case {
        const char* name;
        int id;
        const ViewCommandState* state;
        bool enabled;
        std::optional<bool> checked;
    };
    // An empty optional marks a command whose check state the rules leave untouched.
    const std::optional<bool> keep;
    // Adjust, wizard and report need an idle runner, yet while disabled the adjust check still
    // follows adjustedShown. Favourite, import and clean each depend on the mode. Pools, zoom and
    // delete stay enabled in every state tried.
    const Case cases[] = {
        // name                         command              state          enabled checked
        {"VOL shown", cmd::kVol, &chart, true, true},
        {"MA hidden", cmd::kMa, &chart, true, false},
        {"BS shown", cmd::kTradeSignals, &chart, true, true},
        {"BS check kept on short series", cmd::kTradeSignals, &shortSignals, true, keep},
        {"adjust in chart", cmd::kAdjustPrices, &chart, true, true},
        {"adjust while syncing", cmd::kAdjustPrices, &syncingChart, false, true},
        {"adjust while a sync waits", cmd::kAdjustPrices, &waitingChart, false, true},
        {"adjust in home list", cmd::kAdjustPrices, &home, false, keep},
        {"wizard in chart", cmd::kStrategyWizard, &chart, true, keep},
        {"wizard while syncing", cmd::kStrategyWizard, &syncingChart, false, keep},
        {"wizard while a sync waits", cmd::kStrategyWizard, &waitingChart, false, keep},
        {"wizard in home list", cmd::kStrategyWizard, &home, false, keep},
        {"report in chart", cmd::kReport, &chart, true, keep},
        {"report while syncing", cmd::kReport, &syncingChart, false, keep},
        {"report while a sync waits", cmd::kReport, &waitingChart, false, keep},
        {"report of selected line", cmd::kReport, &home, true, keep},
        {"report without selection", cmd::kReport, &emptyHome, false, keep},
        {"favourite in chart", cmd::kMakeFavourite, &chart, true, keep},
        {"favourite in home list", cmd::kMakeFavourite, &home, false, keep},
        {"clean in home list", cmd::kDataClean, &home, true, keep},
        {"clean in chart", cmd::kDataClean, &chart, false, keep},
        {"clean without favourites", cmd::kDataClean, &emptyHome, false, keep},
        {"clean without clean date", cmd::kDataClean, &noCleanDate, false, keep},
        {"export with favourites", cmd::kExportStrategies, &chart, true, keep},
        {"export without", cmd::kExportStrategies, &emptyHome, false, keep},
        {"import in home list", cmd::kImportStrategies, &emptyHome, true, keep},
        {"import in chart", cmd::kImportStrategies, &chart, false, keep},
        {"next with two", cmd::kNextStock, &chart, true, keep},
        {"previous with none", cmd::kPrevStock, &emptyHome, false, keep},
        {"pools always", cmd::kGrowthPick, &syncingChart, true, keep},
        {"zoom always", cmd::kZoomIn, &emptyHome, true, keep},
        {"delete always", cmd::kListDelete, &emptyHome, true, keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandUi ui = CommandUiFor(c.id, *c.state);
        EXPECT_EQ(ui.enabled, c.enabled);
        EXPECT_EQ(ui.checked, c.checked);
    }
    // With one favourite, next is disabled, while with two it was enabled.
    ViewCommandState fewer = chart;
    fewer.favourites = 1;
    EXPECT_FALSE(CommandUiFor(cmd::kNextStock, fewer).enabled);
}

// The chart item is enabled for zero or one selected line but not for two. The report item needs
// one selected line that has a report.
TEST(CommandRules, ListMenuGreying) {
    struct Case {
        const char* name;
        int selected;
        bool hasReport, chart, report;
    };
    const Case cases[] = {
        // name                 selected report chart  report
        {"one with report", 1, true, true, true},
        {"one without report", 1, false, true, false},
        {"none selected", 0, false, true, false},
        {"two selected", 2, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ListMenuUi ui = ListMenuUiFor(c.selected, c.hasReport);
        EXPECT_EQ(ui.chartEnabled, c.chart);
        EXPECT_EQ(ui.reportEnabled, c.report);
        EXPECT_TRUE(ui.deleteEnabled);
    }
}

}  // namespace
