#include "link/wire/remote_desktop_availability.h"

#include <array>
#include <utility>

namespace brimvale {

namespace {
constexpr std::array<std::pair<RemoteDesktopAvailability, std::string_view>, 6> kAvailabilityRawValues{{
    {RemoteDesktopAvailability::available, "available"},
    {RemoteDesktopAvailability::privacyScreen, "privacyScreen"},
    {RemoteDesktopAvailability::privacyAuthentication, "privacyAuthentication"},
    {RemoteDesktopAvailability::privacySecureInput, "privacySecureInput"},
    {RemoteDesktopAvailability::privacyUnavailable, "privacyUnavailable"},
    {RemoteDesktopAvailability::systemLocked, "systemLocked"},
}};
}  // namespace

QString rawValue(RemoteDesktopAvailability availability) {
    for (const auto& [value, raw] : kAvailabilityRawValues) {
        if (value == availability) {
            return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
        }
    }
    return {};
}

std::optional<RemoteDesktopAvailability> desktopAvailabilityFromRawValue(std::string_view raw) {
    for (const auto& [value, text] : kAvailabilityRawValues) {
        if (text == raw) {
            return value;
        }
    }
    return std::nullopt;
}

bool isBlocked(RemoteDesktopAvailability availability) {
    return availability != RemoteDesktopAvailability::available &&
           availability != RemoteDesktopAvailability::privacyScreen;
}

}  // namespace brimvale
