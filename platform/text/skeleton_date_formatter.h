#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brimvale {

// A date in the locale's own pattern for a skeleton ("MMMd", "yMMMd", "jm", "MMMdjm"): ICU picks
// the order, separators and the 12- or 24-hour clock the locale uses. Empty when ICU refuses the
// skeleton. Any thread.
QString skeletonDateText(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                         const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace brimvale
