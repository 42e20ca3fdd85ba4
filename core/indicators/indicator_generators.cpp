#include "core/indicators/indicator_generators.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "core/indicators/running_averages.h"
#include "core/indicators/simple_indicator.h"
#include "platform/c_numbers.h"

namespace {

using indicators::MovingAverage;
using indicators::WeightedAverage;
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

// The first n values of a series, copied only when the series is longer.
const Series& HeadOf(const Series& s, std::size_t n, Series& copy) {
    if (s.size() == n) return s;
    copy.assign(s.begin(), s.begin() + n);
    return copy;
}

// Sizes a generator's lines or states in place, so a regeneration reuses the
// buffers of the last one instead of allocating and copying.
void Resize(std::vector<Series>& all, std::size_t count, std::size_t days) {
    all.resize(count);
    for (Series& s : all) s.resize(days);
}

float StateOf(bool yes) { return yes ? 1.0f : 0.0f; }

float Clamp0To100(float v) { return v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v); }

}  // namespace

// Each generator advances all its averages in one loop: they are independent
// latency-bound chains, so the CPU overlaps them.

void CMaDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    Resize(lines_, 3, days);
    Resize(states_, 3, days);
    MovingAverage ma1(Period(params_, 0), close), ma2(Period(params_, 1), close), ma3(Period(params_, 2), close);
    for (std::size_t i = 0; i < days; ++i) {
        const float a = ma1.At(i), b = ma2.At(i), c = ma3.At(i);
        lines_[0][i] = a;
        lines_[1][i] = b;
        lines_[2][i] = c;
        states_[0][i] = StateOf(close[i] > a);
        states_[1][i] = StateOf(a > b);
        states_[2][i] = StateOf(b > c);
    }
}

void CVolDataGenerator::Generate(const IndicatorInput& input) {
    const Series& volume = input.volume;
    const std::size_t days = volume.size();
    Resize(lines_, 4, days);
    Resize(states_, 3, days);
    lines_[0].assign(volume.begin(), volume.end());
    MovingAverage ma1(Period(params_, 0), volume), ma2(Period(params_, 1), volume), ma3(Period(params_, 2), volume);
    for (std::size_t i = 0; i < days; ++i) {
        const float a = ma1.At(i), b = ma2.At(i), c = ma3.At(i);
        lines_[1][i] = a;
        lines_[2][i] = b;
        lines_[3][i] = c;
        states_[0][i] = StateOf(volume[i] > a);
        states_[1][i] = StateOf(a > b);
        states_[2][i] = StateOf(b > c);
    }
}

void CMacdDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    Resize(lines_, 3, days);
    Resize(states_, 3, days);
    auto fast = WeightedAverage::Ema(Period(params_, 0), days), slow = WeightedAverage::Ema(Period(params_, 1), days);
    auto signal = WeightedAverage::Ema(Period(params_, 2), days);
    for (std::size_t i = 0; i < days; ++i) {
        const float diff = fast.Next(close[i]) - slow.Next(close[i]);
        const float dea = signal.Next(diff);
        const float macd = (diff - dea) * 2.0f;
        lines_[0][i] = diff;
        lines_[1][i] = dea;
        lines_[2][i] = macd;
        states_[0][i] = StateOf(diff > 0.0f);
        states_[1][i] = StateOf(dea > 0.0f);
        states_[2][i] = StateOf(macd > 0.0f);
    }
}

void CKdjDataGenerator::Generate(const IndicatorInput& input) {
    const std::size_t days = CommonLength({&input.high, &input.low, &input.close});
    Resize(lines_, 3, days);
    Resize(states_, 3, days);
    Series& k = lines_[0];
    Series& d = lines_[1];
    Series& j = lines_[2];
    // The window extremes go into the K and D buffers; each day is read
    // before it is overwritten.
    Series highCopy, lowCopy;
    CSimpleIndicator::LLV(Period(params_, 0), HeadOf(input.low, days, lowCopy), k);
    CSimpleIndicator::HHV(Period(params_, 0), HeadOf(input.high, days, highCopy), d);
    auto kAverage = WeightedAverage::Sma(Period(params_, 1), 1, days);
    auto dAverage = WeightedAverage::Sma(Period(params_, 2), 1, days);
    for (std::size_t i = 0; i < days; ++i) {
        const float lowest = k[i], highest = d[i];
        // A window with no range (high equals low throughout) has RSV 0.
        const float rsv = lowest < highest ? (input.close[i] - lowest) / (highest - lowest) * 100.0f : 0.0f;
        const float kRaw = kAverage.Next(rsv);
        const float dRaw = dAverage.Next(kRaw);
        // J from the unclamped K and D; all three are stored clamped.
        j[i] = Clamp0To100(3.0f * kRaw - 2.0f * dRaw);
        k[i] = Clamp0To100(kRaw);
        d[i] = Clamp0To100(dRaw);
        states_[0][i] = StateOf(j[i] <= 10.0f || d[i] <= 20.0f);
        states_[1][i] = StateOf(j[i] < 100.0f && d[i] < 80.0f);
        states_[2][i] = StateOf(k[i] >= d[i]);
    }
}

void CCciDataGenerator::Generate(const IndicatorInput& input) {
    const std::size_t days = CommonLength({&input.high, &input.low, &input.close});
    Resize(lines_, 1, days);
    Resize(states_, 3, days);
    Series typical(days);
    for (std::size_t i = 0; i < days; ++i) typical[i] = (input.high[i] + input.low[i] + input.close[i]) / 3.0f;
    const int n = Period(params_, 0);
    // The deviation goes into the CCI buffer and is turned into the CCI in place.
    Series& cci = lines_[0];
    CSimpleIndicator::AVEDEV(n, typical, cci);
    MovingAverage average(n, typical);
    for (std::size_t i = 0; i < days; ++i) {
        // A zero deviation gives inf or NaN by IEEE rules; every comparison with NaN is false.
        cci[i] = (typical[i] - average.At(i)) / (cci[i] * 0.015f);
        states_[0][i] = StateOf(cci[i] < -100.0f);
        states_[1][i] = StateOf(cci[i] > 100.0f);
        states_[2][i] = StateOf(cci[i] > 0.0f);
    }
}

void CRsiDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    Resize(lines_, 3, days);
    Resize(states_, 3, days);
    WeightedAverage up[3] = {WeightedAverage::Sma(Period(params_, 0), 1, days),
                             WeightedAverage::Sma(Period(params_, 1), 1, days),
                             WeightedAverage::Sma(Period(params_, 2), 1, days)};
    WeightedAverage move[3] = {up[0], up[1], up[2]};
    for (std::size_t i = 0; i < days; ++i) {
        float upValue = close[0] / 10.0f, moveValue = upValue;
        if (i > 0) {
            const float d = close[i] - close[i - 1];
            upValue = d > 0.0f ? d : 0.0f;
            moveValue = std::fabs(d);
        }
        float rsi[3];
        // A period longer than the series gives 0 / 0, a NaN line.
        for (std::size_t p = 0; p < 3; ++p) rsi[p] = up[p].Next(upValue) / move[p].Next(moveValue) * 100.0f;
        for (std::size_t p = 0; p < 3; ++p) lines_[p][i] = rsi[p];
        states_[0][i] = StateOf(rsi[0] > rsi[1]);
        states_[1][i] = StateOf(rsi[1] > rsi[2]);
        states_[2][i] = StateOf(rsi[0] >= 20.0f && rsi[0] <= 80.0f);
    }
}

void CBollDataGenerator::Generate(const IndicatorInput& input) {
    const Series& close = input.close;
    const std::size_t days = close.size();
    const int n = Period(params_, 0);
    const float width = Param(params_, 1);
    Resize(lines_, 3, days);
    Resize(states_, 3, days);
    // The deviation goes into the UPPER buffer and is turned into the band in place.
    Series& upper = lines_[0];
    CSimpleIndicator::STD(n, close, upper);
    MovingAverage average(n, close);
    for (std::size_t i = 0; i < days; ++i) {
        const float mid = average.At(i), sd = upper[i];
        upper[i] = mid + width * sd;
        lines_[1][i] = mid;
        lines_[2][i] = mid - width * sd;
        states_[0][i] = StateOf(close[i] > upper[i]);
        states_[1][i] = StateOf(close[i] > mid);
        states_[2][i] = StateOf(close[i] < lines_[2][i]);
    }
}

namespace {

template <typename Generator>
std::unique_ptr<CIndicatorDataGenerator> MakeGenerator(std::vector<float> params) {
    auto generator = std::make_unique<Generator>();
    generator->SetParams(std::move(params));
    return generator;
}

}  // namespace

std::vector<std::unique_ptr<CIndicatorDataGenerator>> CreateHubIndicatorGenerators() {
    std::vector<std::unique_ptr<CIndicatorDataGenerator>> generators;
    generators.push_back(MakeGenerator<CMaDataGenerator>({5, 10, 30}));
    generators.push_back(MakeGenerator<CVolDataGenerator>({5, 10, 20}));
    generators.push_back(MakeGenerator<CMacdDataGenerator>({12, 26, 9}));
    generators.push_back(MakeGenerator<CKdjDataGenerator>({9, 3, 3}));
    generators.push_back(MakeGenerator<CCciDataGenerator>({14}));
    generators.push_back(MakeGenerator<CRsiDataGenerator>({6, 12, 24}));
    generators.push_back(MakeGenerator<CBollDataGenerator>({26, 2}));
    return generators;
}
