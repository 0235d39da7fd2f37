/*
 * Translates sentences held as a format and its values; finished text is first matched back to one
 * of the given formats to recover both.
 */
#include "foundation/localization/localized_sentence.h"

#include "core/sentence_format.h"
#include "foundation/localization/localized_string.h"

#include <optional>

namespace brimvale {

QString localizedSentence(const QString& format, const QStringList& values) {
    return fillSentence(localizedStringForAppLanguage(format), values);
}

QString localizedSentence(const QString& text, std::span<const char* const> formats) {
    if (const std::optional<MatchedSentence> matched = matchSentence(text, formats)) {
        return localizedSentence(matched->format, matched->values);
    }
    // Text that fits no format is returned without any lookup.
    return text;
}

}  // namespace brimvale
