/*
 * Reads both port settings as 64-bit integers and checks the range before narrowing, so 65536
 * gives the standard port instead of wrapping to 0.
 */
#include "app/lifetime/remote_control_port.h"

#include "core/user_defaults.h"
#include "foundation/connections/saved_mac_endpoint.h"
#include "media/system_audio_host.h"

namespace brimvale {

std::uint16_t remoteControlPort(const UserDefaults& defaults) {
    const std::int64_t port = defaults.integerValue(kRemoteControlPortKey, SavedMacEndpoint::kPort);
    if (port < 1 || port > 65535) {
        return SavedMacEndpoint::kPort;
    }
    return static_cast<std::uint16_t>(port);
}

std::uint16_t remoteAudioPort(const UserDefaults& defaults) {
    const std::int64_t port = defaults.integerValue(kRemoteAudioPortKey, SystemAudioHost::kListeningPort);
    // 0 passes here, unlike for remote control, because it asks for a system-picked port.
    if (port < 0 || port > 65535) {
        return SystemAudioHost::kListeningPort;
    }
    return static_cast<std::uint16_t>(port);
}

}  // namespace brimvale
