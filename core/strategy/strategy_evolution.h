// The evolution worker: evolves a trading rule for the loaded stock over its
// training interval, reports every generation to the context's report target
// and stores the best rule in the context.
#pragma once

#include <functional>
#include <vector>

#include "core/data/strategy_context.h"

// Shape and operator rates of a run.
inline constexpr int kRuleTerminals = 21;
inline constexpr int kRuleHeadLength = 11;
inline constexpr int kRuleGenes = 3;

enum class RuleEvaluation {
    Fast,     // the bitset evaluator where it applies; unchanged rules keep their fitness
    Generic,  // every rule case by case, the reference
};

struct EvolutionOptions {
    RuleEvaluation evaluation = RuleEvaluation::Fast;
    // Called with the best-ever fitness after every generation, right before
    // its progress report (for measurements and checks).
    std::function<void(double bestFitness)> onGeneration;
};

// The worker-thread routine: the parameter is ignored; returns 0. Ends with
// OnEvolutionDone on the context's report target, also when stopped.
unsigned RunStrategyEvolution(void* parameter = nullptr);
unsigned RunStrategyEvolution(const EvolutionOptions& options);

// What the search page draws from. The worker rewrites the context's trade
// list, progress and counter between reports, so a receiver takes this copy
// while it handles a report (the worker waits meanwhile) and draws from it at
// any later moment.
struct EvolutionSnapshot {
    std::vector<TradeRecord> trades;
    std::vector<float> progress;
    int generationsWithoutImprovement = 0;
};
EvolutionSnapshot TakeEvolutionSnapshot(const StrategyContext& context);

// Sets the engine's shape and function sets for a rule of this system: 21
// terminals of 0.0, linking "&" (also written into the context), "~",
// "& |", head 11, 3 genes.
void SetUpRuleEngine(StrategyContext& context);
