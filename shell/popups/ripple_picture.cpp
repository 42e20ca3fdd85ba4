/*
 * Runs a two-buffer wave simulation over the picture's pixels, driven by a 40 ms timer that runs
 * only while the widget is shown. Each Step may add a drop and then advances the heights. It draws
 * frame_ by sampling picture_ at offsets taken from the height slopes, lightened or darkened by
 * the horizontal slope. current_ and previous_ hold one 16-bit height per pixel. Border pixels are
 * never simulated and keep the original picture in frame_.
 */
#include "shell/popups/ripple_picture.h"

#include <QPainter>
#include <algorithm>
#include <utility>

RipplePicture::RipplePicture(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture.convertToFormat(QImage::Format_RGB32)), frame_(picture_) {
    const std::size_t n = static_cast<std::size_t>(picture_.width()) * picture_.height();
    current_.assign(n, 0);
    previous_.assign(n, 0);
    setFixedSize(picture_.size());
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

void RipplePicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void RipplePicture::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void RipplePicture::Drop(int x, int y, int depth) {
    const int w = picture_.width(), h = picture_.height();
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = x + dx, py = y + dy;
            // The 5×5 square is clipped to interior pixels, 1 to w-2 and 1 to h-2, so a drop never
            // touches the border that Step skips.
            if (px > 0 && py > 0 && px < w - 1 && py < h - 1) current_[py * w + px] = static_cast<std::int16_t>(depth);
        }
    }
}

void RipplePicture::Step() {
    const int w = picture_.width(), h = picture_.height();
    // A picture under 3 pixels on a side has no interior pixel to simulate.
    if (w < 3 || h < 3) return;
    // A drop falls on frame 0 and every sixth frame after it, at least 2 pixels from each edge:
    // about one drop every 240 ms.
    if (frames_ % 6 == 0) {
        std::uniform_int_distribution<int> xs(2, w - 3), ys(2, h - 3);
        Drop(xs(random_), ys(random_), 400);
    }
    // new = (sum of the four neighbours) / 2 - older, damped by 1/32.
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const int i = y * w + x;
            // Worked example: neighbours 400, 0, 0, 0 with an older value of 0 give 200, and the
            // damping gives 200 - (200 >> 5) = 194.
            int v = ((current_[i - 1] + current_[i + 1] + current_[i - w] + current_[i + w]) >> 1) - previous_[i];
            v -= v >> 5;
            // The new heights go into previous_, which the swap below makes current_; the old
            // current_ becomes the older buffer for the next step.
            previous_[i] = static_cast<std::int16_t>(std::clamp(v, -32000, 32000));
        }
    }
    std::swap(current_, previous_);

    for (int y = 1; y < h - 1; ++y) {
        auto* out = reinterpret_cast<QRgb*>(frame_.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            const int i = y * w + x;
            const int dx = current_[i - 1] - current_[i + 1];
            const int dy = current_[i - w] - current_[i + w];
            // The slope shifted right by 4 moves the sample point: a difference of 64 shifts it 4
            // pixels, clamped to the image.
            const int sx = std::clamp(x + (dx >> 4), 0, w - 1);
            const int sy = std::clamp(y + (dy >> 4), 0, h - 1);
            const QRgb c = reinterpret_cast<const QRgb*>(picture_.constScanLine(sy))[sx];
            // The light is the horizontal slope divided by 8, capped at ±48; it is added to each
            // channel and the sum is clamped to 0–255.
            const int light = std::clamp(dx >> 3, -48, 48);
            out[x] = qRgb(std::clamp(qRed(c) + light, 0, 255), std::clamp(qGreen(c) + light, 0, 255),
                          std::clamp(qBlue(c) + light, 0, 255));
        }
    }
    ++frames_;
    update();
}

void RipplePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
}
