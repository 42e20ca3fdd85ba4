/*
 * Turns the replayed signal states into one letter per state, then places buy and sell marker
 * pictures over the candles and writes an arrow and a word for the newest state beside the newest
 * bar. The candle scale is rebuilt here the same way the main pane builds it, so the markers sit
 * on their candles. The letter string starts with a space, so bar i reads the letter of signal i -
 * 1 and bar 0 never gets a marker.
 */
#include "shell/panes/opeartor_painter.h"

#include <QImage>
#include <algorithm>

#include "core/data/data_center.h"
#include "shell/panes/chart_drawing.h"
#include "shell/panes/marker_pictures.h"
#include "shell/panes/text_helpers.h"

// A 1 entering from any other state gives b and staying at 1 gives h; a 0 gives s or w the same
// way. For example, signals 1, 1, 0, 0, 1 give " bhswb".
std::string SignalLetters(const std::vector<int>& signals) {
    std::string letters = " ";
    int previous = -1;  // neither state
    for (int state : signals) {
        if (state == 1) letters += previous == 1 ? 'h' : 'b';
        if (state == 0) letters += previous == 0 ? 'w' : 's';
        previous = state;
    }
    return letters;
}

std::optional<SignalWord> NewestSignalWord(const std::string& letters) {
    // A string shorter than 2 holds only the leading space, meaning there are no signals.
    if (letters.size() < 2) return std::nullopt;
    switch (letters.back()) {
        case 'b':
            return SignalWord{"买入", 0xFFFF0000};
        case 's':
            return SignalWord{"卖出", 0xFF008000};
        case 'h':
            return SignalWord{"持有", 0xFFFFFF00};
        case 'w':
            return SignalWord{"观望", 0xFFFFFF00};
    }
    return std::nullopt;
}

std::vector<MarkerPlacement> MarkerPlacements(const std::string& letters, const CScreenSet& screen,
                                              const BarSeries& bars, VisibleBars visible, const ValueScale& scale,
                                              MarkerSize buy, MarkerSize sell) {
    std::vector<MarkerPlacement> placements;
    // The loop end is capped by the string's length, so a short string cannot be read past its
    // end.
    const int end = std::min(visible.end(), static_cast<int>(letters.size()));
    for (int i = visible.first; i < end; ++i) {
        const char letter = letters[static_cast<std::size_t>(i)];
        const float cx = SlotCentre(screen, i);
        if (letter == 's') {
            const float w = static_cast<float>(sell.width), h = static_cast<float>(sell.height);
            // A sell picture ends 2 pixels above the high's row and a buy picture starts 2 pixels
            // below the low's row; both are centred on the slot.
            placements.push_back({false, {cx - w / 2, scale.RowOf(ValueAt(bars.high, i)) - 2 - h}});
        } else if (letter == 'b') {
            const float w = static_cast<float>(buy.width);
            placements.push_back({true, {cx - w / 2, scale.RowOf(ValueAt(bars.low, i)) + 2}});
        }
    }
    return placements;
}

void COpeartorPainter::Paint(ChartGraphics* g) {
    const CScreenSet& s = g_ScreenSet;
    const BarSeries& bars = g_DataCenter.Shown();
    const std::vector<int>& signals = g_DataCenter.Signals();
    const int n = LoadedBarCount(g_DataCenter.Dates(), bars);
    // Signals not yet replayed for this stock show nothing.
    if (n <= 0 || signals.size() < static_cast<std::size_t>(n)) return;

    const VisibleBars visible = GetVisibleBars(s, n);
    const ValueScale scale =
        MakeScale(s.candleRect.Y, s.candleRect.Height, VisiblePriceRange(bars, visible, s.candleRect));
    const std::string letters = SignalLetters(signals);

    // Bars at least 5 pixels wide use the 5 x 10 pictures; narrower bars use the 3 x 5 ones.
    const bool large = s.barWidth >= 5;
    const QImage buy = LoadMarkerPicture(large ? kBuyMarker : kSmallBuyMarker);
    const QImage sell = buy.isNull() ? QImage() : LoadMarkerPicture(large ? kSellMarker : kSmallSellMarker);
    // Markers are drawn only when both pictures loaded; a missing buy picture also skips loading
    // the sell one.
    if (!buy.isNull() && !sell.isNull()) {
        for (const MarkerPlacement& m : MarkerPlacements(letters, s, bars, visible, scale, {buy.width(), buy.height()},
                                                         {sell.width(), sell.height()}))
            g->DrawImage(m.buy ? buy : sell, m.topLeft.X, m.topLeft.Y);
    }

    // Right edge of the newest bar's slot, at its high: outside the candles
    // when the newest bar is scrolled out of view.
    // When the newest bar is the last slot shown, its column is moved left
    // as far as needed to stay inside the image.
    const ChartFont font{u"宋体", 9};
    // With n 100, firstVisibleBar 60 and barWidth 8, the slot ends 320 pixels right of
    // candleRect.X.
    const float slotEnd = s.candleRect.X + static_cast<float>(n - s.firstVisibleBar) * s.barWidth;
    const bool newestShown = n - 1 < s.firstVisibleBar + s.visibleBars;
    const float x =
        newestShown ? std::min(slotEnd, static_cast<float>(g->ImageWidth()) - g->VerticalColumnWidth(font)) : slotEnd;
    const float y = scale.RowOf(bars.high[static_cast<std::size_t>(n - 1)]);
    g->DrawString(ToWideText("<─ "), font, PointF{x, y}, kVertical, 0xFFFFFFFF);
    if (const auto word = NewestSignalWord(letters))
        g->DrawString(ToWideText(word->text), font, PointF{x, y + 20}, kVertical, word->color);
}
