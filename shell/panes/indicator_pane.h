// Owns the eight painters and keeps which are shown: the trade signals on
// or off, at most one main-chart and at most one sub-chart indicator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/panes/indicator_data_painter.h"

class ChartGraphics;

class CIndicatorPane {
public:
    // Creates the painters, all hidden, in the order they are painted:
    // VOL, KDJ, MACD, MA, CCI, RSI, BOLL, BS.
    CIndicatorPane();
    virtual ~CIndicatorPane();

    // Paints the shown painters in creation order.
    void Draw(ChartGraphics& graphics);

    // Hides every painter of the named one's kind, then shows a sub-chart
    // indicator, or toggles a main-chart indicator or the trade signals.
    // An unknown name changes nothing.
    void SelectIndicator(const std::string& name);
    void HideIndicator(const std::string& name);
    bool IsIndicatorShown(const std::string& name) const;

    const std::vector<std::unique_ptr<CIndicatorDataPainter>>& Painters() const { return painters_; }

private:
    CIndicatorDataPainter* Find(const std::string& name) const;

    std::vector<std::unique_ptr<CIndicatorDataPainter>> painters_;
};
