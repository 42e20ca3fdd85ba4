/*
 * Factory functions that fill SceneItem's fields in declaration order, leaving the fields a kind
 * ignores at their defaults, plus a date lookup.
 */
#include "core/wizard/chart_scene.h"

#include <algorithm>

namespace wizard {

SceneItem FillRect(const Rect& rect, Argb color) { return {ItemKind::Fill, color, rect, {}, false, {}}; }
SceneItem OutlineRect(const Rect& rect, Argb color) { return {ItemKind::Outline, color, rect, {}, false, {}}; }
SceneItem Polyline(Argb color, std::vector<Point> points) {
    return {ItemKind::Polyline, color, {}, std::move(points), false, {}};
}
// A line keeps its two ends as points[0] and points[1]; text keeps its origin as the single point.
SceneItem Line(Point from, Point to, Argb color, bool dotted) {
    return {ItemKind::Line, color, {}, {from, to}, dotted, {}};
}
SceneItem Text(Point origin, std::string text, Argb color) {
    return {ItemKind::Text, color, {}, {origin}, false, std::move(text)};
}

// A linear scan, so unsorted dates still yield the first match in order: {5, 3, 7} with day 6
// gives 2.
std::size_t FirstIndexNotBefore(const std::vector<int>& dates, int day) {
    const auto it = std::find_if(dates.begin(), dates.end(), [day](int date) { return date >= day; });
    return static_cast<std::size_t>(it - dates.begin());
}

}  // namespace wizard
