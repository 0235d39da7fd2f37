#pragma once

#include <QString>

#include <vector>

namespace brimvale {

// One input of the sound server that a person would call a microphone.
struct AudioInputDevice {
    QString name;         // the server's name: what `microphoneID` stores
    QString description;  // what the user reads
};

// The sound server's inputs, leaving out the monitors of its outputs, in the server's order.
// Empty when no server answers. Blocking but short: one round trip.
std::vector<AudioInputDevice> listAudioInputs();

}  // namespace brimvale
