// The back-test's trading state and its two moves, shared by the case-by-case
// individual and the fast signal walk so that both compute the very same
// floating-point steps.
#pragma once

#include <vector>

namespace GEP {

struct TradeCharges {
    float buy = 0.0f;   // raises the price paid
    float sell = 0.0f;  // subtracted from the return
};

struct TradingState {
    bool holding = false;
    double capital = 1.0;
    double buyPrice = 0.0;  // charge included; 0 when flat
    int wins = 0;
    int losses = 0;
};

// buy price = p x (1 + buy charge)
inline void OpenPosition(TradingState& state, float price, const TradeCharges& charges) {
    state.holding = true;
    state.buyPrice = price * (1.0 + charges.buy);
}

// Closes the open position and returns r = (p - buy price) / buy price - sell
// charge; a return of 0 or less counts as a loss. The caller applies r to the
// capital (compounding in the back-test, additive in the logged replay).
inline double ClosePosition(TradingState& state, float price, const TradeCharges& charges) {
    state.holding = false;
    const double r = (price - state.buyPrice) / state.buyPrice - charges.sell;
    // Counted without a branch: wins and losses follow the prices, which no
    // branch predictor guesses.
    const bool won = r > 0;
    state.wins += won;
    state.losses += !won;
    state.buyPrice = 0.0;
    return r;
}

// The back-test compounds: capital = (1 + r) x capital.
inline void CloseCompounding(TradingState& state, float price, const TradeCharges& charges) {
    const double r = ClosePosition(state, price, charges);
    state.capital = (1 + r) * state.capital;
}

// One trading day of the back-test: an on signal opens when flat (never on the
// last case); an off signal or the last case closes when holding.
inline void TradeCase(TradingState& state, bool signalOn, bool lastCase, float price, const TradeCharges& charges) {
    if (signalOn && !lastCase) {
        if (!state.holding) OpenPosition(state, price, charges);
    } else if (state.holding) {
        CloseCompounding(state, price, charges);
    }
}

// Whether closedTrades per 240 cases lie within [minTrades, maxTrades];
// without cases the trade rate is undefined: false.
bool TradeRateWithinBounds(int closedTrades, int caseCount, int minTrades, int maxTrades);

// The capital when the state's closed trades are within the bounds, else 0.
double TradeRateFitness(const TradingState& state, int caseCount, int minTrades, int maxTrades);

}  // namespace GEP
