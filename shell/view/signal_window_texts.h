// What the signal window shows for a stock: change and price texts with
// their colour, and the colour of the signal word.
#pragma once

#include <string>
#include <vector>

#include "shell/view/home_list_colors.h"

struct SignalWindowTexts {
    std::string change;        // "+1.23%", "-0.50%", "0.00%"
    std::string price;         // two or three decimals by type
    ColorRef changeColor = 0;  // the price label takes the same
    ColorRef signalColor = 0;
};

SignalWindowTexts MakeSignalWindowTexts(int type, float price, float changePercent, const std::string& signal);

// The last close against the previous one in percent, or with one bar the
// close against its open; 0 when that price is 0 or there are no bars.
float LastChangePercent(const std::vector<float>& open, const std::vector<float>& close);
