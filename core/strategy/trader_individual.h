// The system's individual: a rule whose fitness is a long-only back-test. It
// buys at a case's price when its signal turns on, sells when it turns off or
// on the last case, and compounds the capital. Charges and trade bounds are
// read from g_DataCenter's strategy context at every use.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/data/strategy_context.h"
#include "core/gep/individual.h"
#include "core/strategy/signal_bits.h"
#include "core/strategy/trading_state.h"

namespace GEP {

class FastRuleEvaluator;

class TraderIndividual : public Individual<double, double> {
public:
    TraderIndividual() = default;
    TraderIndividual(const TraderIndividual&) = default;
    TraderIndividual& operator=(const TraderIndividual&) = default;

    // One trading day; the signal is the rule's value truncated toward zero.
    void processCase(const TrainingCase& trainingCase, bool flag) override;
    // The same day with additive capital, appending a record per buy and sell
    // to the context's trade list.
    void processCaseLogged(const TrainingCase& trainingCase);
    void processCaseLogged(const TrainingCase& trainingCase, std::vector<TradeRecord>& log);
    // The capital when the closed trades per 240 cases lie within the
    // context's bounds, else 0 (also 0 without cases); then resets the state.
    // The case count is the context's, as the arguments are the engine's.
    double computeFitness(std::size_t caseCount, unsigned generation) override;
    void resetStatistics() override {}
    void resetTrading() override { trading_ = TradingState(); }
    std::string toString() const override;

    // wins / (wins + losses); 0 without a closed trade.
    double winRatio() const;
    const TradingState& trading() const { return trading_; }

    // All cases at once from the rule's precomputed signals, as processCase
    // over every case would trade (processCaseLogged for the logged form).
    void tradeSignals(FastRuleEvaluator& cases, const SignalBits& signals);
    // tradeSignals then computeFitness, but a rule whose trade count lies
    // outside the context's bounds is not walked: its fitness is 0 anyway.
    double fitnessFromSignals(FastRuleEvaluator& cases, const SignalBits& signals);
    void tradeSignalsLogged(FastRuleEvaluator& cases, const SignalBits& signals, std::vector<TradeRecord>& log);

private:
    TradingState trading_;
};

// The charges of the context as the back-test uses them.
TradeCharges ContextCharges();

}  // namespace GEP
