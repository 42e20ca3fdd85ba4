// The search page's logic: the three-band progress chart drawn from a copy
// of the run's results, the status text and the growth of the generation
// slots.
#pragma once

#include <string>
#include <vector>

#include "core/data/strategy_context.h"
#include "core/wizard/chart_scene.h"

namespace wizard {

// What one drawing reads: the loaded series, the interval and a copy of the
// results taken while the worker waited for its report to be handled.
struct ProgressInput {
    const std::vector<int>* dates = nullptr;
    const std::vector<float>* closes = nullptr;  // dividend-adjusted
    int trainingFirstDay = 0;
    int verificationFirstDay = 0;
    const std::vector<TradeRecord>* trades = nullptr;
    const std::vector<float>* progress = nullptr;  // win ratio per generation
    int generationSlots = 1;
};

inline constexpr Argb kBandTwoBackground = MakeArgb(255, 28, 33, 26);
inline constexpr Argb kResultCurve = MakeArgb(255, 247, 246, 175);
inline constexpr Argb kHoldingShade = MakeArgb(64, 214, 40, 34);
inline constexpr Argb kResultText = MakeArgb(255, 155, 214, 163);
inline constexpr Argb kIntervalChangeText = MakeArgb(255, 28, 33, 36);
inline constexpr Argb kWinRatioCurve = MakeArgb(255, 214, 40, 34);
inline constexpr Argb kWinRatioText = MakeArgb(255, 78, 130, 100);

// Prices with the interval, the best rule's running result with its holding
// periods, and the win ratio per generation across generationSlots steps of
// the training width.
ChartScene LayoutProgressChart(const ProgressInput& input, int width, int height);

// "000001 平安银行 " and, once a generation exists, " 正在搜索策略[ 12 ] 当前搜索深度[ 3 ] "
// while running or " 生成完毕 - 共优选[ 12 ]轮 " after.
std::string SearchStatusText(const std::string& code, const std::string& name, std::size_t generations,
                             int generationsWithoutImprovement, bool running);

// The slots after a drawing of that many generations: one more than the
// generations once they fill the slots, so the next generation fits.
int GrowGenerationSlots(int slots, std::size_t generations);

}  // namespace wizard
