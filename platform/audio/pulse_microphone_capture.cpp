/*
 * Records a PulseAudio source as 32-bit float chunks, stamped with the time their first sample was
 * recorded where the server's timing allows it. The constructor picks the source and reads its
 * rate and channel count, so format is known before recording begins. start then opens the stream
 * with that format and blocks until it is ready. After that the main loop's thread reads
 * fragments, works out their times and calls the handler, until the destructor removes the
 * callbacks and disconnects.
 */
#include "platform/audio/audio_error.h"
#include "platform/audio/microphone_capture.h"
#include "platform/audio/pulse_connection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace brimvale {

namespace {

class PulseMicrophoneCapture final : public MicrophoneCapture {
public:
    explicit PulseMicrophoneCapture(const QByteArray& sourceName) {
        connection_ = PulseConnection::open("Brimvale microphone", QStringLiteral("No sound server answers."));
        PulseConnection::Lock lock(*connection_);
        pa_context* context = connection_->context();
        // Without a name the server's default source is used. If the server has none, source_
        // stays empty and the check below throws.
        if (sourceName.isEmpty()) {
            connection_->finish(pa_context_get_server_info(context, &serverInfo, this));
        } else {
            source_ = sourceName.toStdString();
            named_ = true;
        }
        if (source_.empty()) {
            throw AudioError(QStringLiteral("This device has no microphone."));
        }
        found_ = false;
        // The lookup both proves that the source exists and fills format_. For an unknown name
        // just the closing call arrives, and found_ stays false.
        connection_->finish(pa_context_get_source_info_by_name(context, source_.c_str(), &sourceInfo, this));
        if (!found_) {
            throw AudioError(QStringLiteral("This device has no microphone."));
        }
    }

    ~PulseMicrophoneCapture() override {
        PulseConnection::Lock lock(*connection_);
        // The stream is null when start was not called. The read callback is removed before the
        // members go, because it holds a raw pointer to this object.
        if (record_ != nullptr) {
            pa_stream_set_read_callback(record_, nullptr, nullptr);
            pa_stream_set_state_callback(record_, nullptr, nullptr);
            pa_stream_disconnect(record_);
            pa_stream_unref(record_);
            record_ = nullptr;
        }
    }

    PcmFormat format() const override { return format_; }

    void start(int framesPerChunk, ChunkHandler handler) override {
        PulseConnection::Lock lock(*connection_);
        // A further call changes nothing: the first handler and chunk size stay in force.
        if (record_ != nullptr) {
            return;
        }
        // The handler is stored before the stream connects, since the first chunk can arrive while
        // this method is still waiting for the ready state.
        handler_ = std::move(handler);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(format_.sampleRate),
                                  static_cast<std::uint8_t>(format_.channels)};
        record_ = pa_stream_new(connection_->context(), "Microphone", &spec, nullptr);
        if (record_ == nullptr) {
            throw AudioError(failure());
        }
        pa_stream_set_state_callback(record_, &streamStateChanged, connection_.get());
        pa_stream_set_read_callback(record_, &readable, this);
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        // In mono a float frame is 4 bytes, so 480 frames ask for fragments of 1920 bytes. The
        // server may still deliver other sizes, so a chunk's length has to be taken from its data.
        attributes.fragsize = static_cast<std::uint32_t>(framesPerChunk * format_.bytesPerFrame());
        // The timing flags keep the server's account of what it holds for us current between
        // its reports, so a chunk read late still knows when it was recorded.
        // A named input is recorded only while it is there: left alone, the server moves the
        // recording to its default input when the named one goes away.
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
            (named_ ? PA_STREAM_DONT_MOVE : PA_STREAM_NOFLAGS));
        if (pa_stream_connect_record(record_, source_.c_str(), &attributes, flags) < 0) {
            throw AudioError(failure());
        }
        // The wait releases the lock so that the stream can make progress; streamStateChanged
        // wakes it and the state is checked anew.
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(record_);
            if (state == PA_STREAM_READY) {
                return;
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                throw AudioError(failure());
            }
            pa_threaded_mainloop_wait(connection_->loop());
        }
    }

private:
    // Reads the context's last error, so it is called with the lock held and before another
    // request can replace that error.
    QString failure() const {
        return QStringLiteral("The microphone could not be recorded: %1")
            .arg(QString::fromUtf8(pa_strerror(pa_context_errno(connection_->context()))));
    }

    static void serverInfo(pa_context*, const pa_server_info* info, void* self) {
        auto* capture = static_cast<PulseMicrophoneCapture*>(self);
        if (info != nullptr && info->default_source_name != nullptr) {
            capture->source_ = info->default_source_name;
        }
        pa_threaded_mainloop_signal(capture->connection_->loop(), 0);
    }

    static void sourceInfo(pa_context*, const pa_source_info* info, int last, void* self) {
        auto* capture = static_cast<PulseMicrophoneCapture*>(self);
        if (last == 0 && info != nullptr) {
            capture->found_ = true;
            // Rate and channels follow the source, but the sample type is fixed to float, and the
            // server converts where the source's own type differs.
            capture->format_ = PcmFormat{PcmFormat::Sample::f32, static_cast<int>(info->sample_spec.rate),
                                         static_cast<int>(info->sample_spec.channels)};
            return;
        }
        // Signalled at the end of the reply, not at the entry, so the constructor goes on when the
        // answer is complete.
        pa_threaded_mainloop_signal(capture->connection_->loop(), 0);
    }

    static void streamStateChanged(pa_stream*, void* connection) {
        pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->loop(), 0);
    }

    // When the first sample at the read position was recorded. The server hands a long stretch
    // over in several chunks that reach us within a few milliseconds, and a chunk that waited
    // while this thread was held up arrives late: only the server knows how long each waited.
    std::optional<std::chrono::nanoseconds> recordedAt(pa_stream* stream, std::size_t bytes) const {
        pa_usec_t waited = 0;
        int negative = 0;
        // The call fails while no timing data has arrived yet, and a negative latency gives no
        // usable age. The chunk is then delivered without a time.
        if (pa_stream_get_latency(stream, &waited, &negative) != 0 || negative != 0) {
            return std::nullopt;
        }
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // Every sample of the chunk was recorded before now.
        const auto length = std::chrono::microseconds(
            static_cast<std::int64_t>(bytes / static_cast<std::size_t>(format_.bytesPerFrame())) * 1000000 /
            format_.sampleRate);
        // At 48000 Hz and 4 bytes a frame, 1920 bytes are 480 frames or 10000 microseconds. A
        // reported wait of 25000 puts the first sample 25 ms ago. A wait of 3000 is shorter than
        // the chunk itself, so its length is used and the time is 10 ms ago.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            now - std::max<std::chrono::microseconds>(std::chrono::microseconds(waited), length));
    }

    static void readable(pa_stream* stream, std::size_t, void* self) {
        auto* capture = static_cast<PulseMicrophoneCapture*>(self);
        const void* data = nullptr;
        std::size_t size = 0;
        // Several fragments may be ready at one notice, and the loop drains them in order.
        while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &size) == 0) {
            // A size of 0 means there is nothing to read and nothing to drop, whereas a hole has a
            // size but no data and becomes zero bytes, which are silence in float samples too.
            if (size == 0) {
                break;
            }
            const CapturedChunk chunk{
                data != nullptr ? QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size))
                                : QByteArray(static_cast<qsizetype>(size), '\0'),
                capture->recordedAt(stream, size)};
            // The drop comes after both the copy and recordedAt. It invalidates the peeked memory
            // and moves the read position, so a latency asked for later would belong to the next
            // chunk.
            pa_stream_drop(stream);
            if (capture->handler_) {
                // Called on the main loop's thread with the loop locked; time spent here delays
                // the reading of later chunks.
                capture->handler_(chunk);
            }
        }
    }

    std::shared_ptr<PulseConnection> connection_;
    std::string source_;
    // Set when the caller chose the source; start then forbids the server to move the recording
    // elsewhere.
    bool named_ = false;
    bool found_ = false;
    PcmFormat format_;
    pa_stream* record_ = nullptr;
    ChunkHandler handler_;
};

}  // namespace

std::unique_ptr<MicrophoneCapture> openMicrophoneCapture(const QByteArray& sourceName) {
    // Throws AudioError if no server answers or the source is not found. Recording begins with
    // start, not here.
    return std::make_unique<PulseMicrophoneCapture>(sourceName);
}

}  // namespace brimvale
