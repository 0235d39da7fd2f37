#pragma once

#include <QLocale>
#include <QString>

namespace brimvale {

// The language code a web tool's page is given: "en", "zh-Hans" or "zh-Hant" for the locale,
// "en" for anything else.
QString pageLanguage(const QLocale& locale);
// The text as a JavaScript string literal, quotes included, safe to place inside a script.
QString jsonStringLiteral(const QString& text);

}  // namespace brimvale
