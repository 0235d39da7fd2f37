#pragma once

#include <QString>

#include <cstdint>

namespace brimvale {

class UserDefaults;

// The TCP port of remote control on the local network: the host listens on it and the controlling
// side connects to it. A setting, so that two instances on one machine (tests among them) can use
// ports of their own; absent or out of range, the standard port.
inline const QString kRemoteControlPortKey = QStringLiteral("remoteControlPort");
std::uint16_t remoteControlPort(const UserDefaults& defaults);

// The host's TCP port for computer audio and the controller's microphone, for the same reason a
// setting; 0 lets the system pick one (the host tells its controllers which). Absent or out of
// range, the standard port.
inline const QString kRemoteAudioPortKey = QStringLiteral("remoteAudioPort");
std::uint16_t remoteAudioPort(const UserDefaults& defaults);

}  // namespace brimvale
