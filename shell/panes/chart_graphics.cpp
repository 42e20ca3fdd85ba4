#include "shell/panes/chart_graphics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Coordinates beyond this are far off any image; keeping them here keeps the
// rasteriser's fixed-point arithmetic in range for absurd values.
constexpr float kCoordinateLimit = 1.0e6f;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const RectF& r) { return Finite(r.X) && Finite(r.Y) && Finite(r.Width) && Finite(r.Height); }

double Bound(float v) { return std::clamp(static_cast<double>(v), -1.0 * kCoordinateLimit, 1.0 * kCoordinateLimit); }

// Qt puts pixel centres at half coordinates; the chart puts them on whole
// ones, so line coordinates move by half a pixel.
QPointF Centred(float x, float y) { return {Bound(x) + 0.5, Bound(y) + 0.5}; }

// The pixel whose centre is nearest: the chart puts centres on whole
// coordinates.
int NearestPixel(float v) { return static_cast<int>(std::floor(Bound(v) + 0.5)); }

// Longest piece of a slanted line given to the stroker at once.
constexpr double kPiecePixels = 64;

QColor ToColor(Argb argb) { return QColor::fromRgba(argb); }

QPen ToPen(const ChartPen& pen) {
    QPen p(ToColor(pen.color));
    p.setWidthF(pen.width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    if (pen.dashStyle == kDashStyleDot) p.setDashPattern({1.0, 1.0});
    return p;
}

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// East Asian wide characters stand upright in a vertical column; the others
// are turned a quarter clockwise, as vertical text layout does.
bool StandsUpright(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
}

}  // namespace

void InstallChartFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList cjk{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("WenQuanYi Zen Hei Sharp")};
        QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
        QFont::insertSubstitutions(QStringLiteral("黑体"), cjk);
    });
}

ChartGraphics::ChartGraphics(QPainter& painter) : painter_(painter) {
    InstallChartFontSubstitutions();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

const QFont& ChartGraphics::Font(const ChartFont& font) {
    const auto key = std::make_pair(font.face, font.points);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont f(ToQString(font.face));
        // Points at the chart's fixed 96 dpi, whatever the image says.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * kChartDpi / 72.0f))));
        f.setStyleStrategy(QFont::NoAntialias);
        it = fonts_.emplace(key, f).first;
    }
    return it->second;
}

void ChartGraphics::Clear(Argb color) {
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRect(QPoint(0, 0), QSize(painter_.device()->width(), painter_.device()->height())),
                      ToColor(color));
    painter_.restore();
}

// Lines are rasterised here rather than by the stroker: the raster engine
// hands a stroke of more than about a hundred pixels to its worker threads,
// which costs far more than the drawing. Straight lines become pixel rows or
// columns filled at once; slanted ones go to the stroker in short pieces.
void ChartGraphics::DrawLine(const ChartPen& pen, float x1, float y1, float x2, float y2) {
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    if (pen.width <= 1.0f && (x1 == x2 || y1 == y2)) {
        DrawStraightLine(pen, x1, y1, x2, y2);
        return;
    }
    // A square cap on a one-pixel stroke draws both end pixels, as the
    // straight lines do; wider pens keep their flat ends.
    QPen stroke = ToPen(pen);
    if (pen.width <= 1.0f) stroke.setCapStyle(Qt::SquareCap);
    painter_.setPen(stroke);
    const double dx = Bound(x2) - Bound(x1), dy = Bound(y2) - Bound(y1);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / kPiecePixels)));
    QPointF from = Centred(x1, y1);
    for (int k = 1; k <= pieces; ++k) {
        const QPointF to = k == pieces ? Centred(x2, y2) : from + QPointF(dx / pieces, dy / pieces);
        painter_.drawLine(from, to);
        from = to;
    }
}

void ChartGraphics::DrawStraightLine(const ChartPen& pen, float x1, float y1, float x2, float y2) {
    // Both ends on their nearest pixels, both included.
    const int c1 = NearestPixel(x1), c2 = NearestPixel(x2), r1 = NearestPixel(y1), r2 = NearestPixel(y2);
    const QRect pixels(QPoint(std::min(c1, c2), std::min(r1, r2)), QPoint(std::max(c1, c2), std::max(r1, r2)));
    if (pen.dashStyle != kDashStyleDot) {
        painter_.fillRect(pixels, ToColor(pen.color));
        return;
    }
    // One on, one off, starting on at the line's first pixel.
    const bool across = pixels.height() == 1;
    QImage dots(across ? 2 : 1, across ? 1 : 2, QImage::Format_ARGB32);
    dots.fill(Qt::transparent);
    dots.setPixel(0, 0, pen.color);
    QBrush brush(dots);
    brush.setTransform(QTransform::fromTranslate(pixels.left(), pixels.top()));
    painter_.fillRect(pixels, brush);
}

void ChartGraphics::DrawLines(const ChartPen& pen, const std::vector<PointF>& points) {
    if (points.size() < 2) return;
    for (const PointF& p : points)
        if (!Finite(p.X) || !Finite(p.Y)) return;
    for (std::size_t k = 1; k < points.size(); ++k)
        DrawLine(pen, points[k - 1].X, points[k - 1].Y, points[k].X, points[k].Y);
}

void ChartGraphics::DrawRectangle(const ChartPen& pen, const RectF& rect) {
    if (!Finite(rect)) return;
    const float right = rect.X + rect.Width, bottom = rect.Y + rect.Height;
    if (pen.width <= 1.0f) {
        DrawStraightLine(pen, rect.X, rect.Y, right, rect.Y);
        DrawStraightLine(pen, rect.X, bottom, right, bottom);
        DrawStraightLine(pen, rect.X, rect.Y, rect.X, bottom);
        DrawStraightLine(pen, right, rect.Y, right, bottom);
        return;
    }
    painter_.setPen(ToPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(Centred(rect.X, rect.Y), Centred(right, bottom)));
}

void ChartGraphics::FillRectangle(Argb color, const RectF& rect) {
    if (!Finite(rect) || rect.Width <= 0 || rect.Height <= 0) return;
    // Pixel i is inside when x <= i < x + width.
    const int left = static_cast<int>(std::ceil(Bound(rect.X)));
    const int right = static_cast<int>(std::ceil(Bound(rect.X + rect.Width)));
    const int top = static_cast<int>(std::ceil(Bound(rect.Y)));
    const int bottom = static_cast<int>(std::ceil(Bound(rect.Y + rect.Height)));
    if (right <= left || bottom <= top) return;
    painter_.fillRect(QRect(left, top, right - left, bottom - top), ToColor(color));
}

void ChartGraphics::DrawString(const std::u16string& text, const ChartFont& font, const RectF& box,
                               const TextFormat& format, Argb color) {
    if (text.empty() || !Finite(box) || box.Width <= 0 || box.Height <= 0) return;
    const QFont& f = Font(font);
    if (format.vertical) {
        painter_.save();
        painter_.setClipRect(QRectF(Bound(box.X), Bound(box.Y), Bound(box.Width), Bound(box.Height)));
        DrawVertical(text, f, {box.X, box.Y}, color);
        painter_.restore();
        return;
    }
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    if (format.align == TextAlign::Centre)
        flags |= Qt::AlignHCenter;
    else
        flags |= (format.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;  // not mirrored
    painter_.setFont(f);
    painter_.setPen(ToColor(color));
    painter_.setLayoutDirection(format.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter_.drawText(QRectF(Bound(box.X), Bound(box.Y), Bound(box.Width), Bound(box.Height)), flags, ToQString(text));
    painter_.setLayoutDirection(Qt::LayoutDirectionAuto);
}

void ChartGraphics::DrawString(const std::u16string& text, const ChartFont& font, PointF origin,
                               const TextFormat& format, Argb color) {
    if (text.empty() || !Finite(origin.X) || !Finite(origin.Y)) return;
    const QFont& f = Font(font);
    if (format.vertical) {
        DrawVertical(text, f, origin, color);
        return;
    }
    const QFontMetricsF metrics(f);
    painter_.setFont(f);
    painter_.setPen(ToColor(color));
    painter_.setLayoutDirection(format.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    painter_.drawText(QPointF(Bound(origin.X), Bound(origin.Y) + metrics.ascent()), ToQString(text));
    painter_.setLayoutDirection(Qt::LayoutDirectionAuto);
}

void ChartGraphics::DrawVertical(const std::u16string& text, const QFont& font, PointF origin, Argb color) {
    const QFontMetricsF metrics(font);
    const double column = metrics.height();
    const double x = Bound(origin.X);
    double y = Bound(origin.Y);
    painter_.setFont(font);
    painter_.setPen(ToColor(color));
    const QString s = ToQString(text);
    for (const QChar c : s) {
        const QString one(c);
        if (StandsUpright(c)) {
            const double advance = metrics.horizontalAdvance(one);
            painter_.drawText(QPointF(x + (column - advance) / 2, y + metrics.ascent()), one);
            y += column;
        } else {
            // Turned a quarter clockwise: the glyph's top faces right and its
            // advance runs down the column.
            const double advance = metrics.horizontalAdvance(one);
            painter_.save();
            painter_.translate(x + metrics.descent(), y);
            painter_.rotate(90);
            painter_.drawText(QPointF(0, 0), one);
            painter_.restore();
            y += advance;
        }
    }
}

void ChartGraphics::DrawImage(const QImage& image, float x, float y) {
    if (image.isNull() || !Finite(x) || !Finite(y)) return;
    painter_.drawImage(QPoint(static_cast<int>(std::lround(Bound(x))), static_cast<int>(std::lround(Bound(y)))), image);
}

ChartFont ChartGraphics::FitToWidth(const std::u16string& text, const ChartFont& font, float width) {
    // One pixel smaller at each step, at the chart's 96 dpi.
    constexpr float kStep = 72.0f / kChartDpi;
    ChartFont fitted = font;
    const QString s = ToQString(text);
    while (fitted.points > kStep && QFontMetricsF(Font(fitted)).horizontalAdvance(s) > width) fitted.points -= kStep;
    return fitted;
}

float ChartGraphics::VerticalColumnWidth(const ChartFont& font) {
    return static_cast<float>(QFontMetricsF(Font(font)).height());
}

int ChartGraphics::ImageWidth() const { return painter_.device() ? painter_.device()->width() : 0; }
