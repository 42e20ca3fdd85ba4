// The trade-signal painter "BS": a buy picture under each bar on which a buy
// is carried out, a sell picture over each bar on which a sell is carried
// out, and right of the newest bar an arrow with the signal word for the
// next trading day.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/panes/chart_geometry.h"
#include "shell/panes/indicator_data_painter.h"

// A space, then per signal entry (1 holding, 0 flat) 'b' opened, 'h' held,
// 's' closed or 'w' waiting, against the previous entry; the state before
// the first counts as neither. Entry i + 1 belongs to bar i + 1, the bar on
// which day i's decision is carried out. Entries other than 0 and 1 add no
// letter.
std::string SignalLetters(const std::vector<int>& signals);

struct SignalWord {
    std::string text;
    Argb color;
};
// The word of the list's last letter; none for a list without letters.
std::optional<SignalWord> NewestSignalWord(const std::string& letters);

struct MarkerSize {
    int width;
    int height;
};
struct MarkerPlacement {
    bool buy;
    PointF topLeft;
};
// Buy pictures 2 pixels under the low of each visible bar lettered 'b', sell
// pictures 2 pixels over the high of each lettered 's'. Letters beyond the
// list are not read.
std::vector<MarkerPlacement> MarkerPlacements(const std::string& letters, const CScreenSet& screen,
                                              const BarSeries& bars, VisibleBars visible, const ValueScale& scale,
                                              MarkerSize buy, MarkerSize sell);

class COpeartorPainter : public CIndicatorDataPainter {
public:
    std::string GetName() const override { return "BS"; }
    int GetPaneKind() const override { return kOverlayPane; }
    void Paint(ChartGraphics* graphics) override;
};
