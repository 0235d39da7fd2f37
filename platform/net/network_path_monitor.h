#pragma once

#include <functional>
#include <memory>

namespace brimvale {

// Tells when the network becomes usable. Lives on the main thread; `onSatisfied` runs there,
// each time a usable path appears (reachability turns online), never while none is there.
class NetworkPathMonitor {
public:
    virtual ~NetworkPathMonitor() = default;
    // Starts watching; calling it again replaces the callback.
    virtual void start(std::function<void()> onSatisfied) = 0;
};

// The system's monitor (QNetworkInformation's reachability); when no backend loads, a monitor
// that never reports, logged once.
std::unique_ptr<NetworkPathMonitor> makeNetworkPathMonitor();

}  // namespace brimvale
