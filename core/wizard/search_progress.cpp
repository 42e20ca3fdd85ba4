/*
 * Builds the search page's drawing items. LayoutProgressChart stacks three bands, each scaled to
 * its own value range: prices over the loaded days, the best rule's running result with its
 * holding periods, and the win ratio per generation. DayResults replays the trades day by day over
 * the training part to feed the result band. The status text and the growth of the generation
 * slots are separate helpers.
 */
#include "core/wizard/search_progress.h"

#include <algorithm>
#include <limits>

#include "core/wizard/time_range.h"
#include "platform/c_numbers.h"

namespace wizard {

namespace {

// Starts empty at both ends, so a series of zeros or of losses keeps its
// own highest value (min() would be the smallest positive float).
struct Range {
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    void Add(float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// Per day of the training part the best rule's result so far, and whether
// it holds a position that day.
struct DayResult {
    float value = 0;
    char kind = 'S';
};

// Walks days s..v and the date-ordered trades together with one cursor, so each day takes the
// latest trade dated on or before it. Days before the first trade keep value 0 and kind 'S'.
std::vector<DayResult> DayResults(const std::vector<int>& dates, const std::vector<float>& closes,
                                  const std::vector<TradeRecord>& trades, std::size_t s, std::size_t v) {
    std::vector<DayResult> days;
    days.reserve(v - s + 1);
    std::size_t next = 0;  // trades are in date order
    const TradeRecord* state = nullptr;
    for (std::size_t i = s; i <= v; ++i) {
        while (next < trades.size() && trades[next].date <= dates[i]) state = &trades[next++];
        DayResult day;
        if (state != nullptr) {
            day.kind = state->kind;
            // The cumulative factor minus one is the result, so 1.08 shows as 0.08. While holding
            // ('B'), the open move from the buy price is added; for example, a buy at 10 with a
            // close at 11 adds 0.10.
            day.value = state->cumulative - 1;
            if (state->kind == 'B') day.value += (closes[i] - state->price) / state->price;
        }
        days.push_back(day);
    }
    return days;
}

void AddResultBand(ChartScene& scene, const ProgressInput& in, const Rect& a2, std::size_t s, std::size_t v,
                   float xStep) {
    const std::vector<DayResult> days = DayResults(*in.dates, *in.closes, *in.trades, s, v);
    Range range;
    for (const DayResult& d : days) range.Add(d.value);
    const float k2 = range.hi == range.lo ? 0.0f : (a2.height - 15) / (range.hi - range.lo);
    std::vector<Point> curve;
    curve.reserve(days.size());
    for (std::size_t j = 0; j < days.size(); ++j)
        curve.push_back({a2.x + static_cast<float>(j) * xStep, a2.y + 15 + (range.hi - days[j].value) * k2});
    scene.items.push_back(Polyline(kResultCurve, std::move(curve)));

    // A shaded span opens when the kind leaves 'S' and is drawn at the next change. A span still
    // open on the last day adds no rectangle.
    char previous = 'S';
    std::size_t start = 0;
    for (std::size_t j = 0; j < days.size(); ++j) {
        if (days[j].kind == previous) continue;
        if (previous == 'S') {
            start = j;
        } else {
            scene.items.push_back(FillRect(
                {a2.x + static_cast<float>(start) * xStep, a2.y, static_cast<float>(j - start) * xStep, a2.height},
                kHoldingShade));
        }
        previous = days[j].kind;
    }

    // Multiplies every trade's profit factor; for example, +10% then -5% gives 1.1 × 0.95 = 1.045,
    // shown as 4.50%. The cumulative figure is the last day's value.
    double compound = 1.0;
    for (const TradeRecord& t : *in.trades) compound *= 1.0 + t.profit;
    scene.items.push_back(
        Text({a2.x, a2.y + 2}, platform::CFormat("累计盈利: %.2f%%", days.back().value * 100.0), kResultText));
    scene.items.push_back(
        Text({a2.x, a2.y + 18}, platform::CFormat("复利盈利: %.2f%%", (compound - 1.0) * 100.0), kResultText));
}

void AddWinRatioBand(ChartScene& scene, const std::vector<float>& p, const Rect& a3, const Rect& t3, int slots) {
    Range range;
    for (float value : p) range.Add(value);
    // Each generation draws a flat step one slot wide (two points per value), making a staircase
    // across the training width. Slots below 1 count as 1.
    const float k3 = range.lo < range.hi ? (a3.height - 17) / (range.hi - range.lo) : 0.0f;
    const float x3 = t3.width / static_cast<float>(std::max(slots, 1));
    std::vector<Point> curve;
    curve.reserve(p.size() * 2);
    for (std::size_t g = 0; g < p.size(); ++g) {
        const float y = a3.y + 15 + (range.hi - p[g]) * k3;
        curve.push_back({t3.x + static_cast<float>(g) * x3, y});
        curve.push_back({t3.x + static_cast<float>(g + 1) * x3, y});
    }
    scene.items.push_back(Polyline(kWinRatioCurve, std::move(curve)));
    scene.items.push_back(
        Text({t3.x, a3.y + 2}, platform::CFormat("策略胜率: %.2f%%", p.back() * 100.0), kWinRatioText));
}

}  // namespace

ChartScene LayoutProgressChart(const ProgressInput& in, int width, int height) {
    ChartScene scene{width, height, {}};
    const Rect f{0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
    scene.items.push_back(FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, kChartBackground));

    const std::vector<int>& dates = *in.dates;
    const std::vector<float>& closes = *in.closes;
    const std::size_t n = std::min(dates.size(), closes.size());
    const std::size_t s = FirstIndexNotBefore(dates, in.trainingFirstDay);
    // When no loaded day reaches the training start, the chart is only the background and the
    // frame.
    if (s < n) {
        // The verification start is a loaded day; a later one means the last.
        const std::size_t v = std::clamp(FirstIndexNotBefore(dates, in.verificationFirstDay), s, n - 1);

        // The height splits by golden-ratio parts: 0.382 for prices, 0.618² ≈ 0.382 for the
        // result, and the remaining ≈ 0.236 for the win ratio.
        const Rect a1{f.x, f.y, f.width, f.height * 0.382f};
        Range prices;
        for (std::size_t i = s; i < n; ++i) prices.Add(closes[i]);
        const float k1 = prices.hi == prices.lo ? 0.0f : (a1.height - 30) / (prices.hi - prices.lo);
        // Each day from s to the last loaded day gets one step, so t ends at the verification
        // start and vr covers the rest. For example, 480 days on 960 pixels give 2 pixels a day.
        const float xStep = a1.width / static_cast<float>(n - s);
        const Rect t{a1.x, a1.y, static_cast<float>(v - s) * xStep, a1.height};
        const Rect vr{t.x + t.width, a1.y, a1.width - t.width, a1.height};

        AddYearMarks(scene, dates, s, n, a1.x, a1.y, a1.height, xStep);
        std::vector<Point> curve;
        curve.reserve(n - s);
        for (std::size_t i = s; i < n; ++i)
            curve.push_back({t.x + static_cast<float>(i - s) * xStep, t.y + 15 + (prices.hi - closes[i]) * k1});
        scene.items.push_back(Polyline(kPriceColour, std::move(curve)));
        scene.items.push_back(FillRect(t, kTrainingShade));
        scene.items.push_back(FillRect(vr, kVerificationShade));
        // Compares the close at the verification start with the close at the training start; for
        // example, 10 to 12 gives 20.00%.
        const double change = (static_cast<double>(closes[v]) - closes[s]) / closes[s] * 100.0;
        scene.items.push_back(Text({t.x, t.y + 2}, platform::CFormat("区间涨跌: %.2f%%", change), kIntervalChangeText));

        const Rect a2{a1.x, a1.y + a1.height, a1.width, f.height * 0.618f * 0.618f};
        scene.items.push_back(FillRect({t.x, a2.y, t.width, a2.height}, kBandTwoBackground));
        scene.items.push_back(FillRect({vr.x, a2.y, vr.width, a2.height}, kBandTwoBackground));
        if (in.trades != nullptr && !in.trades->empty()) AddResultBand(scene, in, a2, s, v, xStep);

        const float a3y = a2.y + a2.height;
        const Rect a3{f.x, a3y, f.width, f.y + f.height - a3y};
        if (in.progress != nullptr && !in.progress->empty())
            AddWinRatioBand(scene, *in.progress, a3, Rect{t.x, a3.y, t.width, a3.height}, in.generationSlots);
    }
    scene.items.push_back(OutlineRect(f, kChartFrame));
    return scene;
}

std::string SearchStatusText(const std::string& code, const std::string& name, std::size_t generations,
                             int generationsWithoutImprovement, bool running) {
    std::string text = code + " " + name + " ";
    if (generations == 0) return text;
    // Capped at INT_MAX so the %d conversion receives an int.
    const int count = static_cast<int>(std::min<std::size_t>(generations, std::numeric_limits<int>::max()));
    text += " ";
    text += running ? platform::CFormat("正在搜索策略[ %d ] 当前搜索深度[ %d ]", count, generationsWithoutImprovement)
                    : platform::CFormat("生成完毕 - 共优选[ %d ]轮", count);
    text += " ";
    return text;
}

int GrowGenerationSlots(int slots, std::size_t generations) {
    // The slots stay as they are while generations are fewer. Once generations reach the slots
    // (for example, 5 generations on 5 slots), the result is 6. Negative slots count as 0.
    if (generations < static_cast<std::size_t>(std::max(slots, 0))) return slots;
    return static_cast<int>(std::min<std::size_t>(generations, std::numeric_limits<int>::max() - 1)) + 1;
}

}  // namespace wizard
