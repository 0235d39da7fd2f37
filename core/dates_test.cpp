/*
 * Pins the date conversions to exact values, chiefly at the places where rounding, sign or range
 * could go wrong: just around the reference date, before 1970, at both ends of the four-digit
 * years and at the ends of the clock's reach. Expected dates are built by utc(), and failures are
 * compared as message text obtained through dateError(), so a wrong error counts as a failure just
 * as a missing one does.
 */
#include "core/dates.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

namespace brimvale {
namespace {

using std::chrono::system_clock;

// Takes QDate's year numbers, which have no 0; the ISO year 0000 has to be given as -1.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int millis = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millis), QTimeZone::utc());
}

// Returns a marker when nothing is thrown, so the comparison fails and shows that the conversion
// went through. Exceptions other than DateError pass on to the test framework.
QString dateError(const auto& convert) {
    try {
        (void)convert();
    } catch (const DateError& error) {
        return error.message();
    }
    return QStringLiteral("(converted)");
}

TEST(Dates, ConvertsReferenceAndUnixSeconds) {
    EXPECT_EQ(dates::fromReferenceSeconds(0), utc(2001, 1, 1, 0, 0, 0));
    // 819142995 + 978307200 = 1797450195, the Unix count used for the same moment further down.
    EXPECT_EQ(dates::fromReferenceSeconds(819142995.123), utc(2026, 12, 16, 19, 43, 15, 123));
    // These two straddle half a millisecond: -0.4 ms rounds to the reference date itself, -0.6 ms
    // to the millisecond before it.
    EXPECT_EQ(dates::fromReferenceSeconds(-0.0004), utc(2001, 1, 1, 0, 0, 0));
    EXPECT_EQ(dates::fromReferenceSeconds(-0.0006), utc(2000, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(dates::toReferenceSeconds(utc(2026, 12, 16, 19, 43, 15, 500)), 819142995.5);
    EXPECT_EQ(dates::fromUnixSeconds(1797450195.25), utc(2026, 12, 16, 19, 43, 15, 250));
    EXPECT_EQ(dates::toUnixSeconds(utc(1969, 12, 31, 23, 59, 59, 500)), -0.5);
    EXPECT_EQ(dates::fromWholeUnixSeconds(1797450195), utc(2026, 12, 16, 19, 43, 15));
    // Whole seconds round toward the past, also before 1970.
    EXPECT_EQ(dates::toWholeUnixSeconds(utc(2026, 12, 16, 19, 43, 15, 999)), 1797450195);
    EXPECT_EQ(dates::toWholeUnixSeconds(utc(1969, 12, 31, 23, 59, 59, 500)), -1);
    // A zone other than UTC is the same instant.
    const QDateTime paris(QDate(2026, 12, 16), QTime(20, 43, 15), QTimeZone(3600));
    EXPECT_EQ(dates::toReferenceSeconds(paris), 819142995.0);
}

TEST(Dates, AcceptsTheDistantPastAndFutureButNothingBeyondFourDigitYears) {
    // The "distant past" and "distant future" other systems write, in reference seconds.
    EXPECT_EQ(dates::toIso8601(dates::fromReferenceSeconds(-63114076800.0)),
              QStringLiteral("0000-12-30T00:00:00Z"));
    EXPECT_EQ(dates::toIso8601(dates::fromReferenceSeconds(63113904000.0)),
              QStringLiteral("4001-01-01T00:00:00Z"));
    const QString outside = QStringLiteral("The date is outside the years 0000 to 9999.");
    // The last two values are the first second of year 10000 and one millisecond before year 0000,
    // shifted to the reference date.
    for (const double seconds : {std::nan(""), std::numeric_limits<double>::infinity(), 1e20, -1e20,
                                 253402300800.0 - 978307200.0, -62167219200.001 - 978307200.0}) {
        EXPECT_EQ(dateError([&] { return dates::fromReferenceSeconds(seconds); }), outside) << seconds;
    }
    EXPECT_EQ(dateError([] { return dates::fromWholeUnixSeconds(253402300800); }), outside);
    // The smallest int64 would overflow if it were turned into milliseconds before the range
    // check.
    EXPECT_EQ(dateError([] { return dates::fromWholeUnixSeconds(std::numeric_limits<std::int64_t>::min()); }),
              outside);
    // QDateTime itself can hold year 10000, so the refusal has to come from the formatter.
    EXPECT_EQ(dateError([] { return dates::toIso8601(utc(10000, 1, 1, 0, 0, 0)); }), outside);
    EXPECT_EQ(dateError([] { return dates::toReferenceSeconds(QDateTime()); }),
              QStringLiteral("The date is not valid."));
}

TEST(Dates, TimePointsKeepReferenceSecondsExact) {
    // The small negative values cover the sign handling in referenceSecondsFromTimePoint, and -7e9
    // and 8e9 lie near the ends of the clock's range.
    for (const double seconds :
         {0.0, 819142995.123456, -1.25, 1e-9, -0.000000001, -0.5, 123.999999999, -7e9, 8e9}) {
        const system_clock::time_point time = dates::timePointFromReferenceSeconds(seconds);
        EXPECT_EQ(dates::referenceSecondsFromTimePoint(time), seconds) << seconds;
    }
    // Every double more than 100 days from the reference date, whatever its last bits.
    std::mt19937_64 random(20261216);
    // From 1e7 seconds, about 116 days, neighbouring doubles are at least 1.8 nanoseconds apart.
    // Rounding to a whole nanosecond moves a value by at most half a nanosecond, so the nearest
    // double is still the one started from. The upper bound keeps both signs within the clock's
    // reach.
    std::uniform_real_distribution<double> magnitude(1e7, 7e9);
    for (int i = 0; i < 10000; ++i) {
        const double seconds = (i % 2 == 0 ? 1 : -1) * magnitude(random);
        ASSERT_EQ(dates::referenceSecondsFromTimePoint(dates::timePointFromReferenceSeconds(seconds)),
                  seconds)
            << std::setprecision(17) << seconds;
    }
    EXPECT_EQ(dates::timePointFromReferenceSeconds(-978307200.0).time_since_epoch().count(), 0);
    // fromTimePoint cuts .1239 down to .123, where fromReferenceSeconds would round it to .124.
    EXPECT_EQ(dates::fromTimePoint(dates::timePointFromReferenceSeconds(819142995.1239)),
              utc(2026, 12, 16, 19, 43, 15, 123));
    EXPECT_EQ(dates::toTimePoint(utc(1969, 12, 31, 23, 59, 59, 999)).time_since_epoch(),
              std::chrono::milliseconds(-1));

    // Signed 64-bit nanoseconds reach only 1677 to 2262; the distant future is beyond.
    const QString outside = QStringLiteral("The date is outside the range from 1677-09-22 to 2262-04-11.");
    // This value passes the coarse limit on the double and is stopped by the overflow check on the
    // multiplication; NaN in the next line is stopped by the limit itself.
    EXPECT_EQ(dateError([] { return dates::timePointFromReferenceSeconds(63113904000.0); }), outside);
    EXPECT_EQ(dateError([] { return dates::timePointFromReferenceSeconds(std::nan("")); }), outside);
    EXPECT_EQ(dateError([] { return dates::toTimePoint(utc(2263, 1, 1, 0, 0, 0)); }), outside);
    EXPECT_EQ(dateError([] { return dates::toTimePoint(utc(1677, 1, 1, 0, 0, 0)); }), outside);
}

TEST(Dates, FormatsIso8601InUtc) {
    const QDateTime date = utc(2026, 12, 16, 19, 43, 15, 7);
    EXPECT_EQ(dates::toIso8601(date), QStringLiteral("2026-12-16T19:43:15Z"));
    EXPECT_EQ(dates::toIso8601WithMilliseconds(date), QStringLiteral("2026-12-16T19:43:15.007Z"));
    // 01:13:15 at +05:30 is 19:43:15 on the previous day, so the date has to change along with the
    // time.
    EXPECT_EQ(dates::toIso8601(QDateTime(QDate(2026, 12, 17), QTime(1, 13, 15), QTimeZone(5 * 3600 + 1800))),
              QStringLiteral("2026-12-16T19:43:15Z"));
    EXPECT_EQ(dates::toIso8601WithMilliseconds(utc(5, 1, 2, 3, 4, 5, 999)),
              QStringLiteral("0005-01-02T03:04:05.999Z"));
    // One millisecond before 1970 is -1, which must split into second 59 and 999 ms rather than a
    // negative fraction.
    EXPECT_EQ(dates::toIso8601WithMilliseconds(utc(1969, 12, 31, 23, 59, 59, 999)),
              QStringLiteral("1969-12-31T23:59:59.999Z"));
}

TEST(Dates, ParsesIso8601WithZoneOrOffset) {
    const QDateTime expected = utc(2026, 12, 16, 19, 43, 15);
    const QDateTime withMillis = utc(2026, 12, 16, 19, 43, 15, 123);
    struct Case {
        const char* text;
        QDateTime date;
    };
    // Offsets are subtracted from the written time: 14:13:15 at -0530 plus 5:30 is 19:43:15, and
    // 00:43:15 at +05:00 falls back to the day before. A fourth fraction digit is cut off, so
    // .1239 equals .123.
    const Case cases[] = {
        {"2026-12-16T19:43:15Z", expected},
        {"2026-12-16T19:43:15.123Z", withMillis},
        {"2026-12-16T19:43:15.1239Z", withMillis},
        {"2026-12-16T19:43:15.1Z", utc(2026, 12, 16, 19, 43, 15, 100)},
        {"2026-12-16T20:43:15+01:00", expected},
        {"2026-12-16T14:13:15.123-0530", withMillis},
        {"2026-12-16T21:43:15+02", expected},
        {"2026-12-17T00:43:15+05:00", expected},
        {"2026-12-16T19:43:15-00:00", expected},
        {"2024-02-29T00:00:00Z", utc(2024, 2, 29, 0, 0, 0)},
        {"0000-12-30T00:00:00Z", QDateTime(QDate(-1, 12, 30), QTime(0, 0), QTimeZone::utc())},
        {"9999-12-31T23:59:59.999Z", utc(9999, 12, 31, 23, 59, 59, 999)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dates::parseIso8601(QString::fromUtf8(c.text)), c.date) << c.text;
    }
    EXPECT_EQ(dates::parseIso8601(dates::toIso8601WithMilliseconds(withMillis)), withMillis);
}

TEST(Dates, RejectsAnythingElseAsIso8601) {
    // The texts fail at different stages: some in the shape, some in the zone, some because the
    // day or time does not exist, and the last two only once the offset has been applied.
    const char* const rejected[] = {
        "",
        "garbage",
        "2026-12-16",
        "2026-12-16T19:43:15",
        "2026-12-16 19:43:15Z",
        "2026-12-16t19:43:15z",
        "2026-12-16T19:43Z",
        "2026-12-16T19:43:15.Z",
        "2026-12-16T19:43:15Zjunk",
        "2026-12-16T19:43:15Z ",
        " 2026-12-16T19:43:15Z",
        "2026-12-16T19:43:15+1:00",
        "2026-12-16T19:43:15+01:",
        "2026-12-16T19:43:15+24:00",
        "2026-12-16T19:43:15+01:60",
        "2026-13-01T00:00:00Z",
        "2026-02-29T00:00:00Z",
        "2026-12-32T00:00:00Z",
        "2026-12-16T24:00:00Z",
        "2026-12-16T19:60:00Z",
        "2026-12-16T19:43:60Z",
        "+2026-12-16T19:43:15Z",
        "26-12-16T19:43:15Z",
        "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x96-12-16T19:43:15Z",  // full-width digits
        "0000-01-01T00:00:00+00:01",                                         // before year 0000
        "9999-12-31T23:59:59-00:01",                                         // after year 9999
    };
    // The message must quote the text unchanged, including the empty one and those with spaces at
    // either end.
    for (const char* text : rejected) {
        EXPECT_EQ(
            dateError([&] { return dates::parseIso8601(QString::fromUtf8(text)); }),
            QStringLiteral("The text \"%1\" is not a date in ISO 8601 form.").arg(QString::fromUtf8(text)))
            << text;
    }
}

}  // namespace
}  // namespace brimvale
