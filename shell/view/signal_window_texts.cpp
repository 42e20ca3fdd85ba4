/*
 * Builds the signal window's change text, price text and colours from a price, a change in percent
 * and a signal word, and derives the last bar's change in percent from open and close series.
 */
#include "shell/view/signal_window_texts.h"

#include <algorithm>

#include "platform/c_numbers.h"
#include "shell/view/home_list_rows.h"

SignalWindowTexts MakeSignalWindowTexts(int type, float price, float changePercent, const std::string& signal) {
    SignalWindowTexts t;
    // Red for a rise, green for a fall, yellow for none; a NaN fails both comparisons and takes
    // the yellow 0.00% branch.
    if (changePercent > 0) {
        t.change = platform::CFormat("+%.2f%%", changePercent);
        t.changeColor = Rgb(255, 0, 0);
    } else if (changePercent < 0) {
        t.change = platform::CFormat("%.2f%%", changePercent);
        t.changeColor = Rgb(0, 255, 0);
    } else {
        t.change = platform::CFormat("%.2f%%", 0.0);  // also for -0
        t.changeColor = Rgb(255, 255, 0);
    }
    t.price = PriceText(price, type);
    // The text must match one of the two signal words exactly; any other text, empty included,
    // gets yellow.
    if (signal == "买入")
        t.signalColor = Rgb(255, 0, 0);
    else if (signal == "卖出")
        t.signalColor = Rgb(0, 255, 0);
    else
        t.signalColor = Rgb(255, 255, 0);
    return t;
}

float LastChangePercent(const std::vector<float>& open, const std::vector<float>& close) {
    // Series of unequal length are cut to the shorter one, so extra entries at the end of either
    // are ignored.
    const std::size_t n = std::min(open.size(), close.size());
    if (n == 0) return 0;
    // Example: closes 10 then 11 give a base of 10 and (11 - 10) / 10 * 100 = 10; with one bar,
    // open 8 and close 10 give 25.
    const float base = n == 1 ? open[0] : close[n - 2];
    if (base == 0) return 0;
    return (close[n - 1] - base) / base * 100;
}
