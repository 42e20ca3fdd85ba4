// A population of rules: elitism with the count of generations without
// improvement, tournament selection and the eight genetic operators.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/gep/chromosome.h"
#include "core/gep/individual.h"
#include "core/gep/random_engines.h"

namespace GEP {

// Overrides the operator block's random draws (tests script them to check
// each operator and the order of its draws).
class OperatorDraws {
public:
    enum class Kind {
        OneArgIndex,
        TwoArgIndex,
        TerminalIndex,
        HeadPosition,
        GenePosition,
        GeneIndex,
        TransposonLength
    };
    virtual ~OperatorDraws() = default;
    virtual int index(Kind kind) = 0;
    virtual double unit() = 0;
};

class Population {
public:
    using IndividualPtr = std::unique_ptr<BasicIndividual>;

    // The random symbols and the eight operators. Reads the shape and the
    // function sets when constructed, so set those first.
    class Operators : public SymbolSource {
    public:
        Operators();

        static void seed();  // g_OperatorEngine from the clock

        Symbol headSymbol() override;
        Symbol terminalSymbol() override;
        Symbol oneArgSymbol();
        Symbol twoArgSymbol();
        double unit();  // a probability draw from g_UniformUnit

        void randomize(Chromosome& c) { c.randomize(*this); }
        void mutate(Chromosome& c);
        void invert(Chromosome& c);
        void transposeIS(Chromosome& c);
        void transposeRIS(Chromosome& c);
        void transposeGene(Chromosome& c);
        void recombineOnePoint(Chromosome& a, Chromosome& b);
        void recombineTwoPoint(Chromosome& a, Chromosome& b);
        void recombineGene(Chromosome& a, Chromosome& b);

        // The operators' effects for given draws.
        static void invertSegment(Chromosome& c, std::uint16_t gene, std::uint16_t start, std::uint16_t maxLength);
        // Copies up to n0 symbols from (sourceGene, sourcePosition), counted over the
        // whole chromosome, into the head of targetGene at position t.
        static void transpose(Chromosome& c, std::uint16_t sourceGene, std::uint16_t sourcePosition,
                              std::uint16_t targetGene, std::uint16_t t, std::uint16_t n0);
        // First head position from start on that holds a function; -1 when none.
        static int firstHeadFunction(const Chromosome& c, std::uint16_t gene, std::uint16_t start);
        static void swapGenes(Chromosome& c, std::uint16_t g1, std::uint16_t g2);
        static void exchangeOnePoint(Chromosome& a, Chromosome& b, std::uint16_t gene, std::uint16_t position);
        static void exchangeTwoPoint(Chromosome& a, Chromosome& b, std::uint16_t g1, std::uint16_t p1, std::uint16_t g2,
                                     std::uint16_t p2);
        static void exchangeGene(Chromosome& a, Chromosome& b, std::uint16_t gene);

        void setInversionLength(std::uint16_t length) { InversionLength = length; }
        void setTransposonLength(std::uint16_t length);
        std::uint16_t inversionLength() const { return InversionLength; }
        std::uint16_t transposonLength() const { return TransposonLength; }
        double oneArgShare() const { return oneArgShare_; }
        double functionProbability() const { return functionProbability_; }
        void setFunctionProbability(double p) { functionProbability_ = p; }

        // Null restores the Boost generators. The script is not owned.
        void setDraws(OperatorDraws* draws) { draws_ = draws; }

    private:
        int draw(OperatorDraws::Kind kind);

        SmallIntGenerator oneArgIndex_;
        SmallIntGenerator twoArgIndex_;
        SmallIntGenerator terminalIndex_;
        SmallIntGenerator headPosition_;
        SmallIntGenerator genePosition_;
        SmallIntGenerator geneIndex_;
        SmallIntGenerator transposonLength_;
        double functionProbability_ = 0.7;
        double oneArgShare_ = 0.0;
        std::uint16_t numOneArg_ = 0;
        std::uint16_t InversionLength = 4;
        std::uint16_t TransposonLength = 3;
        OperatorDraws* draws_ = nullptr;
    };

    // popSize >= 1; eliteSize is kept within [1, popSize].
    Population(std::uint16_t popSize, std::uint16_t eliteSize, std::unique_ptr<IndividualFactory> factory);
    Population(const Population&) = delete;
    Population& operator=(const Population&) = delete;

    static bool isBetter(const BasicIndividual& a, const BasicIndividual& b) { return a.fitness() > b.fitness(); }

    void nextGeneration();
    void reset();
    void resetTrading();

    void elitism();
    void tournamentSelection();
    void applyOneParentOperators();
    void applyTwoParentOperators();

    // Null before the first generation of a test run.
    BasicIndividual* bestEver() const { return bestEver_.get(); }
    std::uint32_t generationsWithoutImprovement() const { return generationsWithoutImprovement_; }
    std::uint16_t popSize() const { return PopSize; }
    std::uint16_t eliteSize() const { return EliteSize; }
    BasicIndividual& individual(std::size_t i) { return *current_[i]; }
    // Whether entry i of the current generation is an unchanged copy of an
    // individual of the generation before it (an elite copy, or a selection
    // that no operator touched), so its fitness from then still holds. False
    // for every entry after a reset.
    bool keepsFitness(std::size_t i) const { return keepsFitness_[i]; }
    const std::vector<IndividualPtr>& currentGeneration() const { return current_; }
    const std::vector<IndividualPtr>& nextGenerationList() const { return next_; }
    const std::vector<IndividualPtr>& elite() const { return elite_; }
    Operators& operators() { return operators_; }

    void setMutationProbability(double p) { MutationProbability = p; }
    void setInversionProbability(double p) { InversionProbability = p; }
    void setTranspositionISProbability(double p) { TranspositionISProbability = p; }
    void setTranspositionRISProbability(double p) { TranspositionRISProbability = p; }
    void setTranspositionGeneProbability(double p) { TranspositionGeneProbability = p; }
    void setOnePointCrossoverProbability(double p) { OnePointCrossoverProbability = p; }
    void setTwoPointCrossoverProbability(double p) { TwoPointCrossoverProbability = p; }
    void setGenePointCrossoverProbability(double p) { GenePointCrossoverProbability = p; }
    void setInversionLength(std::uint16_t length) { operators_.setInversionLength(length); }
    void setTransposonLength(std::uint16_t length) { operators_.setTransposonLength(length); }

    // Upper bound on redraws when both tournament candidates are invalid; at the
    // bound the fitter candidate wins regardless of validity.
    static constexpr int kMaxTournamentRedraws = 1000;

private:
    IndividualPtr copyOf(const BasicIndividual& original) const { return factory_->copy(original); }

    std::uint32_t generationsWithoutImprovement_ = 0;
    std::uint16_t PopSize;
    std::uint16_t EliteSize;
    std::unique_ptr<IndividualFactory> factory_;
    std::vector<IndividualPtr> current_;
    std::vector<IndividualPtr> next_;
    std::vector<IndividualPtr> elite_;
    std::vector<bool> keepsFitness_;  // per entry of the current generation
    std::vector<bool> nextKeepsFitness_;
    IndividualPtr bestEver_;
    Operators operators_;
    double MutationProbability = 0.1;
    double InversionProbability = 0.1;
    double TranspositionISProbability = 0.1;
    double TranspositionRISProbability = 0.1;
    double TranspositionGeneProbability = 0.1;
    double OnePointCrossoverProbability = 0.2;
    double TwoPointCrossoverProbability = 0.3;
    double GenePointCrossoverProbability = 0.2;
};

}  // namespace GEP
