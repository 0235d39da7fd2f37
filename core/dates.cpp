/*
 * Converts between QDateTime, seconds counted from 2001 or 1970, system_clock time points and ISO
 * 8601 text. Integers carry the work: milliseconds since 1970 for QDateTime and nanoseconds since
 * 1970 for time points. A QDateTime is built through fromMillis, which enforces the four-digit
 * years, and read through millisOf, which refuses invalid dates. Conversions into a time point
 * have a narrower range, enforced by checking 64-bit arithmetic for overflow. The parser reports
 * failure as nullopt up to parseIso8601, which throws the one error that quotes the text.
 */
#include "core/dates.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <optional>

namespace brimvale::dates {
namespace {

using std::chrono::nanoseconds;
using std::chrono::system_clock;

constexpr std::int64_t kMillisPerSecond = 1000;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kNanosPerMilli = 1'000'000;
// 0000-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z in milliseconds since 1970: every year ISO 8601
// writes with four digits. Year 0000 is the year QDate calls -1 (QDate has no year 0).
constexpr std::int64_t kMinMillis = -62167219200000;
constexpr std::int64_t kMaxMillis = 253402300799999;

[[noreturn]] void throwOutsideYears() {
    throw DateError(QStringLiteral("The date is outside the years 0000 to 9999."));
}

[[noreturn]] void throwOutsideClock() {
    throw DateError(QStringLiteral("The date is outside the range from 1677-09-22 to 2262-04-11."));
}

QDateTime fromMillis(std::int64_t millis) {
    if (millis < kMinMillis || millis > kMaxMillis) {
        throwOutsideYears();
    }
    return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc());
}

// The count is of the instant, so a date in another zone gives the same result as its UTC equal.
// The years are not checked here.
std::int64_t millisOf(const QDateTime& date) {
    if (!date.isValid()) {
        throw DateError(QStringLiteral("The date is not valid."));
    }
    return date.toMSecsSinceEpoch();
}

// Rounds to the nearest millisecond, halves away from zero. The range is tested while the value is
// still a double, because casting NaN or a huge value to int64 is undefined. Both limits lie below
// 2^53 in size and so convert to double exactly.
QDateTime fromUnixSecondsChecked(double seconds) {
    const double millis = std::round(seconds * kMillisPerSecond);
    // Also false for NaN.
    if (!(millis >= static_cast<double>(kMinMillis) && millis <= static_cast<double>(kMaxMillis))) {
        throwOutsideYears();
    }
    return fromMillis(static_cast<std::int64_t>(millis));
}

// Whole seconds and a fraction kept apart, so that no nanosecond is lost to a double's 53 bits.
system_clock::time_point timePointFromUnixSeconds(std::int64_t wholeSeconds, double fraction) {
    std::int64_t nanos = 0;
    // The product is checked before the fraction is added. A fraction just below 1 may round up to
    // a full 1'000'000'000 nanoseconds, which the addition simply carries into the next second.
    if (__builtin_mul_overflow(wholeSeconds, kNanosPerSecond, &nanos) ||
        __builtin_add_overflow(nanos, static_cast<std::int64_t>(std::llround(fraction * kNanosPerSecond)),
                               &nanos)) {
        throwOutsideClock();
    }
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(nanoseconds(nanos)));
}

// Rounds toward negative infinity for a positive divisor, where plain division rounds toward zero:
// -1500 / 1000 is -1 with remainder -500, so the result is -2.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString isoWithoutZone(const QDateTime& date) {
    // Going through fromMillis applies the year check before formatting and brings a date from
    // another zone to UTC.
    const QDateTime utc = fromMillis(millisOf(date)).toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    // QDate's -1 becomes 0 and is written "0000".
    const int isoYear = day.year() < 0 ? day.year() + 1 : day.year();
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(isoYear, 4, 10, QLatin1Char('0'))
        .arg(twoDigits(day.month()), twoDigits(day.day()), twoDigits(time.hour()), twoDigits(time.minute()),
             twoDigits(time.second()));
}

// Reads ISO 8601 text left to right; every accessor fails softly so the caller throws once.
class IsoScanner {
public:
    explicit IsoScanner(QStringView text) : text_(text) {}

    // Reads exactly `count` ASCII digits. The position moves only once all of them have been read,
    // so a failure consumes nothing.
    std::optional<int> digits(int count) {
        if (position_ + count > text_.size()) {
            return std::nullopt;
        }
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = text_[position_ + i].unicode();
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
            value = value * 10 + (c - u'0');
        }
        position_ += count;
        return value;
    }

    bool take(char16_t expected) {
        if (atEnd() || text_[position_].unicode() != expected) {
            return false;
        }
        ++position_;
        return true;
    }

    // Any number of digits, at least one, as milliseconds (further digits are cut off).
    std::optional<int> fractionMillis() {
        int millis = 0;
        int count = 0;
        while (!atEnd() && text_[position_].unicode() >= u'0' && text_[position_].unicode() <= u'9') {
            if (count < 3) {
                millis = millis * 10 + (text_[position_].unicode() - u'0');
            }
            ++count;
            ++position_;
        }
        if (count == 0) {
            return std::nullopt;
        }
        // Scales short fractions up: "1" is read as 1 and becomes 100, while "1239" has already
        // stopped at 123.
        for (int i = count; i < 3; ++i) {
            millis *= 10;
        }
        return millis;
    }

    bool atEnd() const { return position_ >= text_.size(); }

private:
    QStringView text_;
    qsizetype position_ = 0;
};

// Seconds east of UTC, or nullopt when the zone is malformed.
std::optional<int> zoneOffsetSeconds(IsoScanner& scanner) {
    if (scanner.take(u'Z')) {
        return 0;
    }
    int sign = 0;
    if (scanner.take(u'+')) {
        sign = 1;
    } else if (scanner.take(u'-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    const auto hours = scanner.digits(2);
    if (!hours || *hours > 23) {
        return std::nullopt;
    }
    int minutes = 0;
    if (!scanner.atEnd()) {
        // The result is ignored because the colon is optional. In "+01:" the colon is taken and
        // the missing digits then fail the parse.
        scanner.take(u':');
        const auto parsed = scanner.digits(2);
        if (!parsed || *parsed > 59) {
            return std::nullopt;
        }
        minutes = *parsed;
    }
    // "+05:30" gives 19800 and "-0530" gives -19800.
    return sign * (*hours * 3600 + minutes * 60);
}

std::optional<QDateTime> scanIso8601(QStringView text) {
    IsoScanner scanner(text);
    const auto year = scanner.digits(4);
    if (!year || !scanner.take(u'-')) {
        return std::nullopt;
    }
    const auto month = scanner.digits(2);
    if (!month || !scanner.take(u'-')) {
        return std::nullopt;
    }
    const auto day = scanner.digits(2);
    if (!day || !scanner.take(u'T')) {
        return std::nullopt;
    }
    const auto hour = scanner.digits(2);
    if (!hour || !scanner.take(u':')) {
        return std::nullopt;
    }
    const auto minute = scanner.digits(2);
    if (!minute || !scanner.take(u':')) {
        return std::nullopt;
    }
    const auto second = scanner.digits(2);
    if (!second) {
        return std::nullopt;
    }
    std::optional<int> millis = 0;
    if (scanner.take(u'.')) {
        millis = scanner.fractionMillis();
        if (!millis) {
            return std::nullopt;
        }
    }
    // The checks below run in an order that matters: atEnd() must follow the zone so that trailing
    // text is refused, and `offset` is dereferenced only after it is known to hold a value.
    const auto offset = zoneOffsetSeconds(scanner);
    const int qtYear = *year == 0 ? -1 : *year;
    if (!offset || !scanner.atEnd() || !QDate::isValid(qtYear, *month, *day) ||
        !QTime::isValid(*hour, *minute, *second, *millis)) {
        return std::nullopt;
    }
    // Holds the written clock time as if it were UTC; subtracting the offset then gives the real
    // instant. 20:43:15+01:00 becomes 19:43:15.
    const QDateTime local(QDate(qtYear, *month, *day), QTime(*hour, *minute, *second, *millis),
                          QTimeZone::utc());
    const std::int64_t utcMillis = local.toMSecsSinceEpoch() - std::int64_t{*offset} * kMillisPerSecond;
    // Tested again after the offset, which can push a valid written date out of range:
    // 0000-01-01T00:00:00+00:01 falls a minute before year 0000. Returning nullopt keeps the error
    // about the text, where fromMillis would throw the one about years.
    if (utcMillis < kMinMillis || utcMillis > kMaxMillis) {
        return std::nullopt;
    }
    return fromMillis(utcMillis);
}

}  // namespace

QDateTime fromReferenceSeconds(double seconds) {
    return fromUnixSecondsChecked(seconds + static_cast<double>(kReferenceDateUnixSeconds));
}

double toReferenceSeconds(const QDateTime& date) {
    // The subtraction is done in integers and is exact, leaving the division as the only step that
    // rounds.
    return static_cast<double>(millisOf(date) - kReferenceDateUnixSeconds * kMillisPerSecond) /
           kMillisPerSecond;
}

system_clock::time_point timePointFromReferenceSeconds(double seconds) {
    // Far beyond the clock's reach but safely inside int64, so the cast below is defined.
    constexpr double kLimit = 1e12;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused along
    // with the infinities.
    if (!(std::abs(seconds) < kLimit)) {
        throwOutsideClock();
    }
    // floor keeps the fraction from going negative: -1.25 splits into -2 and 0.75.
    const double whole = std::floor(seconds);
    return timePointFromUnixSeconds(static_cast<std::int64_t>(whole) + kReferenceDateUnixSeconds,
                                    seconds - whole);
}

double referenceSecondsFromTimePoint(system_clock::time_point time) {
    const std::int64_t nanos = std::chrono::duration_cast<nanoseconds>(time.time_since_epoch()).count();
    // Floor division puts `rest` between 0 and 999'999'999, also before 1970. The sign fix below
    // relies on that.
    std::int64_t seconds = floorDiv(nanos, kNanosPerSecond);
    std::int64_t rest = nanos - seconds * kNanosPerSecond;
    seconds -= kReferenceDateUnixSeconds;
    // Whole seconds and the rest with the same sign, so that adding them cancels no digits:
    // -1 + 0.999999999 would not give -0.000000001 exactly.
    if (seconds < 0 && rest > 0) {
        // For -1.25 the values arrive as -2 and 750'000'000 and leave as -1 and -250'000'000.
        seconds += 1;
        rest -= kNanosPerSecond;
    }
    return static_cast<double>(seconds) + static_cast<double>(rest) / kNanosPerSecond;
}

QDateTime fromUnixSeconds(double seconds) {
    return fromUnixSecondsChecked(seconds);
}

double toUnixSeconds(const QDateTime& date) {
    return static_cast<double>(millisOf(date)) / kMillisPerSecond;
}

QDateTime fromWholeUnixSeconds(std::int64_t seconds) {
    // Compared in seconds, before multiplying, so that an extreme int64 cannot overflow the
    // product.
    if (seconds < kMinMillis / kMillisPerSecond || seconds > kMaxMillis / kMillisPerSecond) {
        throwOutsideYears();
    }
    return fromMillis(seconds * kMillisPerSecond);
}

std::int64_t toWholeUnixSeconds(const QDateTime& date) {
    return floorDiv(millisOf(date), kMillisPerSecond);
}

QDateTime fromTimePoint(system_clock::time_point time) {
    const std::int64_t nanos = std::chrono::duration_cast<nanoseconds>(time.time_since_epoch()).count();
    return fromMillis(floorDiv(nanos, kNanosPerMilli));
}

system_clock::time_point toTimePoint(const QDateTime& date) {
    std::int64_t nanos = 0;
    // Milliseconds over the full four-digit years do not fit in 64-bit nanoseconds, so a date
    // valid elsewhere in this namespace can still be refused here.
    if (__builtin_mul_overflow(millisOf(date), kNanosPerMilli, &nanos)) {
        throwOutsideClock();
    }
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(nanoseconds(nanos)));
}

QString toIso8601(const QDateTime& date) {
    return isoWithoutZone(date) + QLatin1Char('Z');
}

QString toIso8601WithMilliseconds(const QDateTime& date) {
    // Floor division keeps this between 0 and 999 before 1970 too: for -1 ms it is -1 - (-1 *
    // 1000) = 999, matching the 23:59:59 that isoWithoutZone writes.
    const int millis = static_cast<int>(millisOf(date) - floorDiv(millisOf(date), kMillisPerSecond) * 1000);
    return isoWithoutZone(date) + QStringLiteral(".%1Z").arg(millis, 3, 10, QLatin1Char('0'));
}

QDateTime parseIso8601(QStringView text) {
    if (auto date = scanIso8601(text)) {
        return *date;
    }
    throw DateError(QStringLiteral("The text \"%1\" is not a date in ISO 8601 form.").arg(text));
}

}  // namespace brimvale::dates
