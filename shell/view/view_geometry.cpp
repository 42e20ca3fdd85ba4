/*
 * Plain rectangle and scroll-bar arithmetic for placing the view's children, with no widget state.
 * The thumb functions share ThumbRatio, so ThumbStart and PositionForThumb convert between scroll
 * units and pixels on the track between the two arrows, in opposite directions.
 */
#include "shell/view/view_geometry.h"

#include "platform/c_numbers.h"

EdgeRect KeepInside(EdgeRect w, const EdgeRect& v) {
    auto shift = [&w](int dx, int dy) {
        w.left += dx;
        w.right += dx;
        w.top += dy;
        w.bottom += dy;
    };
    // Example with a view spanning 0 to 100: a window from 80 to 130 moves left by 30 to 50–100; a
    // window from -10 to 140 first moves right to 0–150, then left to -50–100.
    if (w.top < v.top) shift(0, v.top - w.top);
    if (w.left < v.left) shift(v.left - w.left, 0);
    if (w.bottom > v.bottom) shift(0, v.bottom - w.bottom);
    if (w.right > v.right) shift(v.right - w.right, 0);
    return w;
}

EdgeRect HomeListPlace(const EdgeRect& c) {
    // Example: client 0,0,800,600 shrinks to 10,15,773,568 and is placed at 11,16,774,569; its
    // size of 763 by 553 is unchanged.
    const EdgeRect shrunk{c.left + 10, c.top + 15, c.right - 27, c.bottom - 32};
    return {shrunk.left + 1, shrunk.top + 1, shrunk.left + 1 + shrunk.Width(), shrunk.top + 1 + shrunk.Height()};
}

EdgeRect VerticalBarPlace(const EdgeRect& l) {
    return {l.right, l.top, l.right + kScrollBarThickness, l.top + l.Height() + kScrollBarThickness};
}

EdgeRect HorizontalBarPlace(const EdgeRect& l) {
    return {l.left, l.bottom, l.left + l.Width() + 1, l.bottom + kScrollBarThickness};
}

double ThumbRatio(int barLength, int scrollLimit) {
    if (scrollLimit <= 0) return 0;
    // Example: a bar of 236 with a limit of 100 gives (236 - 36) / 100 = 2 pixels per unit, so
    // position 50 maps to a thumb start of 18 + 100 = 118.
    return static_cast<double>(barLength - 2 * kArrowLength) / scrollLimit;
}

int LimitThumb(int start, int barLength) {
    // The upper bound is applied before the lower one, so on a bar shorter than two arrows plus a
    // thumb the thumb starts right after the first arrow. Example: a bar of 236 with a start of
    // 218 is pulled back to 178.
    if (start + kThumbLength > barLength - kArrowLength) start = barLength - kArrowLength - kThumbLength;
    if (start < kArrowLength) start = kArrowLength;
    return start;
}

int ThumbStart(int barLength, int scrollLimit, int position) {
    const double ratio = ThumbRatio(barLength, scrollLimit);
    return LimitThumb(kArrowLength + platform::TruncateToInt(ratio * position), barLength);
}

int PositionForThumb(int barLength, int scrollLimit, int thumbStart) {
    const double ratio = ThumbRatio(barLength, scrollLimit);
    if (ratio <= 0) return 0;
    // The inverse of ThumbStart before clamping: a start of 118 on the 2-pixel ratio gives (118 -
    // 18) / 2 = 50, and the division is truncated.
    return platform::TruncateToInt((thumbStart - kArrowLength) / ratio);
}
