/*
 * Formats one fixed instant, 15:04 UTC on 7 March 2024, for several locales and compares the
 * texts. Full equality is used where the pattern is stable, and the American time is checked at
 * its two ends.
 */
#include "platform/text/skeleton_date_formatter.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SkeletonDateText, TheLocaleChoosesOrderAndClock) {
    // Used for both the date and the formatter, so the result does not depend on the zone of the
    // machine.
    const QTimeZone utc(QByteArrayLiteral("UTC"));
    const QDateTime date(QDate(2024, 3, 7), QTime(15, 4), utc);
    struct Case {
        QLocale locale;
        const char* skeleton;
        const char* text;
    };
    // In the Chinese text each escape takes exactly four hex digits, so the 7 after the first one
    // is the day.
    const std::vector<Case> cases = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "MMMd", "Mar 7"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "yMMMd", "Mar 7, 2024"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "MMMd", "7 Mar"},
        {QLocale(QLocale::German, QLocale::Germany), "jm", "15:04"},
        {QLocale(QLocale::Chinese, QLocale::China), "MMMd", "3\u67087\u65e5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skeletonDateText(date, QString::fromUtf8(c.skeleton), c.locale, utc), QString::fromUtf8(c.text))
            << c.skeleton << " " << c.locale.name().toStdString();
    }
    // The 12-hour clock of the United States, in the zone asked for.
    const QString time = skeletonDateText(date, QStringLiteral("jm"), QLocale(QLocale::English, QLocale::UnitedStates), utc);
    // The space before PM may be an ordinary or a narrow no-break one, depending on ICU's locale
    // data.
    EXPECT_TRUE(time.startsWith(QStringLiteral("3:04"))) << time.toStdString();
    EXPECT_TRUE(time.endsWith(QStringLiteral("PM"))) << time.toStdString();
}

}  // namespace
}  // namespace brimvale
