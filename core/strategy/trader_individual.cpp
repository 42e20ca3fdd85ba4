/*
 * Binds the shared back-test moves of trading_state.h to a GEP individual. Each case evaluates the
 * chromosome, truncates its value to an on or off signal and feeds TradeCase. The logged variants
 * replay the same decisions with additive capital and append a buy or sell record for each move.
 * The TradingState accumulates across calls until computeFitness reads it against the context's
 * trade-rate bounds and resets it. The signal-based paths hand the whole walk to FastRuleEvaluator
 * with the same charges from ContextCharges.
 */
#include "core/strategy/trader_individual.h"

#include <locale>
#include <sstream>

#include "core/data/data_center.h"
#include "core/strategy/fast_rule_evaluator.h"
#include "platform/c_numbers.h"

namespace GEP {

namespace {

// The buy record carries profit 0 and the capital as it stood, since OpenPosition only sets
// holding and buyPrice.
void OpenLogged(TradingState& state, int date, float price, const TradeCharges& charges,
                std::vector<TradeRecord>& log) {
    OpenPosition(state, price, charges);
    log.push_back(TradeRecord{date, 'B', price, 0.0f, static_cast<float>(state.capital)});
}

// The logged replay adds the returns, so the cumulative value of every
// record is 1 plus the sum of the returns closed so far.
void CloseLogged(TradingState& state, int date, float price, const TradeCharges& charges,
                 std::vector<TradeRecord>& log) {
    const double r = ClosePosition(state, price, charges);
    // Additive instead of CloseCompounding's (1 + r) x capital: closes of 0.1 and -0.05 leave 1.05
    // here, against 1.1 x 0.95 = 1.045 in the back-test.
    state.capital = state.capital + r;
    log.push_back(TradeRecord{date, 'S', price, static_cast<float>(r), static_cast<float>(state.capital)});
}

}  // namespace

TradeCharges ContextCharges() {
    const StrategyContext& context = g_DataCenter.Context();
    return TradeCharges{context.buyCharge, context.sellCharge};
}

void TraderIndividual::processCase(const TrainingCase& trainingCase, bool /*flag*/) {
    // Truncation toward zero makes 0.9 and -0.9 off and 1.2 on, the same signal the logged form
    // computes.
    const bool signalOn = platform::TruncateToInt(chromosome_.evaluate()) != 0;
    TradeCase(trading_, signalOn, trainingCase.last != 0, trainingCase.price, ContextCharges());
}

void TraderIndividual::processCaseLogged(const TrainingCase& trainingCase) {
    processCaseLogged(trainingCase, g_DataCenter.Context().trades);
}

void TraderIndividual::processCaseLogged(const TrainingCase& trainingCase, std::vector<TradeRecord>& log) {
    const bool signalOn = platform::TruncateToInt(chromosome_.evaluate()) != 0;
    const TradeCharges charges = ContextCharges();
    // Mirrors TradeCase branch for branch, so the logged replay opens and closes on the same cases
    // as the back-test; only the capital update differs.
    if (signalOn && trainingCase.last == 0) {
        if (!trading_.holding) OpenLogged(trading_, trainingCase.date, trainingCase.price, charges, log);
    } else if (trading_.holding) {
        CloseLogged(trading_, trainingCase.date, trainingCase.price, charges, log);
    }
}

double TraderIndividual::computeFitness(std::size_t /*caseCount*/, unsigned /*generation*/) {
    const StrategyContext& context = g_DataCenter.Context();
    fitness_ = TradeRateFitness(trading_, context.trainingCaseCount, context.minTrades, context.maxTrades);
    // Resetting after reading readies the individual for its next evaluation: capital returns to 1
    // and any open position is dropped without a close.
    resetTrading();
    return fitness_;
}

std::string TraderIndividual::toString() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Trader Individual: Fitness = " << fitness_ << "\n" << chromosome_.toString();
    return out.str();
}

double TraderIndividual::winRatio() const {
    const int closed = trading_.wins + trading_.losses;
    return closed == 0 ? 0.0 : static_cast<double>(trading_.wins) / closed;
}

void TraderIndividual::tradeSignals(FastRuleEvaluator& cases, const SignalBits& signals) {
    cases.walk(signals, trading_, ContextCharges());
}

double TraderIndividual::fitnessFromSignals(FastRuleEvaluator& cases, const SignalBits& signals) {
    const StrategyContext& context = g_DataCenter.Context();
    // The bounds check runs on the evaluator's trade count before any walk, so an out-of-bounds
    // rule costs no trading arithmetic; it still resets the state, as computeFitness would.
    if (!TradeRateWithinBounds(cases.closedTrades(signals, trading_.holding), context.trainingCaseCount,
                               context.minTrades, context.maxTrades)) {
        resetTrading();
        return fitness_ = 0.0;
    }
    tradeSignals(cases, signals);
    // The case count passed here is ignored by computeFitness, which divides by the context's
    // training case count.
    return computeFitness(cases.caseCount(), 0);
}

void TraderIndividual::tradeSignalsLogged(FastRuleEvaluator& cases, const SignalBits& signals,
                                          std::vector<TradeRecord>& log) {
    const TradeCharges charges = ContextCharges();
    // forEachTrade reports the case index of each open and close; the callbacks apply them through
    // OpenLogged and CloseLogged, taking dates and prices from the evaluator's arrays.
    cases.forEachTrade(
        signals, trading_.holding,
        [&](std::size_t i) { OpenLogged(trading_, cases.dates()[i], cases.prices()[i], charges, log); },
        [&](std::size_t i) { CloseLogged(trading_, cases.dates()[i], cases.prices()[i], charges, log); });
}

}  // namespace GEP
