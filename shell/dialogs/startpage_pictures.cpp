/*
 * Paints the start page's pictures in code: a banner with a gradient, a chart grid, a candlestick
 * chart and title texts, a two-pixel vertical rule, and the start and sync button icons. The
 * candles come from a fixed-seed pseudo-random walk, so the banner is the same on every run. The
 * banner is drawn at 400 by 180 and later stretched to its label, while the icons are drawn at
 * their final 16-pixel size.
 */
#include "shell/dialogs/startpage_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cstdint>
#include <vector>

namespace startpage {
namespace {

// A fixed sequence, so the banner is the same picture on every start.
class Walk {
public:
    double Next() {
        // Unsigned 32-bit arithmetic wraps modulo 2^32. Bits 8 to 23 of the new state are scaled
        // to [0, 1], so 0xffff gives 1.0 and 0 gives 0.0.
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<double>((state_ >> 8) & 0xffff) / 65535.0;
    }

private:
    std::uint32_t state_ = 20100105u;
};

void DrawCandles(QPainter& p, const QRectF& area) {
    Walk walk;
    const int count = 28;
    const double step = area.width() / count;
    struct Bar {
        double open, close, high, low;
    };
    std::vector<Bar> bars;
    double price = 0.0, top = 0.0, bottom = 0.0;
    for (int i = 0; i < count; ++i) {
        const double open = price;
        // Each step moves the price by between -0.09 and +0.11, so on average the walk drifts
        // upward by 0.01 a bar.
        price += (walk.Next() - 0.45) * 0.2;
        // Wicks reach up to 0.06 above the higher of open and close, and up to 0.06 below the
        // lower.
        const Bar bar{open, price, std::max(open, price) + walk.Next() * 0.06,
                      std::min(open, price) - walk.Next() * 0.06};
        top = i == 0 ? bar.high : std::max(top, bar.high);
        bottom = i == 0 ? bar.low : std::min(bottom, bar.low);
        bars.push_back(bar);
    }
    // The walk fills the area from its lowest to its highest price.
    for (Bar& bar : bars)
        for (double* v : {&bar.open, &bar.close, &bar.high, &bar.low}) *v = (*v - bottom) / (top - bottom);
    std::vector<double> closes;
    QPainterPath average;
    for (int i = 0; i < count; ++i) {
        const auto [open, close, high, low] = bars[static_cast<std::size_t>(i)];
        auto y = [&area](double v) { return area.bottom() - v * area.height(); };
        const double x = area.left() + i * step + step / 2;
        // Rising or flat bars are translucent red, and falling bars translucent green.
        const QColor colour = close >= open ? QColor(255, 92, 92, 120) : QColor(64, 220, 140, 110);
        p.setPen(QPen(colour, 1));
        p.drawLine(QPointF(x, y(high)), QPointF(x, y(low)));
        const QRectF body(x - step * 0.32, y(std::max(open, close)), step * 0.64,
                          std::max(1.0, std::abs(y(open) - y(close))));
        p.fillRect(body, colour);
        closes.push_back(close);
        double sum = 0;
        // The line averages up to the last five closes, so the first points average fewer; bar 2
        // averages closes 0 to 2.
        const int n = std::min<int>(5, static_cast<int>(closes.size()));
        for (int k = 0; k < n; ++k) sum += closes[closes.size() - 1 - k];
        const QPointF point(x, y(sum / n));
        if (i == 0)
            average.moveTo(point);
        else
            average.lineTo(point);
    }
    p.setPen(QPen(QColor(255, 214, 102, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(average);
}

QFont Face(int pixelSize, bool bold) {
    // Asks for one named family at an exact pixel size; Qt substitutes another family if that one
    // is not installed.
    QFont font("WenQuanYi Zen Hei");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QImage Banner() {
    QImage image(400, 180, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 400, 180);
    sky.setColorAt(0, QColor(120, 12, 18));
    sky.setColorAt(1, QColor(40, 4, 10));
    p.fillRect(image.rect(), sky);
    // A faint grid as on a chart.
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    // Lines every 30 pixels down and every 50 across cover the whole banner, beneath the candles
    // drawn on its right.
    for (int y = 30; y < 180; y += 30) p.drawLine(0, y, 400, y);
    for (int x = 50; x < 400; x += 50) p.drawLine(x, 0, x, 180);
    DrawCandles(p, QRectF(250, 16, 140, 148));

    p.setPen(QColor(255, 222, 140));
    p.setFont(Face(34, true));
    p.drawText(QRect(22, 38, 360, 48), Qt::AlignLeft | Qt::AlignVCenter, "Veltram");
    p.setPen(Qt::white);
    p.setFont(Face(26, true));
    p.drawText(QRect(22, 86, 360, 36), Qt::AlignLeft | Qt::AlignVCenter, "策略大师");
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(Face(13, false));
    p.drawText(QRect(24, 128, 360, 22), Qt::AlignLeft | Qt::AlignVCenter, "基因表达式编程 · 个股交易策略");
    return image;
}

QImage Rule() {
    QImage image(2, 69, QImage::Format_ARGB32);
    for (int y = 0; y < 69; ++y) {
        image.setPixelColor(0, y, QColor(160, 160, 160));
        image.setPixelColor(1, y, QColor(255, 255, 255));
    }
    return image;
}

QIcon StartIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 150, 60));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::white);
    const QPointF arrow[] = {{6, 4.5}, {11.5, 8}, {6, 11.5}};
    p.drawPolygon(arrow, 3);
    return QIcon(pixmap);
}

QIcon SyncIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(30, 100, 200);
    p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree; the two 150-degree arcs start at 30 and 210
    // degrees and leave two 30-degree gaps.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    const QPointF top[] = {{1, 6}, {5.5, 6}, {3, 2.5}};
    const QPointF bottom[] = {{15, 10}, {10.5, 10}, {13, 13.5}};
    p.drawPolygon(top, 3);
    p.drawPolygon(bottom, 3);
    return QIcon(pixmap);
}

}  // namespace startpage
