/*
 * Derives the report page's figures from a trade log that alternates buy and sell records, as the
 * logged replay writes it. ComputeTradeStatistics walks the log once. It locates each trade's days
 * in the loaded date list to count holding periods and accumulates sums, extremes, streaks and a
 * compounded product. The accessors derive averages and ratios from those totals, and BuildReport
 * formats them into the report lines.
 */
#include "core/wizard/report_statistics.h"

#include <algorithm>
#include <numeric>

#include "platform/c_numbers.h"

namespace wizard {

namespace {

// A zero divisor yields 0, so a log without trades prints zeros rather than infinities or NaN.
double Ratio(double a, double b) { return b == 0 ? 0.0 : a / b; }

// Averages both lists together; passing an empty second list averages a single one.
double Average(const std::vector<int>& a, const std::vector<int>& b) {
    const double sum = std::accumulate(a.begin(), a.end(), 0.0) + std::accumulate(b.begin(), b.end(), 0.0);
    return Ratio(sum, static_cast<double>(a.size() + b.size()));
}

// The first position from `from` on whose date equals date, else `current`.
std::size_t FindDay(const std::vector<int>& dates, std::size_t from, int date, std::size_t current) {
    // Each buy is searched from the previous sell's index and each sell from its buy's, so the
    // search only moves forward and earlier days are not matched again.
    for (std::size_t i = from; i < dates.size(); ++i)
        if (dates[i] == date) return i;
    return current;
}

}  // namespace

double TradeStatistics::AverageWin() const { return Ratio(sumOfWins, wins); }
double TradeStatistics::AverageLoss() const { return Ratio(sumOfLosses, losses); }
double TradeStatistics::AverageProfit() const { return Ratio(sumOfWins - sumOfLosses, wins + losses); }
// A log whose losses sum to zero, or that has none, reports a ratio of 0.
double TradeStatistics::WinLossRatio() const { return AverageLoss() > 0 ? AverageWin() / AverageLoss() : 0.0; }
int TradeStatistics::LongestPeriod() const {
    int longest = 0;
    for (int p : winPeriods) longest = std::max(longest, p);
    for (int p : lossPeriods) longest = std::max(longest, p);
    return longest;
}
double TradeStatistics::AveragePeriod() const { return Average(winPeriods, lossPeriods); }
double TradeStatistics::AverageWinPeriod() const { return Average(winPeriods, {}); }
double TradeStatistics::AverageLossPeriod() const { return Average(lossPeriods, {}); }
// Dividing by records / 2 as a real number counts an open buy at the end as half a trade: 3 wins
// over 7 records give 3 / 3.5 x 100 = 85.71.
double TradeStatistics::WinRatio() const { return records == 0 ? 0.0 : wins / (records / 2.0) * 100.0; }

TradeStatistics ComputeTradeStatistics(const std::vector<TradeRecord>& trades, const std::vector<int>& dates) {
    TradeStatistics st;
    st.records = static_cast<int>(trades.size());
    std::size_t buyIndex = 0;
    std::size_t sellIndex = 0;
    int winStreak = 0;
    int lossStreak = 0;
    for (std::size_t k = 0; k < trades.size(); ++k) {
        const TradeRecord& t = trades[k];
        if (k % 2 == 0) {
            buyIndex = FindDay(dates, sellIndex, t.date, buyIndex);
            continue;
        }
        sellIndex = FindDay(dates, buyIndex, t.date, sellIndex);
        // Both days count: a buy and sell at indices 4 and 5 give 2, and on the same index 1.
        const int period = static_cast<int>(sellIndex) - static_cast<int>(buyIndex) + 1;
        const double p = t.profit;
        // A profit of exactly 0 counts as a loss, as in ClosePosition.
        if (p > 0) {
            st.winPeriods.push_back(period);
            st.sumOfWins += p;
            st.largestWin = std::max(st.largestWin, p);
            ++st.wins;
            ++winStreak;
            lossStreak = 0;
            st.longestWinStreak = std::max(st.longestWinStreak, winStreak);
        } else {
            st.lossPeriods.push_back(period);
            // Subtracting the non-positive profit keeps sumOfLosses positive.
            st.sumOfLosses -= p;
            st.largestLoss = std::min(st.largestLoss, p);
            ++st.losses;
            ++lossStreak;
            winStreak = 0;
            st.longestLossStreak = std::max(st.longestLossStreak, lossStreak);
        }
        // Profits 0.1 and -0.05 compound to 1.045, while the cumulative line reports their plain
        // sum, 0.05.
        st.compound *= 1 + p;
    }
    return st;
}

std::string BuildReport(const std::vector<TradeRecord>& trades, const std::vector<int>& dates,
                        const ReportSubject& subject) {
    const TradeStatistics st = ComputeTradeStatistics(trades, dates);
    // Dates are yyyymmdd: 20090105 gives year 2009, month 200901 - 200900 = 1 and day 5.
    const int y1 = subject.trainingFirstDay / 10000;
    const int y2 = subject.trainingLastDay / 10000;
    using platform::CFormat;
    std::string text = "=========操盘策略生成报告=========";
    text += "\r\n\r\n" + CFormat("生成对象: %s %s", subject.code.c_str(), subject.name.c_str());
    text += "\r\n" + CFormat("验证区间: %d年%2d月%2d日 - %d年%2d月%2d日", y1, subject.trainingFirstDay / 100 - y1 * 100,
                             subject.trainingFirstDay % 100, y2, subject.trainingLastDay / 100 - y2 * 100,
                             subject.trainingLastDay % 100);
    text += "\r\n\r\n" + CFormat("累计盈利: %.2f %%", (st.sumOfWins - st.sumOfLosses) * 100);
    text += "\r\n" + CFormat("复利盈利: %.2f %%", (st.compound - 1) * 100);
    // Integer division leaves an open buy at the end out of this count, though WinRatio counts it
    // as half a trade.
    text += "\r\n\r\n" + CFormat("交易次数: %d", st.records / 2);
    text += "\r\n" + CFormat("策略胜率: %.2f%% ", st.WinRatio());
    text += "\r\n" + CFormat("单笔最大盈利: %.2f %%", st.largestWin * 100);
    text += "\r\n" + CFormat("单笔最大亏损: %.2f %%", st.largestLoss * 100);
    text += "\r\n" + CFormat("单笔平均盈利: %.2f %%", st.AverageWin() * 100);
    text += "\r\n" + CFormat("单笔平均亏损: %.2f %%", st.AverageLoss() * 100);
    text += "\r\n" + CFormat("单笔平均利润: %.2f %%", st.AverageProfit() * 100);
    text += "\r\n" + CFormat("平均盈亏比: %.2f", st.WinLossRatio());
    text += "\r\n\r\n" + CFormat("最大连续盈利次数: %d", st.longestWinStreak);
    text += "\r\n" + CFormat("最大连续亏损次数: %d", st.longestLossStreak);
    text += "\r\n" + CFormat("最长交易周期: %d", st.LongestPeriod());
    text += "\r\n" + CFormat("平均交易周期: %.1f", st.AveragePeriod());
    text += "\r\n" + CFormat("平均盈利交易周期: %.1f", st.AverageWinPeriod());
    text += "\r\n" + CFormat("平均亏损交易周期: %.1f", st.AverageLossPeriod());
    return text;
}

}  // namespace wizard
