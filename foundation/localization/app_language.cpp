/*
 * Converts between the language cases, the strings kept in the user defaults and Qt locales, with
 * rawValue() as the one spelling that parsing, storage and locale names share.
 */
#include "foundation/localization/app_language.h"

#include "core/user_defaults.h"

namespace brimvale {

std::optional<AppLanguage> AppLanguage::fromRawValue(QStringView rawValue) {
    for (const AppLanguage language : allCases()) {
        // Comparing against rawValue() keeps parsing and writing in step, so a new case needs its
        // string only there, plus an entry in allCases().
        if (language.rawValue() == rawValue) {
            return language;
        }
    }
    return std::nullopt;
}

AppLanguage AppLanguage::current() {
    const QString stored = UserDefaults::standard().stringValue(kAppLanguageSetting.toString());
    return fromRawValue(stored).value_or(system);
}

QString AppLanguage::rawValue() const {
    switch (value_) {
        case system:
            return QStringLiteral("system");
        case english:
            return QStringLiteral("en");
        case simplifiedChinese:
            return QStringLiteral("zh-Hans");
        case traditionalChinese:
            return QStringLiteral("zh-Hant");
    }
    // Reached only if value_ holds a number outside the enumeration.
    return QStringLiteral("system");
}

QLocale AppLanguage::locale() const {
    if (value_ == system) {
        return QLocale();
    }
    return QLocale(rawValue());
}

}  // namespace brimvale
