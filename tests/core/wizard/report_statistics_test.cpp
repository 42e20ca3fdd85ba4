/*
 * Checks the trade statistics and the text report computed from a list of buy and sell records and
 * the loaded dates. Buy and Sell make records at price 10, dated by day offset from 20200101, and
 * a sell carries its return. Holding periods count loaded days from buy to sell with both ends
 * included.
 */
#include "core/wizard/report_statistics.h"

#include <gtest/gtest.h>

#include "platform/c_numbers.h"

namespace {

using namespace wizard;

std::vector<int> Days(int count) {
    std::vector<int> dates;
    for (int i = 0; i < count; ++i) dates.push_back(20200101 + i);
    return dates;
}

TradeRecord Buy(int day) { return {20200101 + day, 'B', 10, 0, 0}; }
TradeRecord Sell(int day, float p) { return {20200101 + day, 'S', 10, p, 0}; }

TEST(TradeStatistics, Cases) {
    struct Case {
        const char* name;
        std::vector<TradeRecord> trades;
        // cumulative, compound, trades, win ratio, largest win, largest loss, win-loss ratio (all in percent
        // but the ratio), longest win and loss streaks
        double cumulative, compound;
        int tradeCount;
        double winRatio, largestWin, largestLoss, winLoss;
        int winStreak, lossStreak;
    };
    // Win then loss: cumulative 10 − 5 = 5 %, compound 1.10 × 0.95 = 1.045, so 4.5 %, and a
    // win-loss ratio of 10 / 5 = 2. Losses only: compound 0.98 × 0.96 = 0.9408, so −5.92 %.
    // sumOfLosses holds magnitudes, which gives −6 % cumulative.
    const Case cases[] = {
        {"win then loss",
         {Buy(0), Sell(2, 0.10f), Buy(3), Sell(5, -0.05f)},
         5.00,
         4.50,
         2,
         50.00,
         10.00,
         -5.00,
         2.00,
         1,
         1},
        {"open buy at the end",
         {Buy(0), Sell(1, 0.1f), Buy(2), Sell(3, 0.1f), Buy(4)},
         20.0,
         21.0,
         2,
         80.00,
         10.0,
         0,
         0,
         2,
         0},
        {"zero profit is a loss", {Buy(0), Sell(1, 0.0f)}, 0, 0, 1, 0, 0, 0, 0, 0, 1},
        {"no records", {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"losses only", {Buy(0), Sell(1, -0.02f), Buy(2), Sell(3, -0.04f)}, -6.0, -5.92, 2, 0, 0, -4.0, 0, 0, 2},
    };
    const auto dates = Days(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TradeStatistics st = ComputeTradeStatistics(c.trades, dates);
        EXPECT_NEAR((st.sumOfWins - st.sumOfLosses) * 100, c.cumulative, 1e-4);
        EXPECT_NEAR((st.compound - 1) * 100, c.compound, 1e-4);
        // records / 2 rounds down, so a trailing open buy is not counted as a trade.
        EXPECT_EQ(st.records / 2, c.tradeCount);
        EXPECT_NEAR(st.WinRatio(), c.winRatio, 1e-4);
        EXPECT_NEAR(st.largestWin * 100, c.largestWin, 1e-4);
        EXPECT_NEAR(st.largestLoss * 100, c.largestLoss, 1e-4);
        EXPECT_NEAR(st.WinLossRatio(), c.winLoss, 1e-4);
        EXPECT_EQ(st.longestWinStreak, c.winStreak);
        EXPECT_EQ(st.longestLossStreak, c.lossStreak);
    }
}

TEST(TradeStatistics, PeriodsCountLoadedDaysAndKeepTheIndexOfAMissingDate) {
    // Days 0..9 loaded; the second buy's date is not among them.
    const std::vector<TradeRecord> trades = {Buy(1), Sell(4, 0.1f), {20190101, 'B', 10, 0, 0}, Sell(6, -0.1f)};
    const TradeStatistics st = ComputeTradeStatistics(trades, Days(10));
    // Buy on day 1 and sell on day 4 span 4 loaded days, both ends included.
    EXPECT_EQ(st.winPeriods, std::vector<int>{4});
    EXPECT_EQ(st.lossPeriods, std::vector<int>{6});  // from the kept buy index 1 to day 6
    EXPECT_EQ(st.LongestPeriod(), 6);
    // (4 + 6) / 2.
    EXPECT_DOUBLE_EQ(st.AveragePeriod(), 5.0);
}

TEST(Report, Lines) {
    const std::vector<TradeRecord> trades = {Buy(0), Sell(2, 0.10f), Buy(3), Sell(5, -0.05f)};
    // Lines end in CR LF. The figures follow the win-then-loss case: average win 10, average loss
    // 5, average profit (10 − 5) / 2 = 2.50, and each trade spans 3 days counted inclusively.
    const std::string text = BuildReport(trades, Days(10), {"000001", "平安银行", 20200101, 20200305});
    const std::string want =
        "=========操盘策略生成报告=========\r\n\r\n"
        "生成对象: 000001 平安银行\r\n"
        "验证区间: 2020年 1月 1日 - 2020年 3月 5日\r\n\r\n"
        "累计盈利: 5.00 %\r\n"
        "复利盈利: 4.50 %\r\n\r\n"
        "交易次数: 2\r\n"
        "策略胜率: 50.00% \r\n"
        "单笔最大盈利: 10.00 %\r\n"
        "单笔最大亏损: -5.00 %\r\n"
        "单笔平均盈利: 10.00 %\r\n"
        "单笔平均亏损: 5.00 %\r\n"
        "单笔平均利润: 2.50 %\r\n"
        "平均盈亏比: 2.00\r\n\r\n"
        "最大连续盈利次数: 1\r\n"
        "最大连续亏损次数: 1\r\n"
        "最长交易周期: 3\r\n"
        "平均交易周期: 3.0\r\n"
        "平均盈利交易周期: 3.0\r\n"
        "平均亏损交易周期: 3.0";
    EXPECT_EQ(text, want);
}

}  // namespace
