// A chart of the wizard pages as an ordered list of drawing steps, built by
// plain functions from the loaded series and the run's results, so its
// geometry is tested without a window; the pages paint the list as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wizard {

// Colour as ARGB bytes in one word, 0xAARRGGBB.
using Argb = std::uint32_t;
constexpr Argb MakeArgb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Pixel coordinates, single precision as the drawing layer takes them.
struct Point {
    float x = 0;
    float y = 0;
};
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

enum class ItemKind { Fill, Outline, Polyline, Line, Text };

// One drawing step; which fields count depends on the kind. Text is drawn
// from its top-left corner in the charts' font ("宋体" 9 points).
struct SceneItem {
    ItemKind kind = ItemKind::Fill;
    Argb color = 0;
    Rect rect;                  // Fill, Outline
    std::vector<Point> points;  // Polyline; Line: from and to; Text: origin
    bool dotted = false;        // Line
    std::string text;           // Text, UTF-8
};

SceneItem FillRect(const Rect& rect, Argb color);
SceneItem OutlineRect(const Rect& rect, Argb color);
SceneItem Polyline(Argb color, std::vector<Point> points);
SceneItem Line(Point from, Point to, Argb color, bool dotted);
SceneItem Text(Point origin, std::string text, Argb color);

struct ChartScene {
    int width = 0;
    int height = 0;
    std::vector<SceneItem> items;  // in drawing order, over a cleared bitmap
};

// The index of the first date not before day, or dates.size() when none is.
std::size_t FirstIndexNotBefore(const std::vector<int>& dates, int day);

}  // namespace wizard
