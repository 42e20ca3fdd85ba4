// One trading day of the back-test: the states at the close of day k decide,
// the case trades at the open of day k + 1.
#pragma once

#include <vector>

struct TrainingCase {
    std::vector<double> inputs;  // the terminal values, 1.0 or 0.0, in terminal order
    int date = 0;                // yyyymmdd of day k + 1
    float price = 0.0f;          // dividend-adjusted open of day k + 1
    int last = 0;                // 1 on the last case of the set
};
