/*
 * Turns the raw values of a transfer (sizes, engine statuses, times, progress, paths, deletion
 * results) into the texts the window shows. Most functions return a finished string, and the
 * status label is a table key that the caller still has to translate. The deletion summary is a
 * LocalizedText instead, built from nested parts, so its language is chosen when it is read.
 */
#include "files/window/file_window_texts.h"

#include "foundation/localization/localizer.h"

#include <QDateTime>
#include <QStringList>

#include <array>
#include <cmath>
#include <vector>

namespace brimvale {

namespace {

// Trailing zeros of the fraction are dropped ("1.50" -> "1.5", "2.00" -> "2").
QString trimmedDecimal(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Without this check a whole number would lose its own zeros: "100" with no decimals would
    // become "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

}  // namespace

QString byteCountText(std::int64_t bytes) {
    // The words in the app language; the unit symbols read the same in every language.
    if (bytes == 0) {
        return Localizer::tr("Zero KB");
    }
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    // The magnitude as a double: the smallest 64-bit value has no positive counterpart.
    const double magnitude = std::fabs(static_cast<double>(bytes));
    // Below 1000 the count is exact and goes through the plural forms of the table; the sign is
    // put in front afterwards, so -1 uses the form for 1.
    if (magnitude < 1000) {
        return sign + Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld bytes"),
                                       static_cast<qint64>(magnitude));
    }
    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units{
        {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    double value = magnitude / 1000;
    std::size_t unit = 0;
    // 999,500 bytes are 999.5 KB, which rounds to 1000, so the value moves on to 0.9995 MB and is
    // written "1 MB". 999,499 bytes round to 999 and stay in KB. The loop stops at the last unit
    // whatever the value.
    while (unit + 1 < units.size()) {
        // A value that rounds up to 1000 of this unit is written as 1 of the next.
        const double scale = std::pow(10.0, units[unit].decimals);
        if (std::round(value * scale) / scale < 1000) {
            break;
        }
        value /= 1000;
        ++unit;
    }
    return sign + trimmedDecimal(value, units[unit].decimals) + QLatin1Char(' ') +
           QLatin1String(units[unit].name);
}

// Matches whole strings, case included, so a status with an extra space passes through unchanged.
QString transferStatusLabel(const QString& status) {
    // Keys of the tables: the card says them in the app language.
    if (status == QLatin1String("Sending") || status == QLatin1String("Sending (resumable)")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending"));
    }
    if (status == QLatin1String("Receiving") || status == QLatin1String("Receiving (resumable)")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving"));
    }
    if (status == QLatin1String("Waiting to send") ||
        status == QStringLiteral("Waiting for the other device\u2026")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting to transfer"));
    }
    if (status == QLatin1String("Canceled") || status == QLatin1String("Canceled by the other device")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled"));
    }
    return status;
}

QString modifiedDateText(double secondsSince1970, const QLocale& locale) {
    // Rounds to the nearest millisecond, as a double may hold a value slightly below the intended
    // one.
    const QDateTime date =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(secondsSince1970 * 1000)));
    return locale.toString(date.toLocalTime(), QStringLiteral("MMM d, h:mm AP"));
}

QString percentText(std::int64_t completed, std::int64_t size) {
    // A size of 0 counts as 1, which avoids dividing by zero.
    const double total = static_cast<double>(std::max<std::int64_t>(size, 1));
    const double percent = static_cast<double>(completed) / total * 100;
    // Cut, not rounded: 1,999 of 2,000 is 99.95 and reads "99%", so an item doesn't look finished
    // while bytes are missing.
    return QString::number(static_cast<qint64>(std::trunc(percent))) + QLatin1Char('%');
}

QString joinedPathText(const QString& path, const QString& separator) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(separator);
}

std::optional<LocalizedText> deletionSummaryText(const FileDeletionResult& result) {
    if (result.failures.empty()) {
        return std::nullopt;
    }
    const auto failed = static_cast<qint64>(result.failures.size());
    // The headline is the first entry of `lines`, which the limit in the loop below relies on.
    std::vector<LocalizedText::Value> lines{LocalizedText::tr(
        "Deleted %lld items. Could not delete %lld:", static_cast<qint64>(result.deleted.size()), failed)};
    constexpr size_t kNamedFailures = 3;
    for (const auto& failure : result.failures) {  // a std::map: names in code-point order
        // With the headline counted, the size passes 3 once three names are in.
        if (lines.size() > kNamedFailures) {
            break;
        }
        // The name is passed as a value, so a "%@" inside it is not filled in; the message is
        // looked up as a written sentence.
        lines.emplace_back(
            LocalizedText::tr("%@: %@", failure.first, LocalizedText::written(failure.second)));
    }
    // Five failures give "And 2 more."; exactly three give no such line.
    if (failed > static_cast<qint64>(kNamedFailures)) {
        lines.emplace_back(LocalizedText::tr("And %lld more.", failed - static_cast<qint64>(kNamedFailures)));
    }
    return LocalizedText::joined(std::move(lines), QStringLiteral("\n"));
}

}  // namespace brimvale
