// COLORREF values (0x00BBGGRR) as Qt colours, for the windows that paint
// the home list's and the signal window's colours.
#pragma once

#include <QColor>

#include "shell/view/home_list_colors.h"

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
