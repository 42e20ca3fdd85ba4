#include "core/data/strategy_context.h"

void StrategyContext::ResetForEvolution() {
    trades.clear();
    progress.clear();
}
