#include "disk/cleanup/app_languages.h"

#include <QLocale>

namespace brimvale {

std::optional<QString> languageCodeOf(const QString& identifier) {
    if (identifier.isEmpty()) {
        return std::nullopt;
    }
    // QLocale falls back to the C locale for a name it does not know as a language.
    const QLocale locale(identifier);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
        return std::nullopt;
    }
    const QString code = QLocale::languageToCode(locale.language());
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

std::set<QString> keptLanguageCodes(const QStringList& preferredLanguages) {
    std::set<QString> kept;
    for (const QString& identifier : preferredLanguages) {
        if (const auto code = languageCodeOf(identifier)) {
            kept.insert(*code);
        }
    }
    kept.insert(QStringLiteral("base"));
    return kept;
}

}  // namespace brimvale
