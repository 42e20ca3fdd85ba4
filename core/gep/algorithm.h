// The driver of an evolution: test runs of generations until the best
// fitness stagnates or the run context asks to stop.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/gep/population.h"
#include "core/gep/run_context.h"
#include "core/gep/training_case.h"

namespace GEP {

class Algorithm {
public:
    // Neither the population nor the context is owned; both outlive the driver.
    Algorithm(Population& population, std::vector<TrainingCase> trainingCases,
              std::vector<TrainingCase> verificationCases, RunContext& context);

    void setVerificationCases(std::vector<TrainingCase> cases) { verificationCases_ = std::move(cases); }
    void setGenerations(unsigned generations) { Generations = generations; }
    void setTestRuns(unsigned testRuns) { TestRuns = testRuns; }
    // Null restores the generic evaluation. Not owned.
    void setEvaluator(GenerationEvaluator* evaluator) { evaluator_ = evaluator; }
    // With this set, a generation's individuals that passed unchanged from the
    // one before (Population::keepsFitness) keep their fitness and are not
    // evaluated again. Only for individuals whose fitness follows from the
    // chromosome and the cases alone; the results stay the same to the bit.
    void setKeepUnchangedFitness(bool keep) { keepUnchangedFitness_ = keep; }

    // The whole evolution; the result is the population's best-ever individual.
    void run();

    // Every individual of the current generation over the cases, then its fitness.
    void evaluate(const std::vector<TrainingCase>& cases);
    // As evaluate over the training cases, leaving out the individuals that
    // keep their fitness when setKeepUnchangedFitness is on.
    void evaluateGeneration();
    // The generic evaluation, also the reference for a faster evaluator.
    void evaluateGeneric(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases);
    // Randomises invalid individuals until they evaluate without failure.
    void reinitInvalid();
    // Resets best's per-evaluation state, then sets the terminal values from
    // each training case in order and lets logCase process it.
    void replayBest(BasicIndividual& best, const std::function<void(const TrainingCase&)>& logCase) const;

    const std::vector<TrainingCase>& trainingCases() const { return trainingCases_; }
    const std::vector<TrainingCase>& verificationCases() const { return verificationCases_; }
    Population& population() { return population_; }
    unsigned generations() const { return Generations; }
    unsigned testRuns() const { return TestRuns; }
    // Generations produced in the current test run.
    unsigned generation() const { return generation_; }

    // Rounds of re-initialisation before an individual that stays invalid is
    // kept with its last random chromosome.
    static constexpr int kMaxReinitRounds = 100;

private:
    Population& population_;
    std::vector<TrainingCase> trainingCases_;
    std::vector<TrainingCase> verificationCases_;
    RunContext& context_;
    void evaluateIndividuals(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases);

    GenerationEvaluator* evaluator_ = nullptr;
    bool keepUnchangedFitness_ = false;
    unsigned TestRuns = 10;
    unsigned Generations = 30;  // held for the caller; the stop rule is the stagnation count
    unsigned generation_ = 0;
};

}  // namespace GEP
