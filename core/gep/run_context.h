// What the run loop needs of the strategy it evolves: the stop controls, the
// progress list and the per-generation report.
#pragma once

#include <cstdint>

#include "core/gep/individual.h"

namespace GEP {

class Algorithm;

class RunContext {
public:
    virtual ~RunContext() = default;
    // Cleared by another thread to stop after the generation in progress;
    // implementations read an atomic flag.
    virtual bool keepRunning() const = 0;
    // Generations without improvement that end a test run; read at every test.
    virtual std::uint32_t evolutionSteps() const = 0;
    // At the start of a run: forget the progress of earlier runs.
    virtual void clearProgress() = 0;
    // After every generation that has a best-ever individual. The algorithm
    // gives access to the training cases and replayBest.
    virtual void reportGeneration(Algorithm& algorithm, BasicIndividual& best,
                                  std::uint32_t generationsWithoutImprovement) = 0;
};

// Replaces the generic evaluation of a whole generation (a faster evaluator
// for a known function set). It must leave every individual as the generic
// pass does: every case processed, fitness computed (computeFitness resets
// the per-evaluation state), invalid chromosomes marked.
class GenerationEvaluator {
public:
    virtual ~GenerationEvaluator() = default;
    virtual void evaluate(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases,
                          unsigned generation) = 0;
};

}  // namespace GEP
