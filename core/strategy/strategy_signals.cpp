/*
 * Replays the stored rule over the loaded indicator states to fill the data center's signal
 * series. ComputeStrategySignals takes the series lock, sets up the engine, and rejects malformed
 * genes. It then passes the states to ReplaySignals, which feeds each day's values to the engine
 * as terminals and evaluates the rule. The engine's functions are cleared on both exits.
 */
#include "core/strategy/strategy_signals.h"

#include <algorithm>
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/series_lock.h"
#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"
#include "core/strategy/strategy_evolution.h"
#include "platform/c_numbers.h"

std::vector<int> ReplaySignals(const std::vector<std::int16_t>& genes, const std::vector<std::vector<float>>& states,
                               std::size_t dayCount) {
    // Only days present in every series are replayed: a dayCount of 250 with series of 250 and 248
    // gives 248 days.
    std::size_t n = dayCount;
    for (const auto& series : states) n = std::min(n, series.size());

    GEP::Chromosome rule(genes);
    std::vector<int> signals;
    signals.reserve(n);
    std::vector<double> values(states.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t t = 0; t < states.size(); ++t) values[t] = states[t][i];
        // Terminal values are global engine state, so they must be set before each day's
        // evaluation.
        GEP::Chromosome::setTerminalValues(values);
        // Truncated toward zero, so 0.7 becomes a flat 0.
        signals.push_back(platform::TruncateToInt(rule.evaluate()));
    }
    return signals;
}

int ComputeStrategySignals(int /*unused*/) {
    StrategyContext& context = g_DataCenter.Context();
    if (context.genes.empty()) return 0;

    // The same lock guards the engine setup, the check, reading the states and writing the
    // signals.
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    SetUpRuleEngine(context);
    // A stored rule of another size or with symbols outside the sets is no
    // rule: it is never read beyond its symbols.
    if (!GEP::Chromosome(context.genes).isWellFormed()) {
        GEP::clearFunctions();
        return 0;
    }
    const std::vector<std::vector<float>> states = g_DataCenter.GetAllIndicatorStates();
    g_DataCenter.SetSignals(ReplaySignals(context.genes, states, g_DataCenter.Dates().size()));
    GEP::clearFunctions();
    return 0;
}
