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
        if (m_chromosome.evaluate() == double(c.price)) ++m_hits;
    }
    double computeFitness(std::size_t, unsigned) override {
        m_fitness = m_hits;
        resetTrading();
        return m_fitness;
    }
    void resetTrading() override { m_hits = 0; }

private:
    int m_hits = 0;
};

// The same fitness whatever the rule: a run never improves after its first generation.
class ConstantIndividual : public GEP::BasicIndividual {
public:
    double computeFitness(std::size_t, unsigned) override { return m_fitness = 1.0; }
};

// Every evaluation fails.
class FailingIndividual : public GEP::BasicIndividual {
public:
    void processCase(const TrainingCase&, bool) override {
        ++s_processed;
        m_chromosome.setValid(false);
    }
    double computeFitness(std::size_t, unsigned) override { return m_fitness = 0.5; }
    static inline std::size_t s_processed = 0;
};

}  // namespace geptest
