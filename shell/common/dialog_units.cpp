/*
 * Converts dialog units to pixels with fixed factors and makes the dialogs' font at the pixel size
 * those factors assume.
 */
#include "shell/common/dialog_units.h"

#include <cmath>

namespace shell {

int DluX(int units) { return static_cast<int>(std::lround(units * 6 / 4.0)); }
int DluY(int units) { return static_cast<int>(std::lround(units * 13 / 8.0)); }

QRect DluRect(int x, int y, int width, int height) {
    // Both edges convert, so neighbouring controls never overlap by rounding.
    const int left = DluX(x), top = DluY(y);
    // For x 7 and width 161: left is DluX(7), 10.5 rounded to 11; right is DluX(168), 252; so the
    // width is 241.
    return QRect(left, top, DluX(x + width) - left, DluY(y + height) - top);
}

QFont DialogFont() {
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace shell
