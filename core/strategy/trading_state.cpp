/*
 * Implements the trade-rate gate that turns a back-test's closed trade count into a fitness.
 */
#include "core/strategy/trading_state.h"

namespace GEP {

bool TradeRateWithinBounds(int closedTrades, int caseCount, int minTrades, int maxTrades) {
    if (caseCount <= 0) return false;
    // For example, 12 closed trades over 480 cases is a rate of 6, accepted when minTrades <= 6 <=
    // maxTrades.
    const double rate = static_cast<double>(closedTrades) / caseCount * 240.0;
    return minTrades <= rate && rate <= maxTrades;
}

double TradeRateFitness(const TradingState& state, int caseCount, int minTrades, int maxTrades) {
    return TradeRateWithinBounds(state.wins + state.losses, caseCount, minTrades, maxTrades) ? state.capital : 0.0;
}

}  // namespace GEP
