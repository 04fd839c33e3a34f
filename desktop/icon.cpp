#include "icon.h"

#include <QImage>
#include <QPixmap>

#include "icon_pixels.h"

QIcon vinApplicationIcon() {
    QIcon icon;
    for (const IconPixels& picture : kIconPixels) {
        // The image reads the pixels where they are; the pixmap takes a copy.
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels),
                           picture.size,
                           picture.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
