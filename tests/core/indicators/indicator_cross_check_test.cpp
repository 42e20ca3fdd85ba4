// Every line and state of the seven generators against a plain double-precision
// implementation that re-sums each window, on a seeded random walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/indicators/indicator_generators.h"

namespace {

using Series = std::vector<float>;
using Ref = std::vector<double>;

// ---- reference maths, straight from the definitions ----

Ref RefMa(int n, const Series& x) {
    // Zeros before the window is full and everywhere when the window is unusable; the float inputs
    // are summed in double.
    Ref y(x.size(), 0.0);
    if (n <= 0 || static_cast<std::size_t>(n) > x.size()) return y;
    for (std::size_t i = n - 1; i < x.size(); ++i) {
        double sum = 0;
        for (std::size_t j = i + 1 - n; j <= i; ++j) sum += x[j];
        y[i] = sum / n;
    }
    return y;
}

// y = w·x + (1 - w)·prev, starting from 0, gated on n as the generators are.
Ref RefWeighted(int n, double weight, const Ref& x) {
    Ref y(x.size(), 0.0);
    if (n <= 0 || static_cast<std::size_t>(n) > x.size()) return y;
    double prev = 0;
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = prev = weight * x[i] + (1 - weight) * prev;
    return y;
}

// For n = 12 the EMA weight is 2/13; for n = 3 the SMA weight is 1/3.
Ref RefEma(int n, const Ref& x) { return RefWeighted(n, 2.0 / (n + 1), x); }
Ref RefSma(int n, const Ref& x) { return RefWeighted(n, 1.0 / n, x); }

// Takes the extreme of the window ending at day i, cut short at the start; it is called only with
// n = 9.
Ref RefExtreme(int n, const Series& x, bool highest) {
    Ref y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        std::size_t first = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
        auto [lo, hi] = std::minmax_element(x.begin() + first, x.begin() + i + 1);
        y[i] = highest ? *hi : *lo;
    }
    return y;
}

// Mean absolute deviation (power 1) or standard deviation (power 2), the
// first N-1 values repeating the first full window.
Ref RefDeviation(int n, const Ref& x, int power) {
    // Needs 1 <= n <= x.size(): day n - 1 is read to fill the early days. It is called with 14 and
    // 26 on 400 days.
    Ref y(x.size());
    for (std::size_t i = n - 1; i < x.size(); ++i) {
        double mean = 0, sum = 0;
        for (std::size_t j = i + 1 - n; j <= i; ++j) mean += x[j];
        mean /= n;
        for (std::size_t j = i + 1 - n; j <= i; ++j)
            sum += power == 1 ? std::fabs(x[j] - mean) : std::pow(x[j] - mean, 2);
        y[i] = power == 1 ? sum / n : std::sqrt(sum / n);
    }
    for (int i = 0; i < n - 1; ++i) y[i] = y[n - 1];
    return y;
}

Ref ToRef(const Series& s) { return Ref(s.begin(), s.end()); }

// ---- the random walk ----

struct Walk {
    Series high, low, close, volume;
};

Walk RandomWalk(std::size_t days, std::uint32_t seed) {
    std::mt19937 gen(seed);
    auto uniform = [&] { return gen() / 4294967296.0; };  // [0, 1), the same on every library
    Walk w;
    double close = 10.0;
    for (std::size_t i = 0; i < days; ++i) {
        const double open = close;
        close *= 1.0 + 0.04 * (uniform() - 0.5);
        w.close.push_back(static_cast<float>(close));
        w.high.push_back(static_cast<float>(std::max(open, close) * (1.0 + 0.01 * uniform())));
        w.low.push_back(static_cast<float>(std::min(open, close) * (1.0 - 0.01 * uniform())));
        w.volume.push_back(static_cast<float>(1e5 * (0.5 + uniform())));
    }
    return w;
}

// ---- reference generators ----

struct RefOutput {
    std::vector<Ref> lines;
    // Per state and day: the expected value, and whether a compared value lies
    // so close to its bound that single precision may decide either way.
    std::vector<std::function<bool(std::size_t)>> states;
    std::vector<std::function<bool(std::size_t)>> nearTie;
};

// The state and near-tie lambdas hold references into out_, close_, zero_, level_ and this, so a
// Reference must stay where it was built and must not be copied or moved. The walk must outlive
// it.
class Reference {
public:
    Reference(const Walk& w, double tolerance) : w_(w), tol_(tolerance) { Build(); }
    const std::vector<RefOutput>& Outputs() const { return out_; }

private:
    // Exact ties (both 0 at the start, a J clamped to 100) are exact in single
    // precision too and are checked.
    bool Near(double a, double b) const {
        // Exact equality is never a near tie. The tolerance is relative, with a floor of 1: with
        // 1e-5, 80.0000004 against 80 is within 8e-4 and so near.
        return a != b && std::fabs(a - b) <= tol_ * std::max({1.0, std::fabs(a), std::fabs(b)});
    }

    // a and b are captured by reference and must be members or stored lines, never locals of
    // Build.
    void AddGreater(RefOutput& o, const Ref& a, const Ref& b) {
        o.states.push_back([&a, &b](std::size_t i) { return a[i] > b[i]; });
        o.nearTie.push_back([this, &a, &b](std::size_t i) { return Near(a[i], b[i]); });
    }

    void Build() {
        const std::size_t days = w_.close.size();
        const Ref close = ToRef(w_.close), volume = ToRef(w_.volume);
        // out_ is sized once before any lambda captures its elements; growing it later would leave
        // those references dangling.
        out_.resize(7);
        zero_ = Ref(days, 0.0);

        RefOutput& ma = out_[0];
        ma.lines = {RefMa(5, w_.close), RefMa(10, w_.close), RefMa(30, w_.close)};
        // The local close dies when Build returns, so the states compare against the member copy.
        close_ = close;
        AddGreater(ma, close_, ma.lines[0]);
        AddGreater(ma, ma.lines[0], ma.lines[1]);
        AddGreater(ma, ma.lines[1], ma.lines[2]);

        RefOutput& vol = out_[1];
        vol.lines = {volume, RefMa(5, w_.volume), RefMa(10, w_.volume), RefMa(20, w_.volume)};
        AddGreater(vol, vol.lines[0], vol.lines[1]);
        AddGreater(vol, vol.lines[1], vol.lines[2]);
        AddGreater(vol, vol.lines[2], vol.lines[3]);

        RefOutput& macd = out_[2];
        const Ref fast = RefEma(12, close), slow = RefEma(26, close);
        Ref diff(days), bar(days);
        for (std::size_t i = 0; i < days; ++i) diff[i] = fast[i] - slow[i];
        const Ref dea = RefEma(9, diff);
        for (std::size_t i = 0; i < days; ++i) bar[i] = (diff[i] - dea[i]) * 2;
        macd.lines = {diff, dea, bar};
        for (int k = 0; k < 3; ++k) AddGreater(macd, macd.lines[k], zero_);

        RefOutput& kdj = out_[3];
        const Ref lowest = RefExtreme(9, w_.low, false), highest = RefExtreme(9, w_.high, true);
        Ref rsv(days);
        for (std::size_t i = 0; i < days; ++i)
            rsv[i] = lowest[i] < highest[i] ? (close[i] - lowest[i]) / (highest[i] - lowest[i]) * 100 : 0;
        Ref k = RefSma(3, rsv), d = RefSma(3, k), j(days);
        auto clamp = [](double v) { return std::clamp(v, 0.0, 100.0); };
        for (std::size_t i = 0; i < days; ++i) {
            j[i] = clamp(3 * k[i] - 2 * d[i]);
            k[i] = clamp(k[i]);
            d[i] = clamp(d[i]);
        }
        kdj.lines = {k, d, j};
        // K, D and J refer into kdj.lines, which is not assigned again after this point.
        const Ref &K = kdj.lines[0], &D = kdj.lines[1], &J = kdj.lines[2];
        kdj.states.push_back([&](std::size_t i) { return J[i] <= 10 || D[i] <= 20; });
        kdj.nearTie.push_back([&, this](std::size_t i) { return Near(J[i], 10) || Near(D[i], 20); });
        kdj.states.push_back([&](std::size_t i) { return J[i] < 100 && D[i] < 80; });
        kdj.nearTie.push_back([&, this](std::size_t i) { return Near(J[i], 100) || Near(D[i], 80); });
        AddGreater(kdj, K, D);  // K >= D differs from K > D only at a tie

        RefOutput& cci = out_[4];
        Series typical(days);
        // The typical price is summed in float, as the generator does, so both sides start from
        // the same rounded values.
        for (std::size_t i = 0; i < days; ++i) typical[i] = (w_.high[i] + w_.low[i] + w_.close[i]) / 3.0f;
        const Ref tp = ToRef(typical), average = RefMa(14, typical), md = RefDeviation(14, tp, 1);
        Ref value(days);
        for (std::size_t i = 0; i < days; ++i) value[i] = (tp[i] - average[i]) / (md[i] * 0.015);
        cci.lines = {value};
        // Constant series turn the CCI thresholds into lines for AddGreater; state 0 is -100 >
        // CCI, that is, CCI < -100.
        level_[0] = Ref(days, -100.0);
        level_[1] = Ref(days, 100.0);
        AddGreater(cci, level_[0], cci.lines[0]);
        AddGreater(cci, cci.lines[0], level_[1]);
        AddGreater(cci, cci.lines[0], zero_);

        RefOutput& rsi = out_[5];
        Ref up(days), move(days);
        for (std::size_t i = 0; i < days; ++i) {
            const double delta = i == 0 ? close[0] / 10 : close[i] - close[i - 1];
            up[i] = std::max(delta, 0.0);
            move[i] = std::fabs(delta);
        }
        for (int n : {6, 12, 24}) {
            const Ref u = RefSma(n, up), a = RefSma(n, move);
            Ref r(days);
            for (std::size_t i = 0; i < days; ++i) r[i] = u[i] / a[i] * 100;
            rsi.lines.push_back(r);
        }
        AddGreater(rsi, rsi.lines[0], rsi.lines[1]);
        AddGreater(rsi, rsi.lines[1], rsi.lines[2]);
        const Ref& rsi1 = rsi.lines[0];
        rsi.states.push_back([&](std::size_t i) { return rsi1[i] >= 20 && rsi1[i] <= 80; });
        rsi.nearTie.push_back([&, this](std::size_t i) { return Near(rsi1[i], 20) || Near(rsi1[i], 80); });

        RefOutput& boll = out_[6];
        // Power 2 gives the standard deviation behind the band width of 2.
        const Ref mid = RefMa(26, w_.close), sd = RefDeviation(26, close, 2);
        Ref upper(days), lower(days);
        for (std::size_t i = 0; i < days; ++i) {
            upper[i] = mid[i] + 2 * sd[i];
            lower[i] = mid[i] - 2 * sd[i];
        }
        boll.lines = {upper, mid, lower};
        AddGreater(boll, close_, boll.lines[0]);
        AddGreater(boll, close_, boll.lines[1]);
        // lower > close is the same state as close < lower.
        AddGreater(boll, boll.lines[2], close_);
    }

    const Walk& w_;
    double tol_;
    std::vector<RefOutput> out_;
    Ref close_, zero_, level_[2];
};

TEST(IndicatorCrossCheck, EveryLineAndStateOnRandomWalk) {
    // Single precision keeps about 7 digits; the running MA update and the
    // recursions lose a little more over 400 bars (the worst seen is about
    // 1.2e-6 of a line's scale). 1e-5 of the line's own scale leaves room.
    const double relTolerance = 1e-5;
    const Walk walk = RandomWalk(400, 20240607u);
    const Reference reference(walk, relTolerance);
    // The generators must come in the order of out_ (MA, VOL, MACD, KDJ, CCI, RSI, BOLL), with the
    // periods the reference hard-codes.
    auto generators = CreateHubIndicatorGenerators();
    int nearTies = 0;
    for (std::size_t g = 0; g < generators.size(); ++g) {
        auto& gen = *generators[g];
        gen.Generate({walk.high, walk.low, walk.close, walk.volume});
        const RefOutput& want = reference.Outputs()[g];
        SCOPED_TRACE(gen.GetName());
        ASSERT_EQ(gen.GetLineCount(), want.lines.size());
        for (std::size_t n = 0; n < want.lines.size(); ++n) {
            SCOPED_TRACE("line " + std::to_string(n));
            const Series got = gen.GetLine(n);
            const Ref& ref = want.lines[n];
            ASSERT_EQ(got.size(), ref.size());
            double scale = 0;
            // The tolerance scales with the line's largest value; for an MA near a close of 10 it
            // is about 1e-4.
            for (double v : ref) scale = std::max(scale, std::fabs(v));
            for (std::size_t i = 0; i < ref.size(); ++i) {
                ASSERT_NEAR(got[i], ref[i], relTolerance * scale) << "day " << i;
            }
        }
        ASSERT_EQ(gen.GetStateCount(), 3u);
        for (std::size_t s = 0; s < 3; ++s) {
            // States are lettered across generators: generator 1, state 2 is 'a' + 5, that is 'f'.
            SCOPED_TRACE(std::string("state ") + static_cast<char>('a' + 3 * g + s));
            const Series got = gen.GetState(s);
            ASSERT_EQ(got.size(), walk.close.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                // A value this close to its bound may fall either way in single precision, so it
                // is counted, not checked.
                if (want.nearTie[s](i)) {
                    ++nearTies;
                    continue;
                }
                EXPECT_EQ(got[i], want.states[s](i) ? 1.0f : 0.0f) << "day " << i;
            }
        }
    }
    // The skipped near-ties must stay rare, or the state check says little.
    EXPECT_LT(nearTies, 10);
}

}  // namespace
