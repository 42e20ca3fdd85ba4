#include "core/gep/population.h"

#include <algorithm>
#include <stdexcept>

namespace GEP {

Population::Population(std::uint16_t popSize, std::uint16_t eliteSize, std::unique_ptr<IndividualFactory> factory)
    : PopSize(popSize),
      EliteSize(std::clamp<std::uint16_t>(eliteSize, 1, std::max<std::uint16_t>(popSize, 1))),
      m_factory(std::move(factory)) {
    if (PopSize == 0) throw std::invalid_argument("a population needs at least one individual");
    if (!m_factory) throw std::invalid_argument("a population needs an individual factory");
    m_current.reserve(PopSize);
    for (std::uint16_t i = 0; i < PopSize; ++i) m_current.push_back(m_factory->create());
    m_next.resize(PopSize);
    m_elite.resize(EliteSize);
    m_keepsFitness.assign(PopSize, false);
    m_nextKeepsFitness.assign(PopSize, false);
    g_TournamentIndex.distribution() = boost::uniform_smallint<int>(0, PopSize - 1);
    m_operators.setFunctionProbability(0.7);
}

void Population::resetTrading() {
    for (auto& individual : m_current) individual->resetTrading();
}

void Population::reset() {
    for (auto& individual : m_next) individual.reset();
    for (auto& individual : m_elite) individual.reset();
    m_bestEver.reset();
    m_keepsFitness.assign(PopSize, false);
    for (auto& individual : m_current) {
        individual->chromosome() = Chromosome();
        m_operators.randomize(individual->chromosome());
    }
}

void Population::elitism() {
    std::partial_sort(m_current.begin(), m_current.begin() + EliteSize, m_current.end(),
                      [](const IndividualPtr& a, const IndividualPtr& b) { return isBetter(*a, *b); });
    for (std::uint16_t i = 0; i < EliteSize; ++i) m_elite[i] = copyOf(*m_current[i]);
    if (!m_bestEver) {
        m_bestEver = copyOf(*m_elite[0]);
        m_generationsWithoutImprovement = 0;
    } else if (isBetter(*m_elite[0], *m_bestEver)) {
        m_bestEver = copyOf(*m_elite[0]);
        m_generationsWithoutImprovement = 0;
    } else {
        ++m_generationsWithoutImprovement;
    }
}

void Population::tournamentSelection() {
    for (std::uint16_t k = 0; k < PopSize; ++k) {
        const BasicIndividual* winner = nullptr;
        for (int attempt = 0; winner == nullptr; ++attempt) {
            const int i = g_TournamentIndex();
            const int j = g_TournamentIndex();
            const BasicIndividual& a = *m_current[std::size_t(i)];
            const BasicIndividual& b = *m_current[std::size_t(j)];
            const bool validA = a.chromosome().isValid();
            const bool validB = b.chromosome().isValid();
            // Past the bound (no valid individual left) the fitter one wins regardless.
            if ((validA && validB) || attempt >= kMaxTournamentRedraws)
                winner = (i == j || isBetter(a, b)) ? &a : &b;
            else if (validA)
                winner = &a;
            else if (validB)
                winner = &b;
        }
        m_next[k] = copyOf(*winner);
        m_nextKeepsFitness[k] = true;
    }
}

void Population::applyOneParentOperators() {
    for (std::size_t k = 0; k < m_next.size(); ++k) {
        Chromosome& c = m_next[k]->chromosome();
        // An operator that fires counts as a change, even where it leaves the symbols as they were.
        auto fires = [&](double probability) {
            const bool fired = m_operators.unit() < probability;
            if (fired) m_nextKeepsFitness[k] = false;
            return fired;
        };
        if (fires(MutationProbability)) m_operators.mutate(c);
        if (fires(InversionProbability)) m_operators.invert(c);
        if (fires(TranspositionISProbability)) m_operators.transposeIS(c);
        if (fires(TranspositionRISProbability)) m_operators.transposeRIS(c);
        if (fires(TranspositionGeneProbability)) m_operators.transposeGene(c);
    }
}

void Population::applyTwoParentOperators() {
    // With an odd size the first individual takes part in no pair.
    for (std::size_t i = PopSize % 2; i + 1 < PopSize; i += 2) {
        Chromosome& a = m_next[i]->chromosome();
        Chromosome& b = m_next[i + 1]->chromosome();
        auto fires = [&](double probability) {
            const bool fired = m_operators.unit() < probability;
            if (fired) m_nextKeepsFitness[i] = m_nextKeepsFitness[i + 1] = false;
            return fired;
        };
        if (fires(OnePointCrossoverProbability)) m_operators.recombineOnePoint(a, b);
        if (fires(TwoPointCrossoverProbability)) m_operators.recombineTwoPoint(a, b);
        if (fires(GenePointCrossoverProbability)) m_operators.recombineGene(a, b);
    }
}

void Population::nextGeneration() {
    elitism();
    tournamentSelection();
    applyOneParentOperators();
    applyTwoParentOperators();
    if (m_elite[0])
        for (std::uint16_t i = 0; i < EliteSize; ++i) {
            m_next[i] = copyOf(*m_elite[i]);
            m_nextKeepsFitness[i] = true;
        }
    m_current.swap(m_next);
    m_keepsFitness.swap(m_nextKeepsFitness);
    for (auto& individual : m_next) individual.reset();
}

}  // namespace GEP
