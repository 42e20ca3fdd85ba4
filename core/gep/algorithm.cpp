#include "core/gep/algorithm.h"

#include <algorithm>

namespace GEP {

Algorithm::Algorithm(Population& population, std::vector<TrainingCase> trainingCases,
                     std::vector<TrainingCase> verificationCases, RunContext& context)
    : m_population(population),
      m_trainingCases(std::move(trainingCases)),
      m_verificationCases(std::move(verificationCases)),
      m_context(context) {}

void Algorithm::evaluateGeneric(const std::vector<BasicIndividual*>& individuals,
                                const std::vector<TrainingCase>& cases) {
    for (const TrainingCase& c : cases) {
        Chromosome::setTerminalValues(c.inputs);
        for (BasicIndividual* individual : individuals) individual->processCase(c, false);
    }
    for (BasicIndividual* individual : individuals) individual->computeFitness(cases.size(), m_generation);
}

void Algorithm::evaluateIndividuals(const std::vector<BasicIndividual*>& individuals,
                                    const std::vector<TrainingCase>& cases) {
    if (m_evaluator)
        m_evaluator->evaluate(individuals, cases, m_generation);
    else
        evaluateGeneric(individuals, cases);
}

void Algorithm::evaluate(const std::vector<TrainingCase>& cases) {
    std::vector<BasicIndividual*> individuals;
    individuals.reserve(m_population.currentGeneration().size());
    for (const auto& individual : m_population.currentGeneration()) individuals.push_back(individual.get());
    evaluateIndividuals(individuals, cases);
}

void Algorithm::evaluateGeneration() {
    const auto& generation = m_population.currentGeneration();
    std::vector<BasicIndividual*> individuals;
    individuals.reserve(generation.size());
    for (std::size_t i = 0; i < generation.size(); ++i)
        if (!m_keepUnchangedFitness || !m_population.keepsFitness(i)) individuals.push_back(generation[i].get());
    evaluateIndividuals(individuals, m_trainingCases);
}

void Algorithm::reinitInvalid() {
    std::vector<BasicIndividual*> invalid;
    for (const auto& individual : m_population.currentGeneration())
        if (!individual->chromosome().isValid()) invalid.push_back(individual.get());

    for (int round = 0; !invalid.empty(); ++round) {
        for (BasicIndividual* individual : invalid) m_population.operators().randomize(individual->chromosome());
        for (const TrainingCase& c : m_trainingCases) {
            Chromosome::setTerminalValues(c.inputs);
            for (BasicIndividual* individual : invalid) individual->processCase(c, false);
        }
        // At the bound the last random chromosomes stay, valid or not.
        const bool lastRound = round + 1 >= kMaxReinitRounds;
        auto settled = [&](BasicIndividual* individual) {
            if (!lastRound && !individual->chromosome().isValid()) return false;
            individual->computeFitness(m_trainingCases.size(), m_generation);
            return true;
        };
        invalid.erase(std::remove_if(invalid.begin(), invalid.end(), settled), invalid.end());
    }
}

void Algorithm::replayBest(BasicIndividual& best, const std::function<void(const TrainingCase&)>& logCase) const {
    best.resetTrading();
    for (const TrainingCase& c : m_trainingCases) {
        Chromosome::setTerminalValues(c.inputs);
        logCase(c);
    }
}

void Algorithm::run() {
    m_context.clearProgress();
    for (unsigned testRun = 0; testRun < TestRuns; ++testRun) {
        Population::Operators::seed();
        m_generation = 0;
        m_population.reset();
        m_population.resetTrading();
        evaluate(m_trainingCases);
        reinitInvalid();
        while (m_context.keepRunning()) {
            m_population.nextGeneration();
            ++m_generation;
            m_population.resetTrading();
            evaluateGeneration();
            if (BasicIndividual* best = m_population.bestEver()) {
                const std::uint32_t stagnant = m_population.generationsWithoutImprovement();
                m_context.reportGeneration(*this, *best, stagnant);
                if (stagnant >= m_context.evolutionSteps()) break;
            }
        }
    }
}

}  // namespace GEP
