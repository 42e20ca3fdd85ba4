// The interface of an indicator computation: parameters, lines and exactly
// three yes/no state series (1.0 or 0.0 per day).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The dividend-adjusted series a generator reads. The data hub passes its
// adjusted copies; tests pass their own.
struct IndicatorInput {
    const std::vector<float>& high;
    const std::vector<float>& low;
    const std::vector<float>& close;
    const std::vector<float>& volume;
};

class CIndicatorDataGenerator {
public:
    virtual ~CIndicatorDataGenerator() = default;

    virtual std::string GetName() const = 0;
    // Empties lines and states and pushes the new ones in the generator's order.
    virtual void Generate(const IndicatorInput& input) = 0;

    void SetParams(std::vector<float> params) { params_ = std::move(params); }
    std::vector<float> GetParams() const { return params_; }
    std::size_t GetLineCount() const { return lines_.size(); }
    // Copy of line n; empty when n is out of range.
    std::vector<float> GetLine(std::size_t n) const { return n < lines_.size() ? lines_[n] : std::vector<float>(); }
    std::vector<float> GetState(std::size_t j) const { return j < states_.size() ? states_[j] : std::vector<float>(); }
    std::size_t GetStateCount() const { return states_.size(); }

protected:
    std::vector<float> params_;
    std::vector<std::vector<float>> lines_;
    std::vector<std::vector<float>> states_;
};
