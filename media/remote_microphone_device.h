#pragma once

#include "media/remote_microphone_output.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

class UserDefaults;
class VirtualMicrophone;

// The host's side of the remote microphone: makes the virtual input "brimvale_mic" the default
// input while a controller's voice feeds it, remembers the input it replaced (also under
// "remoteMicrophonePreviousInputUID", so an abnormal end can still restore it), and gives that
// input back on release. Main thread.
class RemoteMicrophoneDevice final : public RemoteMicrophoneOutput {
public:
    static constexpr const char* kPreviousInputKey = "remoteMicrophonePreviousInputUID";

    struct Dependencies {
        // Throws AudioError when there is no sound server.
        std::function<std::unique_ptr<VirtualMicrophone>()> connect;
        UserDefaults* defaults = nullptr;
        std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;
    };

    explicit RemoteMicrophoneDevice(Dependencies dependencies);
    ~RemoteMicrophoneDevice() override;

    // At the application's start: the virtual input of a run that was killed while it fed it
    // (nothing feeds it, and it may still be the default input) is unloaded, and the input it had
    // replaced, noted under kPreviousInputKey, is the default one again; where none was noted the
    // sound server's own choice stays. An input a running host of ours holds is left to it, and
    // without a sound server nothing happens.
    void tidyAfterAnEarlierRun();
    // The virtual input can be made here (a sound server that takes pipe sources answers).
    bool isInstalled();
    // Makes the virtual input the default one. Throws TolmError with the no-sound-server,
    // install, in-use, switch or prepare sentence.
    QCoro::Task<> prepare() override;
    // Lets the input go and restores the previous default input when ours is still the default.
    void release() override;
    // Lets go without touching the default input.
    void endLease() override;
    bool isActive() override;
    // Some program records from the virtual input now.
    bool isCapturing() override;
    // One block of 16-bit mono samples at 48 kHz: 2 to 9,600 bytes, an even count. Others are
    // ignored. Throws TolmError with the prepare sentence when the input does not take it.
    void write(const QByteArray& block) override;

private:
    Dependencies dependencies_;
    std::unique_ptr<VirtualMicrophone> microphone_;
    QString previousInput_;
    bool ownsLease_ = false;
};

}  // namespace brimvale
