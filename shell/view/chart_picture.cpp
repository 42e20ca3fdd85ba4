/*
 * Keeps two images: kept_, the chart drawn with no cursor bar, and frame_, which is kept_ plus the
 * cursor texts and crosshair. Paint rebuilds kept_ only when the Key from CurrentKey differs from
 * the stored one. The Key covers size, scroll, shown painters, adjusted prices, stock, and a hash
 * of the shown series and signals. Otherwise Paint copies the last overlay area back from kept_
 * and draws the new overlay. lastOverlay_ carries that area between paints, and DamageForCursorAt
 * uses it with the same key test to predict a paint's changed region without painting.
 */
#include "shell/view/chart_picture.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include "core/data/data_center.h"
#include "core/data/series_lock.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/chart_graphics.h"
#include "shell/panes/cross_pane.h"
#include "shell/panes/indicator_painters.h"
#include "shell/panes/indicator_pane.h"
#include "shell/panes/main_pane.h"
#include "shell/panes/screen_set.h"

namespace {

// 96 dots per inch over 0.0254 m per inch is about 3780 per metre.
constexpr int kDotsPerMeter = 3780;  // 96 dpi, as the chart is drawn
// The crosshair's boxes are 68 wide and a text line high; a margin covers
// their borders.
constexpr int kBoxWidth = 68;
constexpr int kMargin = 2;

// Folds each value's raw bytes, zero-extended to 64 bits, into h with the FNV-1a prime, then folds
// in the element count, so series that differ only in length still hash apart.
template <class T>
void Mix(std::uint64_t& h, const std::vector<T>& values) {
    for (const T& v : values) {
        std::uint64_t bits = 0;
        static_assert(sizeof(T) <= sizeof(bits));
        std::memcpy(&bits, &v, sizeof(T));
        h = (h ^ bits) * 0x100000001B3ull;
    }
    h = (h ^ values.size()) * 0x100000001B3ull;
}

// Matches a painter's name against LookOf(id).name for the seven indicators that have legends.
std::optional<IndicatorId> IndicatorNamed(const std::string& name) {
    for (IndicatorId id : {IndicatorId::Vol, IndicatorId::Kdj, IndicatorId::Macd, IndicatorId::Ma, IndicatorId::Cci,
                           IndicatorId::Rsi, IndicatorId::Boll})
        if (name == LookOf(id).name) return id;
    return std::nullopt;  // the trade signals draw nothing that follows the cursor
}

// Rounds outward and pads one pixel each way: top 10.5 and bottom 20.2 give rows 9 to 22, height
// 13.
QRect Rows(float top, float bottom, int width) {
    const int y0 = static_cast<int>(std::floor(top)) - 1;
    const int y1 = static_cast<int>(std::ceil(bottom)) + 1;
    return QRect(0, y0, width, std::max(0, y1 - y0));
}

void PrepareImage(QImage& image, const QSize& size) {
    // The buffer is reallocated only when size or format differ, so frame_ keeps its pixels
    // between paints at one size; a new size also changes the Key and forces a rebuild.
    if (image.size() != size || image.format() != QImage::Format_ARGB32) image = QImage(size, QImage::Format_ARGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
}

}  // namespace

ChartPicture::Key ChartPicture::CurrentKey(const QSize& size, const CIndicatorPane& indicatorPane) {
    Key k;
    k.width = size.width();
    k.height = size.height();
    k.visibleBars = g_ScreenSet.visibleBars;
    k.firstVisibleBar = g_ScreenSet.firstVisibleBar;
    // Bit i stands for the painter at position i in Painters(), so showing or hiding any painter
    // changes the key.
    unsigned bit = 1;
    for (const auto& painter : indicatorPane.Painters()) {
        if (painter->IsVisible()) k.shownPainters |= bit;
        bit <<= 1;
    }
    k.adjusted = g_DataCenter.IsAdjustedShown();
    k.stock = g_DataCenter.Market() + g_DataCenter.Code();
    // Everything drawn comes from these series (the indicators from the
    // shown bars): a reload or a signal replay changes the hash.
    std::uint64_t h = 0xCBF29CE484222325ull;
    const BarSeries& s = g_DataCenter.Shown();
    Mix(h, g_DataCenter.Dates());
    Mix(h, s.open);
    Mix(h, s.high);
    Mix(h, s.low);
    Mix(h, s.close);
    Mix(h, s.volume);
    Mix(h, g_DataCenter.Signals());
    k.dataHash = h;
    return k;
}

QRegion ChartPicture::CursorTextRows() const {
    const CScreenSet& s = g_ScreenSet;
    const int w = frame_.width();
    QRegion rows;
    rows += Rows(s.mainPaneRect.Y, s.candleRect.Y, w);                  // the info line
    rows += Rows(s.candleRect.Bottom(), s.mainPaneRect.Bottom(), w);    // main-chart legends
    rows += Rows(s.subChartRect.Y, s.subChartRect.Y + s.subInsetY, w);  // sub-chart legends
    return rows;
}

QRegion ChartPicture::CrosshairArea(float x, float y) {
    const CScreenSet& s = g_ScreenSet;
    const RectF& r = s.crosshairRect;
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const int top = static_cast<int>(std::floor(r.Y)) - kMargin;
    // Four padded areas: the vertical line's column, the horizontal line's row across the
    // crosshair rect, the date box ending at the cursor x, and the value box left of the crosshair
    // rect at the cursor y.
    const int left = static_cast<int>(std::floor(r.X)) - kBoxWidth - kMargin;
    const int boxHeight = static_cast<int>(std::ceil(s.dateStripRect.Height)) + 2 * kMargin;
    QRegion area;
    area += QRect(xi - kMargin, top, 2 * kMargin + 1, static_cast<int>(std::ceil(r.Height)) + 2 * kMargin);
    area += QRect(left, yi - kMargin, static_cast<int>(std::ceil(r.Right())) - left + kMargin, 2 * kMargin + 1);
    area += QRect(xi - kBoxWidth - kMargin, static_cast<int>(std::floor(s.dateStripRect.Y)) - kMargin,
                  kBoxWidth + 2 * kMargin + 1, boxHeight);
    area += QRect(left, yi - kMargin, kBoxWidth + 2 * kMargin + 1, boxHeight);
    return area;
}

QRegion ChartPicture::DamageForCursorAt(float x, float y, const CIndicatorPane& indicatorPane) const {
    const QRegion whole(QRect(QPoint(0, 0), frame_.size()));
    // The key reads the shared series, so the lock is held before it is compared.
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    // A missing or stale kept picture means the next paint redraws everything.
    if (!keyValid_ || !(CurrentKey(frame_.size(), indicatorPane) == key_)) return whole;
    // A copy of the screen set takes the new point, so the prediction changes no shared state; the
    // crosshair area comes from the point as UpdateCursorState leaves it in the copy.
    CScreenSet snapped = g_ScreenSet;
    snapped.cursorPoint = PointF{x, y};
    UpdateCursorState(snapped, LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown()));
    // The old overlay, the text rows and the new crosshair, clipped to the image.
    return (lastOverlay_ + CursorTextRows() + CrosshairArea(snapped.cursorPoint.X, snapped.cursorPoint.Y)) & whole;
}

QRegion ChartPicture::Paint(const QSize& size, CMainPane& mainPane, CIndicatorPane& indicatorPane,
                            CCrossPane& crossPane) {
    rebuilt_ = false;
    // An empty size paints nothing and leaves both images and the key untouched.
    if (size.isEmpty()) return {};
    PrepareImage(frame_, size);
    const QRegion whole(QRect(QPoint(0, 0), size));
    // Layout runs on every paint before the key is taken, so every rectangle used below matches
    // this size.
    g_ScreenSet.Layout(ClientRect{0, 0, size.width(), size.height()});

    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    const Key key = CurrentKey(size, indicatorPane);
    QRegion changed;
    if (!keyValid_ || !(key == key_)) {
        // Everything but what follows the cursor, in the chart's paint order:
        // with no cursor bar there is no info line, no legend value and no
        // crosshair.
        PrepareImage(kept_, size);
        QPainter painter(&kept_);
        ChartGraphics graphics(painter);
        graphics.Clear(g_ScreenSet.backgroundColor);
        // UpdateCursor runs first so the panes see the current cursor; cursorBar is set to -1 only
        // while the kept picture is drawn and is restored right after.
        crossPane.UpdateCursor(&graphics);
        const int cursorBar = g_ScreenSet.cursorBar;
        g_ScreenSet.cursorBar = -1;
        mainPane.Draw(graphics);
        indicatorPane.Draw(graphics);
        g_ScreenSet.cursorBar = cursorBar;
        painter.end();
        // frame_ starts as a full copy of kept_, nothing is left to restore, and the whole image
        // is reported changed.
        frame_ = kept_.copy();
        key_ = key;
        keyValid_ = true;
        lastOverlay_ = QRegion();
        changed = whole;
        rebuilt_ = true;
    }

    // Back to the kept picture where the last crosshair and texts were.
    {
        QPainter restore(&frame_);
        // Source mode copies kept_'s pixels exactly, alpha included, instead of blending them over
        // the old overlay.
        restore.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : lastOverlay_) restore.drawImage(r.topLeft(), kept_, r);
    }

    // The cursor bar's texts over their rows of the kept picture, then the
    // crosshair on top.
    QPainter painter(&frame_);
    ChartGraphics graphics(painter);
    crossPane.UpdateCursor(&graphics);
    const QRegion rows = CursorTextRows() & whole;
    mainPane.DrawInfoLine(graphics);
    for (const auto& painter : indicatorPane.Painters()) {
        if (!painter->IsVisible()) continue;
        // Legends follow Painters() order, only for visible painters whose name maps to an
        // indicator.
        if (const std::optional<IndicatorId> id = IndicatorNamed(painter->GetName()))
            PaintIndicatorLegend(&graphics, *id);
    }
    crossPane.Draw(graphics);
    painter.end();

    // The changed region is the restored old overlay plus the new one, added to the whole image
    // when kept_ was rebuilt.
    const QRegion overlay = (rows + CrosshairArea(g_ScreenSet.cursorPoint.X, g_ScreenSet.cursorPoint.Y)) & whole;
    changed += lastOverlay_ + overlay;
    lastOverlay_ = overlay;
    return changed;
}
