#pragma once

#include "platform/input/local_input_devices.h"

#include <QString>

#include <map>
#include <memory>

namespace brimvale {

// Keeps a record (a small file) of the devices it floats and where each belongs, so that local
// input comes back even when the process ended while holding it: the next start attaches them
// again (restore()). Main thread.
class RecordedLocalInputDevices : public LocalInputDevices {
public:
    RecordedLocalInputDevices(std::shared_ptr<LocalInputDevices> inner, QString recordPath);

    std::vector<LocalInputDevice> physicalDevices() override { return inner_->physicalDevices(); }
    bool detach(std::uint16_t device) override;
    bool attach(std::uint16_t device, std::uint16_t master) override;

    // Attaches every device a previous run left floating to its master, and forgets the record.
    // A record that cannot be read is set aside.
    void restore();

private:
    void save();

    std::shared_ptr<LocalInputDevices> inner_;
    QString path_;
    // Floated device -> its master.
    std::map<std::uint16_t, std::uint16_t> floated_;
};

}  // namespace brimvale
