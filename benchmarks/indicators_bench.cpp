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

// The data hub's seven generators and parameters, in creation order.
std::vector<std::unique_ptr<CIndicatorDataGenerator>> MakeGenerators() {
    std::vector<std::unique_ptr<CIndicatorDataGenerator>> g;
    g.push_back(std::make_unique<CMaDataGenerator>());
    g.push_back(std::make_unique<CVolDataGenerator>());
    g.push_back(std::make_unique<CMacdDataGenerator>());
    g.push_back(std::make_unique<CKdjDataGenerator>());
    g.push_back(std::make_unique<CCciDataGenerator>());
    g.push_back(std::make_unique<CRsiDataGenerator>());
    g.push_back(std::make_unique<CBollDataGenerator>());
    const std::vector<float> params[] = {{5, 10, 30}, {5, 10, 20}, {12, 26, 9}, {9, 3, 3}, {14}, {6, 12, 24}, {26, 2}};
    for (std::size_t k = 0; k < g.size(); ++k) g[k]->SetParams(params[k]);
    return g;
}

// All seven generators, then the 21 states copied out as the engine reads them.
void BM_AllIndicatorsAndStates(benchmark::State& state) {
    const Bars bars = RandomWalk(kBars);
    const IndicatorInput input{bars.high, bars.low, bars.close, bars.volume};
    auto generators = MakeGenerators();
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
    auto generators = MakeGenerators();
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
