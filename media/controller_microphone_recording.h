#pragma once

#include <QByteArray>

#include <functional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What the remote microphone client records with (ControllerMicrophone, or a stand-in in
// tests). Main thread.
class ControllerMicrophoneRecording {
public:
    // Gets every audio block (16-bit mono at 48 kHz, 2 to 9,600 bytes) on the recording thread.
    using Sink = std::function<void(const QByteArray& block)>;

    static constexpr const char* kPermissionText = "Allow microphone access on this device. Voice is recorded only here.";

    virtual ~ControllerMicrophoneRecording() = default;
    // Returns once microphone access is granted; throws TolmError with kPermissionText otherwise,
    // CancellationError when cancelled.
    virtual QCoro::Task<> ensurePermission() = 0;
    // Returns once recording runs; a second start while recording keeps the first sink. Throws
    // TolmError, or CancellationError when stop() came first.
    virtual QCoro::Task<> start(Sink sink) = 0;
    virtual void stop() = 0;
};

}  // namespace brimvale
