#include "core/strategy/trading_state.h"

namespace GEP {

double TradeRateFitness(const TradingState& state, int caseCount, int minTrades, int maxTrades) {
    if (caseCount <= 0) return 0.0;
    const double rate = static_cast<double>(state.wins + state.losses) / caseCount * 240.0;
    return (minTrades <= rate && rate <= maxTrades) ? state.capital : 0.0;
}

}  // namespace GEP
