// The series functions every indicator line and state is built from. Their
// start-up values (what the oldest outputs are) are part of the contract:
// they decide the indicators of the oldest loaded bars and so the states the
// engine trains on. Each function empties `out` and fills it with exactly as
// many values as `in` holds.
#pragma once

#include <vector>

class CSimpleIndicator {
public:
    virtual ~CSimpleIndicator() = default;

    // Simple moving average by running update; the first N-1 values are 0.
    // N <= 0 or N > length gives all zeros.
    static void MA(int n, const std::vector<float>& in, std::vector<float>& out);
    // y(i) = 2 x(i) / (N+1) + (N-1) y(i-1) / (N+1), y(-1) = 0.
    // N <= 0 or N > length gives all zeros.
    static void EMA(int n, const std::vector<float>& in, std::vector<float>& out);
    // y(i) = M x(i) / N + (N-M) y(i-1) / N, y(-1) = 0.
    // N <= 0 or N > length gives all zeros.
    static void SMA(int n, int m, const std::vector<float>& in, std::vector<float>& out);
    // Extremes of the last N values, the window clipped at the series start.
    // N <= 1 gives a copy.
    static void HHV(int n, const std::vector<float>& in, std::vector<float>& out);
    static void LLV(int n, const std::vector<float>& in, std::vector<float>& out);
    // Mean absolute deviation over N; the first N-1 values repeat the first
    // full window. N <= 0 or N > length gives a copy.
    static void AVEDEV(int n, const std::vector<float>& in, std::vector<float>& out);
    // Population standard deviation over N, same start-up as AVEDEV.
    static void STD(int n, const std::vector<float>& in, std::vector<float>& out);
};
