// A thin drawing layer over QPainter that keeps the conventions the chart's
// geometry was designed for: no anti-aliasing, pixel centres on integer
// coordinates, dotted pens of one pixel on and one off with flat caps, fills
// that take a pixel when its centre lies inside (left and top edges in,
// right and bottom out), text laid out in a box, right-to-left and vertical
// text, and a polyline of one point drawing nothing. Calls with a coordinate
// that is not finite draw nothing.
#pragma once

#include <QFont>
#include <QImage>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/panes/screen_set.h"

class QPainter;

struct ChartPen {
    Argb color = 0xFF000000;
    float width = 1.0f;
    int dashStyle = 0;  // 0 solid, kDashStyleDot dotted
};

struct ChartFont {
    std::u16string face;
    float points = 9;
};

enum class TextAlign { Near, Centre };

struct TextFormat {
    bool rightToLeft = false;  // laid out from the box's right edge, bidi order
    bool vertical = false;     // one character under the other, downwards
    TextAlign align = TextAlign::Near;
};

// The chart is drawn at this resolution, whatever the screen.
inline constexpr float kChartDpi = 96.0f;

// Maps the faces the chart names to the installed CJK font. Called by every
// ChartGraphics; safe to call again.
void InstallChartFontSubstitutions();

class ChartGraphics {
public:
    explicit ChartGraphics(QPainter& painter);
    ChartGraphics(const ChartGraphics&) = delete;
    ChartGraphics& operator=(const ChartGraphics&) = delete;

    void Clear(Argb color);
    void DrawLine(const ChartPen& pen, float x1, float y1, float x2, float y2);
    // Joins the points in order; fewer than two draw nothing.
    void DrawLines(const ChartPen& pen, const std::vector<PointF>& points);
    void DrawRectangle(const ChartPen& pen, const RectF& rect);
    void FillRectangle(Argb color, const RectF& rect);
    // Text in a box, clipped to it; top of the box for the first line.
    void DrawString(const std::u16string& text, const ChartFont& font, const RectF& box, const TextFormat& format,
                    Argb color);
    // Text from a point, not clipped; with the vertical flag the column's
    // top-left corner is the point.
    void DrawString(const std::u16string& text, const ChartFont& font, PointF origin, const TextFormat& format,
                    Argb color);
    // At its own size, its top-left corner on the nearest pixel.
    void DrawImage(const QImage& image, float x, float y);

    // The font, or a smaller size of the same face, at which the text is at
    // most that wide (the smallest size when none is).
    ChartFont FitToWidth(const std::u16string& text, const ChartFont& font, float width);
    // Width of a column of vertical text in that font.
    float VerticalColumnWidth(const ChartFont& font);
    // Width of the image drawn on.
    int ImageWidth() const;

    QPainter& Painter() { return painter_; }

private:
    const QFont& Font(const ChartFont& font);
    void DrawStraightLine(const ChartPen& pen, float x1, float y1, float x2, float y2);
    void DrawVertical(const std::u16string& text, const QFont& font, PointF origin, Argb color);

    QPainter& painter_;
    std::map<std::pair<std::u16string, float>, QFont> fonts_;
};
