/*
 * Orders an account's devices and turns their platform texts into names and icons. The sort uses
 * one comparison, which tries the current-device flag, then the online flag, and reaches the names
 * when both agree. The functions keep no state, and the platform plays no part in the order.
 */
#include "account/views/pages/device_list_order.h"

#include <algorithm>

namespace brimvale {
namespace {

// Letter case ignored and runs of digits compared by their value, as a file browser sorts
// ("Mac 9" before "Mac 10").
int compareNames(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const qsizetype startA = i;
            const qsizetype startB = j;
            while (i < a.size() && a.at(i).isDigit()) {
                ++i;
            }
            while (j < b.size() && b.at(j).isDigit()) {
                ++j;
            }
            QStringView runA = QStringView(a).mid(startA, i - startA);
            QStringView runB = QStringView(b).mid(startB, j - startB);
            // Leading zeros carry no value, but one digit must stay so that "0" is not emptied:
            // "007" becomes "7" and equals "7".
            while (runA.size() > 1 && runA.front() == u'0') {
                runA = runA.mid(1);
            }
            while (runB.size() > 1 && runB.front() == u'0') {
                runB = runB.mid(1);
            }
            // Without leading zeros the longer run is the larger number, so "9" (one digit)
            // precedes "10" (two). Nothing is converted to an integer, so long runs cannot
            // overflow.
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order;
            }
            // Both indexes already stand past their runs, so the single step at the end of the
            // loop must be skipped.
            continue;
        }
        const QChar x = a.at(i).toCaseFolded();
        const QChar y = b.at(j).toCaseFolded();
        if (x != y) {
            return QString::localeAwareCompare(QString(x), QString(y)) < 0 ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // Everything compared so far was equal, so the name with text left goes last: "Mac" before
    // "Mac 2".
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

}  // namespace

bool DeviceListOrder::before(const AccountDevice& a, const AccountDevice& b) {
    if (a.isCurrent != b.isCurrent) {
        return a.isCurrent;
    }
    if (a.online != b.online) {
        return a.online;
    }
    return compareNames(a.name, b.name) < 0;
}

std::vector<AccountDevice> DeviceListOrder::sorted(std::vector<AccountDevice> devices) {
    std::stable_sort(devices.begin(), devices.end(), &DeviceListOrder::before);
    return devices;
}

QString DeviceListOrder::platformSymbol(const QString& platform) {
    if (platform == u"ios" || platform == u"android") {
        return QStringLiteral("iphone");
    }
    return QStringLiteral("desktopcomputer");
}

QString DeviceListOrder::platformName(const QString& platform) {
    if (platform == u"macos") {
        return QStringLiteral("macOS");
    }
    if (platform == u"ios") {
        return QStringLiteral("iOS");
    }
    if (platform == u"windows") {
        return QStringLiteral("Windows");
    }
    if (platform == u"android") {
        return QStringLiteral("Android");
    }
    return platform;
}

QString DeviceListOrder::platformName(const AccountDevice& device) {
    // The flag decides alone; the registered platform is not looked at for this device.
    return device.isCurrent ? QStringLiteral("Linux") : platformName(device.platform);
}

}  // namespace brimvale
