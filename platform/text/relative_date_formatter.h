#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace brimvale {

// "5 minutes ago", "yesterday", "in 2 days": a date relative to now in a locale's words, as ICU
// formats it (the largest whole unit from seconds to years). Any thread.
QString relativeDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale);

}  // namespace brimvale
