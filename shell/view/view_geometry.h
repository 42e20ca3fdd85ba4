// Placement rules of the view's children in plain rectangles (left, top,
// right and bottom edges; right and bottom outside).
#pragma once

struct EdgeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The signal window moved back inside the view: down, right, up, left in
// that order, so a window larger than the view ends on its bottom right.
EdgeRect KeepInside(EdgeRect window, const EdgeRect& view);

// The home list inside the view's client rectangle: shrunk by 10, 15, 27
// and 32, moved one pixel right and down.
EdgeRect HomeListPlace(const EdgeRect& client);

// Skinned scroll bars beside the list: the vertical one right of it, one
// bar higher than the list; the horizontal one under it, one pixel wider.
inline constexpr int kScrollBarThickness = 17;
EdgeRect VerticalBarPlace(const EdgeRect& list);
EdgeRect HorizontalBarPlace(const EdgeRect& list);

// A skinned bar's thumb: arrows of 18 at both ends, a thumb of 40. The
// ratio is track pixels per scroll unit; 0 when the limit is 0.
inline constexpr int kArrowLength = 18;
inline constexpr int kThumbLength = 40;
double ThumbRatio(int barLength, int scrollLimit);
// The thumb's start for a scroll position, kept between the arrows.
int ThumbStart(int barLength, int scrollLimit, int position);
int LimitThumb(int thumbStart, int barLength);
// The scroll position for a dragged thumb start.
int PositionForThumb(int barLength, int scrollLimit, int thumbStart);
