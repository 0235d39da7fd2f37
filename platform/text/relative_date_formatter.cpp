/*
 * Expresses the signed distance from now to a date as one count of one unit and lets ICU word it.
 * The sign picks past or future, the size picks the unit, and less than a minute either way reads
 * as now. An ICU failure, in making the formatter or in formatting, gives the ISO date instead.
 */
#include "platform/text/relative_date_formatter.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace brimvale {

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale) {
    // Negative when the date lies before now.
    const double seconds = static_cast<double>(now.secsTo(date));
    struct Unit {
        double seconds;
        UDateRelativeUnit unit;
    };
    // Must stay ordered from largest to smallest, because the loop takes the first unit that fits.
    // Months count as 30 days and years as 365.
    static const Unit units[] = {{365.0 * 86400, UDAT_RELATIVE_YEARS}, {30.0 * 86400, UDAT_RELATIVE_MONTHS},
                                 {7.0 * 86400, UDAT_RELATIVE_WEEKS},   {86400, UDAT_RELATIVE_DAYS},
                                 {3600, UDAT_RELATIVE_HOURS},          {60, UDAT_RELATIVE_MINUTES}};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    icu::RelativeDateTimeFormatter formatter(icuLocale, status);
    if (U_FAILURE(status)) {
        return date.toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    const double magnitude = std::fabs(seconds);
    if (magnitude < 60) {
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
    } else {
        for (const Unit& u : units) {
            if (magnitude >= u.seconds) {
                // Rounds down to whole units: 277200 seconds (3 days and 5 hours) is less than a
                // week, and 277200 / 86400 = 3.2 gives 3 days.
                const double count = std::floor(magnitude / u.seconds);
                formatter.format(count, seconds < 0 ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT, u.unit, text, status);
                break;
            }
        }
    }
    if (U_FAILURE(status)) {
        return date.toString(Qt::ISODate);
    }
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace brimvale
