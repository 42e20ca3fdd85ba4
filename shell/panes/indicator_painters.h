// The seven indicator painters. Each fetches its indicator's lines from
// g_DataCenter by its own name and draws them by the shared procedure of its
// pane kind; what differs between them lives in indicator_looks.h.
#pragma once

#include <string>

#include "shell/panes/indicator_data_painter.h"
#include "shell/panes/indicator_looks.h"

// Frame, level lines, special shapes, polylines and legend in the sub-chart.
void PaintSubChartIndicator(ChartGraphics* graphics, IndicatorId id);
// Lines on the candles' price scale and the legend above the date strip.
void PaintMainChartIndicator(ChartGraphics* graphics, IndicatorId id);
// Only the legend, where the two above put it (the view redraws the cursor
// bar's values over a kept picture).
void PaintIndicatorLegend(ChartGraphics* graphics, IndicatorId id);

// One painter class per indicator, as the view and the menus name them.
template <IndicatorId Id>
class CIndicatorPainterOf : public CIndicatorDataPainter {
public:
    std::string GetName() const override { return LookOf(Id).name; }
    int GetPaneKind() const override { return LookOf(Id).paneKind; }
    void Paint(ChartGraphics* graphics) override {
        if (LookOf(Id).paneKind == kSubChartPane)
            PaintSubChartIndicator(graphics, Id);
        else
            PaintMainChartIndicator(graphics, Id);
    }
};

using CVolDataPainter = CIndicatorPainterOf<IndicatorId::Vol>;
using CKdjDataPainter = CIndicatorPainterOf<IndicatorId::Kdj>;
using CMacdDataPainter = CIndicatorPainterOf<IndicatorId::Macd>;
using CMaDataPainter = CIndicatorPainterOf<IndicatorId::Ma>;
using CCciDataPainter = CIndicatorPainterOf<IndicatorId::Cci>;
using CRsiDataPainter = CIndicatorPainterOf<IndicatorId::Rsi>;
using CBollDataPainter = CIndicatorPainterOf<IndicatorId::Boll>;
