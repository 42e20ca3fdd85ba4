// What the view's commands read of the shown stock and its stored strategy,
// copied in one go. A synchronisation's strategy load empties and refills
// the strategy context holding only the hub lock, so the copy takes the hub
// lock before g_SeriesLock.
#pragma once

#include <string>

struct ShownStockState {
    std::string market;
    std::string code;
    std::string storedReport;  // CRPT of the stored strategy
    bool adjustedShown = false;
    bool signalsCoverBars = false;  // one signal value per loaded bar
};

ShownStockState CopyShownStockState();
