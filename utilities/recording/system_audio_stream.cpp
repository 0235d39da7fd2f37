/*
 * Records what the default output plays and moves to another monitor when the default output
 * changes. All control work runs on the session's serial queue: opening, closing and switching,
 * with samples going straight from the capture's callback to an audio feed for the writer. The
 * coroutines hop to that queue, do their work and return to the main thread before they finish.
 * The session is shared, so work under way keeps it alive even if the stream object goes.
 */
#include "utilities/recording/system_audio_stream.h"

#include "platform/audio/audio_error.h"
#include "platform/dispatch/main_thread.h"
#include "utilities/recording/recording_audio_feed.h"

#include <QLoggingCategory>

#include <exception>
#include <mutex>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcSystemAudio, "brimvale.RecordingSystemAudio")

}  // namespace

struct SystemAudioStream::Session {
    Session(std::shared_ptr<RecordingWriter> writer, Dependencies dependencies)
        : writer(std::move(writer)), dependencies(std::move(dependencies)) {}

    // On the queue: records `monitor` in place of what was recorded.
    void open(const QByteArray& monitor) {
        // The old capture goes before the new one is opened, so two never feed the writer at once.
        // If opening then throws, no capture is left running.
        capture.reset();
        std::unique_ptr<MicrophoneCapture> next = dependencies.open(monitor);
        auto feed = std::make_shared<RecordingAudioFeed>(writer, next->format(), false, dependencies.clock);
        // The sample rate divided by 100 is the number of samples in 10 ms, 480 at 48 kHz.
        next->start(next->format().sampleRate / 100,
                    [feed](const CapturedChunk& chunk) { feed->take(chunk); });
        capture = std::move(next);
        const std::lock_guard lock(mutex);
        source = monitor;
    }

    // On the queue.
    void close() {
        // The watch goes first so that it stops asking for switches. A switch already queued finds
        // running false and does nothing.
        watch.reset();
        capture.reset();
        const std::lock_guard lock(mutex);
        source.clear();
    }

    std::shared_ptr<RecordingWriter> writer;
    Dependencies dependencies;
    SerialQueue queue{QStringLiteral("com.brimvale.utilities.recording.system-audio")};
    std::unique_ptr<MicrophoneCapture> capture;
    std::unique_ptr<DefaultOutputWatch> watch;
    bool running = false;  // on the queue
    // Guards only the source name, which source() may read from another thread; the other state
    // belongs to the queue.
    mutable std::mutex mutex;
    QByteArray source;
};

SystemAudioStream::Dependencies SystemAudioStream::pulseDependencies() {
    return {
        [] { return defaultOutputMonitor(); },
        [](const QByteArray& source) { return openMicrophoneCapture(source); },
        [](std::function<void(const QByteArray&)> changed) { return watchDefaultOutput(std::move(changed)); },
        {}};
}

SystemAudioStream::SystemAudioStream(std::shared_ptr<RecordingWriter> writer, Dependencies dependencies)
    : session_(std::make_shared<Session>(std::move(writer), std::move(dependencies))) {}

SystemAudioStream::~SystemAudioStream() {
    // The server's threads must be gone before the writer they feed.
    session_->queue.sync([session = session_] {
        session->running = false;
        session->close();
    });
}

QByteArray SystemAudioStream::source() const {
    const std::lock_guard lock(session_->mutex);
    return session_->source;
}

QCoro::Task<> SystemAudioStream::startCapture() {
    const std::shared_ptr<Session> session = session_;
    co_await session->queue.schedule();
    // A catch block cannot contain co_await, so the exception is kept here, carried to the main
    // thread and thrown again there.
    std::exception_ptr failure;
    try {
        session->open(session->dependencies.monitor());
        session->running = true;
        // The session owns the watch and the watch owns this callback; a strong pointer would form
        // a cycle and keep both alive.
        const std::weak_ptr<Session> weak = session;
        session->watch = session->dependencies.watch([weak](const QByteArray& monitor) {
            const auto alive = weak.lock();
            if (!alive) {
                return;
            }
            // The change is only passed on here, since the capture may be replaced on the queue
            // alone. The job checks again because the stream may have stopped or gone while it
            // waited.
            alive->queue.async([weak, monitor] {
                const auto current = weak.lock();
                if (!current || !current->running) {
                    return;
                }
                try {
                    current->open(monitor);
                    qCInfo(lcSystemAudio) << "following the default output to" << monitor;
                } catch (const AudioError& error) {
                    // The recording goes on; its system audio stays silent until the next change.
                    qCWarning(lcSystemAudio) << "could not record" << monitor << error.message();
                }
            });
        });
    } catch (...) {
        session->running = false;
        // Undoes a half-finished start, for instance a capture that is already running when
        // setting up the watch fails.
        session->close();
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> SystemAudioStream::stopCapture() {
    const std::shared_ptr<Session> session = session_;
    co_await session->queue.schedule();
    session->running = false;
    session->close();
    co_await onMain();
}

QCoro::Task<> SystemAudioStream::updateExcludedWindows(std::vector<std::uint32_t>) {
    // The co_return makes this a coroutine, whose task completes without doing anything.
    co_return;
}

}  // namespace brimvale
