/*
 * Paints the toolbar's picture tiled over its whole rectangle, then asks the style where the move
 * handle goes and draws only that. With no picture set, QToolBar paints itself as usual.
 */
#include "shell/frame/band_tool_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>

void BandToolBar::paintEvent(QPaintEvent* event) {
    if (background_.isNull()) {
        QToolBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background_);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    if (isMovable()) {
        option.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
        // A style without a handle gives an invalid rectangle, and then nothing more is drawn.
        if (option.rect.isValid()) style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
    }
}
