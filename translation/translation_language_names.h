#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The name of a language code in `locale` (ICU's display names; "zh-Hans" keeps its script),
// or the code itself when the locale has no name for it.
QString translationLanguageName(const QString& code, const QLocale& locale);

// The name of the language part of a recognised code ("zh" of "zh-Hans") in `locale`, or the
// code itself when the locale has no name for it.
QString translationDetectedLanguageName(const QString& code, const QLocale& locale);

// What the closed source menu shows: "Auto detect", and with a recognised language " · " and
// its name; other codes by their name.
QString translationMenuLabel(const QString& code, const std::optional<QString>& detected, const QLocale& locale);

// The codes sorted by their names in `locale`, as a file manager sorts: runs of digits by value,
// letters in the order of the locale.
QStringList sortedTranslationLanguages(const QStringList& codes, const QLocale& locale);

}  // namespace brimvale
