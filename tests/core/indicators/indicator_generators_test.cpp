#include "core/indicators/indicator_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Series = std::vector<float>;

struct Bars {
    Series high, low, close, volume;
    IndicatorInput Input() const { return {high, low, close, volume}; }
};

Bars Constant(std::size_t days, float price, float volume) {
    return {Series(days, price), Series(days, price), Series(days, price), Series(days, volume)};
}

// All 21 states a to u of every generator, in engine order.
std::vector<Series> AllStates(const Bars& bars) {
    std::vector<Series> states;
    for (auto& g : CreateHubIndicatorGenerators()) {
        g->Generate(bars.Input());
        EXPECT_EQ(g->GetStateCount(), 3u) << g->GetName();
        for (std::size_t j = 0; j < g->GetStateCount(); ++j) states.push_back(g->GetState(j));
    }
    return states;
}

// A state that is 1 exactly on days first..last (inclusive), of `days` days.
Series OnDays(std::size_t days, int first, int last) {
    Series s(days, 0.0f);
    for (int i = first; i <= last && i < static_cast<int>(days); ++i) s[i] = 1.0f;
    return s;
}

void ExpectSeriesNear(const Series& got, const Series& want, float tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "at " << i;
}

TEST(IndicatorGenerators, NamesAndLineCountsInCreationOrder) {
    const Bars bars = Constant(3, 10, 100);
    const char* names[] = {"MA", "VOL", "MACD", "KDJ", "CCI", "RSI", "BOLL"};
    const std::size_t lineCounts[] = {3, 4, 3, 3, 1, 3, 3};
    auto generators = CreateHubIndicatorGenerators();
    for (std::size_t k = 0; k < generators.size(); ++k) {
        SCOPED_TRACE(names[k]);
        auto& g = *generators[k];
        EXPECT_EQ(g.GetName(), names[k]);
        EXPECT_EQ(g.GetLineCount(), 0u);  // nothing before the first run
        g.Generate(bars.Input());
        EXPECT_EQ(g.GetLineCount(), lineCounts[k]);
        for (std::size_t n = 0; n < g.GetLineCount(); ++n) EXPECT_EQ(g.GetLine(n).size(), 3u);
        EXPECT_TRUE(g.GetLine(lineCounts[k]).empty());
        EXPECT_TRUE(g.GetState(3).empty());
    }
}

TEST(IndicatorGenerators, ConstantSeriesOf30Bars) {
    const std::size_t days = 30;
    const std::vector<Series> states = AllStates(Constant(days, 10, 1000));
    ASSERT_EQ(states.size(), 21u);
    const Series none(days, 0.0f), all(days, 1.0f);
    struct Want {
        char letter;
        Series days;
    };
    const Want wants[] = {
        {'a', OnDays(days, 0, 3)},   // MA5 is 0 for four days, then equals the close
        {'b', OnDays(days, 4, 8)},   // MA5 set, MA10 still 0
        {'c', OnDays(days, 9, 28)},  // MA30 is 0 until day 29
        {'d', OnDays(days, 0, 3)},
        {'e', OnDays(days, 4, 8)},
        {'f', OnDays(days, 9, 18)},  // volume MA20 is 0 until day 19
        {'g', all},                  // EMA12 approaches the price faster than EMA26
        {'h', all},
        {'i', OnDays(days, 0, 13)},  // DIFF falls below DEA on day 14
        {'j', all},                  // no range: RSV, K, D and J are 0
        {'k', all},
        {'l', all},  // K equals D
        {'m', none},
        {'n', OnDays(days, 0, 12)},  // TP / 0 is +inf before MA14 is set
        {'o', OnDays(days, 0, 12)},  // afterwards 0 / 0 is NaN, never compared true
        {'p', none},                 // every RSI is 100
        {'q', none},
        {'r', none},
        {'s', OnDays(days, 0, 24)},  // MID 0, SD 0 until day 25
        {'t', OnDays(days, 0, 24)},
        {'u', none},
    };
    for (std::size_t k = 0; k < 21; ++k) {
        SCOPED_TRACE(std::string("state ") + wants[k].letter);
        EXPECT_EQ(states[k], wants[k].days);
    }
}

TEST(IndicatorGenerators, KdjSmallSeries) {
    // Day 0 has no range (RSV 0); the unclamped J is 114.8 on day 2 and -6.58
    // on day 6, stored clamped to 100 and 0.
    const Bars bars = {
        {10, 12, 14, 14, 10, 10, 10},
        {10, 10, 12, 10, 10, 10, 10},
        {10, 12, 14, 10, 10, 10, 10},
        Series(7, 100),
    };
    CKdjDataGenerator kdj;
    kdj.SetParams({9, 3, 3});
    kdj.Generate(bars.Input());
    ExpectSeriesNear(kdj.GetLine(0), {0, 33.3333f, 55.5556f, 37.0370f, 24.6914f, 16.4609f, 10.9739f}, 1e-3f);
    ExpectSeriesNear(kdj.GetLine(1), {0, 11.1111f, 25.9259f, 29.6296f, 27.9835f, 24.1427f, 19.7531f}, 1e-3f);
    ExpectSeriesNear(kdj.GetLine(2), {0, 77.7778f, 100, 51.8519f, 18.1070f, 1.0974f, 0}, 1e-3f);
    EXPECT_EQ(kdj.GetState(0), (Series{1, 1, 0, 0, 0, 1, 1}));  // J <= 10 or D <= 20
    EXPECT_EQ(kdj.GetState(1), (Series{1, 1, 0, 1, 1, 1, 1}));  // J < 100 and D < 80: clamped 100 fails
    EXPECT_EQ(kdj.GetState(2), (Series{1, 1, 1, 1, 0, 0, 0}));  // K >= D
}

TEST(IndicatorGenerators, KdjFlatWindowHasRsvZero) {
    // High equals low over the whole window: RSV 0 whatever the close.
    const Bars bars = {Series(4, 10), Series(4, 10), {12, 8, 11, 9}, Series(4, 1)};
    CKdjDataGenerator kdj;
    kdj.SetParams({9, 3, 3});
    kdj.Generate(bars.Input());
    EXPECT_EQ(kdj.GetLine(0), Series(4, 0.0f));
    EXPECT_EQ(kdj.GetLine(2), Series(4, 0.0f));
}

TEST(IndicatorGenerators, RsiSmallSeries) {
    const Series close = {10, 11, 10.5f, 11.5f, 11, 12, 12.5f, 12, 13, 12.5f, 13.5f, 14, 13};
    const Bars bars = {close, close, close, Series(close.size(), 1)};
    CRsiDataGenerator rsi;
    rsi.SetParams({6, 12, 24});
    rsi.Generate(bars.Input());
    ExpectSeriesNear(rsi.GetLine(0),
                     {100, 100, 75.3425f, 84.5095f, 69.0965f, 78.5051f, 81.8252f, 69.0305f, 77.4813f, 66.5804f,
                      75.0163f, 78.3025f, 59.5149f},
                     1e-3f);
    ExpectSeriesNear(rsi.GetLine(1),
                     {100, 100, 77.8462f, 85.0651f, 72.2275f, 79.1069f, 81.5938f, 72.2164f, 77.7865f, 70.1188f,
                      75.4078f, 77.5731f, 65.0726f},
                     1e-3f);
    // 13 bars are too few for RSI24: 0 / 0 on every day.
    for (float v : rsi.GetLine(2)) EXPECT_TRUE(std::isnan(v));
    EXPECT_EQ(rsi.GetState(0), (Series{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));  // RSI6 > RSI12
    EXPECT_EQ(rsi.GetState(1), Series(13, 0.0f));                                 // RSI12 > NaN is false
    EXPECT_EQ(rsi.GetState(2), (Series{0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1}));  // 20 <= RSI6 <= 80
}

TEST(IndicatorGenerators, ShortSeriesOfTenBars) {
    Bars bars;
    for (int i = 0; i < 10; ++i) {
        bars.close.push_back(10.0f + i);
        bars.high.push_back(10.5f + i);
        bars.low.push_back(9.5f + i);
        bars.volume.push_back(1000.0f);
    }
    auto generators = CreateHubIndicatorGenerators();
    for (auto& g : generators) g->Generate(bars.Input());
    const auto& ma = *generators[0];
    const auto& cci = *generators[4];
    const auto& rsi = *generators[5];
    const auto& boll = *generators[6];

    EXPECT_EQ(ma.GetLine(2), Series(10, 0.0f));   // MA30 of 10 bars
    EXPECT_EQ(ma.GetState(2), OnDays(10, 9, 9));  // c wherever MA10 is positive
    EXPECT_EQ(ma.GetState(0), OnDays(10, 0, 9));  // a: MA5 lags a rising close
    // Fewer than 14 bars: MA14 is 0 and the deviation a copy of TP, so CCI = 1 / 0.015.
    ExpectSeriesNear(cci.GetLine(0), Series(10, 66.6667f), 1e-3f);
    EXPECT_EQ(cci.GetState(0), Series(10, 0.0f));
    EXPECT_EQ(cci.GetState(1), Series(10, 0.0f));
    EXPECT_EQ(cci.GetState(2), Series(10, 1.0f));
    for (std::size_t n : {1u, 2u}) {
        for (float v : rsi.GetLine(n)) EXPECT_TRUE(std::isnan(v));
    }
    EXPECT_EQ(rsi.GetState(0), Series(10, 0.0f));
    EXPECT_EQ(rsi.GetState(1), Series(10, 0.0f));
    // Fewer than 26 bars: MID 0, SD a copy of the close, bands at +-2 C.
    Series twice, minusTwice;
    for (float c : bars.close) {
        twice.push_back(2 * c);
        minusTwice.push_back(-2 * c);
    }
    EXPECT_EQ(boll.GetLine(0), twice);
    EXPECT_EQ(boll.GetLine(1), Series(10, 0.0f));
    EXPECT_EQ(boll.GetLine(2), minusTwice);
    EXPECT_EQ(boll.GetState(0), Series(10, 0.0f));
    EXPECT_EQ(boll.GetState(1), Series(10, 1.0f));
    EXPECT_EQ(boll.GetState(2), Series(10, 0.0f));
}

TEST(IndicatorGenerators, EmptySeriesGivesEmptyLinesAndStates) {
    const Bars bars;
    for (auto& g : CreateHubIndicatorGenerators()) {
        SCOPED_TRACE(g->GetName());
        g->Generate(bars.Input());
        EXPECT_GT(g->GetLineCount(), 0u);
        for (std::size_t n = 0; n < g->GetLineCount(); ++n) EXPECT_TRUE(g->GetLine(n).empty());
        ASSERT_EQ(g->GetStateCount(), 3u);
        for (std::size_t j = 0; j < 3; ++j) EXPECT_TRUE(g->GetState(j).empty());
    }
}

TEST(IndicatorGenerators, RegenerateReplacesEverything) {
    auto generators = CreateHubIndicatorGenerators();
    for (auto& g : generators) g->Generate(Constant(40, 10, 100).Input());
    for (auto& g : generators) {
        SCOPED_TRACE(g->GetName());
        g->Generate(Constant(5, 10, 100).Input());
        ASSERT_EQ(g->GetStateCount(), 3u);
        for (std::size_t n = 0; n < g->GetLineCount(); ++n) EXPECT_EQ(g->GetLine(n).size(), 5u);
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(g->GetState(j).size(), 5u);
    }
}

TEST(IndicatorGenerators, MissingParametersDoNotReadOutOfBounds) {
    // Unset parameters read as 0, an unusable window: no crash, full-length lines.
    const Bars bars = Constant(8, 10, 100);
    for (auto& g : CreateHubIndicatorGenerators()) {
        g->SetParams({});
        SCOPED_TRACE(g->GetName());
        g->Generate(bars.Input());
        EXPECT_EQ(g->GetStateCount(), 3u);
        for (std::size_t n = 0; n < g->GetLineCount(); ++n) EXPECT_EQ(g->GetLine(n).size(), 8u);
    }
}

}  // namespace
