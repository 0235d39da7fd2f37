/*
 * Turns UTF-8 keys into QStrings and looks them up in the app language, leaving specifiers for the
 * header's templates to fill.
 */
#include "foundation/localization/localizer.h"

#include "foundation/localization/localized_string.h"

namespace brimvale {

QString Localizer::tr(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

QString Localizer::pluralForm(const char* key, qint64 count) {
    return localizedCountForAppLanguage(QString::fromUtf8(key), count);
}

}  // namespace brimvale
