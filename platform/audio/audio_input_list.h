#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace brimvale {

// One input of the sound server a recording can take its microphone from.
struct AudioInput {
    QString identifier;  // the PulseAudio source name: what the settings store
    QString name;        // its description, as the user reads it

    friend bool operator==(const AudioInput&, const AudioInput&) = default;
};

// The microphones attached now, kept current while devices come and go. Outputs' monitor
// sources are left out: they are what the computer plays, which a recording takes as system
// audio. Main thread.
class AudioInputList : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The inputs found by the last discovery, in the server's order; empty without a server.
    virtual std::vector<AudioInput> inputs() const = 0;
    // Asks the server again; `inputsChanged` follows when the list differs.
    virtual void refresh() = 0;

Q_SIGNALS:
    void inputsChanged();
};

// The sound server's inputs, followed through its source events. Without a server the list
// stays empty and `refresh` tries again.
std::unique_ptr<AudioInputList> makeAudioInputList();

// Inputs set by a test.
class FakeAudioInputList : public AudioInputList {
    Q_OBJECT

public:
    std::vector<AudioInput> inputs() const override { return inputs_; }
    void refresh() override { ++refreshes; }
    void setInputs(std::vector<AudioInput> inputs) {
        inputs_ = std::move(inputs);
        Q_EMIT inputsChanged();
    }
    int refreshes = 0;

private:
    std::vector<AudioInput> inputs_;
};

}  // namespace brimvale
