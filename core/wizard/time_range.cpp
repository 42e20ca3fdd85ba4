/*
 * Takes the training interval as the last evolutionDays loaded dates and draws it on a price
 * chart. Closes from the training start onward are scaled to the frame, year marks are laid over
 * them, and the shading splits at the training end into training and verification parts. Dates are
 * yyyymmdd integers, split arithmetically for the interval text.
 */
#include "core/wizard/time_range.h"

#include <algorithm>
#include <limits>

#include "platform/c_numbers.h"

namespace wizard {

std::optional<TrainingInterval> ComputeTrainingInterval(const std::vector<int>& dates, int evolutionDays) {
    // Sizes beyond INT_MAX are capped so the index arithmetic stays within int.
    const int n = static_cast<int>(std::min<std::size_t>(dates.size(), std::numeric_limits<int>::max()));
    if (n == 0) return std::nullopt;
    const int d = std::clamp(evolutionDays, 1, n);
    TrainingInterval interval;
    // For example, 1000 dates with 480 days start training at index 520 and end it at index 999.
    interval.trainingFirstDay = dates[n - d];
    interval.trainingLastDay = dates[n - 1];
    interval.verificationFirstDay = dates[n - 1];
    interval.verificationLastDay = dates[n - 1];
    return interval;
}

namespace {

struct DateParts {
    int year, month, day;
};
DateParts Split(int v) {
    const int year = v / 10000;
    // 20230105 splits into 2023, then 202301 - 202300 = 1, then 20230105 - 20230100 = 5.
    return {year, v / 100 - year * 100, v - (v / 100) * 100};
}

}  // namespace

std::string FormatIntervalText(const TrainingInterval& interval) {
    const DateParts a = Split(interval.trainingFirstDay);
    const DateParts b = Split(interval.trainingLastDay);
    return platform::CFormat("%04d-%02d-%02d - %04d-%02d-%02d", a.year, a.month, a.day, b.year, b.month, b.day);
}

std::string FormatSearchDepthText(int evolutionSteps) {
    return platform::CFormat("最大策略搜索深度：%d", evolutionSteps);
}

void AddYearMarks(ChartScene& scene, const std::vector<int>& dates, std::size_t first, std::size_t end, float left,
                  float top, float height, float xStep) {
    if (first >= end) return;
    // The first year gets a label but no line. Each later year gets a dotted line and a label at
    // the x of its first day.
    int labelled = dates[first] / 10000;
    scene.items.push_back(Text({left, top + height - 12}, platform::CFormat("%d", labelled), kYearColour));
    for (std::size_t i = first; i < end; ++i) {
        const int year = dates[i] / 10000;
        if (year == labelled) continue;
        labelled = year;
        const float x = left + static_cast<float>(i - first) * xStep;
        scene.items.push_back(Line({x, top}, {x, top + height}, kYearColour, true));
        scene.items.push_back(Text({x, top + height - 12}, platform::CFormat("%d", year), kYearColour));
    }
}

ChartScene LayoutIntervalChart(const std::vector<int>& dates, const std::vector<float>& closes,
                               const TrainingInterval& interval, int width, int height) {
    ChartScene scene{width, height, {}};
    const Rect f{0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
    scene.items.push_back(FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, kChartBackground));
    scene.items.push_back(OutlineRect(f, kChartFrame));

    const std::size_t n = std::min(dates.size(), closes.size());
    const std::size_t s = FirstIndexNotBefore(dates, interval.trainingFirstDay);
    if (s >= n) return scene;

    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::min();
    for (std::size_t i = s; i < n; ++i) {
        lo = std::min(lo, closes[i]);
        hi = std::max(hi, closes[i]);
    }
    // The curve uses the frame height less 2 and 15 pixels below a top inset of 2. A flat series
    // gets scale 0 and lies along that inset.
    const float k = hi == lo ? 0.0f : (f.height - 2 - 15) / (hi - lo);
    // Each of the n - s days gets an equal step across the frame width less 2; for example, 240
    // pixels over 240 days give 1 pixel a day.
    const float xStep = (f.width - 0 - 2) / static_cast<float>(n - s);

    AddYearMarks(scene, dates, s, n, f.x, f.y, f.height, xStep);

    std::vector<Point> curve;
    curve.reserve(n - s);
    for (std::size_t i = s; i < n; ++i)
        curve.push_back({f.x + 0 + static_cast<float>(i - s) * xStep, f.y + 2 + (hi - closes[i]) * k});
    scene.items.push_back(Polyline(kPriceColour, std::move(curve)));

    // The training end is a loaded date, so e stays inside the days drawn.
    const std::size_t e = std::clamp(FirstIndexNotBefore(dates, interval.trainingLastDay), s, n) - s;
    const Rect t{f.x + 0, f.y, static_cast<float>(e) * xStep, f.height};
    const float vx = t.x + t.width;
    scene.items.push_back(FillRect(t, kTrainingShade));
    scene.items.push_back(FillRect({vx, f.y, f.x + f.width - vx, f.height}, kVerificationShade));
    scene.items.push_back(Line({t.x, t.y}, {t.x, t.y + t.height}, kIntervalEdge, false));
    scene.items.push_back(Line({vx, t.y}, {vx, t.y + t.height}, kIntervalEdge, false));
    return scene;
}

}  // namespace wizard
