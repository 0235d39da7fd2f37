#pragma once

#include "media/controller_microphone_recording.h"

#include <QString>

#include <functional>
#include <memory>

namespace brimvale {

class MicrophoneCapture;

// Records this device's default input for the remote microphone: 960-frame buffers from the
// sound server, each converted at once on the server's thread (MicrophonePCMConverter) and
// handed block by block to the sink. The sound server asks no permission, so ensurePermission()
// answers granted. Main thread.
class ControllerMicrophone final : public ControllerMicrophoneRecording {
public:
    static constexpr int kFramesPerBuffer = 960;

    // Throws AudioError when there is no input; the default opens the sound server's.
    using CaptureFactory = std::function<std::unique_ptr<MicrophoneCapture>()>;

    ControllerMicrophone();
    explicit ControllerMicrophone(CaptureFactory openCapture);
    ~ControllerMicrophone() override;

    QCoro::Task<> ensurePermission() override;
    QCoro::Task<> start(Sink sink) override;
    void stop() override;
    bool isRecording() const { return capture_ != nullptr; }

private:
    CaptureFactory openCapture_;
    std::unique_ptr<MicrophoneCapture> capture_;
    QString epoch_;
};

}  // namespace brimvale
