#pragma once

#include <QLocale>
#include <QString>

namespace brimvale {

// A count of bytes in decimal units with one decimal, in `locale`'s words ("252 bytes",
// "1.5 MB", "252 字节"). Qt says "1 bytes" for a single byte; English says "1 byte".
QString dataSizeText(const QLocale& locale, qint64 bytes);

}  // namespace brimvale
