/*
 * Joins two sentences, choosing the separator from the last character of the first.
 */
#include "foundation/localization/sentences_in_a_row.h"

namespace brimvale {

QString sentencesInARow(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty()) {
        return first + second;
    }
    const QChar last = first.back();
    // These are 。！？；： in that order, full-width signs that already carry their own blank space.
    const bool fullWidth = last == QChar(0x3002) || last == QChar(0xFF01) || last == QChar(0xFF1F) ||
                           last == QChar(0xFF1B) || last == QChar(0xFF1A);
    return fullWidth ? first + second : first + QLatin1Char(' ') + second;
}

}  // namespace brimvale
