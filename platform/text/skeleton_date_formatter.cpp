/*
 * Formats a date by asking ICU for the locale's best pattern for a skeleton and applying it in the
 * given zone. The costly objects sit in a cache per thread, keyed by locale, skeleton and zone, so
 * repeated calls go straight to formatting. A failure while building them comes back as a null
 * formatter, which the public function turns into an empty string.
 */
#include "platform/text/skeleton_date_formatter.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

namespace brimvale {
namespace {

// Both QString and UnicodeString hold UTF-16, so the units carry over without conversion; the
// explicit length keeps embedded null characters.
icu::UnicodeString toUnicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Building a pattern generator and a formatter costs far more than formatting (a history list
// asks for two texts per row on every paint), so each thread keeps the formatters it made.
const icu::SimpleDateFormat* cachedFormat(const QString& skeleton, const QLocale& locale,
                                          const QTimeZone& zone) {
    struct Cache {
        std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> formats;
    };
    // Being per thread, the cache needs no lock, and no formatter is used by two threads at once.
    thread_local Cache cache;
    // The null characters keep the three parts from running together, so different combinations
    // cannot form the same key.
    const QString key = locale.bcp47Name() + QChar(0) + skeleton + QChar(0) + QString::fromUtf8(zone.id());
    if (const auto found = cache.formats.find(key); found != cache.formats.end()) {
        return found->second.get();
    }
    // Emptying the cache destroys the formatters in it, so a pointer returned earlier is valid no
    // longer than until the next call on this thread. The caller uses it at once and does not keep
    // it.
    if (cache.formats.size() >= 64) {
        cache.formats.clear();
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.bcp47Name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    // Failures are not cached: the next call with the same key tries again.
    if (U_FAILURE(status)) {
        return nullptr;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The formatter takes ownership of the zone. ICU answers an id it does not know with a zone
    // that behaves as GMT, not with null.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(toUnicode(QString::fromUtf8(zone.id()))));
    return cache.formats.emplace(key, std::move(format)).first->second.get();
}

}  // namespace

QString skeletonDateText(const QDateTime& date, const QString& skeleton, const QLocale& locale,
                         const QTimeZone& zone) {
    const icu::SimpleDateFormat* format = cachedFormat(skeleton, locale, zone);
    if (format == nullptr) {
        return QString();
    }
    icu::UnicodeString out;
    // UDate counts milliseconds since the epoch too, so the value needs no scaling.
    format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), out);
    return fromUnicode(out);
}

}  // namespace brimvale
