/*
 * Turns Qt's screen geometry into pixel sizes and compares such sizes with 1920 × 1080.
 */
#include "utilities/recording/recording_size_choices.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brimvale {

bool fullHDReducesADisplay(const QList<QSize>& displays) {
    // One side is enough: 1080 × 1920 counts by its height. An empty list gives false.
    return std::any_of(displays.begin(), displays.end(),
                       [](const QSize& size) { return size.width() > 1920 || size.height() > 1080; });
}

QList<QSize> desktopDisplaySizes() {
    QList<QSize> sizes;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Geometry is in logical pixels: 1280 × 720 at ratio 1.5 gives 1920 × 1080.
        sizes.append((QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize());
    }
    return sizes;
}

}  // namespace brimvale
