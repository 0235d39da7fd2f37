#include "utilities/recording/recording_microphone.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/pcm_resampler.h"
#include "platform/dispatch/main_thread.h"
#include "utilities/recording/recording_error.h"

#include <QtGlobal>

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

namespace brimvale {
namespace {

const PcmFormat kRecordingFormat{PcmFormat::Sample::f32, 48000, 2};

RecordingWriter::Time monotonicNow() {
    return std::chrono::duration_cast<RecordingWriter::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

struct RecordingMicrophone::Session {
    std::unique_ptr<MicrophoneCapture> capture;
    std::unique_ptr<SourceWatch> watch;
    std::unique_ptr<PcmResampler> resampler;
    mutable std::mutex mutex;
    std::optional<QString> deviceID;
};

RecordingMicrophone::Dependencies RecordingMicrophone::pulseDependencies() {
    return {[](const QByteArray& source) { return openMicrophoneCapture(source); },
            [](const QByteArray& source, std::function<void()> removed) {
                return watchSource(source, std::move(removed));
            },
            {}};
}

RecordingMicrophone::RecordingMicrophone(std::shared_ptr<RecordingWriter> writer,
                                         std::function<void(const QString&)> onInterruption,
                                         Dependencies dependencies)
    : writer_(std::move(writer)),
      onInterruption_(std::move(onInterruption)),
      dependencies_(std::move(dependencies)),
      session_(std::make_shared<Session>()) {}

RecordingMicrophone::~RecordingMicrophone() {
    // The capture's thread must be gone before the writer and the handler it calls.
    control_.sync([session = session_] {
        session->capture.reset();
        session->watch.reset();
    });
}

std::optional<QString> RecordingMicrophone::deviceID() const {
    const std::lock_guard lock(session_->mutex);
    return session_->deviceID;
}

QCoro::Task<> RecordingMicrophone::start(std::optional<QString> deviceID) {
    const QByteArray source = deviceID.value_or(QString()).toUtf8();
    const std::shared_ptr<Session> session = session_;
    const std::shared_ptr<RecordingWriter> writer = writer_;
    const auto clock =
        dependencies_.clock ? dependencies_.clock : std::function<RecordingWriter::Time()>(monotonicNow);
    const std::function<void(const QString&)> interrupted = onInterruption_;
    const Dependencies dependencies = dependencies_;
    co_await control_.schedule();
    std::exception_ptr failure;
    try {
        // The watch also names the default input, so the source in use is known either way.
        std::unique_ptr<SourceWatch> watch = dependencies.watch(source, [interrupted] {
            interrupted(QString::fromUtf8(QT_TRANSLATE_NOOP(
                "Localizable",
                "The microphone disconnected. Screen recording continues without microphone audio.")));
        });
        std::unique_ptr<PcmResampler> resampler;
        std::unique_ptr<MicrophoneCapture> capture = dependencies.open(watch->sourceName());
        // Declared before the capture is started, so a failed start ends the capture first.
        resampler = PcmResampler::make(capture->format(), kRecordingFormat);
        const int rate = capture->format().sampleRate;
        const int bytesPerFrame = capture->format().bytesPerFrame();
        PcmResampler* convert = resampler.get();
        // 10 ms chunks; each is stamped with the time its first sample was taken.
        capture->start(rate / 100, [writer, convert, clock, rate, bytesPerFrame](const QByteArray& chunk) {
            const auto frames = chunk.size() / bytesPerFrame;
            const RecordingWriter::Time at =
                clock() - std::chrono::duration_cast<RecordingWriter::Time>(
                              std::chrono::duration<double>(double(frames) / rate));
            const QByteArray converted = convert->convert(chunk);
            if (converted.isEmpty()) {
                return;
            }
            // Some inputs hand over long stretches at once: in 10 ms pieces, each with its own time,
            // the part after the recording's start is kept even when the stretch began before it.
            const auto* samples = reinterpret_cast<const float*>(converted.constData());
            const std::size_t total = static_cast<std::size_t>(converted.size()) / sizeof(float);
            constexpr std::size_t kPiece = 480 * 2;
            for (std::size_t first = 0; first < total; first += kPiece) {
                std::vector<float> piece(samples + first, samples + std::min(total, first + kPiece));
                const RecordingWriter::Time pieceAt =
                    at + std::chrono::duration_cast<RecordingWriter::Time>(
                             std::chrono::duration<double>(double(first / 2) / kRecordingFormat.sampleRate));
                writer->queue().async([writer, piece = std::move(piece), pieceAt] {
                    if (writer->isAccepting()) {
                        writer->appendAudio(piece, pieceAt, true);
                    }
                });
            }
        });
        const std::lock_guard lock(session->mutex);
        session->deviceID = QString::fromUtf8(watch->sourceName());
        session->resampler = std::move(resampler);
        session->capture = std::move(capture);
        session->watch = std::move(watch);
    } catch (const AudioError&) {
        failure = std::make_exception_ptr(RecordingError(RecordingError::Kind::microphoneUnavailable));
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> RecordingMicrophone::stop() {
    const std::shared_ptr<Session> session = session_;
    co_await control_.schedule();
    std::unique_ptr<MicrophoneCapture> capture;
    std::unique_ptr<SourceWatch> watch;
    {
        const std::lock_guard lock(session->mutex);
        capture = std::move(session->capture);
        watch = std::move(session->watch);
    }
    capture.reset();
    watch.reset();
    co_await onMain();
}

}  // namespace brimvale
