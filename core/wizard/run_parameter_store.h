// The run-parameter dialog's logic: the accepted search depth, the seven
// values it sets and their APPSET rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/data/database.h"
#include "core/data/strategy_context.h"

namespace wizard {

inline constexpr int kMinimumSearchDepth = 10;
inline constexpr char kSearchDepthRefusal[] =
    "最大策略搜索深度至少要在10以上！\r\n数值越大优选出的策略越优秀，但越耗时间。";

struct RunParameterInput {
    int searchDepth = 0;
    double buyChargePercent = 0;
    double sellChargePercent = 0;
};

bool IsSearchDepthAccepted(int depth);

// Sets the context's seven run parameters: the depth and the two charges as
// entered, the other four at their fixed values.
void ApplyRunParameters(StrategyContext& context, const RunParameterInput& input);

// ITEM and SETS of the seven APPSET rows for the context's values: integers
// in decimal, reals with six decimals.
std::vector<std::pair<std::string, std::string>> RunParameterRows(const StrategyContext& context);

// Replaces the seven rows in one transaction; false leaves the table as it was.
bool StoreRunParameters(Database& db, const StrategyContext& context);

}  // namespace wizard
