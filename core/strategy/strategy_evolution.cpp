/*
 * Runs one evolution on the worker thread. It sets up the engine's global function sets and shape,
 * then builds a population of trader individuals with fixed operator rates and the training and
 * verification cases. It optionally installs the bitset evaluator and runs the algorithm.
 * Afterwards it stores the best rule's genes and replays its signals. StrategyRunContext connects
 * the engine's callbacks to the shared StrategyContext: the stop flag, the step count, and the
 * progress, trade list and counter for each report.
 */
#include "core/strategy/strategy_evolution.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/data/data_center.h"
#include "core/gep/algorithm.h"
#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"
#include "core/gep/population.h"
#include "core/strategy/fast_generation_evaluator.h"
#include "core/strategy/strategy_signals.h"
#include "core/strategy/trader_individual.h"
#include "core/strategy/training_cases.h"
#include "platform/report_messages.h"

namespace {

// Clamps to [minimum, 65535]: a size of 0 becomes 1, and 100000 becomes 65535.
std::uint16_t ClampToUint16(int value, int minimum) {
    return static_cast<std::uint16_t>(std::clamp(value, minimum, int{std::numeric_limits<std::uint16_t>::max()}));
}

// Binds the engine's run loop to the strategy context.
class StrategyRunContext : public GEP::RunContext {
public:
    StrategyRunContext(StrategyContext& context, const EvolutionOptions& options)
        : context_(context), options_(options) {}

    void setFastEvaluator(GEP::FastGenerationEvaluator* evaluator) { fast_ = evaluator; }

    // Read on every call, so setting keepRunning to false from another thread stops the run.
    bool keepRunning() const override { return context_.keepRunning.load(); }
    std::uint32_t evolutionSteps() const override {
        // Negative step counts become 0.
        return static_cast<std::uint32_t>(std::max(context_.evolutionSteps, 0));
    }
    void clearProgress() override { context_.progress.clear(); }

    void reportGeneration(GEP::Algorithm& algorithm, GEP::BasicIndividual& best,
                          std::uint32_t generationsWithoutImprovement) override {
        // The cast relies on the population being built with the TraderIndividual factory.
        auto& trader = static_cast<GEP::TraderIndividual&>(best);
        // The list is built aside and handed over whole, so the receiver never
        // sees it half written.
        std::vector<TradeRecord> trades;
        // The fast replay runs when an evaluator was installed. Otherwise the engine replays case
        // by case. Both fill the same local list.
        if (fast_ != nullptr) {
            fast_->replayLogged(trader, trades);
        } else {
            algorithm.replayBest(trader, [&](const TrainingCase& c) { trader.processCaseLogged(c, trades); });
        }
        context_.trades = std::move(trades);
        // Progress grows by one win ratio per generation.
        context_.progress.push_back(static_cast<float>(trader.winRatio()));
        // Capped so the conversion to int cannot overflow.
        context_.generationsWithoutImprovement =
            static_cast<int>(std::min<std::uint32_t>(generationsWithoutImprovement, std::numeric_limits<int>::max()));
        if (options_.onGeneration) options_.onGeneration(trader.fitness());
        // Sent only after trades, progress and the counter are all in place.
        platform::SendReport(context_.notifyWindow, platform::WM_EVOLUTION_PROGRESS, 0, 0);
    }

private:
    StrategyContext& context_;
    const EvolutionOptions& options_;
    GEP::FastGenerationEvaluator* fast_ = nullptr;
};

// Fixed rates for every run. IS transposition is switched off.
void SetRunRates(GEP::Population& population) {
    population.setInversionLength(4);
    population.setTransposonLength(3);
    population.setMutationProbability(0.1);
    population.setInversionProbability(0.2);
    population.setTranspositionISProbability(0.0);
    population.setTranspositionRISProbability(0.1);
    population.setTranspositionGeneProbability(0.1);
    population.setOnePointCrossoverProbability(0.3);
    population.setTwoPointCrossoverProbability(0.3);
    population.setGenePointCrossoverProbability(0.3);
}

}  // namespace

void SetUpRuleEngine(StrategyContext& context) {
    // The context keeps the same linking name that the engine uses.
    context.linkingFunction = "&";
    GEP::setLinkingFunction("&");
    GEP::setOneArgFunctions("~");
    GEP::setTwoArgFunctions("& |");
    // The 21 terminal values are only placeholders. Each case or day sets the real values.
    GEP::Chromosome::setTerminals(std::vector<double>(kRuleTerminals, 0.0));
    // The tail length follows from the function sets, so they come first.
    GEP::Chromosome::setHeadLength(kRuleHeadLength);
    GEP::Chromosome::setNumGenes(kRuleGenes);
}

unsigned RunStrategyEvolution(void* /*parameter*/) { return RunStrategyEvolution(EvolutionOptions{}); }

unsigned RunStrategyEvolution(const EvolutionOptions& options) {
    StrategyContext& context = g_DataCenter.Context();
    context.saved = 0;
    SetUpRuleEngine(context);

    // Both sizes are clamped to at least 1 and at most 65535.
    auto population =
        std::make_unique<GEP::Population>(ClampToUint16(context.populationSize, 1), ClampToUint16(context.eliteSize, 1),
                                          std::make_unique<GEP::TypedIndividualFactory<GEP::TraderIndividual>>());
    SetRunRates(*population);

    std::vector<TrainingCase> training = BuildTrainingCases();
    std::vector<TrainingCase> verification = BuildVerificationCases();

    StrategyRunContext runContext(context, options);
    auto algorithm =
        std::make_unique<GEP::Algorithm>(*population, std::move(training), std::vector<TrainingCase>(), runContext);
    algorithm->setVerificationCases(std::move(verification));
    // Negative steps give 0 generations.
    algorithm->setGenerations(static_cast<unsigned>(std::max(context.evolutionSteps, 0)));
    algorithm->setTestRuns(1);

    std::unique_ptr<GEP::FastGenerationEvaluator> fast;
    // Create may return nullptr. Both setters then receive null, and the run is fully generic.
    if (options.evaluation == RuleEvaluation::Fast) fast = GEP::FastGenerationEvaluator::Create(*algorithm);
    algorithm->setEvaluator(fast.get());
    runContext.setFastEvaluator(fast.get());
    // A rule's fitness follows from its genes and the training cases alone.
    algorithm->setKeepUnchangedFitness(options.evaluation == RuleEvaluation::Fast);

    algorithm->run();

    // Genes are stored and signals replayed only when the run produced a best individual.
    if (const GEP::BasicIndividual* best = population->bestEver()) {
        context.genes = best->chromosome().symbols();
        context.geneCount = GEP::Chromosome::numGenes();
        context.geneLength = GEP::Chromosome::geneLength();
        // The functions are cleared here, and ComputeStrategySignals sets the engine up again
        // itself.
        GEP::clearFunctions();
        ComputeStrategySignals(0);
    }

    // Sent after run() returns, so it also follows a stopped run.
    platform::SendReport(context.notifyWindow, platform::WM_EVOLUTION_DONE, 0, 0);
    // The evaluator holds a reference to the algorithm, and the algorithm was built on the
    // population, so they are released in that order.
    fast.reset();
    algorithm.reset();
    population.reset();
    return 0;
}

EvolutionSnapshot TakeEvolutionSnapshot(const StrategyContext& context) {
    return EvolutionSnapshot{context.trades, context.progress, context.generationsWithoutImprovement};
}
