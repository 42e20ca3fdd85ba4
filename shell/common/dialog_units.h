// Dialog layouts are given in dialog units of the dialogs' font. They convert
// to pixels with fixed factors (base units 6 x 13), so every layout is the
// same on every machine whatever font is found.
#pragma once

#include <QFont>
#include <QRect>

namespace shell {

int DluX(int units);  // units * 6 / 4
int DluY(int units);  // units * 13 / 8
QRect DluRect(int x, int y, int width, int height);

// The dialogs' font: the CJK face the chart uses, at the pixel size the
// conversion above assumes.
QFont DialogFont();

}  // namespace shell
