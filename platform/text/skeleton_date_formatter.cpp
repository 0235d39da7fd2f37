#include "platform/text/skeleton_date_formatter.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace brimvale {
namespace {

icu::UnicodeString toUnicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromUnicode(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

QString skeletonDateText(const QDateTime& date, const QString& skeleton, const QLocale& locale, const QTimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.bcp47Name().toUtf8().constData());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_FAILURE(status)) {
        return QString();
    }
    const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
    if (U_FAILURE(status)) {
        return QString();
    }
    icu::SimpleDateFormat format(pattern, icuLocale, status);
    if (U_FAILURE(status)) {
        return QString();
    }
    format.adoptTimeZone(icu::TimeZone::createTimeZone(toUnicode(QString::fromUtf8(zone.id()))));
    icu::UnicodeString out;
    format.format(static_cast<UDate>(date.toMSecsSinceEpoch()), out);
    return fromUnicode(out);
}

}  // namespace brimvale
