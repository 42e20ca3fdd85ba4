/*
 * Drives GEP::Algorithm through whole runs and single calls, recording every generation report to
 * check stopping, the stagnation counter, reproducibility, replay of a best individual, the
 * pluggable generation evaluator and the reinitialisation of invalid individuals. Each test builds
 * a Population from a TypedIndividualFactory of one test individual type, wraps it in an Algorithm
 * with the cases from Cases() and a RecordingContext, then calls run() or one method. The
 * EngineTest fixture resets the engine's shared shape and random engines around each test, and the
 * reproducibility checks depend on that.
 */
#include "core/gep/algorithm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "tests/core/gep/engine_fixture.h"
#include "tests/core/gep/test_individuals.h"

using GEP::Algorithm;
using GEP::BasicIndividual;
using GEP::Population;
using namespace geptest;

namespace {

// One snapshot per reportGeneration call. It holds its own vector of genes, so later generations
// cannot change an earlier entry.
struct Report {
    double bestFitness;
    std::uint32_t counter;
    std::vector<GEP::Symbol> bestGenes;
};

// Run context the algorithm polls and reports to. keepRunning reads the atomic flag,
// evolutionSteps returns steps, clearProgress only counts its calls, and onReport lets a test
// inspect the algorithm or stop it in the middle of a run.
class RecordingContext : public GEP::RunContext {
public:
    bool keepRunning() const override { return running.load(); }
    std::uint32_t evolutionSteps() const override { return steps; }
    void clearProgress() override { ++cleared; }
    void reportGeneration(Algorithm& algorithm, BasicIndividual& best, std::uint32_t counter) override {
        reports.push_back({best.fitness(), counter, best.chromosome().symbols()});
        // The hook runs after the push, so inside it reports.size() already counts the current
        // generation.
        if (onReport) onReport(algorithm, best);
    }

    std::atomic<bool> running{true};
    std::uint32_t steps = 10;
    int cleared = 0;
    std::vector<Report> reports;
    std::function<void(Algorithm&, BasicIndividual&)> onReport;
};

// 40 cases over the 21 terminals; the target is a & ~b, which a rule can match.
std::vector<TrainingCase> Cases() {
    std::vector<TrainingCase> cases;
    // 40 cases, each with 21 inputs of 0 or 1, taken from the parity of (k*7 + t*3)/5 in integer
    // division.
    for (int k = 0; k < 40; ++k) {
        TrainingCase c;
        // Worked case: k = 1 gives input 0 = 7/5 % 2 = 1 and input 1 = 10/5 % 2 = 0.
        for (int t = 0; t < 21; ++t) c.inputs.push_back(double((k * 7 + t * 3) / 5 % 2));
        // The target is 1 only when input 0 is 1 and input 1 is 0, so k = 1 has price 1.
        c.price = float(c.inputs[0] == 1.0 && c.inputs[1] == 0.0);
        c.date = 20240101 + k;
        // Only the final case is flagged as last.
        c.last = k == 39;
        cases.push_back(c);
    }
    return cases;
}

// Defaults are 30 individuals, the first 3 of which are elite, each made by the factory for T.
template <typename T>
std::unique_ptr<Population> MakePopulation(std::uint16_t size = 30, std::uint16_t elite = 3) {
    return std::make_unique<Population>(size, elite, std::make_unique<GEP::TypedIndividualFactory<T>>());
}

using AlgorithmTest = EngineTest;

// With steps = 10 the run is expected to report counters 0 through 10, eleven reports, and to end
// when the counter reaches steps. clearProgress is expected once for the single test run.
TEST_F(AlgorithmTest, StopsAfterTheStagnationLimitIsReached) {
    auto population = MakePopulation<ConstantIndividual>();
    RecordingContext context;
    context.steps = 10;
    Algorithm algorithm(*population, Cases(), {}, context);
    algorithm.setTestRuns(1);
    algorithm.run();
    ASSERT_EQ(context.reports.size(), 11u);
    for (std::uint32_t k = 0; k < 11; ++k) EXPECT_EQ(context.reports[k].counter, k);
    EXPECT_EQ(context.cleared, 1);
}

// With the flag already false, run is expected to produce no generation and to leave bestEver
// null.
TEST_F(AlgorithmTest, ClearedFlagProducesNoGeneration) {
    auto population = MakePopulation<MatchingIndividual>();
    RecordingContext context;
    context.running = false;
    Algorithm algorithm(*population, Cases(), {}, context);
    algorithm.setTestRuns(1);
    algorithm.run();
    EXPECT_TRUE(context.reports.empty());
    EXPECT_EQ(population->bestEver(), nullptr);
}

TEST_F(AlgorithmTest, FlagClearedDuringAGenerationEndsAfterIt) {
    auto population = MakePopulation<MatchingIndividual>();
    RecordingContext context;
    context.steps = 1000;
    // Clearing the flag on the third report must end the run after that generation, so keepRunning
    // has to be checked between generations and not only at the start.
    context.onReport = [&](Algorithm&, BasicIndividual&) {
        if (context.reports.size() == 3) context.running = false;
    };
    Algorithm algorithm(*population, Cases(), {}, context);
    algorithm.setTestRuns(1);
    algorithm.run();
    EXPECT_EQ(context.reports.size(), 3u);
}

// Runs a seeded evolution and checks the invariants after every generation.
std::vector<Report> SeededRun(std::uint32_t steps) {
    auto population = MakePopulation<MatchingIndividual>();
    RecordingContext context;
    context.steps = steps;
    context.onReport = [&](Algorithm& algorithm, BasicIndividual&) {
        Population& p = algorithm.population();
        // The elite are expected in the first eliteSize slots of the current generation, as
        // unchanged copies of p.elite().
        for (std::size_t i = 0; i < p.eliteSize(); ++i) {
            // The elite pass unchanged, and the deterministic fitness comes out the same again.
            EXPECT_EQ(p.individual(i).chromosome().symbols(), p.elite()[i]->chromosome().symbols());
            EXPECT_EQ(p.individual(i).fitness(), p.elite()[i]->fitness());
        }
        for (const auto& individual : p.currentGeneration()) {
            EXPECT_TRUE(individual->chromosome().isWellFormed()) << "function in a tail or symbol out of range";
        }
    };
    Algorithm algorithm(*population, Cases(), {}, context);
    algorithm.setTestRuns(2);
    algorithm.run();
    return context.reports;
}

// Counters are checked within each run, then the whole run is repeated after resetting the random
// engines and must match exactly.
TEST_F(AlgorithmTest, SeededRunInvariantsAndReproducibility) {
    const auto first = SeededRun(8);
    ASSERT_FALSE(first.empty());
    // The last report has counter 8, so the second run ended by reaching the stagnation limit.
    EXPECT_EQ(first.back().counter, 8u);
    for (std::size_t k = 1; k < first.size(); ++k) {
        // Counter 0 marks both the start of a run and a new best-ever. Skipping those reports
        // leaves only stagnant steps, where the best is unchanged and the counter rises by one.
        if (first[k].counter == 0) continue;  // a new test run starts afresh
        EXPECT_GE(first[k].bestFitness, first[k - 1].bestFitness);
        EXPECT_EQ(first[k].counter, first[k - 1].counter + 1) << "no better best-ever: the counter grows";
        EXPECT_EQ(first[k].bestFitness, first[k - 1].bestFitness);
    }
    // This compares the second run's last report with the first run's very first one.
    EXPECT_GT(first.back().bestFitness, first.front().bestFitness) << "a run improves on its first generation";

    // Restarting the engines with the fixture's fixed seed source makes the second run draw the
    // same numbers as the first.
    GEP::resetRandomEngines();
    const auto second = SeededRun(8);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(second[k].bestFitness, first[k].bestFitness);
        EXPECT_EQ(second[k].counter, first[k].counter);
        EXPECT_EQ(second[k].bestGenes, first[k].bestGenes);
    }
}

TEST_F(AlgorithmTest, ReplayBestSetsTheTerminalsOfEveryCase) {
    auto population = MakePopulation<MatchingIndividual>();
    RecordingContext context;
    const auto cases = Cases();
    Algorithm algorithm(*population, cases, {}, context);
    MatchingIndividual best;
    std::vector<int> dates;
    // The callback is expected once per case, with Chromosome's shared terminal values already set
    // to that case's inputs when it runs.
    algorithm.replayBest(best, [&](const TrainingCase& c) {
        EXPECT_EQ(GEP::Chromosome::terminalValues(), c.inputs);
        dates.push_back(c.date);
    });
    ASSERT_EQ(dates.size(), cases.size());
    // The first callback belongs to the first case.
    EXPECT_EQ(dates.front(), cases.front().date);
}

// Replaces evaluation with a fixed fitness equal to the number of cases, 40 here, without looking
// at any chromosome.
class CountingEvaluator : public GEP::GenerationEvaluator {
public:
    void evaluate(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases,
                  unsigned) override {
        ++calls;
        for (BasicIndividual* individual : individuals) individual->setFitness(double(cases.size()));
    }
    int calls = 0;
};

// s_processed staying 0 shows the individuals' own evaluation never runs once an evaluator is set.
// With steps = 2, the expected four calls cover the initial evaluation plus generations at
// counters 0, 1 and 2.
TEST_F(AlgorithmTest, EvaluatorSeamReplacesTheGenericPass) {
    auto population = MakePopulation<FailingIndividual>();
    RecordingContext context;
    context.steps = 2;
    CountingEvaluator evaluator;
    Algorithm algorithm(*population, Cases(), {}, context);
    algorithm.setTestRuns(1);
    algorithm.setEvaluator(&evaluator);
    FailingIndividual::s_processed = 0;
    algorithm.run();
    EXPECT_EQ(evaluator.calls, 4) << "the first evaluation and three generations";
    EXPECT_EQ(FailingIndividual::s_processed, 0u);
    EXPECT_EQ(context.reports.back().bestFitness, 40.0);
}

// The generic evaluation, counting the individuals it is given.
class CountingGenericEvaluator : public GEP::GenerationEvaluator {
public:
    // Records how many individuals each call receives, then hands them to the algorithm's own
    // generic evaluation. algorithm must be set before run starts.
    void evaluate(const std::vector<BasicIndividual*>& individuals, const std::vector<TrainingCase>& cases,
                  unsigned) override {
        counts.push_back(individuals.size());
        algorithm->evaluateGeneric(individuals, cases);
    }
    Algorithm* algorithm = nullptr;
    std::vector<std::size_t> counts;
};

// Runs the same seeded evolution twice, once re-evaluating everyone and once keeping fitness of
// unchanged individuals. Reports and final fitnesses must match, and the second run must evaluate
// fewer individuals.
TEST_F(AlgorithmTest, UnchangedIndividualsKeepTheirFitnessWithTheSameResults) {
    auto everyOne = MakePopulation<MatchingIndividual>();
    auto unchangedKept = MakePopulation<MatchingIndividual>();
    std::vector<Report> reports[2];
    CountingGenericEvaluator counters[2];
    for (int keep = 0; keep < 2; ++keep) {
        // Both runs must start from the same draws for their reports to be comparable.
        GEP::resetRandomEngines();
        auto& population = keep ? unchangedKept : everyOne;
        RecordingContext context;
        context.steps = 8;
        Algorithm algorithm(*population, Cases(), {}, context);
        algorithm.setTestRuns(1);
        algorithm.setKeepUnchangedFitness(keep == 1);
        counters[keep].algorithm = &algorithm;
        algorithm.setEvaluator(&counters[keep]);
        algorithm.run();
        reports[keep] = context.reports;
    }
    ASSERT_EQ(reports[1].size(), reports[0].size());
    for (std::size_t k = 0; k < reports[0].size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(reports[1][k].bestFitness, reports[0][k].bestFitness);
        EXPECT_EQ(reports[1][k].counter, reports[0][k].counter);
        EXPECT_EQ(reports[1][k].bestGenes, reports[0][k].bestGenes);
    }
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(unchangedKept->individual(i).fitness(), everyOne->individual(i).fitness());
    // The first evaluation takes everyone; later ones leave out at least the 3 elite copies.
    ASSERT_EQ(counters[1].counts.size(), counters[0].counts.size());
    EXPECT_EQ(counters[1].counts.front(), 30u);
    for (std::size_t k = 1; k < counters[1].counts.size(); ++k) {
        EXPECT_EQ(counters[0].counts[k], 30u);
        // 27 is the 30 individuals minus the 3 elite copies, which are always left out after the
        // first evaluation.
        EXPECT_LE(counters[1].counts[k], 27u);
    }
}

TEST_F(AlgorithmTest, ReinitialisationOfInvalidIndividuals) {
    // Invalid individuals that evaluate cleanly after one randomisation.
    auto population = MakePopulation<MatchingIndividual>(10, 1);
    RecordingContext context;
    Algorithm algorithm(*population, Cases(), {}, context);
    population->reset();
    // An invalid chromosome with a negative fitness is what reinitInvalid is expected to randomise
    // and evaluate again.
    population->individual(3).chromosome().setValid(false);
    population->individual(3).setFitness(-1);
    algorithm.reinitInvalid();
    EXPECT_TRUE(population->individual(3).chromosome().isValid());
    EXPECT_GE(population->individual(3).fitness(), 0.0);

    // Individuals that never become valid: the rounds are bounded.
    auto failing = MakePopulation<FailingIndividual>(4, 1);
    Algorithm stuck(*failing, Cases(), {}, context);
    failing->reset();
    for (std::size_t i = 0; i < 4; ++i) failing->individual(i).chromosome().setValid(false);
    FailingIndividual::s_processed = 0;
    stuck.reinitInvalid();
    // Expected work: every round evaluates each of the 4 invalid individuals over all 40 cases,
    // for kMaxReinitRounds rounds, and then stops.
    EXPECT_EQ(FailingIndividual::s_processed, std::size_t(Algorithm::kMaxReinitRounds) * 40 * 4);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(failing->individual(i).fitness(), 0.5);
}

// With no cases and steps = 1, two reports (counters 0 and 1) are expected, and the best fitness
// stays 0.
TEST_F(AlgorithmTest, NoTrainingCases) {
    auto population = MakePopulation<MatchingIndividual>();
    RecordingContext context;
    context.steps = 1;
    Algorithm algorithm(*population, {}, {}, context);
    algorithm.setTestRuns(1);
    algorithm.run();
    ASSERT_EQ(context.reports.size(), 2u);
    EXPECT_EQ(context.reports.back().bestFitness, 0.0);
}

}  // namespace
