/*
 * Opens, runs and closes one microphone input on a control queue, with the open objects held in a
 * Session that the coroutines share. Starting creates the watch, opens the capture on the source
 * the watch names, and sends its chunks through a RecordingAudioFeed to the writer. Both
 * coroutines return to the main thread before they finish, so callers continue there even after a
 * failure.
 */
#include "utilities/recording/recording_microphone.h"

#include "platform/audio/audio_error.h"
#include "platform/dispatch/main_thread.h"
#include "utilities/recording/recording_audio_feed.h"
#include "utilities/recording/recording_error.h"

#include <QtGlobal>

#include <exception>
#include <mutex>

namespace brimvale {

// The capture and the watch are replaced and released on the control queue. The mutex is there for
// `deviceID`, which callers read from other threads.
struct RecordingMicrophone::Session {
    std::unique_ptr<MicrophoneCapture> capture;
    std::unique_ptr<SourceWatch> watch;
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
    // Everything needed later is copied before leaving the caller's thread, so the part on the
    // control queue does not touch members of this object.
    const std::shared_ptr<Session> session = session_;
    const std::shared_ptr<RecordingWriter> writer = writer_;
    const auto clock = dependencies_.clock;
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
        // Opened by the watch's name rather than by `source`, so the input recorded is the one
        // being watched even when the default was asked for.
        std::unique_ptr<MicrophoneCapture> capture = dependencies.open(watch->sourceName());
        auto feed = std::make_shared<RecordingAudioFeed>(writer, capture->format(), true, clock);
        // 10 ms chunks.
        capture->start(capture->format().sampleRate / 100,
                       [feed](const CapturedChunk& chunk) { feed->take(chunk); });
        const std::lock_guard lock(session->mutex);
        // The session is filled only once the capture runs. If an earlier step throws, the locals
        // close what was opened and `deviceID` keeps its former value.
        session->deviceID = QString::fromUtf8(watch->sourceName());
        session->capture = std::move(capture);
        session->watch = std::move(watch);
    } catch (const AudioError&) {
        // Kept for later because a coroutine cannot co_await inside a catch block, and the error
        // should reach the caller on the main thread.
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
        // Only the pointers move under the lock. Closing happens after it is released, so
        // deviceID() does not wait for that, and a second stop finds null pointers and does
        // nothing.
        capture = std::move(session->capture);
        watch = std::move(session->watch);
    }
    capture.reset();
    watch.reset();
    co_await onMain();
}

}  // namespace brimvale
