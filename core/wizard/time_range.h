// The time-range page's logic: the training and verification interval of a
// run, its text, and the price chart of the interval.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/wizard/chart_scene.h"

namespace wizard {

struct TrainingInterval {
    int trainingFirstDay = 0;  // yyyymmdd
    int trainingLastDay = 0;
    int verificationFirstDay = 0;
    int verificationLastDay = 0;
};

// The last min(evolutionDays, n) of the n loaded dates (oldest first); the
// verification days are the last loaded date. nullopt without a loaded day.
// A count below 1 takes the last day alone rather than reading past the end.
std::optional<TrainingInterval> ComputeTrainingInterval(const std::vector<int>& dates, int evolutionDays);

// "2020-01-02 - 2023-12-29": training start and training end.
std::string FormatIntervalText(const TrainingInterval& interval);

// "最大策略搜索深度：50"
std::string FormatSearchDepthText(int evolutionSteps);

// Colours and margins of the interval chart.
inline constexpr Argb kChartBackground = MakeArgb(255, 247, 246, 175);
inline constexpr Argb kChartFrame = MakeArgb(255, 105, 105, 105);
inline constexpr Argb kYearColour = MakeArgb(255, 139, 0, 0);
inline constexpr Argb kPriceColour = MakeArgb(255, 255, 0, 0);
inline constexpr Argb kTrainingShade = MakeArgb(128, 78, 130, 100);
inline constexpr Argb kVerificationShade = MakeArgb(128, 155, 214, 163);
inline constexpr Argb kIntervalEdge = MakeArgb(255, 169, 169, 169);

// The price chart of a width x height bitmap: adjusted closes from the first
// day not before the training start, year marks, the training part shaded
// up to the training end and the rest as verification. Without a day in the
// interval the chart is the frame alone.
ChartScene LayoutIntervalChart(const std::vector<int>& dates, const std::vector<float>& closes,
                               const TrainingInterval& interval, int width, int height);

// Year labels and dotted year lines over a band: the first day's year at the
// left edge, then each new year at its first day. Shared with the search page.
void AddYearMarks(ChartScene& scene, const std::vector<int>& dates, std::size_t first, std::size_t end, float left,
                  float top, float height, float xStep);

}  // namespace wizard
