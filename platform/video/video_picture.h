#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <optional>

namespace brimvale {

// One captured picture in the X server's 32-bit layout: blue, green, red and an unused byte per
// pixel, rows `stride` bytes apart. A value; the bytes are shared until one copy is written.
struct VideoPicture {
    QSize size;
    int stride = 0;
    QByteArray pixels;
    // Where it can differ from the picture before it, when its maker knows: outside it the two
    // are the same pixel for pixel (an empty rectangle: nowhere). Nothing: anywhere. A screen
    // source tells against the picture it gave before; an encoder takes it against the picture
    // it encoded before.
    std::optional<QRect> changed;

    bool isValid() const {
        return size.width() > 0 && size.height() > 0 && stride >= size.width() * 4 &&
               pixels.size() >= qsizetype(stride) * size.height();
    }
};

}  // namespace brimvale
