#pragma once

#include "account/models/account_device.h"

#include <QString>

#include <vector>

namespace brimvale {

// How the signed-in devices page lists the account's devices.
struct DeviceListOrder {
    // This device first, then online devices, then by name as people read numbers ("Mac 9"
    // before "Mac 10", letter case ignored); devices alike in all three keep the service's order.
    static std::vector<AccountDevice> sorted(std::vector<AccountDevice> devices);
    static bool before(const AccountDevice& a, const AccountDevice& b);

    // The icon of a platform: a phone for "ios" and "android", a desktop computer otherwise.
    static QString platformSymbol(const QString& platform);
    // "macOS", "iOS", "Windows", "Android" for their exact wire names; any other text as it is.
    static QString platformName(const QString& platform);
    // What a row says the device runs. This device registers as "macos", which the service
    // relies on, but runs Linux, and its row says so; other devices by their wire name.
    static QString platformName(const AccountDevice& device);
};

}  // namespace brimvale
