// Pins every bit of every line and state of the seven generators. The frozen
// namespace is a plain copy of the maths as first written (re-summed windows,
// one series per pass); faster versions must reproduce it exactly, NaN and
// inf included. One generator object per case is reused over all inputs, as
// the data hub reuses its generators, so stale buffers show up too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/indicators/indicator_generators.h"
#include "platform/c_numbers.h"

namespace {

using Series = std::vector<float>;

// ---- the frozen maths ----

namespace frozen {

// A window is unusable when it is non-positive or longer than the series; the generators then
// return zeros or the input itself.
bool WindowUnusable(int n, std::size_t len) { return n <= 0 || static_cast<std::size_t>(n) > len; }

// Sums the n values ending at last in float, in order; the caller keeps last + 1 >= n. For last =
// 4 and n = 3 it sums in[2..4].
float WindowMean(const Series& in, std::size_t last, int n) {
    float sum = 0.0f;
    for (std::size_t j = last + 1 - n; j <= last; ++j) sum += in[j];
    return sum / n;
}

// Copies the first full window's value into positions 0 to n - 2; n must be between 1 and
// out.size().
void RepeatFirstFullWindow(int n, Series& out) { std::fill(out.begin(), out.begin() + (n - 1), out[n - 1]); }

template <typename Better>
void WindowExtreme(int n, const Series& in, Series& out, Better better) {
    out.assign(in.begin(), in.end());
    if (n <= 1) return;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // For n = 3, day 1 reads days 0 to 1 and day 5 reads days 3 to 5.
        std::size_t first = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
        float best = in[first];
        for (std::size_t j = first + 1; j <= i; ++j) {
            if (better(in[j], best)) best = in[j];
        }
        out[i] = best;
    }
}

// Days before n - 1 stay 0. Only the first window is summed; each later value comes from the
// previous mean, scaled back up by n.
void MA(int n, const Series& in, Series& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float sum = 0.0f;
    for (int j = 0; j < n; ++j) sum += in[j];
    out[n - 1] = sum / n;
    for (std::size_t i = n; i < in.size(); ++i) {
        // The rounding order is part of what is pinned: scale and add in double, subtract in
        // double, round to float, then divide.
        const double grown = static_cast<double>(n) * out[i - 1] + in[i];
        const float shifted = static_cast<float>(grown - in[i - n]);
        out[i] = shifted / n;
    }
}

// A recursion with weight 2/(n + 1), starting from 0 on day 0; n only gates usability, so early
// days are not blanked. For n = 1 each value equals its input.
void EMA(int n, const Series& in, Series& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float prev = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        prev = 2.0f * in[i] / static_cast<float>(n + 1) + static_cast<float>(n - 1) * prev / static_cast<float>(n + 1);
        out[i] = prev;
    }
}

// The same recursion with weight m/n; with m = 1 each day is in/n + (n - 1)·prev/n.
void SMA(int n, int m, const Series& in, Series& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float prev = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        prev = static_cast<float>(m) * in[i] / static_cast<float>(n) +
               static_cast<float>(n - m) * prev / static_cast<float>(n);
        out[i] = prev;
    }
}

void HHV(int n, const Series& in, Series& out) { WindowExtreme(n, in, out, std::greater<float>()); }
void LLV(int n, const Series& in, Series& out) { WindowExtreme(n, in, out, std::less<float>()); }

void AVEDEV(int n, const Series& in, Series& out) {
    // Starting from a copy of the input means an unusable window returns the input itself, not
    // zeros as MA does.
    out.assign(in.begin(), in.end());
    if (WindowUnusable(n, in.size())) return;
    for (std::size_t i = n - 1; i < in.size(); ++i) {
        const float mean = WindowMean(in, i, n);
        float sum = 0.0f;
        for (std::size_t j = i + 1 - n; j <= i; ++j) sum += std::fabs(in[j] - mean);
        out[i] = sum / n;
    }
    RepeatFirstFullWindow(n, out);
}

void STD(int n, const Series& in, Series& out) {
    out.assign(in.begin(), in.end());
    if (WindowUnusable(n, in.size())) return;
    for (std::size_t i = n - 1; i < in.size(); ++i) {
        const float mean = WindowMean(in, i, n);
        float sum = 0.0f;
        for (std::size_t j = i + 1 - n; j <= i; ++j) {
            // Each squared difference is added in double and the sum is rounded back to float
            // every step, which bit-exact versions must repeat.
            const double diff = in[j] - mean;
            sum = static_cast<float>(sum + diff * diff);
        }
        out[i] = std::sqrt(sum / n);
    }
    RepeatFirstFullWindow(n, out);
}

struct Output {
    std::vector<Series> lines, states;
};

// A missing parameter reads as 0, which makes a window unusable; empty parameter sets exercise
// this for every period.
float Param(const Series& params, std::size_t k) { return k < params.size() ? params[k] : 0.0f; }
// The fractional parameter sets check that the generators turn periods into ints the same way.
int Period(const Series& params, std::size_t k) { return platform::TruncateToInt(Param(params, k)); }

// The length of the shortest series given, or 0 for an empty list.
std::size_t CommonLength(std::initializer_list<const Series*> series) {
    std::size_t n = series.size() ? (*series.begin())->size() : 0;
    for (const Series* s : series) n = std::min(n, s->size());
    return n;
}

Series Ma(int n, const Series& in) {
    Series out;
    MA(n, in, out);
    return out;
}

template <typename Test>
Series StateOf(std::size_t days, Test test) {
    Series state(days);
    for (std::size_t i = 0; i < days; ++i) state[i] = test(i) ? 1.0f : 0.0f;
    return state;
}

// Uses l's length, so r must be at least as long; any comparison with NaN gives state 0.
Series Greater(const Series& l, const Series& r) {
    return StateOf(l.size(), [&](std::size_t i) { return l[i] > r[i]; });
}
Series GreaterThan(const Series& l, float v) {
    return StateOf(l.size(), [&](std::size_t i) { return l[i] > v; });
}

float Clamp0To100(float v) { return v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v); }

Output MaGen(const Series& p, const IndicatorInput& in) {
    Output o;
    o.lines = {Ma(Period(p, 0), in.close), Ma(Period(p, 1), in.close), Ma(Period(p, 2), in.close)};
    // States: close above the first MA, and each MA above the next longer one.
    o.states = {Greater(in.close, o.lines[0]), Greater(o.lines[0], o.lines[1]), Greater(o.lines[1], o.lines[2])};
    return o;
}

Output VolGen(const Series& p, const IndicatorInput& in) {
    const Series& v = in.volume;
    Output o;
    o.lines = {v, Ma(Period(p, 0), v), Ma(Period(p, 1), v), Ma(Period(p, 2), v)};
    o.states = {Greater(v, o.lines[1]), Greater(o.lines[1], o.lines[2]), Greater(o.lines[2], o.lines[3])};
    return o;
}

Output MacdGen(const Series& p, const IndicatorInput& in) {
    const std::size_t days = in.close.size();
    // The days come from close alone, so the EMAs and diff all have close's length.
    Series fast, slow, dea, diff(days), macd(days);
    EMA(Period(p, 0), in.close, fast);
    EMA(Period(p, 1), in.close, slow);
    for (std::size_t i = 0; i < days; ++i) diff[i] = fast[i] - slow[i];
    EMA(Period(p, 2), diff, dea);
    for (std::size_t i = 0; i < days; ++i) macd[i] = (diff[i] - dea[i]) * 2.0f;
    Output o;
    o.states = {GreaterThan(diff, 0.0f), GreaterThan(dea, 0.0f), GreaterThan(macd, 0.0f)};
    o.lines = {diff, dea, macd};
    return o;
}

Output KdjGen(const Series& p, const IndicatorInput& in) {
    const std::size_t days = CommonLength({&in.high, &in.low, &in.close});
    // High and low are cut to the common length, so the extremes and rsv cover only the days all
    // three series have.
    const Series high(in.high.begin(), in.high.begin() + days), low(in.low.begin(), in.low.begin() + days);
    Series lowest, highest, rsv(days), k, d, j(days);
    LLV(Period(p, 0), low, lowest);
    HHV(Period(p, 0), high, highest);
    for (std::size_t i = 0; i < days; ++i) {
        // A range that is flat, or that involves NaN, fails the strict test and gives 0 instead of
        // dividing by zero.
        rsv[i] = lowest[i] < highest[i] ? (in.close[i] - lowest[i]) / (highest[i] - lowest[i]) * 100.0f : 0.0f;
    }
    SMA(Period(p, 1), 1, rsv, k);
    SMA(Period(p, 2), 1, k, d);
    for (std::size_t i = 0; i < days; ++i) {
        // J is built from the unclamped K and D before those two are clamped; clamping first would
        // change J wherever K or D left [0, 100].
        j[i] = Clamp0To100(3.0f * k[i] - 2.0f * d[i]);
        k[i] = Clamp0To100(k[i]);
        d[i] = Clamp0To100(d[i]);
    }
    Output o;
    o.states = {StateOf(days, [&](std::size_t i) { return j[i] <= 10.0f || d[i] <= 20.0f; }),
                StateOf(days, [&](std::size_t i) { return j[i] < 100.0f && d[i] < 80.0f; }),
                StateOf(days, [&](std::size_t i) { return k[i] >= d[i]; })};
    o.lines = {k, d, j};
    return o;
}

Output CciGen(const Series& p, const IndicatorInput& in) {
    const std::size_t days = CommonLength({&in.high, &in.low, &in.close});
    Series typical(days), average, deviation, cci(days);
    for (std::size_t i = 0; i < days; ++i) typical[i] = (in.high[i] + in.low[i] + in.close[i]) / 3.0f;
    MA(Period(p, 0), typical, average);
    AVEDEV(Period(p, 0), typical, deviation);
    // An unusable period gives an average of 0 and a deviation equal to the typical price. A flat
    // window gives a deviation of 0, so the day becomes inf or NaN, which the generators must
    // match bit for bit.
    for (std::size_t i = 0; i < days; ++i) cci[i] = (typical[i] - average[i]) / (deviation[i] * 0.015f);
    Output o;
    o.states = {StateOf(days, [&](std::size_t i) { return cci[i] < -100.0f; }), GreaterThan(cci, 100.0f),
                GreaterThan(cci, 0.0f)};
    o.lines = {cci};
    return o;
}

Output RsiGen(const Series& p, const IndicatorInput& in) {
    const Series& close = in.close;
    const std::size_t days = close.size();
    Series up(days), move(days);
    for (std::size_t i = 0; i < days; ++i) {
        if (i == 0) {
            // Day 0 has no previous close, so both its up and its move are close[0] / 10.
            up[0] = move[0] = close[0] / 10.0f;
            continue;
        }
        const float d = close[i] - close[i - 1];
        up[i] = d > 0.0f ? d : 0.0f;
        move[i] = std::fabs(d);
    }
    Output o;
    for (std::size_t k = 0; k < 3; ++k) {
        Series upAverage, moveAverage, rsi(days);
        SMA(Period(p, k), 1, up, upAverage);
        SMA(Period(p, k), 1, move, moveAverage);
        // Days with no movement give 0/0, a NaN line value and therefore state 0 wherever it is
        // compared.
        for (std::size_t i = 0; i < days; ++i) rsi[i] = upAverage[i] / moveAverage[i] * 100.0f;
        o.lines.push_back(rsi);
    }
    const Series& rsi1 = o.lines[0];
    o.states = {Greater(o.lines[0], o.lines[1]), Greater(o.lines[1], o.lines[2]),
                StateOf(days, [&](std::size_t i) { return rsi1[i] >= 20.0f && rsi1[i] <= 80.0f; })};
    return o;
}

Output BollGen(const Series& p, const IndicatorInput& in) {
    const Series& close = in.close;
    const std::size_t days = close.size();
    // The band width is the raw float parameter, not truncated; a negative width such as -1 puts
    // the upper band below the middle.
    const float width = Param(p, 1);
    Series mid, sd, upper(days), lower(days);
    MA(Period(p, 0), close, mid);
    STD(Period(p, 0), close, sd);
    for (std::size_t i = 0; i < days; ++i) {
        upper[i] = mid[i] + width * sd[i];
        lower[i] = mid[i] - width * sd[i];
    }
    Output o;
    o.states = {Greater(close, upper), Greater(close, mid),
                StateOf(days, [&](std::size_t i) { return close[i] < lower[i]; })};
    o.lines = {upper, mid, lower};
    return o;
}

}  // namespace frozen

// ---- inputs ----

struct Bars {
    std::string name;
    Series high, low, close, volume;
    // Inputs holding NaN: a NaN built from two NaN operands takes the sign and
    // payload of whichever operand the compiler puts first, so there any NaN
    // matches any NaN. Everywhere else NaNs are compared bit for bit.
    bool nanInputs = false;
};

// Seeded walk with a flat stretch (high = low = close, constant volume), a
// stretch of equal closes inside moving highs and lows, and zero volumes.
Bars Walk(std::size_t days, std::uint32_t seed) {
    // Draws 32-bit values and divides by 2^32 for [0, 1), so the walk is the same on every
    // standard library.
    std::mt19937 gen(seed);
    auto uniform = [&] { return gen() / 4294967296.0; };
    Bars b;
    b.name = "walk" + std::to_string(seed) + "x" + std::to_string(days);
    double close = 10.0;
    for (std::size_t i = 0; i < days; ++i) {
        const double open = close;
        // Days 300 to 339 of each 400 are flat; days 360 to 379 keep the close but still widen
        // high and low. No draw is taken for the close on those days.
        const bool flat = i % 400 >= 300 && i % 400 < 340;
        const bool stillClose = i % 400 >= 360 && i % 400 < 380;
        if (!flat && !stillClose) close *= 1.0 + 0.04 * (uniform() - 0.5);
        const double spread = flat ? 0.0 : 0.01;
        b.close.push_back(static_cast<float>(close));
        b.high.push_back(static_cast<float>(std::max(open, close) * (1.0 + spread * uniform())));
        b.low.push_back(static_cast<float>(std::min(open, close) * (1.0 - spread * uniform())));
        // Days where i % 97 is 13 get zero volume; flat days get a constant volume.
        b.volume.push_back(flat ? 5e4f : (i % 97 == 13 ? 0.0f : static_cast<float>(1e5 * (0.5 + uniform()))));
    }
    return b;
}

std::vector<Bars> AllInputs() {
    std::vector<Bars> all;
    // 1200 days cover three of the 400-day cycles of flat and still stretches.
    for (std::uint32_t seed : {1u, 2u, 3u}) all.push_back(Walk(1200, seed));
    // Around every window length the generators use, and nothing at all.
    for (std::size_t days : {0, 1, 2, 3, 5, 8, 9, 10, 13, 14, 15, 20, 24, 25, 26, 27, 29, 30, 31, 60}) {
        all.push_back(Walk(days, 7));
    }
    Bars shortHighLow = Walk(300, 4);
    shortHighLow.name = "shortHighLow";
    // With close at 300, high at 297 and low at 299, KDJ and CCI run on 297 days, while the other
    // generators use the full close.
    shortHighLow.high.resize(297);
    shortHighLow.low.resize(299);
    all.push_back(shortHighLow);

    // The specials walk carries signed zeros, infinities and NaNs in every series, so nanInputs
    // loosens the NaN comparison for its lines.
    Bars odd = Walk(400, 5);
    odd.name = "specials";
    odd.nanInputs = true;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    odd.close[50] = -0.0f;
    odd.low[60] = -0.0f;
    odd.high[70] = inf;
    odd.volume[80] = inf;
    odd.close[150] = nan;
    odd.low[200] = nan;
    odd.high[210] = nan;
    odd.volume[220] = nan;
    odd.close[390] = -inf;
    all.push_back(odd);
    // A second long walk after the short ones: buffers shrink, then grow again.
    all.push_back(Walk(1200, 9));
    return all;
}

// ---- cases: each generator with the data hub's parameters and with odd ones ----

using Frozen = frozen::Output (*)(const Series&, const IndicatorInput&);

struct Case {
    // Builds a fresh generator; each case makes exactly one and reuses it for every input.
    std::function<std::unique_ptr<CIndicatorDataGenerator>()> make;
    Frozen frozen;
    Series params;
};

template <typename G>
std::function<std::unique_ptr<CIndicatorDataGenerator>()> Maker() {
    return [] { return std::make_unique<G>(); };
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    // Adds one case per parameter set, all sharing the same maker and frozen function.
    auto add = [&](auto make, Frozen f, std::initializer_list<Series> paramSets) {
        for (const Series& p : paramSets) cases.push_back({make, f, p});
    };
    add(Maker<CMaDataGenerator>(), frozen::MaGen,
        {{5, 10, 30}, {1, 2, 3}, {0, -3, 2000}, {}, {5.9f, 10.2f, 30.99f}, {30, 10, 5}});
    add(Maker<CVolDataGenerator>(), frozen::VolGen, {{5, 10, 20}, {1, 2, 3}, {0, -3, 2000}, {}, {20, 1, 7}});
    add(Maker<CMacdDataGenerator>(), frozen::MacdGen, {{12, 26, 9}, {1, 1, 1}, {0, 26, 2000}, {2000, 2, 0}, {}});
    add(Maker<CKdjDataGenerator>(), frozen::KdjGen,
        {{9, 3, 3}, {1, 1, 1}, {0, 0, 0}, {2000, 3, 3}, {9, 2000, 3}, {9, 3, -1}, {}});
    add(Maker<CCciDataGenerator>(), frozen::CciGen, {{14}, {1}, {2}, {3}, {0}, {27}, {2000}, {}});
    add(Maker<CRsiDataGenerator>(), frozen::RsiGen, {{6, 12, 24}, {1, 1, 1}, {0, 2000, 3}, {24, 6, 12}, {}});
    add(Maker<CBollDataGenerator>(), frozen::BollGen,
        {{26, 2}, {1, 2}, {2, 0.5f}, {3, -1}, {0, 2}, {27, 2}, {2000, 2}, {}});
    return cases;
}

std::uint32_t Bits(float v) {
    std::uint32_t u;
    // memcpy reads the float's bits without breaking aliasing rules.
    std::memcpy(&u, &v, sizeof u);
    return u;
}

bool Same(float expected, float actual, bool anyNan) {
    // With anyNan, any NaN matches any NaN; otherwise the bits must agree, so 0 and -0 differ, as
    // do NaNs of different sign.
    if (anyNan && std::isnan(expected)) return std::isnan(actual);
    return Bits(expected) == Bits(actual);
}

// Empty when equal, else where and how the first difference shows.
std::string Compare(const Series& expected, const Series& actual, bool anyNan) {
    // A length mismatch is reported before any day is compared.
    if (expected.size() != actual.size()) {
        return "length " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!Same(expected[i], actual[i], anyNan)) {
            return "day " + std::to_string(i) + ": bits " + std::to_string(Bits(actual[i])) + " (" +
                   std::to_string(actual[i]) + "), expected " + std::to_string(Bits(expected[i])) + " (" +
                   std::to_string(expected[i]) + ")";
        }
    }
    return "";
}

std::string ParamText(const Series& p) {
    std::string text;
    for (float v : p) text += std::to_string(v) + " ";
    return text;
}

TEST(BitExactTest, EveryLineAndStateMatchesTheFrozenMaths) {
    const std::vector<Bars> inputs = AllInputs();
    for (const Case& c : AllCases()) {
        auto generator = c.make();
        // Parameters are set once per case, and then Generate runs over every input in turn, so
        // results left over from a longer input would show.
        generator->SetParams(c.params);
        for (const Bars& b : inputs) {
            const IndicatorInput input{b.high, b.low, b.close, b.volume};
            const frozen::Output expected = c.frozen(c.params, input);
            generator->Generate(input);
            SCOPED_TRACE(generator->GetName() + " params " + ParamText(c.params) + "input " + b.name);
            ASSERT_EQ(generator->GetLineCount(), expected.lines.size());
            ASSERT_EQ(generator->GetStateCount(), expected.states.size());
            for (std::size_t k = 0; k < expected.lines.size(); ++k) {
                EXPECT_EQ(Compare(expected.lines[k], generator->GetLine(k), b.nanInputs), "") << "line " << k;
            }
            for (std::size_t k = 0; k < expected.states.size(); ++k) {
                // States are only ever 0 or 1, so they are compared strictly even on the specials
                // input.
                EXPECT_EQ(Compare(expected.states[k], generator->GetState(k), false), "") << "state " << k;
            }
        }
    }
}

// The comparison itself must see a flipped sign of zero and a NaN's sign.
TEST(BitExactTest, ComparisonTellsApartWhatEqualityWouldNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float expected, actual;
        bool anyNan, same;
    } cases[] = {
        {0.0f, -0.0f, false, false}, {1.0f, 1.0f, false, true}, {nan, nan, false, true},
        {nan, -nan, false, false},   {nan, -nan, true, true},   {nan, 1.0f, true, false},
    };
    // Rows 1 and 4 show that plain equality is not enough: 0 == -0 holds but must not pass, and a
    // NaN never equals itself but two identical NaNs must pass.
    for (const auto& c : cases) EXPECT_EQ(Same(c.expected, c.actual, c.anyNan), c.same) << c.expected << c.actual;
}

}  // namespace
