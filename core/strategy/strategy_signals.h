// The signal replay: the stored rule's verdict at the close of every loaded
// day (non-zero holding, 0 flat), written into g_DataCenter's signal series.
#pragma once

#include <cstdint>
#include <vector>

// Replays the context's genes over all loaded days under g_SeriesLock. Does
// nothing when the context holds no rule, or a rule that is not 3 genes of
// 23 well-formed symbols. Always returns 0; the argument is ignored.
int ComputeStrategySignals(int unused = 0);

// The rule's value truncated toward zero for each day's states; the engine
// must be set up for the rule. Days are those present in every series.
std::vector<int> ReplaySignals(const std::vector<std::int16_t>& genes, const std::vector<std::vector<float>>& states,
                               std::size_t dayCount);
