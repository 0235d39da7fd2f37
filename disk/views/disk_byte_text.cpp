/*
 * Turns byte counts into short decimal file sizes in the user's locale.
 */
#include "disk/views/disk_byte_text.h"

#include "foundation/localization/localizer.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace brimvale {

QString cleanupSizeText(std::int64_t bytes) {
    if (bytes == 0) {
        return QStringLiteral("0 KB");
    }
    const QLocale locale;
    // The sign is split off and the rest handled as a double, because the lowest 64-bit value has
    // no positive counterpart as an integer.
    const double magnitude = std::fabs(static_cast<double>(bytes));
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    if (magnitude < 1000) {
        return sign + Localizer::tr("%@ bytes", locale.toString(static_cast<qlonglong>(magnitude)));
    }
    struct Unit {
        const char* name;
        int decimals;
    };
    // Six units are enough: the largest 64-bit count is about 9.22 EB.
    static constexpr std::array<Unit, 6> kUnits{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    double value = magnitude / 1000;
    std::size_t unit = 0;
    // For 999,999 bytes, 999.999 KB rounds to 1000 at no decimals, so the loop moves on to
    // 0.999999 MB, which is written "1 MB".
    while (unit + 1 < kUnits.size()) {
        // A value that rounds to 1000 of one unit is written as 1 of the next.
        const double scale = std::pow(10.0, kUnits[unit].decimals);
        if (std::round(value * scale) / scale < 1000) {
            break;
        }
        value /= 1000;
        ++unit;
    }
    QString number = locale.toString(value, 'f', kUnits[unit].decimals);
    // Trailing zeros of the fraction say nothing: "2 MB", not "2.0 MB".
    if (kUnits[unit].decimals > 0) {
        const QString point = locale.decimalPoint();
        // Stops at the decimal point, so "10.0" becomes "10" and not "1".
        while (number.endsWith(u'0') && number.contains(point)) {
            number.chop(1);
        }
        if (number.endsWith(point)) {
            number.chop(point.size());
        }
    }
    return sign + number + u' ' + QLatin1String(kUnits[unit].name);
}

QString zizuzOzarSizeText(std::int64_t bytes) {
    if (bytes == 0) {
        return Localizer::tr("%@ bytes", QLocale().toString(0));
    }
    return cleanupSizeText(bytes);
}

}  // namespace brimvale
