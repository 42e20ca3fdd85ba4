#include "core/indicators/simple_indicator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

namespace {

// True when a window of n cannot be applied to len values; the averages then
// give zeros and the deviations a copy rather than reading out of bounds.
bool WindowUnusable(int n, std::size_t len) { return n <= 0 || static_cast<std::size_t>(n) > len; }

float WindowMean(const std::vector<float>& in, std::size_t last, int n) {
    float sum = 0.0f;
    for (std::size_t j = last + 1 - n; j <= last; ++j) sum += in[j];
    return sum / n;
}

// Fills the first n-1 outputs with the first full-window value.
void RepeatFirstFullWindow(int n, std::vector<float>& out) {
    std::fill(out.begin(), out.begin() + (n - 1), out[n - 1]);
}

template <typename Better>
void WindowExtreme(int n, const std::vector<float>& in, std::vector<float>& out, Better better) {
    out.assign(in.begin(), in.end());
    if (n <= 1) return;
    for (std::size_t i = 0; i < in.size(); ++i) {
        std::size_t first = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
        float best = in[first];
        for (std::size_t j = first + 1; j <= i; ++j) {
            if (better(in[j], best)) best = in[j];
        }
        out[i] = best;
    }
}

}  // namespace

void CSimpleIndicator::MA(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float sum = 0.0f;
    for (int j = 0; j < n; ++j) sum += in[j];
    out[n - 1] = sum / n;
    for (std::size_t i = n; i < in.size(); ++i) {
        // N y(i-1) + x(i) in double, minus x(i-N), rounded to single, then / N.
        const double grown = static_cast<double>(n) * out[i - 1] + in[i];
        const float shifted = static_cast<float>(grown - in[i - n]);
        out[i] = shifted / n;
    }
}

void CSimpleIndicator::EMA(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float prev = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        prev = 2.0f * in[i] / static_cast<float>(n + 1) + static_cast<float>(n - 1) * prev / static_cast<float>(n + 1);
        out[i] = prev;
    }
}

void CSimpleIndicator::SMA(int n, int m, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.size(), 0.0f);
    if (WindowUnusable(n, in.size())) return;
    float prev = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        prev = static_cast<float>(m) * in[i] / static_cast<float>(n) +
               static_cast<float>(n - m) * prev / static_cast<float>(n);
        out[i] = prev;
    }
}

void CSimpleIndicator::HHV(int n, const std::vector<float>& in, std::vector<float>& out) {
    WindowExtreme(n, in, out, std::greater<float>());
}

void CSimpleIndicator::LLV(int n, const std::vector<float>& in, std::vector<float>& out) {
    WindowExtreme(n, in, out, std::less<float>());
}

void CSimpleIndicator::AVEDEV(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.begin(), in.end());
    if (WindowUnusable(n, in.size())) return;
    for (std::size_t i = n - 1; i < in.size(); ++i) {
        const float mean = WindowMean(in, i, n);
        float sum = 0.0f;
        for (std::size_t j = i + 1 - n; j <= i; ++j) sum += std::fabs(in[j] - mean);
        out[i] = sum / n;
    }
    RepeatFirstFullWindow(n, out);
}

void CSimpleIndicator::STD(int n, const std::vector<float>& in, std::vector<float>& out) {
    out.assign(in.begin(), in.end());
    if (WindowUnusable(n, in.size())) return;
    for (std::size_t i = n - 1; i < in.size(); ++i) {
        const float mean = WindowMean(in, i, n);
        float sum = 0.0f;
        for (std::size_t j = i + 1 - n; j <= i; ++j) {
            // Each square in double, added to the single-precision sum.
            const double diff = in[j] - mean;
            sum = static_cast<float>(sum + diff * diff);
        }
        out[i] = std::sqrt(sum / n);
    }
    RepeatFirstFullWindow(n, out);
}
