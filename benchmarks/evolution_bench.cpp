// One whole evolution on 1200 synthetic bars through the real indicator code
// (960 training days, EVOLUTE_STEPS 50), with fixed seeds, generic and fast
// rule evaluation side by side. Goals: the fast whole run at least 450x
// faster than the generic one, and its engine time under 0.2 s. The check:
// both runs give the same rule. A smoke run (--smoke) takes one seed and
// EVOLUTE_STEPS 3.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/gep/algorithm.h"
#include "core/gep/function_set.h"
#include "core/gep/population.h"
#include "core/gep/random_engines.h"
#include "core/strategy/fast_generation_evaluator.h"
#include "core/strategy/strategy_evolution.h"
#include "core/strategy/trader_individual.h"
#include "core/strategy/training_cases.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBars = 1200;
constexpr int kTrainingDays = 960;
// A smoke run uses only the first seed, 42.
const std::uint32_t kSeeds[] = {42u, 7u, 2024u};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// With n = 1200 dates, training covers dates[240] to dates[1199], the last 960 days, and
// verification shrinks to the final day. This needs at least 960 dates, which main ensures by
// requiring exactly kBars.
void SetUpContext(int evolutionSteps) {
    StrategyContext& c = g_DataCenter.Context();
    const auto& dates = g_DataCenter.Dates();
    const int n = static_cast<int>(dates.size());
    c.trainingFirstDay = dates[n - kTrainingDays];
    c.trainingLastDay = dates[n - 1];
    c.verificationFirstDay = c.verificationLastDay = dates[n - 1];
    c.evolutionSteps = evolutionSteps;
    c.minTrades = 10;
    c.maxTrades = 20;
    c.buyCharge = 0.001f;
    c.sellCharge = 0.002f;
    c.notifyWindow.reset();
}

struct RunFigures {
    int generations = 0;
    double seconds = 0;
    double bestFitness = 0;
    std::vector<std::int16_t> genes;
};

// The random engines are reset and the seed source is fixed on every call, so the generic and fast
// runs for one seed start from the same random state. keepRunning is set back to true before each
// run. The callback counts generations and keeps only the latest best fitness, and the rule is
// copied out of the context once the run returns.
RunFigures RunOnce(RuleEvaluation evaluation, std::uint32_t seed) {
    GEP::resetRandomEngines();
    GEP::setSeedSource([seed] { return seed; });
    g_DataCenter.Context().keepRunning = true;
    RunFigures figures;
    EvolutionOptions options;
    options.evaluation = evaluation;
    options.onGeneration = [&](double best) {
        ++figures.generations;
        figures.bestFitness = best;
    };
    const auto start = Clock::now();
    RunStrategyEvolution(options);
    figures.seconds = Seconds(start);
    figures.genes = g_DataCenter.Context().genes;
    return figures;
}

// The evaluation of one generation alone, without selection and operators.
class IdleRunContext : public GEP::RunContext {
public:
    // Reports no steps and stops at once, so the algorithm here only serves evaluate() calls and
    // reports no progress.
    bool keepRunning() const override { return false; }
    std::uint32_t evolutionSteps() const override { return 0; }
    void clearProgress() override {}
    void reportGeneration(GEP::Algorithm&, GEP::BasicIndividual&, std::uint32_t) override {}
};

// Builds one population of 100 rules over the training cases and times whole evaluations of it.
// The generic path is timed first with a null evaluator, then the fast evaluator; each figure is
// seconds per round averaged over its rounds.
void EvaluationOnly(int genericRounds, int fastRounds) {
    GEP::setSeedSource([] { return 42u; });
    SetUpRuleEngine(g_DataCenter.Context());
    const auto cases = BuildTrainingCases();
    GEP::Population population(100, 5, std::make_unique<GEP::TypedIndividualFactory<GEP::TraderIndividual>>());
    population.reset();
    IdleRunContext idle;
    GEP::Algorithm algorithm(population, cases, {}, idle);
    auto fast = GEP::FastGenerationEvaluator::Create(algorithm);

    auto time = [&](GEP::GenerationEvaluator* evaluator, int rounds) {
        algorithm.setEvaluator(evaluator);
        const auto start = Clock::now();
        for (int r = 0; r < rounds; ++r) {
            // Trading state is reset before every round, so each round evaluates the same
            // population from the same start.
            population.resetTrading();
            algorithm.evaluate(algorithm.trainingCases());
        }
        return Seconds(start) / rounds;
    };
    const double generic = time(nullptr, genericRounds);
    const double quick = time(fast.get(), fastRounds);
    // One evaluation covers 100 rules times the case count: with 960 cases that is 96,000
    // rule-days, so 1 ms per evaluation reads as 96 M rule-days/s.
    const double ruleDays = 100.0 * static_cast<double>(cases.size());
    std::printf("evaluation of one generation (100 rules x %zu days):\n", cases.size());
    std::printf("  generic %10.3f ms  %8.2f M rule-days/s\n", generic * 1e3, ruleDays / generic / 1e6);
    std::printf("  fast    %10.3f ms  %8.2f M rule-days/s  (%.0fx)\n", quick * 1e3, ruleDays / quick / 1e6,
                generic / quick);
    GEP::clearFunctions();
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::IsSmokeRun(argc, argv);
    const int steps = smoke ? 3 : 50;
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    if (!testsupport::OpenFixtureDatabase()) return 1;
    testsupport::AddDailyBars("SZ", "000001", testsupport::RandomWalkBarLines(kBars, 20000101, 1106));
    int status = 1;
    // The exact count matters because SetUpContext indexes back kTrainingDays from the end of the
    // dates.
    if (g_DataCenter.LoadStock("000001", "SZ") && static_cast<int>(g_DataCenter.Dates().size()) == kBars) {
        SetUpContext(steps);
        std::printf("%d bars, %d training days, EVOLUTE_STEPS %d, population 100\n", kBars, kTrainingDays, steps);
        EvaluationOnly(smoke ? 1 : 20, smoke ? 10 : 2000);
        bool same = true;
        for (std::uint32_t seed : kSeeds) {
            const RunFigures generic = RunOnce(RuleEvaluation::Generic, seed);
            const RunFigures fast = RunOnce(RuleEvaluation::Fast, seed);
            const int cases = g_DataCenter.Context().trainingCaseCount;
            // Every generation evaluates the population once, plus the initial evaluation.
            auto ruleDays = [&](const RunFigures& f) { return 100.0 * cases * (f.generations + 1) / f.seconds; };
            std::printf("seed %u: best fitness %.6f\n", seed, fast.bestFitness);
            for (const auto* f : {&generic, &fast}) {
                std::printf("  %-7s %4d generations  run %8.3f s  %8.3f ms/generation  %8.2f M rule-days/s\n",
                            f == &generic ? "generic" : "fast", f->generations, f->seconds,
                            f->seconds / f->generations * 1e3, ruleDays(*f) / 1e6);
            }
            // Fitness is compared with ==, with no tolerance, and the genes must match element for
            // element.
            const bool identical = generic.generations == fast.generations && generic.bestFitness == fast.bestFitness &&
                                   generic.genes == fast.genes;
            same = same && identical;
            std::printf("  whole run %.0fx faster (goal 450x), runs %s\n", generic.seconds / fast.seconds,
                        identical ? "identical" : "DIFFER");
            if (smoke) break;
        }
        // Status 2 marks runs whose rules differ, and 1 marks a failed setup.
        status = same ? 0 : 2;
    } else {
        std::printf("could not set up the benchmark database\n");
    }
    g_Database.Close();
    return status;
}
