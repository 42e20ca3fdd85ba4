/*
 * Checks loading a stock from the daily table into the hub. It covers how many bars are kept and
 * in what order, the raw, shown and adjusted copies, and display names from the code list. It also
 * covers what a failed load leaves behind, the raw and adjusted toggle, and the bounds of
 * indicator lookups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "tests/core/data/data_center_fixture.h"
#include "tools/loopback_server/bar_lines.h"

using testsupport::AddDailyBars;
using testsupport::AddStockCodes;

namespace {

// The "-" volume on the middle bar is stored as NULL and is read back as 0 below.
constexpr char kThreeBars[] = R"(
20240102 10.00 10.50  9.80 10.20 12000
20240103 10.20 10.80 10.10 10.70 -
20240104 10.70 11.00 10.60 10.90 15000
)";

}  // namespace

TEST_F(DataCenterTest, LoadsNewest1200BarsOldestFirst) {
    // 1500 bars from one start date, 300 more than a load keeps.
    const std::string lines = testsupport::MakeBarLines(1500, 20000101);
    AddDailyBars("SZ", "000002", lines);
    AddDailyBars("SS", "600000", kThreeBars);  // another stock stays out

    ASSERT_TRUE(hub.LoadStock("000002", "SZ"));
    ASSERT_EQ(hub.Dates().size(), 1200u);
    // Dates come from the same lines: the first 300 are left out.
    std::vector<int> want;
    // The expected dates are parsed from the same text, so the test needs no rule for how
    // MakeBarLines spaces its dates.
    const auto bars = loopback::ParseBarLines(lines);
    ASSERT_TRUE(bars);
    for (const auto& bar : *bars) want.push_back(bar.date);
    EXPECT_EQ(hub.Dates(), std::vector<int>(want.end() - 1200, want.end()));
    for (const BarSeries* s : {&hub.Shown(), &hub.Raw(), &hub.Adjusted()}) {
        for (const auto* v : {&s->open, &s->high, &s->low, &s->close, &s->volume}) EXPECT_EQ(v->size(), 1200u);
    }
    // Each of the 21 indicator states holds one entry per loaded bar.
    for (const auto& state : hub.GetAllIndicatorStates()) EXPECT_EQ(state.size(), 1200u);
    EXPECT_EQ(hub.GetAllIndicatorStates().size(), 21u);
}

TEST_F(DataCenterTest, RawCopiesHoldTheStoredValues) {
    AddDailyBars("SS", "600000", kThreeBars);
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));

    EXPECT_EQ(hub.Dates(), (std::vector<int>{20240102, 20240103, 20240104}));
    EXPECT_EQ(hub.Raw().open, (std::vector<float>{10.00f, 10.20f, 10.70f}));
    EXPECT_EQ(hub.Raw().high, (std::vector<float>{10.50f, 10.80f, 11.00f}));
    EXPECT_EQ(hub.Raw().low, (std::vector<float>{9.80f, 10.10f, 10.60f}));
    EXPECT_EQ(hub.Raw().close, (std::vector<float>{10.20f, 10.70f, 10.90f}));
    EXPECT_EQ(hub.Raw().volume, (std::vector<float>{12000.0f, 0.0f, 15000.0f}));  // NULL volume is 0
    EXPECT_EQ(hub.Shown().close, hub.Raw().close);
    EXPECT_EQ(hub.Adjusted().close, hub.Raw().close);  // no dividends
    EXPECT_FALSE(hub.IsAdjustedShown());
}

TEST_F(DataCenterTest, StockWithoutBarsLoadsEmpty) {
    // A stock with no rows still loads successfully, with every series and every indicator state
    // empty.
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    EXPECT_TRUE(hub.Dates().empty());
    EXPECT_TRUE(hub.Shown().close.empty());
    EXPECT_TRUE(hub.GetIndicatorLine("MA", 0).empty());
    for (const auto& state : hub.GetAllIndicatorStates()) EXPECT_TRUE(state.empty());
}

TEST_F(DataCenterTest, DisplayNameComesFromTheCodeListElseCodeAndMarket) {
    AddStockCodes(R"(
SS 600000 浦发银行 PFYH 1
SZ 150001 瑞福进取 RFJQ 12
SZ 150001 瑞福优先 RFYX 13
)");
    hub.LoadCodeList();

    ASSERT_TRUE(hub.LoadStock("600000", "ss"));
    // "ss" misses the record stored under "SS", so the name falls back to the code plus the
    // upper-cased market, and the type stays at its fresh 0.
    EXPECT_EQ(hub.Name(), "600000.SS");  // market compared exactly, name upper-cased
    EXPECT_EQ(hub.Type(), 0);

    ASSERT_TRUE(hub.LoadStock("150001", "SZ"));
    EXPECT_EQ(hub.Name(), "瑞福进取");  // the first matching record wins
    EXPECT_EQ(hub.Type(), 12);

    ASSERT_TRUE(hub.LoadStock("000001", "sz"));
    EXPECT_EQ(hub.Name(), "000001.SZ");
    EXPECT_EQ(hub.Type(), 12);  // a stock missing from the list keeps the previous type
}

TEST_F(DataCenterTest, CodeListAppendsEveryRowOnEachLoad) {
    // The type text "2x" is read as its leading number 2.
    AddStockCodes("SS 600000 浦发银行 PFYH 1\nSZ 000001 平安银行 PAYH 2x\n");
    hub.LoadCodeList();
    ASSERT_EQ(hub.CodeList().size(), 2u);
    EXPECT_EQ(hub.CodeList()[1].market, "SZ");
    EXPECT_EQ(hub.CodeList()[1].code, "000001");
    EXPECT_EQ(hub.CodeList()[1].abbreviation, "平安银行");
    EXPECT_EQ(hub.CodeList()[1].pinyin, "PAYH");
    EXPECT_EQ(hub.CodeList()[1].type, 2);
    // A second load appends the same rows again, giving four.
    hub.LoadCodeList();
    EXPECT_EQ(hub.CodeList().size(), 4u);
}

TEST_F(DataCenterTest, FailedLoadLeavesThePreviousStock) {
    AddDailyBars("SS", "600000", kThreeBars);
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    hub.SetSignals({0, 1, 1});
    // Dropping DAILY makes the next load fail.
    ASSERT_TRUE(g_Database.Exec("DROP TABLE DAILY"));

    // The failed load must keep the code, market, bars, signals and indicator lines of 600000
    // exactly as they were.
    EXPECT_FALSE(hub.LoadStock("000001", "SZ"));
    EXPECT_EQ(hub.Code(), "600000");
    EXPECT_EQ(hub.Market(), "SS");
    EXPECT_EQ(hub.Dates().size(), 3u);
    EXPECT_EQ(hub.Shown().close.size(), 3u);
    EXPECT_EQ(hub.Signals().size(), 3u);
    EXPECT_EQ(hub.GetIndicatorLine("MA", 0).size(), 3u);
}

TEST_F(DataCenterTest, ToggleSwitchesShownPricesAndBack) {
    AddDailyBars("SS", "600000", kThreeBars);
    testsupport::AddDividends("SS", "600000", "20240104 0 0 1 0 0\n");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    ASSERT_NE(hub.Adjusted().close, hub.Raw().close);
    // MA is taken while raw prices are shown, so it can be compared after the toggle.
    const auto ma = hub.GetIndicatorLine("MA", 0);

    hub.ToggleAdjusted();
    EXPECT_TRUE(hub.IsAdjustedShown());
    EXPECT_EQ(hub.Shown().close, hub.Adjusted().close);
    EXPECT_EQ(hub.Shown().open, hub.Adjusted().open);
    EXPECT_EQ(hub.GetIndicatorLine("MA", 0), ma);  // indicators read the adjusted prices either way

    hub.ToggleAdjusted();
    EXPECT_FALSE(hub.IsAdjustedShown());
    EXPECT_EQ(hub.Shown().close, hub.Raw().close);
    EXPECT_EQ(hub.Shown().volume, hub.Raw().volume);

    // The toggle is switched on again before reloading, to show that the load itself resets it.
    hub.ToggleAdjusted();
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    EXPECT_FALSE(hub.IsAdjustedShown());  // a load always shows raw prices
    EXPECT_EQ(hub.Shown().close, hub.Raw().close);
}

TEST_F(DataCenterTest, IndicatorLookupIsExactAndBounded) {
    AddDailyBars("SS", "600000", kThreeBars);
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));

    // Parameters are looked up by indicator name, and the lookup is case-sensitive, so "ma" finds
    // nothing.
    EXPECT_EQ(hub.GetIndicatorParams("MA"), (std::vector<float>{5, 10, 30}));
    EXPECT_EQ(hub.GetIndicatorParams("VOL"), (std::vector<float>{5, 10, 20}));
    EXPECT_EQ(hub.GetIndicatorParams("MACD"), (std::vector<float>{12, 26, 9}));
    EXPECT_EQ(hub.GetIndicatorParams("KDJ"), (std::vector<float>{9, 3, 3}));
    EXPECT_EQ(hub.GetIndicatorParams("CCI"), (std::vector<float>{14}));
    EXPECT_EQ(hub.GetIndicatorParams("RSI"), (std::vector<float>{6, 12, 24}));
    EXPECT_EQ(hub.GetIndicatorParams("BOLL"), (std::vector<float>{26, 2}));
    EXPECT_TRUE(hub.GetIndicatorParams("ma").empty());

    EXPECT_EQ(hub.GetIndicatorLine("BOLL", 2).size(), 3u);
    EXPECT_TRUE(hub.GetIndicatorLine("ma", 0).empty());
    EXPECT_TRUE(hub.GetIndicatorLine("BOLL", 3).empty());
    EXPECT_TRUE(hub.GetIndicatorLine("MA", static_cast<std::size_t>(-1)).empty());
}
