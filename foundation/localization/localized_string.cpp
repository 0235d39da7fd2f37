/*
 * Looks up texts and plural forms for either a given locale or the app language setting. Both
 * routes first settle on a localization whose table the bundle holds, and otherwise leave the
 * choice to the bundle. Status lines go through the locale route after their fixed prefix is split
 * off.
 */
#include "foundation/localization/localized_string.h"

#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"

#include <QCoreApplication>

namespace brimvale {
namespace {

struct StatusPrefix {
    // Must equal formatKey without its "%@", trailing space included: the prefix is cut off by its
    // length and the translated format puts those words back.
    QStringView prefix;
    // The prefix followed by "%@", marked so that the string extraction keeps it in the tables.
    const char* formatKey;
};

// The first matching entry wins. No prefix here begins another, so their order does not matter
// until one is added that does.
constexpr StatusPrefix kStatusPrefixes[] = {
    {u"Connected to ", QT_TRANSLATE_NOOP("Localizable", "Connected to %@")},
    {u"Controlling ", QT_TRANSLATE_NOOP("Localizable", "Controlling %@")},
    {u"Preparing ", QT_TRANSLATE_NOOP("Localizable", "Preparing %@")},
    {u"Updated from ", QT_TRANSLATE_NOOP("Localizable", "Updated from %@")},
    {u"Switching to ", QT_TRANSLATE_NOOP("Localizable", "Switching to %@")},
    {u"Could not start remote control: ",
     QT_TRANSLATE_NOOP("Localizable", "Could not start remote control: %@")},
};

}  // namespace

QString localizedStringForLocale(const QString& key, const QLocale& locale,
                                 const LocalizationBundle& bundle) {
    const std::optional<QString> localization =
        LocalizationBundle::preferredLocalization(bundle.localizations(), {locale.bcp47Name()});
    // English counts as a match when the bundle lists it, so a French locale gets "en" here, not
    // the desktop's choice. The fallback below serves a bundle with neither a match nor English,
    // or a null table.
    if (localization && bundle.table(*localization)) {
        return bundle.string(key, *localization);
    }
    return bundle.string(key);
}

QString localizedCountForLocale(const QString& key, qint64 count, const QLocale& locale,
                                const LocalizationBundle& bundle) {
    const std::optional<QString> localization =
        LocalizationBundle::preferredLocalization(bundle.localizations(), {locale.bcp47Name()});
    if (localization && bundle.table(*localization)) {
        return bundle.string(key, *localization, count);
    }
    return bundle.string(key, count);
}

QString localizedStringForAppLanguage(const QString& key) {
    return localizedStringForAppLanguage(key, LocalizationBundle::main());
}

QString localizedStringForAppLanguage(const QString& key, const LocalizationBundle& bundle) {
    const AppLanguage language = AppLanguage::current();
    // Without the table check, a language the bundle lacks would get the English text instead of
    // the desktop's preferred language.
    if (language != AppLanguage::system && bundle.table(language.rawValue())) {
        return bundle.string(key, language.rawValue());
    }
    return bundle.string(key);
}

QString localizedCountForAppLanguage(const QString& key, qint64 count, const LocalizationBundle& bundle) {
    // Read once, so that the check and the lookup use the same language even if the setting
    // changes between them.
    const AppLanguage language = AppLanguage::current();
    if (language != AppLanguage::system && bundle.table(language.rawValue())) {
        return bundle.string(key, language.rawValue(), count);
    }
    return bundle.string(key, count);
}

QString localizedStatusMessage(const QString& line, const QLocale& locale, const LocalizationBundle& bundle) {
    for (const StatusPrefix& status : kStatusPrefixes) {
        if (line.startsWith(status.prefix)) {
            const QString format =
                localizedStringForLocale(QString::fromUtf8(status.formatKey), locale, bundle);
            // For "Connected to Studio" the prefix has 13 characters, so "Studio" is the one
            // argument for the translated "Connected to %@".
            return formatLocalized(format, {line.sliced(status.prefix.size())});
        }
    }
    return localizedStringForLocale(line, locale, bundle);
}

}  // namespace brimvale
