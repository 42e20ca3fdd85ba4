#include "core/indicators/simple_indicator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "core/indicators/running_averages.h"

using indicators::WindowUnusable;

namespace {

// Window positions are worked in blocks side by side: each keeps its own sums,
// added in the same order as it would alone, but the independent chains
// overlap in the CPU instead of waiting on one another.
constexpr std::size_t kBlock = 8;
// STD's sum goes to double and back at every step, a longer chain, so more
// positions run side by side.
constexpr std::size_t kStdBlock = 16;

// `first` points at the oldest value of the first window of the block; the
// windows of its B positions start at first[0] ... first[B-1].
template <std::size_t B>
void BlockMeans(const float* first, int n, float (&mean)[B]) {
    float sum[B] = {};
    for (int j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < B; ++k) sum[k] += first[j + k];
    }
    for (std::size_t k = 0; k < B; ++k) mean[k] = sum[k] / n;
}

template <std::size_t B>
void AvedevBlock(const float* first, int n, float* out) {
    float mean[B];
    BlockMeans(first, n, mean);
    float sum[B] = {};
    for (int j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < B; ++k) sum[k] += std::fabs(first[j + k] - mean[k]);
    }
    for (std::size_t k = 0; k < B; ++k) out[k] = sum[k] / n;
}

template <std::size_t B>
void StdBlock(const float* first, int n, float* out) {
    float mean[B];
    BlockMeans(first, n, mean);
    float sum[B] = {};
    for (int j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < B; ++k) {
            // Each square in double, added to the single-precision sum.
            const double diff = first[j + k] - mean[k];
            sum[k] = static_cast<float>(sum[k] + diff * diff);
        }
    }
    for (std::size_t k = 0; k < B; ++k) out[k] = std::sqrt(sum[k] / n);
}

// Every full window in blocks, the rest one by one; the first n-1 outputs
// then repeat the first full-window value.
template <std::size_t B, void (*Blocked)(const float*, int, float*), void (*Single)(const float*, int, float*)>
void FullWindows(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.begin(), in.end());
    if (WindowUnusable(n, in.size())) return;
    std::size_t i = n - 1;
    for (; i + B <= in.size(); i += B) Blocked(&in[i + 1 - n], n, &out[i]);
    for (; i < in.size(); ++i) Single(&in[i + 1 - n], n, &out[i]);
    std::fill(out.begin(), out.begin() + (n - 1), out[n - 1]);
}

template <std::size_t B, typename Better>
void ExtremeBlock(const float* first, int n, float* out, Better better) {
    float best[B];
    for (std::size_t k = 0; k < B; ++k) best[k] = first[k];
    for (int j = 1; j < n; ++j) {
        for (std::size_t k = 0; k < B; ++k) best[k] = better(first[j + k], best[k]) ? first[j + k] : best[k];
    }
    for (std::size_t k = 0; k < B; ++k) out[k] = best[k];
}

template <typename Better>
void WindowExtreme(int n, const std::vector<float>& in, std::vector<float>& out, Better better) {
    out.assign(in.begin(), in.end());
    if (n <= 1) return;
    const std::size_t len = in.size(), full = static_cast<std::size_t>(n) - 1;
    // Windows clipped at the series start, from its first value.
    for (std::size_t i = 1; i < std::min(full, len); ++i) {
        out[i] = better(in[i], out[i - 1]) ? in[i] : out[i - 1];
    }
    std::size_t i = full;
    for (; i + kBlock <= len; i += kBlock) ExtremeBlock<kBlock>(&in[i - full], n, &out[i], better);
    for (; i < len; ++i) ExtremeBlock<1>(&in[i - full], n, &out[i], better);
}

}  // namespace

void CSimpleIndicator::MA(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.resize(in.size());
    indicators::MovingAverage average(n, in);
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = average.At(i);
}

void CSimpleIndicator::EMA(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.resize(in.size());
    auto average = indicators::WeightedAverage::Ema(n, in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = average.Next(in[i]);
}

void CSimpleIndicator::SMA(int n, int m, const std::vector<float>& in, std::vector<float>& out) {
    out.resize(in.size());
    auto average = indicators::WeightedAverage::Sma(n, m, in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = average.Next(in[i]);
}

void CSimpleIndicator::HHV(int n, const std::vector<float>& in, std::vector<float>& out) {
    WindowExtreme(n, in, out, std::greater<float>());
}

void CSimpleIndicator::LLV(int n, const std::vector<float>& in, std::vector<float>& out) {
    WindowExtreme(n, in, out, std::less<float>());
}

void CSimpleIndicator::AVEDEV(int n, const std::vector<float>& in, std::vector<float>& out) {
    FullWindows<kBlock, AvedevBlock<kBlock>, AvedevBlock<1>>(n, in, out);
}

void CSimpleIndicator::STD(int n, const std::vector<float>& in, std::vector<float>& out) {
    FullWindows<kStdBlock, StdBlock<kStdBlock>, StdBlock<1>>(n, in, out);
}
