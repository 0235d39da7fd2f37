/*
 * Registers one embedded picture per size in an icon, which the theme lookup takes as its
 * fallback.
 */
#include "app/application/application_icon.h"

#include <QString>

namespace brimvale {

QIcon builtInApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1/brimvale.png").arg(size), QSize(size, size));
    }
    return icon;
}

QIcon applicationIcon() {
    // The fallback is built on every call, even when the theme has the entry.
    return QIcon::fromTheme(QStringLiteral("brimvale"), builtInApplicationIcon());
}

}  // namespace brimvale
