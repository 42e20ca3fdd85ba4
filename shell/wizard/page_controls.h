// Small helpers that place a page's or dialog's controls at their
// dialog-unit rectangles with their resource names.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>

QLabel* MakeStatic(QWidget* parent, int id, const QString& text, const QRect& geometry);
// A hidden black frame that gives a chart its rectangle.
QFrame* MakeChartFrame(QWidget* parent, int id, const QRect& geometry);
QString ResourceName(int id);
