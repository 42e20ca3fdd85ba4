// The running averages, advanced one value at a time. Each is a dependency
// chain bound by the latency of its divisions; a generator that advances
// several in one loop lets the CPU overlap them. CSimpleIndicator's averages
// are built on the same steps, so both give the same bits. Internal to the
// indicators library.
#pragma once

#include <cstddef>
#include <vector>

namespace indicators {

// True when a window of n cannot be applied to len values; the averages then
// give zeros and the deviations a copy rather than reading out of bounds.
inline bool WindowUnusable(int n, std::size_t len) { return n <= 0 || static_cast<std::size_t>(n) > len; }

// Moving average of one series; At is called for i = 0, 1, 2, ... in turn.
class MovingAverage {
public:
    MovingAverage(int n, const std::vector<float>& in)
        : n_(WindowUnusable(n, in.size()) ? 0 : static_cast<std::size_t>(n)), in_(in.data()) {}

    float At(std::size_t i) {
        if (i + 1 < n_ || n_ == 0) return 0.0f;
        if (i + 1 == n_) {
            float sum = 0.0f;
            for (std::size_t j = 0; j < n_; ++j) sum += in_[j];
            return prev_ = sum / static_cast<float>(n_);
        }
        // N y(i-1) + x(i) in double, minus x(i-N), rounded to single, then / N.
        const double grown = static_cast<double>(n_) * prev_ + in_[i];
        const float shifted = static_cast<float>(grown - in_[i - n_]);
        return prev_ = shifted / static_cast<float>(n_);
    }

private:
    std::size_t n_;  // 0 when unusable
    const float* in_;
    float prev_ = 0.0f;
};

// y(i) = weight x(i) / divisor + keep y(i-1) / divisor with y(-1) = 0; an
// unusable window gives zeros.
class WeightedAverage {
public:
    // y(i) = 2 x(i) / (N+1) + (N-1) y(i-1) / (N+1).
    static WeightedAverage Ema(int n, std::size_t len) {
        return WindowUnusable(n, len) ? WeightedAverage() : WeightedAverage(2, n - 1, n + 1);
    }
    // y(i) = M x(i) / N + (N-M) y(i-1) / N.
    static WeightedAverage Sma(int n, int m, std::size_t len) {
        return WindowUnusable(n, len) ? WeightedAverage() : WeightedAverage(m, n - m, n);
    }

    float Next(float x) {
        if (!usable_) return 0.0f;
        return prev_ = weight_ * x / divisor_ + keep_ * prev_ / divisor_;
    }

private:
    WeightedAverage() = default;
    WeightedAverage(int weight, int keep, int divisor)
        : weight_(static_cast<float>(weight)),
          keep_(static_cast<float>(keep)),
          divisor_(static_cast<float>(divisor)),
          usable_(true) {}

    float weight_ = 0.0f, keep_ = 0.0f, divisor_ = 1.0f;
    bool usable_ = false;
    float prev_ = 0.0f;
};

}  // namespace indicators
