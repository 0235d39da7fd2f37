#pragma once

#include "platform/net/network_path_monitor.h"

namespace brimvale {

// A path that the test brings up by hand.
class FakeNetworkPathMonitor final : public NetworkPathMonitor {
public:
    void start(std::function<void()> onSatisfied) override { onSatisfied_ = std::move(onSatisfied); }
    void becomeSatisfied() {
        if (onSatisfied_) {
            onSatisfied_();
        }
    }
    bool started() const { return static_cast<bool>(onSatisfied_); }

private:
    std::function<void()> onSatisfied_;
};

}  // namespace brimvale
