// The report page's statistics of the best rule's trades and the report
// text built from them.
#pragma once

#include <string>
#include <vector>

#include "core/data/strategy_context.h"

namespace wizard {

struct TradeStatistics {
    int records = 0;  // trade records, the open buy at the end included
    int wins = 0;
    int losses = 0;
    double sumOfWins = 0;    // fractions
    double sumOfLosses = 0;  // kept positive
    double largestWin = 0;
    double largestLoss = 0;  // 0 or negative
    double compound = 1;
    int longestWinStreak = 0;
    int longestLossStreak = 0;
    std::vector<int> winPeriods;  // trading days from buy to sell, both included
    std::vector<int> lossPeriods;

    double AverageWin() const;
    double AverageLoss() const;
    double AverageProfit() const;
    double WinLossRatio() const;
    int LongestPeriod() const;
    double AveragePeriod() const;
    double AverageWinPeriod() const;
    double AverageLossPeriod() const;
    double WinRatio() const;  // wins / (records / 2 as a real number)
};

// Records at even positions are buys, each closed by the sell after it.
// Holding periods count loaded trading days; a date missing from them keeps
// the previous index.
TradeStatistics ComputeTradeStatistics(const std::vector<TradeRecord>& trades, const std::vector<int>& dates);

struct ReportSubject {
    std::string code;
    std::string name;
    int trainingFirstDay = 0;
    int trainingLastDay = 0;
};

// The report text: nineteen lines joined with CR LF, blank lines between
// their groups, no line end after the last.
std::string BuildReport(const std::vector<TradeRecord>& trades, const std::vector<int>& dates,
                        const ReportSubject& subject);

}  // namespace wizard
