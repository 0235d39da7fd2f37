/*
 * Reads a device in steps of at most 1 MiB until it ends, fails or exceeds the limit.
 */
#include "core/bounded_read.h"

#include <QIODevice>

#include <algorithm>

namespace brimvale {

QByteArray readAtMost(QIODevice& device, qint64 limit) {
    constexpr qint64 kChunk = 1 << 20;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        // With limit 10 and nothing read yet this asks for 11 bytes.
        const qint64 want = std::min(kChunk, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + static_cast<qsizetype>(want));
        const qint64 got = device.read(bytes.data() + before, want);
        bytes.resize(before + static_cast<qsizetype>(std::max<qint64>(got, 0)));
        if (got <= 0) {
            break;
        }
    }
    return bytes;
}

}  // namespace brimvale
