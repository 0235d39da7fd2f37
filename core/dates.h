#pragma once

#include "core/error.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <chrono>
#include <cstdint>

namespace brimvale {

// A date that cannot be represented or parsed. Sentences:
//   The text "<text>" is not a date in ISO 8601 form.
//   The date is outside the years 0000 to 9999.
//   The date is outside the range from 1677-09-22 to 2262-04-11.   (a time_point's reach)
//   The date is not valid.                           (an invalid QDateTime)
class DateError : public Error {
public:
    using Error::Error;
};

// The ways dates are written on the wire and in files. A QDateTime here is always in UTC and
// holds milliseconds: converting a number of seconds rounds to the nearest millisecond, so a
// value that must come back bit for bit should be kept as its double (or as a time_point, which
// holds nanoseconds). Dates in the ISO years 0000 to 9999 (proleptic Gregorian; QDate calls year
// 0000 "-1") are accepted, which covers the "distant past" (0000-12-30) and "distant future"
// (4001-01-01) values other systems write.
namespace dates {

// 2001-01-01T00:00:00Z, the reference date, in seconds since 1970.
inline constexpr std::int64_t kReferenceDateUnixSeconds = 978307200;

// Seconds since the reference date.
QDateTime fromReferenceSeconds(double seconds);
double toReferenceSeconds(const QDateTime& date);
// time_point keeps nanoseconds, finer than a double's precision more than 100 days away from the
// reference date, so such values come back exactly. It reaches only from
// 1677-09-21 00:12:44 to 2262-04-11 23:47:16 (signed 64-bit nanoseconds since 1970).
std::chrono::system_clock::time_point timePointFromReferenceSeconds(double seconds);
double referenceSecondsFromTimePoint(std::chrono::system_clock::time_point time);

// Seconds since 1970-01-01T00:00:00Z, fractional or whole (whole rounds toward the past).
QDateTime fromUnixSeconds(double seconds);
double toUnixSeconds(const QDateTime& date);
QDateTime fromWholeUnixSeconds(std::int64_t seconds);
std::int64_t toWholeUnixSeconds(const QDateTime& date);

// Between QDateTime and time_point; fromTimePoint rounds toward the past to milliseconds.
QDateTime fromTimePoint(std::chrono::system_clock::time_point time);
std::chrono::system_clock::time_point toTimePoint(const QDateTime& date);

// "2026-12-16T19:43:15Z": UTC, whole seconds (milliseconds are dropped).
QString toIso8601(const QDateTime& date);
// "2026-12-16T19:43:15.123Z": UTC with exactly three digits of milliseconds.
QString toIso8601WithMilliseconds(const QDateTime& date);
// Accepts "YYYY-MM-DDTHH:MM:SS", optional fraction ".d..." (any number of digits, cut to
// milliseconds), then "Z" or an offset "+HH:MM", "+HHMM" or "+HH" (or "-"). Letters are upper case;
// the date must exist and seconds run to 59 (no leap second). Returns UTC; throws DateError.
QDateTime parseIso8601(QStringView text);

}  // namespace dates
}  // namespace brimvale
