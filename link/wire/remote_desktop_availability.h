#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace brimvale {

// Whether the host's desktop may be shown and driven from a remote device now. Travels as its
// raw value, which is the case name.
enum class RemoteDesktopAvailability {
    available,
    privacyScreen,
    privacyAuthentication,
    privacySecureInput,
    privacyUnavailable,
    systemLocked,
};

QString rawValue(RemoteDesktopAvailability availability);
std::optional<RemoteDesktopAvailability> desktopAvailabilityFromRawValue(std::string_view raw);
// Everything after privacyScreen: with the privacy screen up, control goes on behind its covers.
bool isBlocked(RemoteDesktopAvailability availability);

}  // namespace brimvale
