#pragma once

#include "foundation/localization/localized_format.h"

#include <QString>

namespace brimvale {

// How code writes a user-visible text: the English text, as a string literal, is the key.
//
//   title->setText(Localizer::tr("Connection diagnostics"));
//   count->setText(Localizer::tr("%lld events saved", eventCount));
//
// The text comes in the app language of the moment (localizedStringForAppLanguage); a widget that
// shows it sets it again on QEvent::LanguageChange or AppLanguageModel::languageChanged.
//
// scripts/extract-strings collects the keys of these calls into the "Localizable" tables, which is
// why the key must be a literal right inside the call. Keys kept elsewhere (in a table, or built
// at run time from a known list) are marked where they are written with
// QT_TRANSLATE_NOOP("Localizable", "...") and looked up with localizedStringForAppLanguage.
class Localizer {
#ifdef BRIMVALE_STRING_EXTRACTION
    // Never compiled: it tells the string extraction which table the calls of this class fill.
    Q_DECLARE_TR_FUNCTIONS(Localizable)
#endif

public:
    static QString tr(const char* key);

    // Looks `key` up and fills its specifiers (see formatLocalized) with `arguments`, each a
    // QString or an integer.
    template <typename... Arguments>
    requires(sizeof...(Arguments) > 0) static QString tr(const char* key, const Arguments&... arguments) {
        return formatLocalized(tr(key), {LocalizedArgument(arguments)...});
    }

    // A text that shows a count, in the plural form the language uses for it; the count fills
    // the key's first specifier and `more` the rest. The key is marked where it is written, so
    // the tables hold its plural forms:
    //   Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld devices"), devices.size())
    template <typename... Arguments>
    static QString count(const char* key, qint64 count, const Arguments&... more) {
        return formatLocalized(pluralForm(key, count), {LocalizedArgument(count), LocalizedArgument(more)...});
    }

private:
    static QString pluralForm(const char* key, qint64 count);
};

}  // namespace brimvale
