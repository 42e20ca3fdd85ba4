/*
 * Turns the loaded stock's dates, adjusted opens and indicator states into TrainingCase rows for a
 * date interval. Each row pairs one day's inputs with the next day's date and open price.
 * BuildTrainingCases also stores the case count that TradeRateFitness divides by.
 */
#include "core/strategy/training_cases.h"

#include <algorithm>
#include <cstddef>

#include "core/data/data_center.h"

namespace {

// The smallest index whose date is at least day; n when none is.
std::size_t FirstIndexFrom(const std::vector<int>& dates, std::size_t n, int day) {
    for (std::size_t i = 0; i < n; ++i) {
        if (dates[i] >= day) return i;
    }
    return n;
}

std::vector<TrainingCase> BuildLoadedCases(int firstDay, int lastDay) {
    const std::vector<std::vector<float>> states = g_DataCenter.GetAllIndicatorStates();
    return BuildCases(g_DataCenter.Dates(), g_DataCenter.Adjusted().open, states, firstDay, lastDay);
}

}  // namespace

std::vector<TrainingCase> BuildCases(const std::vector<int>& dates, const std::vector<float>& adjustedOpen,
                                     const std::vector<std::vector<float>>& states, int firstDay, int lastDay) {
    std::size_t n = std::min(dates.size(), adjustedOpen.size());
    for (const auto& series : states) n = std::min(n, series.size());

    // The end day contributes no inputs but supplies the last case's price, so end has to lie
    // below n.
    const std::size_t first = FirstIndexFrom(dates, n, firstDay);
    const std::size_t end = FirstIndexFrom(dates, n, lastDay);
    std::vector<TrainingCase> cases;
    // Dates 1, 2, 3, 4 with firstDay 2 and lastDay 4 give first 1 and end 3: the cases read the
    // states of dates 2 and 3 and trade at dates 3 and 4.
    if (first >= n || end >= n || first >= end) return cases;

    cases.reserve(end - first);
    for (std::size_t k = first; k < end; ++k) {
        TrainingCase c;
        c.inputs.reserve(states.size());
        for (const auto& series : states) c.inputs.push_back(series[k]);
        c.date = dates[k + 1];
        c.price = adjustedOpen[k + 1];
        // The flag makes TradeCase close any open position on the interval's final case.
        c.last = (k + 1 == end) ? 1 : 0;
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<TrainingCase> BuildTrainingCases() {
    StrategyContext& context = g_DataCenter.Context();
    std::vector<TrainingCase> cases = BuildLoadedCases(context.trainingFirstDay, context.trainingLastDay);
    context.trainingCaseCount = static_cast<int>(cases.size());
    return cases;
}

std::vector<TrainingCase> BuildVerificationCases() {
    const StrategyContext& context = g_DataCenter.Context();
    return BuildLoadedCases(context.verificationFirstDay, context.verificationLastDay);
}
