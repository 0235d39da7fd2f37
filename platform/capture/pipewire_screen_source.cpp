/*
 * Reads a PipeWire node through a stream that runs on a loop thread of its own, and keeps a copy
 * of the newest picture for callers on other threads. The constructor builds loop, context, core
 * and stream in turn, and release() takes down whatever exists. On the loop thread paramChanged
 * notes the agreed format, process picks the newest buffer and take() converts it into `latest_`,
 * while stateChanged records a failure. `mutex_` guards what the two sides share, and `wake_` ends
 * the wait in capture().
 */
#include "platform/capture/pipewire_screen_source.h"

#include "platform/capture/capture_error.h"

#include <fcntl.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

// PipeWire's headers and its format builders are C: casts, compound literals and designated
// initialisers in the C way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

namespace brimvale {
namespace {

const QString kUnavailable = QStringLiteral("The screen cast could not be read.");

class PipeWireScreenSource final : public ScreenSource {
public:
    PipeWireScreenSource(int remoteFd, std::uint32_t nodeID, QPoint position, QSize size,
                         std::chrono::milliseconds firstPicture)
        : area_(position, size), firstPicture_(firstPicture) {
        pw_init(nullptr, nullptr);
        loop_ = pw_thread_loop_new("brimvale-screen-cast", nullptr);
        if (loop_ == nullptr) {
            throw CaptureError(kUnavailable);
        }
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        if (context_ == nullptr || pw_thread_loop_start(loop_) < 0) {
            // The destructor does not run when a constructor throws, so each failure path must
            // call release() itself.
            release();
            throw CaptureError(kUnavailable);
        }
        // The loop thread is running from here on, so core and stream may be touched only with its
        // lock held.
        pw_thread_loop_lock(loop_);
        // PipeWire takes over the descriptor it connects with and closes it later, hence the
        // duplicate. It is numbered 3 or higher, clear of the standard streams, and is closed on
        // exec.
        const int fd = fcntl(remoteFd, F_DUPFD_CLOEXEC, 3);
        core_ = fd < 0 ? nullptr : pw_context_connect_fd(context_, fd, nullptr, 0);
        if (core_ != nullptr) {
            stream_ = pw_stream_new(core_, "Brimvale screen",
                                    pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                      "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        }
        // A null stream also covers a failed duplicate and a failed connection. The lock must go
        // before release(), which stops the loop: stopping joins a thread that may be waiting for
        // this lock.
        if (stream_ == nullptr) {
            pw_thread_loop_unlock(loop_);
            release();
            throw CaptureError(kUnavailable);
        }
        // The listener keeps a pointer to this table, not a copy, so the table has to outlive the
        // stream; being static ensures that.
        static const pw_stream_events events = [] {
            pw_stream_events value{};
            value.version = PW_VERSION_STREAM_EVENTS;
            value.state_changed = &stateChanged;
            value.param_changed = &paramChanged;
            value.process = &process;
            return value;
        }();
        pw_stream_add_listener(stream_, &listener_, &events, this);
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        // An empty size is raised to 1x1, so the preferred size stays inside the range offered
        // below.
        spa_rectangle preferred = SPA_RECTANGLE(std::uint32_t(std::max(size.width(), 1)),
                                                std::uint32_t(std::max(size.height(), 1)));
        spa_rectangle smallest = SPA_RECTANGLE(1, 1);
        spa_rectangle largest = SPA_RECTANGLE(16384, 16384);
        spa_fraction rate = SPA_FRACTION(30, 1);
        // A rate of 0/1 admits sources without a fixed rate, which send a picture when something
        // changes.
        spa_fraction slowest = SPA_FRACTION(0, 1);
        spa_fraction fastest = SPA_FRACTION(144, 1);
        // A choice lists its default first and then the alternatives: five entries for four
        // formats, with BGRx both preferred and allowed. All four take 4 bytes a pixel, which
        // take() relies on.
        const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                   SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
            SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&preferred, &smallest, &largest),
            SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)))};
        // PW_STREAM_FLAG_MAP_BUFFERS has PipeWire map the buffers into this process, so that
        // take() finds a pointer to the pixels.
        const int connected = pw_stream_connect(
            stream_, PW_DIRECTION_INPUT, nodeID,
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
        pw_thread_loop_unlock(loop_);
        if (connected < 0) {
            release();
            throw CaptureError(kUnavailable);
        }
    }

    ~PipeWireScreenSource() override { release(); }

    QRect area() const override { return area_; }
    QString mechanism() const override { return QStringLiteral("pipewire"); }

    bool mayHaveChanged() override {
        const std::lock_guard lock(mutex_);
        // Before the first picture the answer is true, so that a caller goes on to capture() and
        // waits there.
        return changed_ || !latest_;
    }

    VideoPicture capture() override {
        std::unique_lock lock(mutex_);
        // Waits only while there is neither a picture nor a failure; afterwards it returns at
        // once, even if nothing new has come.
        wake_.wait_for(lock, firstPicture_, [this] { return latest_.has_value() || failed_; });
        // A failure wins over a picture still held, so a dead cast does not go on showing its last
        // image.
        if (failed_ || !latest_) {
            throw CaptureError(kUnavailable);
        }
        changed_ = false;
        // Returns a copy and keeps the original, because a still screen sends nothing more and the
        // next call needs the same picture.
        return *latest_;
    }

private:
    // Takes down a source that may be half built, checking and clearing each pointer. Stream and
    // core go under the loop's lock, then the thread stops, and the context goes before the loop
    // it runs on.
    void release() {
        if (loop_ != nullptr) {
            pw_thread_loop_lock(loop_);
            if (stream_ != nullptr) {
                // The hook goes first, so destroying the stream cannot call back into this object.
                // Where `stream_` is set, the constructor has already added the listener.
                spa_hook_remove(&listener_);
                pw_stream_destroy(stream_);
                stream_ = nullptr;
            }
            if (core_ != nullptr) {
                pw_core_disconnect(core_);
                core_ = nullptr;
            }
            // Unlocked before stopping, since the stop waits for the loop thread, which needs this
            // lock to finish.
            pw_thread_loop_unlock(loop_);
            pw_thread_loop_stop(loop_);
        }
        if (context_ != nullptr) {
            pw_context_destroy(context_);
            context_ = nullptr;
        }
        if (loop_ != nullptr) {
            pw_thread_loop_destroy(loop_);
            loop_ = nullptr;
        }
    }

    static void stateChanged(void* self, pw_stream_state, pw_stream_state state, const char*) {
        auto* source = static_cast<PipeWireScreenSource*>(self);
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) {
            const std::lock_guard lock(source->mutex_);
            // Not cleared again: once the stream has failed or been disconnected, each later
            // capture() throws.
            source->failed_ = true;
            source->wake_.notify_all();
        }
    }

    static void paramChanged(void* self, std::uint32_t id, const spa_pod* param) {
        auto* source = static_cast<PipeWireScreenSource*>(self);
        if (param == nullptr || id != SPA_PARAM_Format) {
            return;
        }
        spa_video_info_raw format{};
        if (spa_format_video_raw_parse(param, &format) < 0) {
            return;
        }
        const std::lock_guard lock(source->mutex_);
        source->format_ = format.format;
        // The size agreed with the node can differ from the one given to the constructor; pictures
        // follow this one, while area() keeps the other.
        source->size_ = QSize(int(format.size.width), int(format.size.height));
    }

    static void process(void* self) {
        auto* source = static_cast<PipeWireScreenSource*>(self);
        pw_buffer* newest = nullptr;
        // Only the newest picture matters; older ones go straight back.
        while (pw_buffer* next = pw_stream_dequeue_buffer(source->stream_)) {
            if (newest != nullptr) {
                pw_stream_queue_buffer(source->stream_, newest);
            }
            newest = next;
        }
        if (newest == nullptr) {
            return;
        }
        source->take(*newest->buffer);
        // Given back only after take() has copied the pixels, since the node may then write to the
        // buffer again.
        pw_stream_queue_buffer(source->stream_, newest);
    }

    void take(const spa_buffer& buffer) {
        if (buffer.n_datas < 1 || buffer.datas[0].data == nullptr || buffer.datas[0].chunk == nullptr) {
            return;
        }
        const spa_data& data = buffer.datas[0];
        std::lock_guard lock(mutex_);
        // No format has been agreed yet, so the bytes cannot be interpreted.
        if (size_.isEmpty()) {
            return;
        }
        // A chunk without a positive stride is read as tightly packed: 64 pixels make rows of 256
        // bytes.
        const int stride = data.chunk->stride > 0 ? data.chunk->stride : size_.width() * 4;
        if (std::uint64_t(stride) * std::uint64_t(size_.height()) > data.maxsize - data.chunk->offset) {
            return;
        }
        const auto* rows = static_cast<const std::uint8_t*>(data.data) + data.chunk->offset;
        VideoPicture picture;
        picture.size = size_;
        // The copy has no padding at the end of its rows. With 100 pixels and a source stride of
        // 448, each row moves 400 bytes and skips 48, which is why rows are copied one by one.
        picture.stride = size_.width() * 4;
        picture.pixels.resize(qsizetype(picture.stride) * size_.height());
        auto* out = reinterpret_cast<std::uint8_t*>(picture.pixels.data());
        const bool swap = format_ == SPA_VIDEO_FORMAT_RGBx || format_ == SPA_VIDEO_FORMAT_RGBA;
        for (int row = 0; row < size_.height(); ++row) {
            const std::uint8_t* from = rows + std::size_t(row) * std::size_t(stride);
            std::uint8_t* to = out + std::size_t(row) * std::size_t(picture.stride);
            if (!swap) {
                std::memcpy(to, from, std::size_t(picture.stride));
                continue;
            }
            for (int x = 0; x < size_.width(); ++x) {
                // Red and blue change places and the fourth byte is set: 20 80 E0 00 becomes E0 80
                // 20 FF. BGRx and BGRA rows are copied above with their fourth byte as it came.
                to[x * 4] = from[x * 4 + 2];
                to[x * 4 + 1] = from[x * 4 + 1];
                to[x * 4 + 2] = from[x * 4];
                to[x * 4 + 3] = 0xff;
            }
        }
        // Replaces the previous picture even if nobody has read it.
        latest_ = std::move(picture);
        changed_ = true;
        wake_.notify_all();
    }

    QRect area_;
    std::chrono::milliseconds firstPicture_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
    // Guards `latest_`, `changed_`, `failed_`, `format_` and `size_`, which the loop thread
    // writes. The PipeWire pointers are under the loop's own lock instead.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<VideoPicture> latest_;
    bool changed_ = false;
    bool failed_ = false;
    std::uint32_t format_ = SPA_VIDEO_FORMAT_BGRx;
    // Empty until paramChanged sets it, and take() drops pictures until then.
    QSize size_;
};

}  // namespace

std::unique_ptr<ScreenSource> makePipeWireScreenSource(int remoteFd, std::uint32_t nodeID, QPoint position,
                                                       QSize size, std::chrono::milliseconds firstPicture) {
    return std::make_unique<PipeWireScreenSource>(remoteFd, nodeID, position, size, firstPicture);
}

}  // namespace brimvale

#pragma GCC diagnostic pop
