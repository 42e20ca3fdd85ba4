#include "shell/panes/marker_pictures.h"

#include <QString>
#include <mutex>

// The resource is compiled into this static library, so it is registered by
// hand before the first load.
static void RegisterMarkerResources() { Q_INIT_RESOURCE(markers); }

QImage LoadMarkerPicture(int resourceId) {
    static std::once_flag once;
    std::call_once(once, RegisterMarkerResources);
    QImage image(QStringLiteral(":/markers/%1.png").arg(resourceId));
    if (image.isNull()) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}
