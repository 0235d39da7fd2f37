/*
 * Builds the English text of a kept sentence by turning each value into a string and handing them,
 * in order, to fillSentence.
 */
#include "core/kept_sentence.h"

#include "core/data_size_text.h"
#include "core/sentence_format.h"

#include <QLocale>
#include <QStringList>

namespace brimvale {

QString KeptSentence::english() const {
    QStringList filled;
    for (const SentenceValue& value : values) {
        // The optional is tested, not the number, so a count of 0 bytes still takes precedence
        // over the text.
        filled << (value.bytes ? dataSizeText(QLocale::c(), *value.bytes)
                               : value.text);
    }
    return fillSentence(format, filled);
}

}  // namespace brimvale
