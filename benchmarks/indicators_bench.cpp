// Cost of regenerating every indicator line and the 21 states for one stock
// of 1200 bars, as the data hub does on every load. It must stay well under
// the time SQLite takes to read those bars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/indicators/indicator_generators.h"

namespace {

constexpr std::size_t kBars = 1200;

struct Bars {
    std::vector<float> high, low, close, volume;
};

Bars RandomWalk(std::size_t days) {
    std::mt19937 gen(42);
    auto uniform = [&] { return gen() / 4294967296.0; };
    Bars b;
    double close = 10.0;
    for (std::size_t i = 0; i < days; ++i) {
        const double open = close;
        close *= 1.0 + 0.04 * (uniform() - 0.5);
        b.close.push_back(static_cast<float>(close));
        b.high.push_back(static_cast<float>(std::max(open, close) * (1.0 + 0.01 * uniform())));
        b.low.push_back(static_cast<float>(std::min(open, close) * (1.0 - 0.01 * uniform())));
        b.volume.push_back(static_cast<float>(1e5 * (0.5 + uniform())));
    }
    return b;
}

// All seven generators, then the 21 states copied out as the engine reads them.
void BM_AllIndicatorsAndStates(benchmark::State& state) {
    const Bars bars = RandomWalk(kBars);
    const IndicatorInput input{bars.high, bars.low, bars.close, bars.volume};
    auto generators = CreateHubIndicatorGenerators();
    for (auto _ : state) {
        std::vector<std::vector<float>> states;
        states.reserve(21);
        for (auto& g : generators) {
            g->Generate(input);
            for (std::size_t j = 0; j < g->GetStateCount(); ++j) states.push_back(g->GetState(j));
        }
        benchmark::DoNotOptimize(states.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_AllIndicatorsAndStates)->Unit(benchmark::kMicrosecond);

// One generator at a time, to see which one dominates.
void BM_OneGenerator(benchmark::State& state) {
    const Bars bars = RandomWalk(kBars);
    const IndicatorInput input{bars.high, bars.low, bars.close, bars.volume};
    auto generators = CreateHubIndicatorGenerators();
    auto& g = *generators[state.range(0)];
    state.SetLabel(g.GetName());
    for (auto _ : state) {
        g.Generate(input);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneGenerator)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
