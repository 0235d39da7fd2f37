#pragma once

#include <QByteArray>

class QIODevice;

namespace brimvale {

// What `device` reads from where it stands to its end, or the first `limit` + 1 bytes when it
// holds more, so a caller tells "too large" by the size. QIODevice::read(limit + 1) sets aside
// the whole limit before it reads a byte (a page's 150 MB for a file of a few bytes); this grows
// with what is actually read.
QByteArray readAtMost(QIODevice& device, qint64 limit);

}  // namespace brimvale
