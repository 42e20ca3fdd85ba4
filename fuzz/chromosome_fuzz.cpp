// A rule from stored symbols, evaluated by the bitset evaluator and by the
// case-by-case reference over fixed training days: a well-formed rule is
// always taken by the fast evaluator, and wherever it is taken both give the
// same signal on every day.
//
// Input: a first byte choosing how the rest becomes symbols (even: as stored,
// 16-bit little-endian pairs; odd: one byte a symbol, folded into the
// alphabet so most rules are well formed).
#include <random>
#include <vector>

#include "core/data/data_center.h"
#include "core/data/gene_codec.h"
#include "core/gep/chromosome.h"
#include "core/strategy/fast_generation_evaluator.h"
#include "core/strategy/fast_rule_evaluator.h"
#include "core/strategy/strategy_evolution.h"
#include "fuzz/fuzz_support.h"
#include "platform/c_numbers.h"

namespace {

struct Engine {
    std::vector<TrainingCase> cases;
    std::optional<GEP::FastRuleEvaluator> fast;
};

// 130 days of fixed random states: more than two words of bits.
Engine& SetUp() {
    static Engine engine = [] {
        Engine e;
        SetUpRuleEngine(g_DataCenter.Context());
        std::mt19937 random(20240101);
        std::bernoulli_distribution bit(0.5);
        e.cases.resize(130);
        for (std::size_t i = 0; i < e.cases.size(); ++i) {
            for (int t = 0; t < kRuleTerminals; ++t) e.cases[i].inputs.push_back(bit(random) ? 1.0 : 0.0);
            e.cases[i].date = 20200101 + static_cast<int>(i);
            e.cases[i].price = 10.0f + static_cast<float>(i % 7);
        }
        e.cases.back().last = 1;
        const auto shape = GEP::CurrentBitRuleShape();
        FUZZ_CHECK(shape.has_value());
        e.fast.emplace(e.cases, *shape);
        FUZZ_CHECK(e.fast->usable());
        return e;
    }();
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Engine& engine = SetUp();
    std::vector<std::int16_t> symbols;
    if (data[0] % 2 == 0) {
        symbols = DecodeGenes(Blob(data + 1, data + size));
    } else {
        // -2 .. 21: the two-argument functions, "~" and the 21 terminals.
        for (std::size_t i = 1; i < size; ++i) symbols.push_back(static_cast<std::int16_t>(data[i] % 24 - 2));
    }

    GEP::SignalBits bits;
    const bool taken = engine.fast->evaluate(symbols.data(), symbols.size(), bits);
    GEP::Chromosome rule(symbols);
    if (rule.isWellFormed()) FUZZ_CHECK(taken);
    if (!taken) return 0;
    FUZZ_CHECK(bits.size() == engine.cases.size());
    for (std::size_t i = 0; i < engine.cases.size(); ++i) {
        GEP::Chromosome::setTerminalValues(engine.cases[i].inputs);
        FUZZ_CHECK(bits.test(i) == (platform::TruncateToInt(rule.evaluate()) != 0));
    }
    return 0;
}
