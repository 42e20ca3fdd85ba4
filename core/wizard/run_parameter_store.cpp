/*
 * Fills a StrategyContext's seven run parameters from the dialog input and stores them as APPSET
 * rows keyed by item name. The store writes whatever the context holds, so the rows reflect the
 * input only after ApplyRunParameters has run.
 */
#include "core/wizard/run_parameter_store.h"

#include "platform/c_numbers.h"

namespace wizard {

bool IsSearchDepthAccepted(int depth) { return depth >= kMinimumSearchDepth; }

void ApplyRunParameters(StrategyContext& context, const RunParameterInput& input) {
    context.minTrades = 1;
    context.maxTrades = 250;
    context.evolutionSteps = input.searchDepth;
    context.evolutionDays = 2 * 240;
    context.maxTradeLoss = 100 / 100.0f;
    // The charges arrive as percents, so 0.03 entered becomes 0.0003 in the context.
    context.buyCharge = static_cast<float>(input.buyChargePercent / 100);
    context.sellCharge = static_cast<float>(input.sellChargePercent / 100);
}

std::vector<std::pair<std::string, std::string>> RunParameterRows(const StrategyContext& c) {
    auto integer = [](int v) { return platform::CFormat("%d", v); };
    auto real = [](float v) { return platform::CFormat("%.6f", static_cast<double>(v)); };
    return {
        {"MIN_TRADE_NUMS", integer(c.minTrades)},     {"MAX_TRADE_NUMS", integer(c.maxTrades)},
        {"EVOLUTE_STEPS", integer(c.evolutionSteps)}, {"EVOLUTE_DAYS", integer(c.evolutionDays)},
        {"MAX_TRADE_LOST", real(c.maxTradeLoss)},     {"BUY_CHARGE", real(c.buyCharge)},
        {"SELL_CHARGE", real(c.sellCharge)},
    };
}

bool StoreRunParameters(Database& db, const StrategyContext& context) {
    TransactionGuard transaction(db);
    if (!transaction.Begun()) return false;
    for (const auto& [item, value] : RunParameterRows(context)) {
        // Deleting before inserting leaves one row per item even if several existed. Any failure
        // returns before Commit, and the guard then leaves the table as it was.
        if (!db.Run("DELETE FROM APPSET WHERE ITEM = ?", {item})) return false;
        if (!db.Run("INSERT INTO APPSET (ITEM, SETS) VALUES (?, ?)", {item, value}) || db.Changes() != 1) return false;
    }
    return transaction.Commit();
}

}  // namespace wizard
