#pragma once

#include "sharing/input/capture/sharing_event_tap.h"

#include <set>

namespace brimvale {

// A tap the test feeds by hand: it delivers the events given to `deliver` and reports the held
// keys and buttons it is told. Main thread.
class FakeSharingEventTap : public SharingEventTap {
public:
    bool install() override {
        if (!allowed) {
            return false;
        }
        installed = true;
        enabled = true;
        return true;
    }
    void remove() override {
        installed = false;
        enabled = false;
    }
    bool isInstalled() const override { return installed; }
    bool isEnabled() const override { return installed && enabled; }
    void setEnabled(bool value) override { enabled = value; }
    void setSwallowing(bool value) override { swallowing = value; }
    bool secureInput() override { return secure; }
    bool keyIsDown(std::uint16_t key) override { return keysDown.count(key) != 0; }
    bool buttonIsDown(std::uint32_t button) override { return buttonsDown.count(button) != 0; }
    std::uint64_t currentFlags() override { return flags; }

    // True when the event passes.
    bool deliver(SharingTapEvent event) { return onEvent ? onEvent(event) : true; }

    bool allowed = true;
    bool installed = false;
    bool enabled = false;
    bool swallowing = false;
    bool secure = false;
    std::uint64_t flags = 0;
    std::set<std::uint16_t> keysDown;
    std::set<std::uint32_t> buttonsDown;
};

}  // namespace brimvale
