/*
 * Renders a wizard chart's item list into a transparent ARGB image. Items are drawn in list order,
 * so later items paint over earlier ones. Each item kind maps to one ChartGraphics call with a
 * one-pixel pen, and all text uses a single fixed font of size 9.
 */
#include "shell/wizard/chart_scene_painter.h"

#include <QPainter>

#include "shell/panes/chart_graphics.h"
#include "shell/panes/text_helpers.h"

namespace {

::RectF ToRect(const wizard::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

QImage RenderChartScene(const wizard::ChartScene& scene) {
    // At least 1 by 1, so a scene with zero or negative size still yields an image that can be
    // painted.
    QImage image(std::max(scene.width, 1), std::max(scene.height, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ChartGraphics g(painter);
    const ChartFont font{u"宋体", 9};
    for (const wizard::SceneItem& item : scene.items) {
        switch (item.kind) {
            case wizard::ItemKind::Fill:
                g.FillRectangle(item.color, ToRect(item.rect));
                break;
            case wizard::ItemKind::Outline:
                g.DrawRectangle(ChartPen{item.color, 1.0f, 0}, ToRect(item.rect));
                break;
            case wizard::ItemKind::Polyline: {
                std::vector<::PointF> points;
                points.reserve(item.points.size());
                for (const wizard::Point& p : item.points) points.push_back({p.x, p.y});
                g.DrawLines(ChartPen{item.color, 1.0f, 0}, points);
                break;
            }
            case wizard::ItemKind::Line:
                // A line without exactly two points is skipped, and so is a text item with no
                // point.
                if (item.points.size() == 2)
                    g.DrawLine(ChartPen{item.color, 1.0f, item.dotted ? kDashStyleDot : 0}, item.points[0].x,
                               item.points[0].y, item.points[1].x, item.points[1].y);
                break;
            case wizard::ItemKind::Text:
                if (!item.points.empty())
                    g.DrawString(ToWideText(item.text), font, ::PointF{item.points[0].x, item.points[0].y},
                                 TextFormat{}, item.color);
                break;
        }
    }
    return image;
}
