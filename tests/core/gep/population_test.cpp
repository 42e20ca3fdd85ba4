/*
 * Drives a GEP population of MatchingIndividual through tournament selection, elitism, the one-
 * and two-parent operators, nextGeneration and reset, and pins each step to the seeded random
 * streams. The tests rely on each test starting from the seed-42 engines that the first test
 * checks, so the tournament draws on a 100-member population are a known list, and setting fitness
 * equal to the index shows which member won. Where exact operator choices matter, a ScriptedDraws
 * object is installed on the operator block for a single call and removed again. Checking
 * draws.left() then proves that the operators made exactly the scripted draws, in the scripted
 * order.
 */
#include "core/gep/population.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/core/gep/engine_fixture.h"
#include "tests/core/gep/scripted_draws.h"
#include "tests/core/gep/test_individuals.h"

using GEP::Chromosome;
using GEP::Population;
using GEP::Symbol;
using namespace geptest;

namespace {

// Builds a population whose members are MatchingIndividual, made through the typed factory; size
// and elite go straight to the Population constructor, which throws on size 0 and clamps the elite
// (see EliteSizeIsKeptInRange).
std::unique_ptr<Population> MakePopulation(std::uint16_t size, std::uint16_t elite) {
    return std::make_unique<Population>(size, elite,
                                        std::make_unique<GEP::TypedIndividualFactory<MatchingIndividual>>());
}

// Gives member i the fitness fitness[i], from member 0 upwards; the vector must not be longer than
// the population, and members past its end keep their fitness.
void SetFitness(Population& p, const std::vector<double>& fitness) {
    for (std::size_t i = 0; i < fitness.size(); ++i) p.individual(i).setFitness(fitness[i]);
}

using PopulationTest = EngineTest;

TEST_F(PopulationTest, EnginesStartFromSeed42) {
    // mt19937(42) gives 1608637542, 3421126067, 4083286876, ...; uniform_01 divides by 2^32.
    EXPECT_EQ(g_UniformUnit(), 1608637542.0 / 4294967296.0);
    // A second uniform draw shows that each call advances the stream rather than repeating the
    // first value.
    EXPECT_EQ(g_UniformUnit(), 3421126067.0 / 4294967296.0);
    EXPECT_EQ(g_TournamentIndex(), 0) << "range [0, 0] before any population";

    // Rewinds the engines, so the tournament draws below are the seeded sequence rather than a
    // continuation after the three draws above.
    GEP::resetRandomEngines();
    // Creating a 100-member population widens the tournament index range to [0, 99], so later
    // draws are real member indices.
    auto p = MakePopulation(100, 5);
    std::vector<int> drawn;
    for (int k = 0; k < 8; ++k) drawn.push_back(g_TournamentIndex());
    EXPECT_EQ(drawn, (std::vector<int>{42, 67, 76, 14, 26, 35, 20, 24}));
}

TEST_F(PopulationTest, ClockSeamFixesTheOperatorStream) {
    // Replaces the clock with a constant, so seeding the operator block becomes reproducible.
    GEP::setSeedSource([] { return 7u; });
    GEP::Population::Operators::seed();
    GEP::Engine reference(7u);
    // Two equal draws in a row show that the operator engine was seeded with 7 itself and not from
    // some value derived from it.
    EXPECT_EQ(g_OperatorEngine(), reference());
    EXPECT_EQ(g_OperatorEngine(), reference());
}

TEST_F(PopulationTest, TournamentPicksTheFitterAndTheSecondOnTies) {
    auto p = MakePopulation(100, 5);
    std::vector<double> fitness(100);
    // Fitness equals the index, so each winner's fitness names the member that won.
    for (int i = 0; i < 100; ++i) fitness[std::size_t(i)] = i;
    SetFitness(*p, fitness);
    p->tournamentSelection();
    // Draws (42, 67), (76, 14), (26, 35), (20, 24): the index is the fitness.
    const double want[] = {67, 76, 35, 24};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p->nextGenerationList()[std::size_t(k)]->fitness(), want[k]);

    // Rewinding the engines makes the second population see the same first pair (42, 67).
    GEP::resetRandomEngines();
    auto ties = MakePopulation(100, 5);
    // All members keep equal fitness; symbol 0 carries a marker 1 + i % 21, so member 67 shows 1 +
    // 4 = 5 and member 42 would show 1.
    for (std::size_t i = 0; i < 100; ++i) ties->individual(i).chromosome().symbols()[0] = Symbol(1 + i % 21);
    ties->tournamentSelection();
    EXPECT_EQ(ties->nextGenerationList()[0]->chromosome().symbols()[0], 1 + 67 % 21) << "equal fitness: j wins";
}

TEST_F(PopulationTest, TournamentPrefersValidAndEndsWhenNoneIs) {
    auto p = MakePopulation(100, 5);
    for (std::size_t i = 0; i < 100; ++i) p->individual(i).setFitness(double(i));
    p->individual(67).chromosome().setValid(false);  // first draw (42, 67): the valid 42 wins
    p->individual(76).chromosome().setValid(false);  // second draw (76, 14): 14 wins
    p->tournamentSelection();
    EXPECT_EQ(p->nextGenerationList()[0]->fitness(), 42);
    EXPECT_EQ(p->nextGenerationList()[1]->fitness(), 14);

    // With every member invalid, the validity preference can never be met, so selection must still
    // fill every slot instead of drawing forever.
    for (std::size_t i = 0; i < 100; ++i) p->individual(i).chromosome().setValid(false);
    p->tournamentSelection();  // bounded: chooses regardless of validity
    for (const auto& chosen : p->nextGenerationList()) ASSERT_NE(chosen, nullptr);
}

TEST_F(PopulationTest, ElitismAndTheStagnationCounter) {
    // Four members and an elite of two; each step sets a whole generation's fitness and then runs
    // elitism once.
    auto p = MakePopulation(4, 2);
    struct Step {
        std::vector<double> fitness;
        double best;
        std::uint32_t counter;
    };
    const Step steps[] = {
        // fitness of the generation   best-ever  counter
        {{1, 3, 2, 0}, 3, 0},  // the first best-ever copy
        {{3, 1, 1, 1}, 3, 1},  // equal is no improvement
        {{2, 2, 2, 2}, 3, 2},
        {{0, 4, 0, 0}, 4, 0},
    };
    for (const auto& s : steps) {
        SetFitness(*p, s.fitness);
        p->elitism();
        ASSERT_NE(p->bestEver(), nullptr);
        EXPECT_EQ(p->bestEver()->fitness(), s.best);
        // The counter grows only while no generation strictly beats the best-ever, and it returns
        // to 0 when one does (4 > 3 in the last step).
        EXPECT_EQ(p->generationsWithoutImprovement(), s.counter);
    }
    // The elite are the two fittest members of the last generation, {0, 4, 0, 0}, in descending
    // order: 4, then 0.
    EXPECT_EQ(p->elite()[0]->fitness(), 4);
    EXPECT_EQ(p->elite()[1]->fitness(), 0);
    // Changing a population member after elitism must not show through the elite entries.
    p->individual(0).setFitness(99);
    EXPECT_EQ(p->elite()[0]->fitness(), 4) << "the elite are copies";
}

TEST_F(PopulationTest, UnchangedEntriesKeepTheirFitness) {
    struct Case {
        const char* name;
        double oneParent, twoParent;
        int wantKept;  // of 10 entries, elite 2
    };
    const Case cases[] = {
        // name                 one-parent  two-parent  kept
        {"no operator fires", 0.0, 0.0, 10},
        {"every mutation", 1.0, 0.0, 2},
        {"every crossover", 0.0, 1.0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = MakePopulation(10, 2);
        p->setMutationProbability(c.oneParent);
        p->setInversionProbability(0);
        p->setTranspositionISProbability(0);
        p->setTranspositionRISProbability(0);
        p->setTranspositionGeneProbability(0);
        p->setOnePointCrossoverProbability(c.twoParent);
        p->setTwoPointCrossoverProbability(0);
        p->setGenePointCrossoverProbability(0);
        // Reset clears the kept-fitness flags, so the counts below come only from the single
        // nextGeneration call.
        p->reset();
        for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(p->keepsFitness(i)) << "nothing is known after a reset";
        p->nextGeneration();
        int kept = 0;
        for (std::size_t i = 0; i < 10; ++i) kept += p->keepsFitness(i);
        EXPECT_EQ(kept, c.wantKept);
        // The elite are copied into slots 0 and 1 unchanged, so they keep their fitness even when
        // every other entry was rewritten.
        EXPECT_TRUE(p->keepsFitness(0) && p->keepsFitness(1)) << "the elite copies";
    }
}

TEST_F(PopulationTest, EliteSizeIsKeptInRange) {
    // The elite size is clamped into [1, size]: an elite of 0 becomes 1, and an elite of 9 in a
    // population of 3 becomes 3.
    EXPECT_EQ(MakePopulation(3, 0)->eliteSize(), 1);
    EXPECT_EQ(MakePopulation(3, 9)->eliteSize(), 3);
    // Size 0 is rejected at construction instead of being clamped.
    EXPECT_THROW(MakePopulation(0, 1), std::invalid_argument);
}

TEST_F(PopulationTest, PairsOfNeighboursForEvenAndOddSizes) {
    for (std::uint16_t size : {100, 101}) {
        SCOPED_TRACE(size);
        // The tournament stream is not scripted; only the operator draws after setDraws come from
        // the script.
        auto p = MakePopulation(size, 1);
        p->reset();
        p->tournamentSelection();
        std::vector<std::vector<Symbol>> before;
        for (const auto& ind : p->nextGenerationList()) before.push_back(ind->chromosome().symbols());
        // Only one-point recombination, always at gene 0 position 0: each pair swaps everything.
        p->setOnePointCrossoverProbability(1.0);
        p->setTwoPointCrossoverProbability(0.0);
        p->setGenePointCrossoverProbability(0.0);
        std::deque<DrawStep> script;
        // Each pair takes five draws: 0.5 fires one-point crossover at rate 1, then its gene and
        // position, then two draws of 0.0 that fire nothing at rate 0, since a draw equal to the
        // rate does not apply. Both sizes give 50 pairs, so 250 draws.
        for (int pair = 0; pair < size / 2; ++pair)
            script.insert(script.end(), {U(0.5), Gene(0), GenePos(0), U(0.0), U(0.0)});
        ScriptedDraws draws(script);
        p->operators().setDraws(&draws);
        p->applyTwoParentOperators();
        p->operators().setDraws(nullptr);
        // An empty script shows that the unpaired entry of the odd size made no draws.
        EXPECT_EQ(draws.left(), 0u);
        // For an odd size, entry 0 stays unpaired and the pairs start at 1; for 101 that gives (1,
        // 2), (3, 4), ..., (99, 100).
        const std::size_t first = size % 2;
        if (first == 1) {
            EXPECT_EQ(p->nextGenerationList()[0]->chromosome().symbols(), before[0]);
        }
        for (std::size_t i = first; i + 1 < size; i += 2) {
            // A cut at gene 0 position 0 swaps whole chromosomes, so each entry must now hold its
            // partner's former symbols.
            EXPECT_EQ(p->nextGenerationList()[i]->chromosome().symbols(), before[i + 1]);
            EXPECT_EQ(p->nextGenerationList()[i + 1]->chromosome().symbols(), before[i]);
        }
    }
}

TEST_F(PopulationTest, OneParentOperatorsInOrderWithTheirOwnTests) {
    // One member with an elite of one; selection fills the single next-generation entry that the
    // operators then change.
    auto p = MakePopulation(1, 1);
    p->tournamentSelection();
    Chromosome& c = p->nextGenerationList()[0]->chromosome();
    // The symbols 1 + i % 21 make positions tell apart, so a moved or changed symbol shows up in
    // the check below.
    for (std::size_t i = 0; i < c.symbols().size(); ++i) c.symbols()[i] = Symbol(1 + i % 21);
    for (auto set : {&Population::setMutationProbability, &Population::setInversionProbability,
                     &Population::setTranspositionISProbability, &Population::setTranspositionRISProbability,
                     &Population::setTranspositionGeneProbability})
        (p.get()->*set)(0.5);
    // mutation applies (u 0.4 < 0.5), inversion, IS and RIS do not (u = rate), gene transposition applies
    ScriptedDraws draws({U(0.4), Gene(0), GenePos(12), Term(0), U(0.5), U(0.5), U(0.7), U(0.0), Gene(0), Gene(1)});
    p->operators().setDraws(&draws);
    p->applyOneParentOperators();
    p->operators().setDraws(nullptr);
    // The empty script proves that the operators ran in the order mutation, inversion, IS, RIS,
    // gene transposition, each drawing only what its own test and action need.
    EXPECT_EQ(draws.left(), 0u);
    EXPECT_EQ(c.getSymbol(1, 12), 1) << "mutated tail symbol, moved to gene 1";
}

TEST_F(PopulationTest, NextGenerationCarriesTheEliteAndResetStartsAfresh) {
    auto p = MakePopulation(10, 3);
    p->reset();
    for (std::size_t i = 0; i < 10; ++i) p->individual(i).setFitness(double(i));
    // At rate 1 every non-elite entry is mutated, so the tail check below covers freshly changed
    // chromosomes.
    p->setMutationProbability(1.0);  // change everything else
    p->nextGeneration();
    ASSERT_EQ(p->elite().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Slots 0 to 2 hold the elite in descending fitness: 9, 8, 7.
        EXPECT_EQ(p->individual(i).fitness(), 9.0 - double(i));
        EXPECT_EQ(p->individual(i).chromosome().symbols(), p->elite()[i]->chromosome().symbols());
    }
    // nextGeneration leaves no entry of the next-generation list set.
    for (const auto& entry : p->nextGenerationList()) EXPECT_EQ(entry, nullptr);
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& s = p->individual(i).chromosome().symbols();
        for (std::size_t k = 0; k < s.size(); ++k)
            if (k % 23 >= 11) {
                ASSERT_GE(s[k], 1) << "function in a tail";
            }
    }

    p->reset();
    // Reset drops the best-ever and the elite and regrows valid, well-formed chromosomes.
    EXPECT_EQ(p->bestEver(), nullptr);
    for (const auto& entry : p->elite()) EXPECT_EQ(entry, nullptr);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(p->individual(i).chromosome().isValid());
        EXPECT_TRUE(p->individual(i).chromosome().isWellFormed());
    }
}

}  // namespace
