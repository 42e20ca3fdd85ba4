/*
 * Runs a population through generations: nextGeneration ranks the current individuals by the
 * fitness they hold, keeps the elite, fills next_ by tournament, applies one- and two-parent
 * operators, puts the elites back and swaps the new generation in. Individuals are held by pointer
 * and copied through the factory, and keepsFitness_ and nextKeepsFitness_ record per slot whether
 * an individual is an unchanged copy.
 */
#include "core/gep/population.h"

#include <algorithm>
#include <stdexcept>

namespace GEP {

Population::Population(std::uint16_t popSize, std::uint16_t eliteSize, std::unique_ptr<IndividualFactory> factory)
    : PopSize(popSize),
      EliteSize(std::clamp<std::uint16_t>(eliteSize, 1, std::max<std::uint16_t>(popSize, 1))),
      factory_(std::move(factory)) {
    if (PopSize == 0) throw std::invalid_argument("a population needs at least one individual");
    if (!factory_) throw std::invalid_argument("a population needs an individual factory");
    current_.reserve(PopSize);
    for (std::uint16_t i = 0; i < PopSize; ++i) current_.push_back(factory_->create());
    next_.resize(PopSize);
    elite_.resize(EliteSize);
    keepsFitness_.assign(PopSize, false);
    nextKeepsFitness_.assign(PopSize, false);
    // The tournament range is global, so the last population constructed sets it for every
    // tournament.
    g_TournamentIndex.distribution() = boost::uniform_smallint<int>(0, PopSize - 1);
    operators_.setFunctionProbability(0.7);
}

void Population::resetTrading() {
    for (auto& individual : current_) individual->resetTrading();
}

// Releases the built, elite and best-ever individuals, clears the keep flags and gives each
// current individual a new random chromosome of the current shape; fitness values are left
// untouched.
void Population::reset() {
    for (auto& individual : next_) individual.reset();
    for (auto& individual : elite_) individual.reset();
    bestEver_.reset();
    keepsFitness_.assign(PopSize, false);
    for (auto& individual : current_) {
        individual->chromosome() = Chromosome();
        operators_.randomize(individual->chromosome());
    }
}

void Population::elitism() {
    // partial_sort reorders current_ so its EliteSize best lead in isBetter order; the rest keep
    // no particular order.
    std::partial_sort(current_.begin(), current_.begin() + EliteSize, current_.end(),
                      [](const IndividualPtr& a, const IndividualPtr& b) { return isBetter(*a, *b); });
    for (std::uint16_t i = 0; i < EliteSize; ++i) elite_[i] = copyOf(*current_[i]);
    if (!bestEver_) {
        bestEver_ = copyOf(*elite_[0]);
        generationsWithoutImprovement_ = 0;
    } else if (isBetter(*elite_[0], *bestEver_)) {
        bestEver_ = copyOf(*elite_[0]);
        generationsWithoutImprovement_ = 0;
    } else {
        ++generationsWithoutImprovement_;
    }
}

void Population::tournamentSelection() {
    for (std::uint16_t k = 0; k < PopSize; ++k) {
        const BasicIndividual* winner = nullptr;
        // The two indices may be equal; a pair with no valid member is redrawn, and on a tie
        // between valid ones b wins unless both draws hit the same individual.
        for (int attempt = 0; winner == nullptr; ++attempt) {
            const int i = g_TournamentIndex();
            const int j = g_TournamentIndex();
            const BasicIndividual& a = *current_[std::size_t(i)];
            const BasicIndividual& b = *current_[std::size_t(j)];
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
        next_[k] = copyOf(*winner);
        // A selected copy carries its source's chromosome unchanged, so its fitness is marked as
        // still holding.
        nextKeepsFitness_[k] = true;
    }
}

void Population::applyOneParentOperators() {
    for (std::size_t k = 0; k < next_.size(); ++k) {
        Chromosome& c = next_[k]->chromosome();
        // An operator that fires counts as a change, even where it leaves the symbols as they were.
        auto fires = [&](double probability) {
            const bool fired = operators_.unit() < probability;
            if (fired) nextKeepsFitness_[k] = false;
            return fired;
        };
        // Each operator has its own draw, taken in this fixed order, so one individual may undergo
        // several operators in a generation.
        if (fires(MutationProbability)) operators_.mutate(c);
        if (fires(InversionProbability)) operators_.invert(c);
        if (fires(TranspositionISProbability)) operators_.transposeIS(c);
        if (fires(TranspositionRISProbability)) operators_.transposeRIS(c);
        if (fires(TranspositionGeneProbability)) operators_.transposeGene(c);
    }
}

void Population::applyTwoParentOperators() {
    // With an odd size the first individual takes part in no pair.
    for (std::size_t i = PopSize % 2; i + 1 < PopSize; i += 2) {
        Chromosome& a = next_[i]->chromosome();
        Chromosome& b = next_[i + 1]->chromosome();
        auto fires = [&](double probability) {
            const bool fired = operators_.unit() < probability;
            if (fired) nextKeepsFitness_[i] = nextKeepsFitness_[i + 1] = false;
            return fired;
        };
        if (fires(OnePointCrossoverProbability)) operators_.recombineOnePoint(a, b);
        if (fires(TwoPointCrossoverProbability)) operators_.recombineTwoPoint(a, b);
        if (fires(GenePointCrossoverProbability)) operators_.recombineGene(a, b);
    }
}

void Population::nextGeneration() {
    elitism();
    tournamentSelection();
    applyOneParentOperators();
    applyTwoParentOperators();
    // elitism has filled elite_ by now; the elites overwrite slots 0 to EliteSize - 1 after the
    // operators, so they enter the next generation unchanged whatever selection put there.
    if (elite_[0])
        for (std::uint16_t i = 0; i < EliteSize; ++i) {
            next_[i] = copyOf(*elite_[i]);
            nextKeepsFitness_[i] = true;
        }
    current_.swap(next_);
    keepsFitness_.swap(nextKeepsFitness_);
    // The old generation is released after the swap, leaving null slots in next_ for the next
    // selection to fill.
    for (auto& individual : next_) individual.reset();
}

}  // namespace GEP
