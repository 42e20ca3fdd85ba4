// Paints a wizard chart's drawing list into an off-screen ARGB image, which
// the page then copies to the window in one step.
#pragma once

#include <QImage>

#include "core/wizard/chart_scene.h"

QImage RenderChartScene(const wizard::ChartScene& scene);
