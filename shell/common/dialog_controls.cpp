/*
 * Makes a push button at a pixel rectangle and places any control by a rectangle given in dialog
 * units, converted through DluRect.
 */
#include "shell/common/dialog_controls.h"

#include <QPushButton>

#include "shell/common/dialog_units.h"

namespace shell {

QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect area) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setGeometry(area);
    button->setAutoDefault(false);
    return button;
}

void Place(QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(DluRect(x, y, width, height));
}

}  // namespace shell
