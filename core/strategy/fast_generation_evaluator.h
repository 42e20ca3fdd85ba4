// Plugs the bitset evaluator into the engine's generation evaluation. An
// individual whose rule it cannot evaluate (or any call over other cases than
// the training cases it was built for) goes through the generic evaluation.
#pragma once

#include <memory>
#include <vector>

#include "core/gep/algorithm.h"
#include "core/gep/run_context.h"
#include "core/strategy/fast_rule_evaluator.h"
#include "core/strategy/trader_individual.h"

namespace GEP {

class FastGenerationEvaluator : public GenerationEvaluator {
public:
    // Reads the engine's current shape and function sets; nullptr when the
    // bitset form does not apply to them or to the algorithm's training cases.
    static std::unique_ptr<FastGenerationEvaluator> Create(Algorithm& algorithm);

    void evaluate(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases,
                  unsigned generation) override;

    // The logged replay of best over the training cases into log, with the
    // state reset first, as Algorithm::replayBest with processCaseLogged.
    void replayLogged(TraderIndividual& best, std::vector<TradeRecord>& log);

private:
    FastGenerationEvaluator(Algorithm& algorithm, BitRuleShape shape);

    Algorithm& algorithm_;
    FastRuleEvaluator rules_;
    SignalBits signals_;
};

// The engine's current shape and function sets in bit form; nullopt when any
// function is not ~, & or |.
std::optional<BitRuleShape> CurrentBitRuleShape();

}  // namespace GEP
