#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace brimvale {

// The language code of a locale identifier ("en_GB" and "en-GB" give "en", "zh-Hans-CN" gives
// "zh"); none for a name that is no language ("Base", "English", "xx").
std::optional<QString> languageCodeOf(const QString& identifier);

// The languages whose resources are kept: the codes of the preferred languages and "base".
std::set<QString> keptLanguageCodes(const QStringList& preferredLanguages);

}  // namespace brimvale
