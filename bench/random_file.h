#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

namespace brimvale::bench {

// A file of `bytes` that no file system can compress or deduplicate, the same for one seed.
inline void writeRandomFile(const QString& path, qint64 bytes, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < bytes; written += block.size()) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(block.data() + i, &value, 8);
        }
        file.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
    }
}

}  // namespace brimvale::bench
