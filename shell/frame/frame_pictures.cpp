/*
 * Draws the frame's pictures with QPainter into transparent ARGB images. Each toolbar picture is
 * described in a 16-unit square. ToolbarStrip scales it to the requested size and places it in its
 * slot, and normal pictures go through Tone to mute the hot colours. RebarBackground builds a
 * dithered two-colour fade mapped to the palette. BusyFrame chooses between a failed sign, an idle
 * sign and one step of a turning ring.
 */
#include "shell/frame/frame_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "shell/frame/frame_commands.h"
#include "shell/frame/frame_texts.h"

namespace frame {

namespace {

// Normal pictures are a muted version of the hot ones.
QColor Tone(QColor c, bool hot) {
    if (hot) return c;
    // qGray weighs red, green and blue as 11, 16 and 5 out of 32. Each channel then moves two
    // fifths of the way to that grey. For the red (220, 30, 30): grey 95, giving (170, 56, 56).
    const int grey = qGray(c.rgb());
    return QColor((c.red() * 3 + grey * 2) / 5, (c.green() * 3 + grey * 2) / 5, (c.blue() * 3 + grey * 2) / 5);
}

// Round caps and joins keep short strokes from looking square at 16 pixels.
QPen Stroke(QColor c, double width) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The handle is drawn first, so the filled lens covers its inner end. The horizontal bar is always
// drawn and the vertical bar only for plus.
void Magnifier(QPainter& p, bool hot, bool plus) {
    p.setPen(Stroke(Tone(QColor(90, 60, 30), hot), 2.2));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(Stroke(Tone(QColor(30, 70, 150), hot), 1.4));
    p.setBrush(Tone(QColor(200, 230, 255), hot));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(Stroke(Tone(QColor(20, 40, 120), hot), 1.6));
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

// The arrow is built around the origin pointing left, tip at x -6.5, and moved to the square's
// centre. Angle 0 points left and 180 points right. save/restore keeps the transform from reaching
// the next picture.
void Arrow(QPainter& p, bool hot, double angle) {
    p.save();
    p.translate(8, 8);
    p.rotate(angle);
    QPainterPath path;
    path.moveTo(-6.5, 0);
    path.lineTo(-0.5, -6);
    path.lineTo(-0.5, -2.5);
    path.lineTo(6.5, -2.5);
    path.lineTo(6.5, 2.5);
    path.lineTo(-0.5, 2.5);
    path.lineTo(-0.5, 6);
    path.closeSubpath();
    p.setPen(Stroke(Tone(QColor(20, 60, 140), hot), 1));
    p.setBrush(Tone(QColor(60, 140, 230), hot));
    p.drawPath(path);
    p.restore();
}

// The wick runs from top to bottom at x, and the body is 3 units wide centred on x. The pen and
// brush stay set for the caller.
void Candle(QPainter& p, double x, double top, double bottom, double bodyTop, double bodyBottom, QColor c) {
    p.setPen(Stroke(c, 1));
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.setBrush(c);
    p.drawRect(QRectF(x - 1.5, bodyTop, 3, bodyBottom - bodyTop));
}

// Eight 2.8-unit squares at 45-degree steps on a 5.6 radius, joined to a radius-5 disc.
// simplified() merges the overlapping shapes into one outline, so no inner edges are stroked. The
// white disc of radius 2 is drawn over the merged outline.
void Gear(QPainter& p, bool hot) {
    p.save();
    p.translate(8, 8);
    p.setPen(Stroke(Tone(QColor(70, 70, 80), hot), 1));
    p.setBrush(Tone(QColor(150, 155, 170), hot));
    QPainterPath gear;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const QPointF c(std::cos(a) * 5.6, std::sin(a) * 5.6);
        gear.addRect(QRectF(c.x() - 1.4, c.y() - 1.4, 2.8, 2.8));
    }
    gear.addEllipse(QPointF(0, 0), 5, 5);
    p.drawPath(gear.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 2, 2);
    p.restore();
}

// The border is the fill darkened by darker(150). The 11-pixel letter is sized in the scaled
// 16-unit space, so it grows with the strip, e.g. to 16.5 pixels at size 24.
void RoundBadge(QPainter& p, bool hot, QColor fill, const QString& letter) {
    p.setPen(Stroke(Tone(fill.darker(150), hot), 1));
    p.setBrush(Tone(fill, hot));
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    QFont font;
    font.setBold(true);
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, letter);
}

// Mirror images: pointing up, the tip is at 2.5, the base at 10.5 and the bar below at 12.
// Pointing down, the tip is at 13.5, the base at 5.5 and the bar above at 2.5.
void Triangle(QPainter& p, bool hot, bool up) {
    QPainterPath path;
    const double tip = up ? 2.5 : 13.5, base = up ? 10.5 : 5.5;
    path.moveTo(8, tip);
    path.lineTo(14, base);
    path.lineTo(2, base);
    path.closeSubpath();
    p.setPen(Stroke(Tone(QColor(20, 90, 40), hot), 1));
    p.setBrush(Tone(QColor(60, 180, 90), hot));
    p.drawPath(path);
    p.setBrush(Tone(QColor(20, 90, 40), hot));
    p.drawRect(up ? QRectF(3, 12, 10, 1.5) : QRectF(3, 2.5, 10, 1.5));
}

// One toolbar picture in a 16-unit square.
void DrawToolbarImage(QPainter& p, int index, bool hot) {
    // Both colours are toned once here for the inline cases.
    const QColor red = Tone(QColor(220, 30, 30), hot), green = Tone(QColor(20, 160, 60), hot);
    switch (index) {
        case 0: {  // strategy: a rising line under a star
            p.setPen(Stroke(red, 1.6));
            p.drawPolyline(QPolygonF({QPointF(1.5, 14), QPointF(5, 10), QPointF(8, 12), QPointF(14.5, 5.5)}));
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Ten points start at the top (-90 degrees) and step 36 degrees, alternating outer
                // radius 5 and inner radius 2.2; the first point only moves the pen.
                const double r = i % 2 ? 2.2 : 5, a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(5.5 + r * std::cos(a), 5.5 + r * std::sin(a));
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(Stroke(Tone(QColor(170, 110, 0), hot), 0.8));
            p.setBrush(Tone(QColor(255, 200, 30), hot));
            p.drawPath(star);
            break;
        }
        case 1:
            Magnifier(p, hot, true);
            break;
        case 2:
            Magnifier(p, hot, false);
            break;
        case 3:
            Arrow(p, hot, 0);
            break;
        case 4:
            Arrow(p, hot, 180);
            break;
        case 5: {  // price adjustment: two candles and a turning arrow
            Candle(p, 4, 3, 14, 5, 11, red);
            Candle(p, 11, 5, 15, 8, 13, green);
            p.setPen(Stroke(Tone(QColor(30, 80, 180), hot), 1.4));
            p.setBrush(Qt::NoBrush);
            // Arc angles are in sixteenths of a degree. 0 to 180 is the upper half, whose right
            // end is (14, 4.3), where the two arrowhead strokes start.
            p.drawArc(QRectF(6, 0.8, 8, 7), 0 * 16, 180 * 16);
            p.drawLine(QPointF(14, 4.3), QPointF(15.2, 2.6));
            p.drawLine(QPointF(14, 4.3), QPointF(12.2, 3.2));
            break;
        }
        case 6: {  // report: a page with lines and bars
            p.setPen(Stroke(Tone(QColor(90, 90, 90), hot), 1));
            p.setBrush(Tone(QColor(255, 255, 245), hot));
            p.drawRect(QRectF(2.5, 1.5, 11, 13));
            p.setPen(Stroke(Tone(QColor(60, 90, 160), hot), 1));
            for (double y : {4.0, 6.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
            p.setPen(Qt::NoPen);
            p.setBrush(red);
            p.drawRect(QRectF(4.5, 9, 2, 4));
            p.setBrush(green);
            p.drawRect(QRectF(7.5, 10.5, 2, 2.5));
            p.setBrush(red);
            p.drawRect(QRectF(10.5, 8, 1.5, 5));
            break;
        }
        case 7:
            RoundBadge(p, hot, QColor(40, 110, 210), "?");
            break;
        case 8: {  // feedback: an envelope
            p.setPen(Stroke(Tone(QColor(150, 100, 20), hot), 1));
            p.setBrush(Tone(QColor(255, 235, 170), hot));
            p.drawRect(QRectF(1.5, 3.5, 13, 9));
            p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
            break;
        }
        case 9: {  // exit: a power sign
            p.setPen(Stroke(red, 2));
            p.setBrush(Qt::NoBrush);
            // The arc starts at 120 degrees and spans 300 degrees, so its 60-degree gap is centred
            // on the top, where the vertical bar stands.
            p.drawArc(QRectF(2.5, 2.8, 11, 11), 120 * 16, 300 * 16);
            p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
            break;
        }
        case 10:
            Gear(p, hot);
            break;
        case 11:
            RoundBadge(p, hot, QColor(30, 150, 120), "i");
            break;
        case 12:
            Triangle(p, hot, true);
            break;
        case 13:
            Triangle(p, hot, false);
            break;
        // Index 14, the strip's spare slot, lands here, as would any other index.
        default: {  // spare: a small K-line chart
            Candle(p, 4, 3, 12, 5, 9, red);
            Candle(p, 8, 5, 14, 7, 12, green);
            Candle(p, 12, 2, 10, 3, 7, red);
            break;
        }
    }
}

}  // namespace

// The strip is kToolbarImageCount squares of `size` pixels side by side. Each picture is drawn in
// its own save/restore so its pen, brush and transform stay out of the next slot.
QImage ToolbarStrip(int size, bool hot) {
    QImage strip(size * kToolbarImageCount, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < kToolbarImageCount; ++i) {
        p.save();
        // Slot i starts at i * size and is scaled by size / 16. At size 24 the scale is 1.5, and
        // slot 3 starts at x 72.
        p.translate(i * size, 0);
        p.scale(size / 16.0, size / 16.0);
        DrawToolbarImage(p, i, hot);
        p.restore();
    }
    return strip;
}

// The side of the square is the strip height. Index 6 of a 24-pixel strip is x 144 to 168.
QImage StripImage(const QImage& strip, int index) {
    const int size = strip.height();
    return strip.copy(index * size, 0, size, size);
}

// Colour index 1 is the palette's light colour and 0 its button colour; a pixel is light when its
// Bayer threshold is below the row's level. The result is converted to ARGB32 before it is
// returned.
QImage RebarBackground(const QPalette& palette) {
    // Ordered dithering of a soft top-to-bottom fade: more light pixels above.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    QImage mono(640, 125, QImage::Format_Mono);
    mono.setColorCount(2);
    mono.setColor(0, palette.color(QPalette::Button).rgb());
    mono.setColor(1, palette.color(QPalette::Light).rgb());
    for (int y = 0; y < mono.height(); ++y) {
        // Row 0 gives 14 (14 of 16 pixels light), row 62 gives 8 (half) and row 124 gives 1.
        const int level = 14 - y * 14 / mono.height();  // 14 .. 1 of 16
        for (int x = 0; x < mono.width(); ++x) mono.setPixel(x, y, kBayer[y % 4][x % 4] < level ? 1 : 0);
    }
    return mono.convertToFormat(QImage::Format_ARGB32);
}

// Two lines from the left dot to the two right dots.
QImage ShareBitmap() {
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(192, 0, 0);
    p.setPen(Stroke(red, 1.2));
    p.drawLine(QPointF(3, 6), QPointF(9, 2.5));
    p.drawLine(QPointF(3, 6), QPointF(9, 9.5));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    // The dots are drawn after the lines, so they cover the line ends.
    for (QPointF c : {QPointF(3, 6), QPointF(9, 2.5), QPointF(9, 9.5)}) p.drawEllipse(c, 2.1, 2.1);
    return image;
}

// The horn is filled without an outline, and the waves are outlines only.
QImage NewsBitmap() {
    QImage image(13, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 0, 255);
    // A loudspeaker with two sound waves.
    QPainterPath horn;
    horn.moveTo(1, 5);
    horn.lineTo(4, 5);
    horn.lineTo(8, 1.5);
    horn.lineTo(8, 12.5);
    horn.lineTo(4, 9);
    horn.lineTo(1, 9);
    horn.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(horn);
    p.setPen(Stroke(blue, 1));
    p.setBrush(Qt::NoBrush);
    // Each arc starts at -60 degrees and spans 120, so the waves open to the right of the horn.
    p.drawArc(QRectF(6.5, 4.5, 4, 5), -60 * 16, 120 * 16);
    p.drawArc(QRectF(6, 2.5, 6.5, 9), -60 * 16, 120 * 16);
    return image;
}

// Frame 0 is a red disc with a white cross, frame 1 a green ring with a centre dot, and every
// other number is the turning ring.
QImage BusyFrame(int frame) {
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (frame == kBusyFailedFrame) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(QPointF(6, 6), 5.5, 5.5);
        p.setPen(Stroke(Qt::white, 1.6));
        p.drawLine(QPointF(3.8, 3.8), QPointF(8.2, 8.2));
        p.drawLine(QPointF(8.2, 3.8), QPointF(3.8, 8.2));
        return image;
    }
    if (frame == kBusyIdleFrame) {
        p.setPen(Stroke(QColor(20, 140, 50), 1.2));
        p.setBrush(QColor(140, 220, 150));
        p.drawEllipse(QPointF(6, 6), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 140, 50));
        p.drawEllipse(QPointF(6, 6), 2, 2);
        return image;
    }
    // Activity: eight dots on a ring, the bright head turning once in 19 frames.
    const double head = (frame - 2) * 2 * M_PI / 19;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // The head angle is (frame - 2) / 19 of a turn: frame 2 is at 0 and frame 20 at 18/19.
        // Each later dot trails the head by 45 degrees.
        const double a = head - i * M_PI / 4;
        // Dot 0 is (40, 60, 255). The shade rises by 25 per dot, and green is capped at 255 (dot 7
        // is (215, 235, 255)). The radius shrinks from 1.5 to 0.8.
        const int shade = 40 + i * 25;
        p.setBrush(QColor(shade, shade + 20 > 255 ? 255 : shade + 20, 255));
        p.drawEllipse(QPointF(6 + 4.3 * std::cos(a), 6 + 4.3 * std::sin(a)), 1.5 - i * 0.1, 1.5 - i * 0.1);
    }
    return image;
}

}  // namespace frame
