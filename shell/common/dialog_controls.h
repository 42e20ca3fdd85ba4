// Small helpers for laying out dialog controls at fixed positions.
#pragma once

#include <QRect>

class QPushButton;
class QWidget;

namespace shell {

// A push button with its object name at the given place. It never becomes
// the default button by taking the focus, so Enter does only what the
// dialog decides.
QPushButton* Button(QWidget* parent, const char* name, const char* text, QRect area);

// Places a control at a position given in dialog units.
void Place(QWidget* control, int x, int y, int width, int height);

}  // namespace shell
