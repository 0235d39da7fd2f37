#pragma once

#include <QByteArray>
#include <QSize>

namespace brimvale {

// One captured picture in the X server's 32-bit layout: blue, green, red and an unused byte per
// pixel, rows `stride` bytes apart. A value; the bytes are shared until one copy is written.
struct VideoPicture {
    QSize size;
    int stride = 0;
    QByteArray pixels;

    bool isValid() const {
        return size.width() > 0 && size.height() > 0 && stride >= size.width() * 4 &&
               pixels.size() >= qsizetype(stride) * size.height();
    }
};

}  // namespace brimvale
