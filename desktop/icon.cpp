#include "icon.h"

#include <QString>

QIcon vinApplicationIcon() {
    QIcon icon;
    for (const int size : kIconSizes) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/vin-decoder.png").arg(size), QSize(size, size));
    }
    return icon;
}
