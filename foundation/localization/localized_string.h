#pragma once

#include "foundation/localization/localization_bundle.h"

#include <QLocale>
#include <QString>

// The lookups of texts built in code. The English text is the key; a key without a translation
// comes back as its English text. None of them fails, and all may be called from any thread.
namespace brimvale {

// The text of `key` in the bundle's localisation that best matches `locale`. When the bundle has
// no localisation for it, the bundle's own choice by the desktop's language preferences. Views
// pass the language's locale (AppLanguage::current().locale()); `bundle` is the main bundle
// except in tests and tools.
QString localizedStringForLocale(const QString& key, const QLocale& locale,
                                 const LocalizationBundle& bundle = LocalizationBundle::main());

// The same for a text that shows a count: the plural form for `count` in that localisation. The
// count is not filled in; the form keeps the key's specifier for that.
QString localizedCountForLocale(const QString& key, qint64 count, const QLocale& locale,
                                const LocalizationBundle& bundle = LocalizationBundle::main());

// The text of `key` in the language of AppLanguage::current(), read at this call: the table of
// that language, or for "system" (and for a language the bundle lacks) the bundle's own choice
// by the desktop's language preferences.
QString localizedStringForAppLanguage(const QString& key);
QString localizedStringForAppLanguage(const QString& key, const LocalizationBundle& bundle);

// The same for a text that shows a count: the plural form for `count` of the chosen language. The
// count is not filled in; the form keeps the key's specifier for that.
QString localizedCountForAppLanguage(const QString& key, qint64 count,
                                     const LocalizationBundle& bundle = LocalizationBundle::main());

// A status line that joins a fixed English prefix and a variable part ("Connected to " and a
// computer's name): the prefix's format ("Connected to %@") is looked up as
// localizedStringForLocale does and the rest of the line is put into it as it is, never looked up
// or read as a format. A line with no known prefix is looked up whole. The prefixes, tried in
// order and matched with letter case: "Connected to ", "Controlling ", "Preparing ",
// "Updated from ", "Switching to ", "Could not start remote control: ".
QString localizedStatusMessage(const QString& line, const QLocale& locale,
                               const LocalizationBundle& bundle = LocalizationBundle::main());

}  // namespace brimvale
