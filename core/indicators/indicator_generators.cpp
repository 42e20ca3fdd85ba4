#include "core/indicators/indicator_generators.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "core/indicators/simple_indicator.h"
#include "platform/c_numbers.h"

namespace {

using Series = std::vector<float>;

// A missing parameter reads as 0, which the maths treat as an unusable window.
float Param(const std::vector<float>& params, std::size_t k) { return k < params.size() ? params[k] : 0.0f; }

// Periods are stored as floats and truncated when passed to the maths.
int Period(const std::vector<float>& params, std::size_t k) { return platform::TruncateToInt(Param(params, k)); }

// The series a generator reads must line up day by day; a shorter one limits
// the days computed instead of being read past its end.
std::size_t CommonLength(std::initializer_list<const Series*> series) {
    std::size_t n = series.size() ? (*series.begin())->size() : 0;
    for (const Series* s : series) n = std::min(n, s->size());
    return n;
}

Series Head(const Series& s, std::size_t n) { return Series(s.begin(), s.begin() + n); }

Series Ma(int n, const Series& in) {
    Series out;
    CSimpleIndicator::MA(n, in, out);
    return out;
}

// One 1.0/0.0 value per day from a comparison of that day's values.
template <typename Test>
Series StateOf(std::size_t days, Test test) {
    Series state(days);
    for (std::size_t i = 0; i < days; ++i) state[i] = test(i) ? 1.0f : 0.0f;
    return state;
}

Series Greater(const Series& left, const Series& right) {
    return StateOf(left.size(), [&](std::size_t i) { return left[i] > right[i]; });
}

Series GreaterThan(const Series& left, float level) {
    return StateOf(left.size(), [&](std::size_t i) { return left[i] > level; });
}

float Clamp0To100(float v) { return v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v); }

}  // namespace

void CMaDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    lines_ = {Ma(Period(params_, 0), close), Ma(Period(params_, 1), close), Ma(Period(params_, 2), close)};
    states_ = {Greater(close, lines_[0]), Greater(lines_[0], lines_[1]), Greater(lines_[1], lines_[2])};
}

void CVolDataGenerator::Generate(const IndicatorInput& input) {
    const Series& volume = input.volume;
    lines_ = {volume, Ma(Period(params_, 0), volume), Ma(Period(params_, 1), volume), Ma(Period(params_, 2), volume)};
    states_ = {Greater(volume, lines_[1]), Greater(lines_[1], lines_[2]), Greater(lines_[2], lines_[3])};
}

void CMacdDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    Series fast, slow, dea;
    CSimpleIndicator::EMA(Period(params_, 0), close, fast);
    CSimpleIndicator::EMA(Period(params_, 1), close, slow);
    Series diff(days);
    for (std::size_t i = 0; i < days; ++i) diff[i] = fast[i] - slow[i];
    CSimpleIndicator::EMA(Period(params_, 2), diff, dea);
    Series macd(days);
    for (std::size_t i = 0; i < days; ++i) macd[i] = (diff[i] - dea[i]) * 2.0f;
    states_ = {GreaterThan(diff, 0.0f), GreaterThan(dea, 0.0f), GreaterThan(macd, 0.0f)};
    lines_ = {std::move(diff), std::move(dea), std::move(macd)};
}

void CKdjDataGenerator::Generate(const IndicatorInput& input) {
    const std::size_t days = CommonLength({&input.high, &input.low, &input.close});
    const Series high = Head(input.high, days), low = Head(input.low, days);
    Series lowest, highest;
    CSimpleIndicator::LLV(Period(params_, 0), low, lowest);
    CSimpleIndicator::HHV(Period(params_, 0), high, highest);
    Series rsv(days);
    for (std::size_t i = 0; i < days; ++i) {
        // A window with no range (high equals low throughout) has RSV 0.
        rsv[i] = lowest[i] < highest[i] ? (input.close[i] - lowest[i]) / (highest[i] - lowest[i]) * 100.0f : 0.0f;
    }
    Series k, d;
    CSimpleIndicator::SMA(Period(params_, 1), 1, rsv, k);
    CSimpleIndicator::SMA(Period(params_, 2), 1, k, d);
    Series j(days);
    for (std::size_t i = 0; i < days; ++i) {
        // J from the unclamped K and D; all three are stored clamped.
        j[i] = Clamp0To100(3.0f * k[i] - 2.0f * d[i]);
        k[i] = Clamp0To100(k[i]);
        d[i] = Clamp0To100(d[i]);
    }
    states_ = {StateOf(days, [&](std::size_t i) { return j[i] <= 10.0f || d[i] <= 20.0f; }),
               StateOf(days, [&](std::size_t i) { return j[i] < 100.0f && d[i] < 80.0f; }),
               StateOf(days, [&](std::size_t i) { return k[i] >= d[i]; })};
    lines_ = {std::move(k), std::move(d), std::move(j)};
}

void CCciDataGenerator::Generate(const IndicatorInput& input) {
    const std::size_t days = CommonLength({&input.high, &input.low, &input.close});
    Series typical(days);
    for (std::size_t i = 0; i < days; ++i) typical[i] = (input.high[i] + input.low[i] + input.close[i]) / 3.0f;
    const int n = Period(params_, 0);
    Series average, deviation;
    CSimpleIndicator::MA(n, typical, average);
    CSimpleIndicator::AVEDEV(n, typical, deviation);
    Series cci(days);
    // A zero deviation gives inf or NaN by IEEE rules; every comparison with NaN is false.
    for (std::size_t i = 0; i < days; ++i) cci[i] = (typical[i] - average[i]) / (deviation[i] * 0.015f);
    states_ = {StateOf(days, [&](std::size_t i) { return cci[i] < -100.0f; }), GreaterThan(cci, 100.0f),
               GreaterThan(cci, 0.0f)};
    lines_ = {std::move(cci)};
}

void CRsiDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    Series up(days), move(days);
    for (std::size_t i = 0; i < days; ++i) {
        if (i == 0) {
            up[0] = move[0] = close[0] / 10.0f;
            continue;
        }
        const float d = close[i] - close[i - 1];
        up[i] = d > 0.0f ? d : 0.0f;
        move[i] = std::fabs(d);
    }
    lines_.clear();
    for (std::size_t p = 0; p < 3; ++p) {
        Series upAverage, moveAverage;
        CSimpleIndicator::SMA(Period(params_, p), 1, up, upAverage);
        CSimpleIndicator::SMA(Period(params_, p), 1, move, moveAverage);
        // A period longer than the series gives 0 / 0, a NaN line.
        Series rsi(days);
        for (std::size_t i = 0; i < days; ++i) rsi[i] = upAverage[i] / moveAverage[i] * 100.0f;
        lines_.push_back(std::move(rsi));
    }
    const Series& rsi1 = lines_[0];
    states_ = {Greater(lines_[0], lines_[1]), Greater(lines_[1], lines_[2]),
               StateOf(days, [&](std::size_t i) { return rsi1[i] >= 20.0f && rsi1[i] <= 80.0f; })};
}

void CBollDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    const int n = Period(params_, 0);
    const float width = Param(params_, 1);
    Series mid, sd;
    CSimpleIndicator::MA(n, close, mid);
    CSimpleIndicator::STD(n, close, sd);
    Series upper(days), lower(days);
    for (std::size_t i = 0; i < days; ++i) {
        upper[i] = mid[i] + width * sd[i];
        lower[i] = mid[i] - width * sd[i];
    }
    states_ = {Greater(close, upper), Greater(close, mid),
               StateOf(days, [&](std::size_t i) { return close[i] < lower[i]; })};
    lines_ = {std::move(upper), std::move(mid), std::move(lower)};
}
