// One chart paint into an off-screen image, so the view only copies it to
// the window.
#pragma once

class QImage;
class CMainPane;
class CIndicatorPane;
class CCrossPane;

// The image becomes the client rectangle: clear to the background, layout,
// then under g_SeriesLock the cursor update, the main pane, the shown
// painters in creation order and the crosshair on top. The image is set to
// 96 dpi; it must be ARGB32.
void PaintChart(QImage& image, CMainPane& mainPane, CIndicatorPane& indicatorPane, CCrossPane& crossPane);
