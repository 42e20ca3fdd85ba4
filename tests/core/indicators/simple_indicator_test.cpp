/*
 * Checks each series function of CSimpleIndicator against a table of small inputs with outputs
 * worked by hand. Every function is wrapped in one signature taking the window N, the input and an
 * output vector, so a single loop runs MA, EMA, SMA, HHV, LLV, AVEDEV and STD alike. The table
 * pins the edge cases: MA, EMA and SMA give zeros when N is zero, negative or longer than the
 * input; HHV and LLV copy the input for N of zero or less; AVEDEV and STD copy it for any N out of
 * range; empty input gives an empty series.
 */
#include "core/indicators/simple_indicator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Series = std::vector<float>;
using SeriesFn = std::function<void(int, const Series&, Series&)>;

// These functions already have the (N, input, output) signature, so they convert directly to
// SeriesFn.
const SeriesFn kMa = CSimpleIndicator::MA;
const SeriesFn kEma = CSimpleIndicator::EMA;
// SMA also takes a weight M, fixed here at 1 and 2, computing (M*X + (N-M)*Y)/N from 0. With N =
// 3, M = 1 on a constant 3: 3/3 = 1, then (3 + 2*1)/3 = 1.6667, then (3 + 2*1.6667)/3 = 2.1111.
const SeriesFn kSma1 = [](int n, const Series& in, Series& out) { CSimpleIndicator::SMA(n, 1, in, out); };
const SeriesFn kSma2 = [](int n, const Series& in, Series& out) { CSimpleIndicator::SMA(n, 2, in, out); };
const SeriesFn kHhv = CSimpleIndicator::HHV;
const SeriesFn kLlv = CSimpleIndicator::LLV;
const SeriesFn kAvedev = CSimpleIndicator::AVEDEV;
const SeriesFn kStd = CSimpleIndicator::STD;

// One table row: a label for the trace, the wrapped function, the window N, the input and the
// expected output, compared within 1e-5.
struct Case {
    const char* name;
    SeriesFn fn;
    int n;
    Series in, want;
};

// STD divides by N, not N - 1: 2 4 4 4 5 5 7 9 has mean 5 and squared deviations summing to 32,
// and sqrt(32/8) = 2. Days before the first full window take that window's value, as in STD window
// 2, where day 0 repeats the 1 of days 0..1.
TEST(SimpleIndicator, SeriesFunctions) {
    const Case cases[] = {
        // name                           function  N   input                     expected
        {"MA window 3", kMa, 3, {1, 2, 3, 4, 5}, {0, 0, 2, 3, 4}},
        {"MA window 1 is the input", kMa, 1, {1.5f, -2, 7}, {1.5f, -2, 7}},
        {"MA empty", kMa, 3, {}, {}},
        {"MA window longer than input", kMa, 5, {1, 2, 3}, {0, 0, 0}},
        {"MA window 0", kMa, 0, {1, 2, 3}, {0, 0, 0}},
        {"MA window negative", kMa, -2, {1, 2, 3}, {0, 0, 0}},
        {"EMA period 1 is the input", kEma, 1, {1.5f, -2.25f, 3.125f}, {1.5f, -2.25f, 3.125f}},
        // Starts from 0, not from the first input: 8/4, 2 + 2*2/4, 2 + 2*3/4.
        {"EMA period 3 starts from 0", kEma, 3, {4, 4, 4}, {2, 3, 3.5f}},
        {"EMA period longer than input", kEma, 3, {4, 4}, {0, 0}},
        {"EMA empty", kEma, 3, {}, {}},
        {"EMA window longer than input", kEma, 5, {1, 2, 3}, {0, 0, 0}},
        {"EMA period 0", kEma, 0, {1, 2, 3}, {0, 0, 0}},
        {"EMA period negative", kEma, -1, {1, 2, 3}, {0, 0, 0}},
        {"SMA 3 weight 1", kSma1, 3, {3, 3, 3}, {1, 1.666667f, 2.111111f}},
        {"SMA 4 weight 2", kSma2, 4, {4, 4, 4, 4}, {2, 3, 3.5f, 3.75f}},
        {"SMA empty", kSma1, 3, {}, {}},
        {"SMA window longer than input", kSma1, 5, {1, 2, 3}, {0, 0, 0}},
        {"SMA period 0", kSma1, 0, {1, 2, 3}, {0, 0, 0}},
        {"SMA period negative", kSma1, -3, {1, 2, 3}, {0, 0, 0}},
        {"HHV window 3", kHhv, 3, {5, 1, 2, 0}, {5, 5, 5, 2}},
        {"LLV window 3", kLlv, 3, {5, 1, 2, 0}, {5, 1, 1, 0}},
        {"HHV window longer than input", kHhv, 9, {1, 3, 2}, {1, 3, 3}},
        {"HHV window 1 is a copy", kHhv, 1, {5, 1, 2}, {5, 1, 2}},
        {"LLV window 0 is a copy", kLlv, 0, {5, 1, 2}, {5, 1, 2}},
        {"LLV window negative is a copy", kLlv, -4, {5, 1, 2}, {5, 1, 2}},
        {"HHV empty", kHhv, 3, {}, {}},
        {"AVEDEV window 2", kAvedev, 2, {1, 3, 3}, {1, 1, 0}},
        {"AVEDEV window longer is a copy", kAvedev, 4, {1, 3, 3}, {1, 3, 3}},
        {"AVEDEV window 0 is a copy", kAvedev, 0, {1, 3, 3}, {1, 3, 3}},
        {"AVEDEV window negative is a copy", kAvedev, -1, {1, 3, 3}, {1, 3, 3}},
        {"AVEDEV empty", kAvedev, 2, {}, {}},
        // Mean 2.5, deviations 1.5 .5 .5 1.5; then mean 3.5, same deviations.
        {"AVEDEV repeats first full window", kAvedev, 4, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {"STD window 2", kStd, 2, {1, 3, 3}, {1, 1, 0}},
        {"STD divides by N", kStd, 8, {2, 4, 4, 4, 5, 5, 7, 9}, {2, 2, 2, 2, 2, 2, 2, 2}},
        {"STD window longer is a copy", kStd, 4, {1, 3, 3}, {1, 3, 3}},
        {"STD window 0 is a copy", kStd, 0, {1, 3, 3}, {1, 3, 3}},
        {"STD window negative is a copy", kStd, -5, {1, 3, 3}, {1, 3, 3}},
        {"STD empty", kStd, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers in the output must not survive.
        Series out(7, 99.0f);
        // The output starts as seven 99s, so the size check and each value catch a function that
        // appends to the vector or leaves stale entries.
        c.fn(c.n, c.in, out);
        ASSERT_EQ(out.size(), c.want.size());
        for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.want[i], 1e-5f) << "at " << i;
    }
}

}  // namespace
