#include "shell/panes/screen_set.h"

// The chart style object of the shell, built after the data layer's objects.
CScreenSet g_ScreenSet;

void CScreenSet::Layout(const ClientRect& client) {
    const float left = static_cast<float>(client.left);
    const float top = static_cast<float>(client.top);
    const float right = static_cast<float>(client.right);
    const float bottom = static_cast<float>(client.bottom);

    // The margins do not reduce the chart's height: the sub-chart's bottom
    // is set by marginBottom below.
    chartRect = {left + marginLeft, top + marginTop, (right - left) - marginLeft - marginRight, bottom - top};
    mainPaneRect = {chartRect.X + priceScaleWidth, chartRect.Y, chartRect.Width - priceScaleWidth - 5,
                    chartRect.Height * 2 / 3};
    candleRect = {mainPaneRect.X + mainInsetX, mainPaneRect.Y + mainInsetY, mainPaneRect.Width - 2 * mainInsetX,
                  mainPaneRect.Height - 2 * mainInsetY};
    dateStripRect = {mainPaneRect.X, mainPaneRect.Y + mainPaneRect.Height, mainPaneRect.Width, textLineHeight};
    const float subY = dateStripRect.Y + dateStripRect.Height;
    subChartRect = {mainPaneRect.X, subY, mainPaneRect.Width, bottom - marginBottom - subY};
    crosshairRect = {mainPaneRect.X, mainPaneRect.Y, mainPaneRect.Width,
                     subChartRect.Y + subChartRect.Height - mainPaneRect.Y};
}
