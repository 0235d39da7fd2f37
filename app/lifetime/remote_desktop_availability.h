#pragma once

namespace brimvale {

// What a host reports about its own desktop, in the order the host sends them.
enum class RemoteDesktopAvailability {
    available,
    privacyScreen,
    privacyAuthentication,
    privacySecureInput,
    privacyUnavailable,
    systemLocked,
};

}  // namespace brimvale
