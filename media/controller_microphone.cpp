#include "media/controller_microphone.h"

#include "core/error.h"
#include "media/microphone_pcm_converter.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/microphone_capture.h"

#include <QUuid>

namespace brimvale {

namespace {

QString newRecordingEpoch() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

ControllerMicrophone::ControllerMicrophone() : ControllerMicrophone([] { return openMicrophoneCapture(); }) {}

ControllerMicrophone::ControllerMicrophone(CaptureFactory openCapture)
    : openCapture_(std::move(openCapture)), epoch_(newRecordingEpoch()) {}

ControllerMicrophone::~ControllerMicrophone() {
    stop();
}

QCoro::Task<> ControllerMicrophone::ensurePermission() {
    // PulseAudio and PipeWire's Pulse server let every program of the user record.
    co_return;
}

QCoro::Task<> ControllerMicrophone::start(Sink sink) {
    if (capture_) {
        co_return;
    }
    const QString epoch = epoch_;
    co_await ensurePermission();
    if (epoch_ != epoch) {
        throw CancellationError();
    }
    std::unique_ptr<MicrophoneCapture> capture = openCapture_();
    const PcmFormat format = capture->format();
    // Shared with the server's thread, which alone uses it from here on.
    auto converter = std::make_shared<MicrophonePCMConverter>(format);
    capture->start(kFramesPerBuffer, [converter, format, sink = std::move(sink)](const CapturedChunk& chunk) {
        for (const QByteArray& block : converter->convert(chunk.samples, format)) {
            sink(block);
        }
    });
    capture_ = std::move(capture);
}

void ControllerMicrophone::stop() {
    epoch_ = newRecordingEpoch();
    capture_.reset();
}

}  // namespace brimvale
