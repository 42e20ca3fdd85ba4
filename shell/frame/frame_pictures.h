// The frame's pictures, drawn here rather than loaded: the toolbar strips
// (145/148 small normal and hot, 147/146 large normal and hot), the rebar
// background (150), the share and news button bitmaps (185, 186) and the 21
// frames of the busy animation (214).
#pragma once

#include <QImage>
#include <QPalette>

namespace frame {

// kToolbarImageCount images of `size` pixels side by side on a transparent
// background; `hot` is the brighter picture shown under the mouse.
QImage ToolbarStrip(int size, bool hot);
// One image cut from a strip.
QImage StripImage(const QImage& strip, int index);

// The two-colour background pattern (640 x 125), mapped to the palette's
// button face and light colours.
QImage RebarBackground(const QPalette& palette);

QImage ShareBitmap();  // 12 x 12
QImage NewsBitmap();   // 13 x 14

// Frame 0 failed, 1 idle, 2 to 20 activity; 12 x 12 each.
QImage BusyFrame(int frame);

}  // namespace frame
