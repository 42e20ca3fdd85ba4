/*
 * Connects the bitset rule evaluator to the engine's generation loop. CurrentBitRuleShape turns
 * the engine's shape and function names into bit operations. Create builds an evaluator over the
 * algorithm's training cases and returns nullptr when the shape or the cases do not fit. evaluate
 * sends each trader whose rule fits through the bitset path and gathers every other individual for
 * one generic call; replayLogged uses the same split for the logged replay of the best rule.
 * signals_ is one shared buffer, overwritten by each rule evaluation.
 */
#include "core/strategy/fast_generation_evaluator.h"

#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"

namespace GEP {

// Names are collected in function-set order so a function's index matches the shape's oneArg or
// twoArg entry. With no linking function the name is empty, which MakeBitRuleShape accepts only
// for a single gene.
std::optional<BitRuleShape> CurrentBitRuleShape() {
    std::vector<std::string> oneArg;
    for (const auto& f : oneArgFunctions()) oneArg.push_back(f->name());
    std::vector<std::string> twoArg;
    for (const auto& f : twoArgFunctions()) twoArg.push_back(f->name());
    const TwoArgFunction* link = linkingFunction();
    return MakeBitRuleShape(Chromosome::headLength(), Chromosome::geneLength(), Chromosome::numGenes(),
                            Chromosome::numTerminals(), oneArg, twoArg, link ? link->name() : std::string());
}

std::unique_ptr<FastGenerationEvaluator> FastGenerationEvaluator::Create(Algorithm& algorithm) {
    auto shape = CurrentBitRuleShape();
    if (!shape) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<FastGenerationEvaluator> evaluator(new FastGenerationEvaluator(algorithm, std::move(*shape)));
    // The shape can fit while the cases do not: any case with the wrong input count, or an input
    // other than 0.0 or 1.0, makes the evaluator unusable.
    if (!evaluator->rules_.usable()) return nullptr;
    return evaluator;
}

FastGenerationEvaluator::FastGenerationEvaluator(Algorithm& algorithm, BitRuleShape shape)
    : algorithm_(algorithm), rules_(algorithm.trainingCases(), std::move(shape)) {}

void FastGenerationEvaluator::evaluate(const std::vector<BasicIndividual*>& individuals,
                                       const std::vector<TrainingCase>& cases, unsigned /*generation*/) {
    // Compared by address: only the algorithm's own training-case vector, which the bitsets were
    // built from, takes the bitset path; an equal copy still goes the generic way.
    if (&cases != &algorithm_.trainingCases()) {
        algorithm_.evaluateGeneric(individuals, cases);
        return;
    }
    std::vector<BasicIndividual*> generic;
    for (BasicIndividual* individual : individuals) {
        auto* trader = dynamic_cast<TraderIndividual*>(individual);
        const auto& symbols = individual->chromosome().symbols();
        // signals_ is used by fitnessFromSignals right away and is overwritten by the next
        // individual.
        if (trader == nullptr || !rules_.evaluate(symbols.data(), symbols.size(), signals_)) {
            generic.push_back(individual);
            continue;
        }
        trader->fitnessFromSignals(rules_, signals_);
    }
    // One generic call for every leftover individual, skipped when all were handled here.
    if (!generic.empty()) algorithm_.evaluateGeneric(generic, cases);
}

void FastGenerationEvaluator::replayLogged(TraderIndividual& best, std::vector<TradeRecord>& log) {
    const auto& symbols = best.chromosome().symbols();
    // A rule the bitset form cannot read falls back to the engine's case-by-case logged replay.
    if (!rules_.evaluate(symbols.data(), symbols.size(), signals_)) {
        algorithm_.replayBest(best, [&](const TrainingCase& c) { best.processCaseLogged(c, log); });
        return;
    }
    // The reset comes first so the logged trades start from a fresh trading state.
    best.resetTrading();
    best.tradeSignalsLogged(rules_, signals_, log);
}

}  // namespace GEP
