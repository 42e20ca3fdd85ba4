// The start page's pictures, drawn in code: the banner (400 x 180), the
// vertical rule (2 x 69) and the icons of the start and sync buttons.
#pragma once

#include <QIcon>
#include <QImage>

namespace startpage {

QImage Banner();    // bitmap 199
QImage Rule();      // bitmap 200
QIcon StartIcon();  // icon 241
QIcon SyncIcon();   // icon 243

}  // namespace startpage
