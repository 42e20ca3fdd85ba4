// Drawing objects the panes share, made from the chart style.
#pragma once

#include "shell/panes/chart_graphics.h"
#include "shell/panes/screen_set.h"

// Fonts take face and size straight from the screen set, so a change to the chart style reaches
// every pane that builds them here.
inline ChartFont ChartTextFont(const CScreenSet& s) { return {s.chartFontFace, s.chartFontSize}; }
inline ChartFont HeaderLabelFont(const CScreenSet& s) { return {s.headerFontFace, s.headerFontSize}; }
// The frame pen passes dash style 0, as the solid pen does, while the grid pen uses the screen
// set's dash style; the grid and solid pens are one unit wide.
inline ChartPen FramePen(const CScreenSet& s) { return {s.frameColor, s.frameWidth, 0}; }
inline ChartPen GridPen(const CScreenSet& s) { return {s.gridColor, 1.0f, s.gridDashStyle}; }
inline ChartPen SolidPen(Argb color) { return {color, 1.0f, 0}; }

inline constexpr TextFormat kRightAligned{true, false, TextAlign::Near};
inline constexpr TextFormat kLeftAligned{false, false, TextAlign::Near};
inline constexpr TextFormat kCentred{false, false, TextAlign::Centre};
inline constexpr TextFormat kVertical{false, true, TextAlign::Near};
