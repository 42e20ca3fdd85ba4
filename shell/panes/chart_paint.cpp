/*
 * Draws one whole chart frame into an image: it sets the image to 96 dpi, clears it and lays the
 * panes out on the image's size, then runs the cursor update before any drawing, since the panes
 * read the cursor state.
 */
#include "shell/panes/chart_paint.h"

#include <QImage>
#include <QPainter>
#include <mutex>

#include "core/data/series_lock.h"
#include "shell/panes/chart_graphics.h"
#include "shell/panes/cross_pane.h"
#include "shell/panes/indicator_pane.h"
#include "shell/panes/main_pane.h"
#include "shell/panes/screen_set.h"

void PaintChart(QImage& image, CMainPane& mainPane, CIndicatorPane& indicatorPane, CCrossPane& crossPane) {
    if (image.isNull()) return;
    constexpr int kDotsPerMeter = 3780;  // 96 dpi
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);

    QPainter painter(&image);
    ChartGraphics graphics(painter);
    graphics.Clear(g_ScreenSet.backgroundColor);
    g_ScreenSet.Layout(ClientRect{0, 0, image.width(), image.height()});

    // The lock is held until the frame ends, so the cursor and every pane see one state of the
    // series.
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    crossPane.UpdateCursor(&graphics);
    mainPane.Draw(graphics);
    indicatorPane.Draw(graphics);
    crossPane.Draw(graphics);
}
