// An individual of the evolution: a chromosome with its fitness. Concrete
// individuals override processCase and computeFitness; the population makes
// and copies them through an IndividualFactory.
#pragma once

#include <cstddef>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "core/gep/chromosome.h"
#include "core/gep/training_case.h"

namespace GEP {

template <typename FitnessType, typename ValueType>
class Individual {
public:
    using fitness_type = FitnessType;
    using value_type = ValueType;

    Individual() = default;
    Individual(const Individual&) = default;
    Individual& operator=(const Individual&) = default;
    virtual ~Individual() = default;

    // One training case; the flag is reserved and the engine passes false.
    virtual void processCase(const TrainingCase& /*trainingCase*/, bool /*flag*/) {}
    // Ends an evaluation over caseCount cases: computes, stores and returns the fitness.
    virtual FitnessType computeFitness(std::size_t /*caseCount*/, unsigned /*generation*/) { return FitnessType(0.0); }
    virtual void resetStatistics() {}
    // Puts the per-evaluation state back to its start before an evaluation.
    virtual void resetTrading() {}
    virtual std::string toString() const {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << "Individual: Fitness = " << fitness_ << "\n" << chromosome_.toString();
        return out.str();
    }

    FitnessType fitness() const { return fitness_; }
    void setFitness(FitnessType fitness) { fitness_ = fitness; }
    Chromosome& chromosome() { return chromosome_; }
    const Chromosome& chromosome() const { return chromosome_; }

protected:
    FitnessType fitness_ = FitnessType(0.0);
    Chromosome chromosome_;  // a default chromosome of the current shape
};

using BasicIndividual = Individual<double, double>;

// Makes the individuals of a population and their copies, all of one concrete type.
class IndividualFactory {
public:
    virtual ~IndividualFactory() = default;
    virtual std::unique_ptr<BasicIndividual> create() const = 0;
    virtual std::unique_ptr<BasicIndividual> copy(const BasicIndividual& original) const = 0;
};

// The factory for a concrete individual type T (default- and copy-constructible).
template <typename T>
class TypedIndividualFactory : public IndividualFactory {
public:
    std::unique_ptr<BasicIndividual> create() const override { return std::make_unique<T>(); }
    std::unique_ptr<BasicIndividual> copy(const BasicIndividual& original) const override {
        return std::make_unique<T>(static_cast<const T&>(original));
    }
};

}  // namespace GEP
