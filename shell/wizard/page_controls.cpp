/*
 * Builds labels and hidden chart frames at given rectangles, naming each control by its resource
 * number so it can be looked up by object name.
 */
#include "shell/wizard/page_controls.h"

#include "shell/common/labels.h"

// For id 1006 the name is "IDC_1006".
QString ResourceName(int id) { return QStringLiteral("IDC_%1").arg(id); }

QLabel* MakeStatic(QWidget* parent, int id, const QString& text, const QRect& geometry) {
    auto* label = shell::TextLabel(parent, text);
    // An id of zero or below leaves the label without a name.
    if (id > 0) label->setObjectName(ResourceName(id));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* MakeChartFrame(QWidget* parent, int id, const QRect& geometry) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(ResourceName(id));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(geometry);
    frame->hide();
    return frame;
}
