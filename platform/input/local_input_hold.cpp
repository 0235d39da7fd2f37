#include "platform/input/local_input_devices.h"

#include <algorithm>

namespace brimvale {

bool FakeLocalInputDevices::detach(std::uint16_t device) {
    const auto it = std::ranges::find(devices, device, &LocalInputDevice::id);
    if (failing || it == devices.end()) {
        return false;
    }
    it->master.reset();
    return true;
}

bool FakeLocalInputDevices::attach(std::uint16_t device, std::uint16_t master) {
    const auto it = std::ranges::find(devices, device, &LocalInputDevice::id);
    if (failing || it == devices.end()) {
        return false;
    }
    it->master = master;
    return true;
}

bool LocalInputHold::holdAll() {
    for (const LocalInputDevice& device : devices_.physicalDevices()) {
        // A device that already floats belongs to nobody: leave it as it is.
        if (!device.master) {
            continue;
        }
        if (!devices_.detach(device.id)) {
            releaseAll();
            return false;
        }
        floated_.push_back({device, *device.master, false});
    }
    return true;
}

bool LocalInputHold::setKeyboardsHeld(bool held) {
    bool ok = true;
    for (Floated& floated : floated_) {
        if (!floated.device.keyboard || floated.attached == !held) {
            continue;
        }
        const bool done = held ? devices_.detach(floated.device.id)
                               : devices_.attach(floated.device.id, floated.master);
        if (done) {
            floated.attached = !held;
        }
        ok = ok && done;
    }
    return ok;
}

void LocalInputHold::releaseAll() {
    for (const Floated& floated : floated_) {
        if (!floated.attached) {
            devices_.attach(floated.device.id, floated.master);
        }
    }
    floated_.clear();
}

}  // namespace brimvale
