/*
 * Plays 16-bit stereo PCM at 48 kHz through a PulseAudio stream, on a named sink or the server's
 * default. The factory at the end opens a connection and a stream per call, and the constructor
 * blocks until that stream is ready. From then on write appends frames, queuedFrames estimates how
 * much is still waiting, and flush drops it. The main loop's thread works on the same stream, so
 * these calls hold the connection's lock.
 */
#include "platform/audio/audio_error.h"
#include "platform/audio/audio_playback_stream.h"
#include "platform/audio/pulse_connection.h"

#include <algorithm>

namespace brimvale {
namespace {

// The most a player ever keeps queued: 400 ms.
constexpr std::uint32_t kLargestBacklogBytes = 19200 * AudioPlaybackStream::kBytesPerFrame;
// What the server keeps ready ahead of the output. Frames arrive as they are made, so asking for
// more than arrives would keep the stream underrun: the output then renders far ahead and
// rewinds each time frames come, and what it monitors can stay silent.
constexpr std::uint32_t kTargetBytes = 2 * AudioPlaybackStream::kStartLeadFrames * AudioPlaybackStream::kBytesPerFrame;

class PulseAudioPlayback final : public AudioPlaybackStream {
public:
    explicit PulseAudioPlayback(const QByteArray& sinkName) {
        connection_ = PulseConnection::open("Brimvale computer audio", QStringLiteral("the sound server is not available"));
        PulseConnection::Lock lock(*connection_);
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 2};
        stream_ = pa_stream_new(connection_->context(), "Computer audio", &spec, nullptr);
        if (stream_ == nullptr) {
            throw AudioError(QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context()))));
        }
        pa_stream_set_state_callback(stream_, &stateChanged, connection_.get());
        pa_buffer_attr attributes{};
        attributes.maxlength = kLargestBacklogBytes * 2;
        attributes.tlength = kTargetBytes;
        // Playback holds until this much is queued, half of tlength, so the output starts with a
        // lead instead of running dry after the first write.
        attributes.prebuf = static_cast<std::uint32_t>(kStartLeadFrames * kBytesPerFrame);
        attributes.minreq = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_playback(stream_, sinkName.isEmpty() ? nullptr : sinkName.constData(), &attributes,
                                       PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            throw AudioError(QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context()))));
        }
        // The wait gives up the lock and stateChanged ends it. A wake-up can have another cause,
        // so the state is read again each time.
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) {
                break;
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                throw AudioError(QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context()))));
            }
            pa_threaded_mainloop_wait(connection_->loop());
        }
    }

    ~PulseAudioPlayback() override {
        PulseConnection::Lock lock(*connection_);
        if (stream_ != nullptr) {
            // The callback goes first because its argument is a raw connection pointer. The lock
            // is released at the end of this body, before connection_ is let go: a main loop must
            // not be stopped while locked.
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
        }
    }

    bool isRunning() const override {
        PulseConnection::Lock lock(*connection_);
        return pa_stream_get_state(stream_) == PA_STREAM_READY;
    }

    std::int64_t queuedFrames() const override {
        PulseConnection::Lock lock(*connection_);
        const pa_buffer_attr* attributes = pa_stream_get_buffer_attr(stream_);
        const std::size_t target = attributes != nullptr ? attributes->tlength : kTargetBytes;
        const std::size_t writable = pa_stream_writable_size(stream_);
        if (writable == static_cast<std::size_t>(-1)) {
            return 0;
        }
        if (writable > 0) {
            // The writable size is what is missing up to the target. With a target of 9600 bytes,
            // 2400 writable and 4 bytes a frame, 7200 bytes or 1800 frames are queued. Writable
            // can exceed the target; min then gives 0 instead of an unsigned wrap.
            return static_cast<std::int64_t>((target - std::min(writable, target)) / kBytesPerFrame);
        }
        // At or past the target the request count says nothing more; the server's indices do.
        // They are as old as the last update, so ask for the next one now.
        pa_operation* update = pa_stream_update_timing_info(stream_, nullptr, nullptr);
        // Dropping the reference does not cancel the request; its answer serves a later call.
        if (update != nullptr) {
            pa_operation_unref(update);
        }
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
        if (timing == nullptr || timing->write_index_corrupt != 0 || timing->read_index_corrupt != 0 ||
            timing->write_index < timing->read_index) {
            return static_cast<std::int64_t>(target / kBytesPerFrame);
        }
        const auto queued = static_cast<std::size_t>(timing->write_index - timing->read_index);
        // The indices may be old, while the request count has just shown at least a full target.
        // With a target of 9600 bytes, a difference of 12000 is believed, but one of 8000 is
        // raised to 9600.
        return static_cast<std::int64_t>(std::max(queued, target) / kBytesPerFrame);
    }

    void flush() override {
        PulseConnection::Lock lock(*connection_);
        connection_->finish(pa_stream_flush(stream_, &streamDone, connection_.get()));
    }

    void write(const QByteArray& frames) override {
        PulseConnection::Lock lock(*connection_);
        // Without a free callback the library copies the bytes, so the caller's array may go at
        // once. Offset 0 relative to the write index appends to what is queued.
        pa_stream_write(stream_, frames.constData(), static_cast<std::size_t>(frames.size()), nullptr, 0,
                        PA_SEEK_RELATIVE);
    }

private:
    static void stateChanged(pa_stream*, void* connection) {
        pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop(), 0);
    }
    static void streamDone(pa_stream*, int, void* connection) {
        pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop(), 0);
    }

    std::shared_ptr<PulseConnection> connection_;
    pa_stream* stream_ = nullptr;
};

}  // namespace

AudioPlaybackFactory pulsePlayback(const QByteArray& sinkName) {
    // The name is captured by value, since the factory may run long after the caller's array is
    // gone.
    return [sinkName]() -> std::unique_ptr<AudioPlaybackStream> { return std::make_unique<PulseAudioPlayback>(sinkName); };
}

}  // namespace brimvale
