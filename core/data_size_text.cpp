/*
 * Formats byte counts through QLocale, supplying its own text only for exactly one byte in English
 * or C.
 */
#include "core/data_size_text.h"

namespace brimvale {

QString dataSizeText(const QLocale& locale, qint64 bytes) {
    const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
    if (bytes == 1 && english) {
        return QStringLiteral("1 byte");
    }
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

}  // namespace brimvale
