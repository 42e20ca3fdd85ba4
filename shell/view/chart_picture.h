// The view's off-screen chart with a kept picture of everything that does
// not follow the mouse. When only the crosshair moved, the paint restores
// the last frame's crosshair and cursor texts from the kept picture and
// draws the new ones: the rows of the info line and the legends (redrawn
// clipped, in the chart's own paint order) and the crosshair on top. The
// result is the picture a whole chart paint gives.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <string>

class CMainPane;
class CIndicatorPane;
class CCrossPane;

class ChartPicture {
public:
    // Paints the chart of the current state at the given size; the image is
    // ARGB32. Returns the part of the image that changed.
    QRegion Paint(const QSize& size, CMainPane& mainPane, CIndicatorPane& indicatorPane, CCrossPane& crossPane);
    const QImage& Image() const { return frame_; }

    // What a paint after the mouse moved to the point would change, when
    // nothing else changed: the last crosshair, the new one and the cursor
    // texts' rows. The whole image when the kept picture is out of date.
    QRegion DamageForCursorAt(float x, float y, const CIndicatorPane& indicatorPane) const;

    // Forces the next paint to draw everything.
    void Invalidate() { keyValid_ = false; }
    // Whether the last paint redrew the kept picture, so that all of the
    // image may differ from what the window shows.
    bool RebuiltInLastPaint() const { return rebuilt_; }

private:
    struct Key {
        int width = 0, height = 0;
        int visibleBars = 0, firstVisibleBar = 0;
        unsigned shownPainters = 0;
        bool adjusted = false;
        std::string stock;
        std::uint64_t dataHash = 0;
        bool operator==(const Key&) const = default;
    };
    // Call with g_SeriesLock held.
    static Key CurrentKey(const QSize& size, const CIndicatorPane& indicatorPane);
    QRegion CursorTextRows() const;
    static QRegion CrosshairArea(float x, float y);

    QImage kept_;   // the chart without crosshair and cursor texts
    QImage frame_;  // what the window shows
    Key key_;
    bool keyValid_ = false;
    bool rebuilt_ = false;
    QRegion lastOverlay_;
};
