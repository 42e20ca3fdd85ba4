// A script of the operator block's random draws: each draw must be the next
// step of the script, of the kind the script names.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "core/gep/population.h"

namespace geptest {

using Kind = GEP::OperatorDraws::Kind;

// One scripted draw: isUnit marks a probability, value holds either the probability or an index
// held as a double.
struct DrawStep {
    bool isUnit;
    Kind kind;
    double value;
};

// unit() never reads the kind of a step, so U fills it with an arbitrary one.
inline DrawStep U(double value) { return {true, Kind::GeneIndex, value}; }
inline DrawStep Gene(int value) { return {false, Kind::GeneIndex, double(value)}; }
inline DrawStep GenePos(int value) { return {false, Kind::GenePosition, double(value)}; }
inline DrawStep HeadPos(int value) { return {false, Kind::HeadPosition, double(value)}; }
inline DrawStep Term(int value) { return {false, Kind::TerminalIndex, double(value)}; }
inline DrawStep One(int value) { return {false, Kind::OneArgIndex, double(value)}; }
inline DrawStep Two(int value) { return {false, Kind::TwoArgIndex, double(value)}; }
inline DrawStep Transposon(int value) { return {false, Kind::TransposonLength, double(value)}; }

class ScriptedDraws : public GEP::OperatorDraws {
public:
    explicit ScriptedDraws(std::deque<DrawStep> steps) : steps_(std::move(steps)) {}

    // A step of the wrong sort records a non-fatal failure but still returns its value, truncated
    // to int, so the operator run goes on and later mismatches are reported too.
    int index(Kind kind) override {
        const DrawStep step = next();
        EXPECT_FALSE(step.isUnit) << "an index drawn where the script has a probability";
        EXPECT_EQ(int(step.kind), int(kind)) << "index of another kind drawn";
        return int(step.value);
    }
    double unit() override {
        const DrawStep step = next();
        EXPECT_TRUE(step.isUnit) << "a probability drawn where the script has an index";
        return step.value;
    }
    // Tests require 0 after a run, which proves every scripted step was used.
    std::size_t left() const { return steps_.size(); }

private:
    DrawStep next() {
        if (steps_.empty()) {
            ADD_FAILURE() << "more draws than the script holds";
            // Past the end of the script it returns 0.999, which fires no operator whose rate is
            // at most 0.999.
            return U(0.999);
        }
        DrawStep step = steps_.front();
        steps_.pop_front();
        return step;
    }
    std::deque<DrawStep> steps_;
};

}  // namespace geptest
