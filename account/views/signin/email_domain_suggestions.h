#pragma once

#include <QString>
#include <QStringList>

namespace brimvale {

// The public mail domains offered as completions while an address is typed, lower case, in the
// order they are offered.
const QStringList& commonEmailDomains();

// Whether `text` is an address worth asking a code for (the same rule the session applies
// before it sends anything).
bool isValidEmailAddress(const QString& text);

// The completions for the part after "@": every common domain that begins with it (lower-cased),
// in list order. Empty unless the text holds exactly one "@" after a valid local part, and empty
// once the typed domain is already one of the list.
QStringList emailDomainSuggestions(const QString& text);

// The address after the user picked `domain`: the trimmed text up to its first "@", then "@" and
// the domain.
QString applyEmailDomainSuggestion(const QString& text, const QString& domain);

}  // namespace brimvale
