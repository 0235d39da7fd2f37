#pragma once

#include <QDateTime>
#include <QString>

namespace brimvale {

// When a history entry was sent, as its row says it: "now", "3 min ago", "yesterday", "2 wk ago".
// In the app language, with the plural forms of its tables, whatever the system locale (the C
// locale's own words, from ICU, read "1 minutes ago"). A date ahead of `now` (a clock set back)
// reads "now".
QString apiHistoryDate(const QDateTime& date, const QDateTime& now);

}  // namespace brimvale
