/*
 * Drives the evolution over a population and run context it does not own. Each test run reseeds
 * the operators, resets the population, evaluates the first generation and re-randomises invalid
 * individuals. Generations are then bred and evaluated until the context stops the run or the
 * best-ever individual has gone evolutionSteps generations without improvement. Evaluation loads
 * the static, shared terminal values from one case at a time and lets every individual process it,
 * then computes fitness; an installed evaluator replaces this generic path.
 */
#include "core/gep/algorithm.h"

#include <algorithm>

namespace GEP {

Algorithm::Algorithm(Population& population, std::vector<TrainingCase> trainingCases,
                     std::vector<TrainingCase> verificationCases, RunContext& context)
    : population_(population),
      trainingCases_(std::move(trainingCases)),
      verificationCases_(std::move(verificationCases)),
      context_(context) {}

void Algorithm::evaluateGeneric(const std::vector<BasicIndividual*>& individuals,
                                const std::vector<TrainingCase>& cases) {
    // Cases are the outer loop because the terminal values are shared by all chromosomes: each
    // case is loaded once and every individual processes it before the next.
    for (const TrainingCase& c : cases) {
        Chromosome::setTerminalValues(c.inputs);
        for (BasicIndividual* individual : individuals) individual->processCase(c, false);
    }
    // Fitness comes only after all cases, from the case count and the current generation.
    for (BasicIndividual* individual : individuals) individual->computeFitness(cases.size(), generation_);
}

void Algorithm::evaluateIndividuals(const std::vector<BasicIndividual*>& individuals,
                                    const std::vector<TrainingCase>& cases) {
    if (evaluator_)
        evaluator_->evaluate(individuals, cases, generation_);
    else
        evaluateGeneric(individuals, cases);
}

void Algorithm::evaluate(const std::vector<TrainingCase>& cases) {
    std::vector<BasicIndividual*> individuals;
    individuals.reserve(population_.currentGeneration().size());
    for (const auto& individual : population_.currentGeneration()) individuals.push_back(individual.get());
    evaluateIndividuals(individuals, cases);
}

void Algorithm::evaluateGeneration() {
    const auto& generation = population_.currentGeneration();
    std::vector<BasicIndividual*> individuals;
    individuals.reserve(generation.size());
    for (std::size_t i = 0; i < generation.size(); ++i)
        if (!keepUnchangedFitness_ || !population_.keepsFitness(i)) individuals.push_back(generation[i].get());
    evaluateIndividuals(individuals, trainingCases_);
}

void Algorithm::reinitInvalid() {
    std::vector<BasicIndividual*> invalid;
    for (const auto& individual : population_.currentGeneration())
        if (!individual->chromosome().isValid()) invalid.push_back(individual.get());

    // Each round re-randomises every individual still listed and runs it over all training cases;
    // those now valid get their fitness and leave the list. Example: at round 99 lastRound is
    // true, so every one left is settled and the loop stops after 100 rounds.
    for (int round = 0; !invalid.empty(); ++round) {
        for (BasicIndividual* individual : invalid) population_.operators().randomize(individual->chromosome());
        for (const TrainingCase& c : trainingCases_) {
            Chromosome::setTerminalValues(c.inputs);
            for (BasicIndividual* individual : invalid) individual->processCase(c, false);
        }
        // At the bound the last random chromosomes stay, valid or not.
        const bool lastRound = round + 1 >= kMaxReinitRounds;
        auto settled = [&](BasicIndividual* individual) {
            if (!lastRound && !individual->chromosome().isValid()) return false;
            individual->computeFitness(trainingCases_.size(), generation_);
            return true;
        };
        invalid.erase(std::remove_if(invalid.begin(), invalid.end(), settled), invalid.end());
    }
}

void Algorithm::replayBest(BasicIndividual& best, const std::function<void(const TrainingCase&)>& logCase) const {
    // The loop only loads each case's terminal values; any processing of best happens inside
    // logCase.
    best.resetTrading();
    for (const TrainingCase& c : trainingCases_) {
        Chromosome::setTerminalValues(c.inputs);
        logCase(c);
    }
}

void Algorithm::run() {
    // Progress is cleared once for all test runs, not per test run.
    context_.clearProgress();
    for (unsigned testRun = 0; testRun < TestRuns; ++testRun) {
        Population::Operators::seed();
        generation_ = 0;
        population_.reset();
        population_.resetTrading();
        // The first generation is evaluated in full, whatever the keep-fitness setting.
        evaluate(trainingCases_);
        reinitInvalid();
        // Once keepRunning is cleared, each later test run still resets, evaluates and
        // re-initialises its first generation but breeds none.
        while (context_.keepRunning()) {
            population_.nextGeneration();
            ++generation_;
            // Per-evaluation trading state from the previous generation is cleared before the new
            // one is evaluated.
            population_.resetTrading();
            evaluateGeneration();
            // The report comes before the stop test, so the last generation is reported too.
            // Example: with evolutionSteps 50 the test run ends at the first generation reporting
            // 50 stagnant generations.
            if (BasicIndividual* best = population_.bestEver()) {
                const std::uint32_t stagnant = population_.generationsWithoutImprovement();
                context_.reportGeneration(*this, *best, stagnant);
                if (stagnant >= context_.evolutionSteps()) break;
            }
        }
    }
}

}  // namespace GEP
