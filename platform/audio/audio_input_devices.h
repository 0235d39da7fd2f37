#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// One input of the sound server that a person would call a microphone, listed once (the recording
// page asks on each change it is told of; the panels keep an AudioInputList instead).
struct AudioInputDevice {
    QString name;         // the server's name: what `microphoneID` stores
    QString description;  // what the user reads
};

// The sound server's inputs, leaving out the monitors of its outputs, in the server's order.
// Empty when no server answers. Blocking but short: one round trip.
std::vector<AudioInputDevice> listAudioInputs();

// Tells when an input is added to or removed from the sound server. The callback runs on the
// sound server's thread until the watch is destroyed.
class AudioInputWatch {
public:
    virtual ~AudioInputWatch() = default;
};

// None when no sound server answers.
std::unique_ptr<AudioInputWatch> watchAudioInputs(std::function<void()> changed);

}  // namespace brimvale
