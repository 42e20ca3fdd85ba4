/*
 * Computes the K-line pane's pieces as plain data without drawing: grid rows with price labels,
 * each candle's body and wick, date-axis ticks and labels, and the header's info cells. The
 * functions share the candle rectangle's value scale and the slot arithmetic (candleRect.X plus
 * the bar's offset from firstVisibleBar times barWidth), so their results line up when drawn
 * together. Dates are yyyymmdd integers split by integer division.
 */
#include "shell/panes/main_pane_parts.h"

#include <cmath>

#include "platform/c_numbers.h"
#include "shell/panes/text_helpers.h"

std::vector<GridLine> PriceGrid(const CScreenSet& screen, const ValueRange& range) {
    const ValueScale scale = MakeScale(screen.candleRect.Y, screen.candleRect.Height, range);
    const float step = (range.max - range.min) / static_cast<float>(screen.gridIntervals);
    // For example, a range of 10 to 20 with 4 intervals and a scale of 20 pixels per unit gives a
    // step of 2.5 and 50 pixels: rows at Y, Y+50 up to Y+200, labelled 20.00, 17.50, 15.00, 12.50
    // and 10.00.
    const float stepPx = step * scale.scale;
    std::vector<GridLine> lines;
    for (int k = 0; k <= screen.gridIntervals; ++k) {
        const float fk = static_cast<float>(k);
        lines.push_back({screen.candleRect.Y + fk * stepPx, FloatToText(range.max - fk * step, 2)});
    }
    return lines;
}

bool CandleFor(const CScreenSet& screen, const BarSeries& bars, int bar, const ValueScale& scale, CandleShape& shape) {
    const float o = ValueAt(bars.open, bar), h = ValueAt(bars.high, bar), l = ValueAt(bars.low, bar),
                c = ValueAt(bars.close, bar);
    // On false, shape is left untouched.
    if (!std::isfinite(o) || !std::isfinite(h) || !std::isfinite(l) || !std::isfinite(c)) return false;

    // With barWidth 8 and barGap 1, the body starts 1 pixel into the slot and is 6 wide, and the
    // wick runs at slot + 4.
    const float slot = screen.candleRect.X + static_cast<float>(bar - screen.firstVisibleBar) * screen.barWidth;
    shape.body = {slot + screen.barGap, scale.RowOf(std::max(o, c)), screen.barWidth - 2 * screen.barGap,
                  std::fabs(o - c) * scale.scale};
    shape.x = slot + screen.barWidth / 2;
    shape.wickTop = scale.RowOf(h);
    shape.wickBottom = scale.RowOf(l);
    if (c < o) {
        shape.kind = CandleKind::Falling, shape.upColours = false;
    } else if (c > o) {
        shape.kind = CandleKind::Rising, shape.upColours = true;
    } else {
        // A cross takes its colour from the close against the previous close.
        shape.kind = CandleKind::Cross;
        // The first bar has no previous close and counts as up; a close equal to the previous one
        // counts as down.
        shape.upColours = bar == 0 || c > ValueAt(bars.close, bar - 1);
    }
    return true;
}

std::vector<DateAxisItem> DateAxis(const CScreenSet& screen, const std::vector<int>& dates, VisibleBars visible) {
    std::vector<DateAxisItem> items;
    if (visible.count <= 0) return items;
    const RectF& strip = screen.dateStripRect;
    // The first visible bar only seeds the year and month, so no tick is ever drawn at the left
    // edge.
    int year = dates[static_cast<std::size_t>(visible.first)] / 10000;
    int month = dates[static_cast<std::size_t>(visible.first)] / 100 % 100;
    for (int k = 1; k < visible.count; ++k) {
        const int date = dates[static_cast<std::size_t>(visible.first + k)];
        const float x = SlotCentre(screen, visible.first + k);
        if (date / 10000 != year) {
            year = date / 10000;
            // A year label needs its full width left of the tick and bars wider than 1 pixel. With
            // yearLabelWidth 30 and barWidth 4, a change at k = 7 (28 pixels) gets no label, while
            // one at k = 8 (32) does. The year is updated either way.
            if (static_cast<float>(k) * screen.barWidth > screen.yearLabelWidth && screen.barWidth > 1) {
                items.push_back({DateAxisItem::YearLabel,
                                 x,
                                 {x - screen.yearLabelWidth, strip.Y, screen.yearLabelWidth, screen.textLineHeight},
                                 FloatToText(static_cast<float>(year), 0)});
            }
        }
        if (date / 100 % 100 != month) {
            month = date / 100 % 100;
            items.push_back({DateAxisItem::MonthTick, x, {}, {}});
            // The tick is always emitted, but its label only when the label box ends strictly left
            // of the strip's right edge.
            if (x + 1 + screen.monthLabelWidth < strip.X + strip.Width) {
                items.push_back({DateAxisItem::MonthLabel,
                                 x,
                                 {x + 1, strip.Y, screen.monthLabelWidth, screen.textLineHeight},
                                 FloatToText(static_cast<float>(month), 0)});
            }
        }
    }
    return items;
}

std::string DateText(int date) {
    // Year, month and day come from /10000, /100 % 100 and % 100, zero-padded to 4, 2 and 2
    // digits.
    return platform::CFormat("%.4d-%.2d-%.2d", date / 10000, date / 100 % 100, date % 100);
}

std::vector<InfoCell> InfoLineCells(const CScreenSet& screen, const std::vector<int>& dates, const BarSeries& bars,
                                    int stockType) {
    std::vector<InfoCell> cells;
    const int n = LoadedBarCount(dates, bars);
    const int bar = screen.cursorBar;
    // A cursor outside the loaded bars gives no cells.
    if (bar < 0 || bar >= n) return cells;
    const auto at = [](const std::vector<float>& v, int i) { return v[static_cast<std::size_t>(i)]; };
    // For bar 0 its own close serves as the previous close, so the change is 0.
    const float p = at(bars.close, bar == 0 ? 0 : bar - 1);
    const float o = at(bars.open, bar), h = at(bars.high, bar), l = at(bars.low, bar), c = at(bars.close, bar);
    // The percentages divide by the previous close; a close of 0 shows 0.
    const double change = p != 0 ? (static_cast<double>(c) - p) / p * 100 : 0.0;
    const double amplitude = p != 0 ? (static_cast<double>(h) - l) / p * 100 : 0.0;
    // Stock types 11 to 14 show prices with 3 decimals, all others with 2.
    const char* priceFormat = stockType >= 11 && stockType <= 14 ? "%.3f" : "%.2f";
    const auto against = [&](float x) {
        // Each price is coloured by its comparison with the previous close, not with the bar's
        // open.
        return x > p ? screen.headerUpColor : x < p ? screen.headerDownColor : screen.headerEqualColor;
    };
    const auto price = [&](float x) { return platform::CFormat(priceFormat, static_cast<double>(x)); };

    struct Cell {
        float width;
        std::string text;
        bool label;
        Argb color;
    };
    const Argb labelColor = screen.labelTextColor;
    const Cell row[] = {
        {80, DateText(dates[static_cast<std::size_t>(bar)]), false, labelColor},
        {30, "开盘:", true, labelColor},
        {50, price(o), false, against(o)},
        {30, "最高:", true, labelColor},
        {50, price(h), false, against(h)},
        {30, "最低:", true, labelColor},
        {50, price(l), false, against(l)},
        {30, "收盘:", true, labelColor},
        {50, price(c), false, against(c)},
        {30, "涨幅:", true, labelColor},
        {50, platform::CFormat("%+.2f%%", change), false, against(c)},
        {30, "振幅:", true, labelColor},
        {50, platform::CFormat("%+.2f%%", amplitude), false, screen.headerEqualColor},
    };
    const float y = screen.mainPaneRect.Y + (screen.mainInsetY - screen.textLineHeight) / 2;
    const float right = screen.mainPaneRect.X + screen.mainPaneRect.Width;
    float x = screen.mainPaneRect.X;
    bool first = true;
    for (const Cell& cell : row) {
        // The date cell is always emitted; later cells stop at the first that would pass the right
        // edge. With a pane 400 wide, the cells end at 80, 110, 160 and so on up to 400 for the
        // close value; the change label would reach 430, so the row stops there.
        if (!first && x + cell.width > right) break;
        // The date and the labels sit one pixel lower than the values.
        const bool moved = first || cell.label;
        cells.push_back(
            {{x, y + (moved ? 1.0f : 0.0f), cell.width, screen.textLineHeight}, cell.text, cell.label, cell.color});
        x += cell.width;
        first = false;
    }
    return cells;
}
