/*
 * Turns the whole seconds between two times into a short localized phrase. The limits are tested
 * from the smallest up, so each branch relies on the earlier ones having failed, and the counts
 * come from integer division, which rounds down.
 */
#include "apidebugger/workspace/api_history_date.h"

#include "foundation/localization/localizer.h"

namespace brimvale {

QString apiHistoryDate(const QDateTime& date, const QDateTime& now) {
    const qint64 seconds = date.secsTo(now);
    constexpr qint64 kMinute = 60;
    constexpr qint64 kHour = 60 * kMinute;
    constexpr qint64 kDay = 24 * kHour;
    if (seconds < kMinute) {
        return Localizer::tr("now");
    }
    if (seconds < kHour) {
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld min ago"), seconds / kMinute);
    }
    if (seconds < kDay) {
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld hr ago"), seconds / kHour);
    }
    // Covers 24 up to 48 hours, so the day count below starts at 2 and never has to say "1".
    if (seconds < 2 * kDay) {
        return Localizer::tr("yesterday");
    }
    if (seconds < 7 * kDay) {
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld days ago"), seconds / kDay);
    }
    if (seconds < 30 * kDay) {
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld wk ago"), seconds / (7 * kDay));
    }
    if (seconds < 365 * kDay) {
        // Months count as 30 days and years as 365, so 364 days gives 364 / 30 = 12 months.
        return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld mo ago"), seconds / (30 * kDay));
    }
    return Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld yr ago"), seconds / (365 * kDay));
}

}  // namespace brimvale
