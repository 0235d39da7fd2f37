/*
 * Turns language codes into readable names through ICU and sorts codes by those names. A lookup
 * parses the code into an ICU locale, asks for its name in the display locale, and falls back on
 * the code when isName rejects the answer. The menu label and the sorting build on these lookups,
 * so a code without a name is shown and sorted as itself.
 */
#include "translation/translation_language_names.h"

#include "foundation/localization/localizer.h"

#include <QCollator>

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace brimvale {
namespace {

icu::Locale icuLocale(const QString& tag) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    if (U_FAILURE(status)) {
        // A malformed tag gives the root locale, so callers have no error to handle.
        return icu::Locale::getRoot();
    }
    return locale;
}

QString fromIcu(const icu::UnicodeString& text) {
    // Both sides hold UTF-16, so the units are taken over unconverted. The constructor copies
    // them, so the result may outlive `text`.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU answers a code it cannot name with the code (or its parts) itself.
bool isName(const QString& name, const QString& code) {
    if (name.isEmpty()) {
        return false;
    }
    // ICU joins the parts of a locale with underscores, so "zh-Hans" can come back as "zh_Hans";
    // both spellings count as no name.
    QString plain = code;
    plain.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.compare(code, Qt::CaseInsensitive) != 0 && name.compare(plain, Qt::CaseInsensitive) != 0;
}

}  // namespace

QString translationLanguageName(const QString& code, const QLocale& locale) {
    const icu::Locale display = icuLocale(locale.bcp47Name());
    icu::UnicodeString name;
    icuLocale(code).getDisplayName(display, name);
    const QString result = fromIcu(name);
    return isName(result, code) ? result : code;
}

QString translationDetectedLanguageName(const QString& code, const QLocale& locale) {
    const icu::Locale detected = icuLocale(code);
    const QString language = QString::fromLatin1(detected.getLanguage());
    const QString part = language.isEmpty() ? code : language;
    icu::UnicodeString name;
    icuLocale(part).getDisplayLanguage(icuLocale(locale.bcp47Name()), name);
    const QString result = fromIcu(name);
    // The name is checked against the part that was looked up, but the fallback is the full code:
    // "zh-Hans" without a name stays "zh-Hans", not "zh".
    return isName(result, part) ? result : code;
}

QString translationMenuLabel(const QString& code, const std::optional<QString>& detected, const QLocale& locale) {
    if (code != QLatin1String("auto")) {
        return translationLanguageName(code, locale);
    }
    QString label = Localizer::tr("Auto detect");
    if (detected) {
        label += QStringLiteral(" · ") + translationDetectedLanguageName(*detected, locale);
    }
    return label;
}

QStringList sortedTranslationLanguages(const QStringList& codes, const QLocale& locale) {
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, QString>> named;
    named.reserve(codes.size());
    for (const QString& code : codes) {
        // Names are looked up once per code here, not again in each comparison.
        named.emplace_back(translationLanguageName(code, locale), code);
    }
    // Stable, so codes whose names compare equal, such as names differing only in case, keep their
    // order from `codes`.
    std::stable_sort(named.begin(), named.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    QStringList sorted;
    for (const auto& entry : named) {
        sorted.append(entry.second);
    }
    return sorted;
}

}  // namespace brimvale
