// Chart style, navigation state and the six rectangles of the K-line chart.
// One instance, g_ScreenSet, used on the user-interface thread only. The
// style fields keep their defaults for the life of the process.
#pragma once

#include <cstdint>
#include <string>

// Colours are ARGB values written 0xAARRGGBB.
using Argb = std::uint32_t;

struct PointF {
    float X = 0;
    float Y = 0;
};

struct RectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    float Right() const { return X + Width; }
    float Bottom() const { return Y + Height; }
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(float x, float y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
};

// Dash style value of a dotted pen (one pixel on, one off).
inline constexpr int kDashStyleDot = 2;

// The view's client rectangle in pixels.
struct ClientRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CScreenSet {
public:
    virtual ~CScreenSet() = default;

    // Recomputes the six rectangles from the client rectangle; no clamping,
    // so a client smaller than the margins gives negative sizes.
    void Layout(const ClientRect& client);

    // Navigation state.
    int visibleBars = 100;  // bar slots across the candle rectangle; never below 1
    int barsDrawn = 0;
    int gridIntervals = 3;
    int firstVisibleBar = 0;
    int cursorBar = 5;
    float barWidth = 5.0f;
    float barGap = 1.0f;

    // Margins and insets.
    float marginLeft = 10;
    float marginRight = 5;
    float marginTop = 15;
    float marginBottom = 15;
    PointF cursorPoint;
    float mainInsetY = 20;
    float mainInsetX = 0;
    float priceScaleWidth = 50;
    float textLineHeight = 13;
    float monthLabelWidth = 18;
    float yearLabelWidth = 30;
    float subInsetY = 20;

    // Computed by Layout at every paint.
    RectF chartRect;
    RectF candleRect;
    RectF mainPaneRect;
    RectF dateStripRect;
    RectF subChartRect;
    RectF crosshairRect;

    // Fonts (UTF-16, as the drawing layer takes them).
    std::u16string headerFontFace = u"宋体";
    std::u16string chartFontFace = u"宋体";
    float chartFontSize = 9;
    float headerFontSize = 9;

    // Colours by role.
    Argb upPenColor = 0xFFFF0000;
    Argb downPenColor = 0xFF00FFFF;
    Argb upFillColor = 0xFF000000;
    Argb downFillColor = 0xFF00FFFF;
    Argb backgroundColor = 0xFF000000;
    Argb frameColor = 0xFFFF0000;
    float frameWidth = 1.0f;
    Argb gridColor = 0xFF800000;
    Argb scaleTextColor = 0xFFFF0000;
    Argb labelTextColor = 0xFFF0E4E4;
    Argb headerUpColor = 0xFFFF0000;
    Argb headerDownColor = 0xFF00FFFF;
    Argb headerEqualColor = 0xFFFFFFFF;
    Argb crosshairColor = 0xFF808080;
    Argb crosshairBoxColor = 0xFF8B0000;
    Argb crosshairTextColor = 0xFFFFFFFF;
    Argb crosshairBorderColor = 0xFFFF0000;
    int gridDashStyle = kDashStyleDot;
};

extern CScreenSet g_ScreenSet;
