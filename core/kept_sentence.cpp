#include "core/kept_sentence.h"

#include "core/sentence_format.h"

#include <QLocale>
#include <QStringList>

namespace brimvale {

QString KeptSentence::english() const {
    QStringList filled;
    for (const SentenceValue& value : values) {
        filled << (value.bytes ? QLocale::c().formattedDataSize(*value.bytes, 1, QLocale::DataSizeSIFormat)
                               : value.text);
    }
    return fillSentence(format, filled);
}

}  // namespace brimvale
