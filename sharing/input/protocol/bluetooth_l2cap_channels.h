#pragma once

#include "sharing/input/protocol/input_sharing_stream.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// Encrypted LE L2CAP channels: a listener on a port the system assigns (its PSM), and
// connections to another computer's PSM. Main thread; streams are delivered there.
class BluetoothL2capChannels {
public:
    virtual ~BluetoothL2capChannels() = default;

    // Listens with link encryption required; the PSM, or nothing when the system refuses.
    virtual std::optional<std::uint16_t> listen() = 0;
    virtual void stopListening() = 0;
    // Opens a channel to `address` ("AA:BB:CC:DD:EE:FF", LE public or random) on `psm`.
    virtual void connect(const QString& address, bool randomAddress, std::uint16_t psm) = 0;

    // A channel arrived on the listener, with the PSM it came in on.
    std::function<void(std::unique_ptr<InputSharingStream>, std::uint16_t psm)> onIncoming;
    // The outgoing channel: a stream, or nothing when it could not be opened.
    std::function<void(std::unique_ptr<InputSharingStream>)> onConnected;
};

// Kernel L2CAP sockets (AF_BLUETOOTH, SOCK_SEQPACKET) on the first adapter.
std::unique_ptr<BluetoothL2capChannels> makeKernelL2capChannels();

}  // namespace brimvale
