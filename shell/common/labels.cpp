/*
 * Makes labels parented to the given widget, with plain text format set before any content is
 * given.
 */
#include "shell/common/labels.h"

#include <QLabel>
#include <QPixmap>

namespace shell {

QLabel* TextLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* PictureLabel(QWidget* parent, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    // Plain format here too, so any text set on this label later still shows as plain text.
    label->setTextFormat(Qt::PlainText);
    label->setPixmap(picture);
    return label;
}

}  // namespace shell
