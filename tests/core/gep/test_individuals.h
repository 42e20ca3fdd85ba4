// Simple individuals for driving the population and the run loop.
#pragma once

#include <cstddef>

#include "core/gep/individual.h"

namespace geptest {

// Fitness: the number of cases on which the rule's value equals the case's
// price (a 0/1 target), so a run has something to improve.
class MatchingIndividual : public GEP::BasicIndividual {
public:
    void processCase(const TrainingCase& c, bool) override {
        if (chromosome_.evaluate() == double(c.price)) ++hits_;
    }
    double computeFitness(std::size_t, unsigned) override {
        fitness_ = hits_;
        resetTrading();
        return fitness_;
    }
    void resetTrading() override { hits_ = 0; }

private:
    int hits_ = 0;
};

// The same fitness whatever the rule: a run never improves after its first generation.
class ConstantIndividual : public GEP::BasicIndividual {
public:
    double computeFitness(std::size_t, unsigned) override { return fitness_ = 1.0; }
};

// Every evaluation fails.
class FailingIndividual : public GEP::BasicIndividual {
public:
    void processCase(const TrainingCase&, bool) override {
        ++s_processed;
        chromosome_.setValid(false);
    }
    double computeFitness(std::size_t, unsigned) override { return fitness_ = 0.5; }
    static inline std::size_t s_processed = 0;
};

}  // namespace geptest
