#include "core/strategy/fast_generation_evaluator.h"

#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"

namespace GEP {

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
    std::unique_ptr<FastGenerationEvaluator> evaluator(new FastGenerationEvaluator(algorithm, std::move(*shape)));
    if (!evaluator->m_rules.usable()) return nullptr;
    return evaluator;
}

FastGenerationEvaluator::FastGenerationEvaluator(Algorithm& algorithm, BitRuleShape shape)
    : m_algorithm(algorithm), m_rules(algorithm.trainingCases(), std::move(shape)) {}

void FastGenerationEvaluator::evaluate(const std::vector<BasicIndividual*>& individuals,
                                       const std::vector<TrainingCase>& cases, unsigned /*generation*/) {
    if (&cases != &m_algorithm.trainingCases()) {
        m_algorithm.evaluateGeneric(individuals, cases);
        return;
    }
    std::vector<BasicIndividual*> generic;
    for (BasicIndividual* individual : individuals) {
        auto* trader = dynamic_cast<TraderIndividual*>(individual);
        const auto& symbols = individual->chromosome().symbols();
        if (trader == nullptr || !m_rules.evaluate(symbols.data(), symbols.size(), m_signals)) {
            generic.push_back(individual);
            continue;
        }
        trader->fitnessFromSignals(m_rules, m_signals);
    }
    if (!generic.empty()) m_algorithm.evaluateGeneric(generic, cases);
}

void FastGenerationEvaluator::replayLogged(TraderIndividual& best, std::vector<TradeRecord>& log) {
    const auto& symbols = best.chromosome().symbols();
    if (!m_rules.evaluate(symbols.data(), symbols.size(), m_signals)) {
        m_algorithm.replayBest(best, [&](const TrainingCase& c) { best.processCaseLogged(c, log); });
        return;
    }
    best.resetTrading();
    best.tradeSignalsLogged(m_rules, m_signals, log);
}

}  // namespace GEP
