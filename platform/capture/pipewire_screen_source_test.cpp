// The PipeWire reader against a PipeWire daemon the test starts, with a picture source of its own
// linked to the reader's stream as a portal's screen cast would be: the pictures arrive in the X
// server's layout, whatever the source's byte order.
#include "platform/capture/pipewire_screen_source.h"

#include "platform/capture/capture_error.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>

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

// With 4 bytes a pixel these give rows of 256 bytes and pictures of 12288.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A daemon of the test's own: its socket in a temporary folder, nothing of the user's.
class PipeWireDaemon {
public:
    // Returns once the daemon accepts connections, or after recording test failures; the
    // expectations here do not stop the test by themselves.
    PipeWireDaemon() {
        const QString config = dir_.filePath(QStringLiteral("test.conf"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The core name is also the name of the socket file that socketPath() expects. No session
        // manager is started, so nothing links streams unless the test does so.
        file.write(R"(context.properties = { core.daemon = true core.name = pipewire-0 support.dbus = false }
context.spa-libs = { support.* = support/libspa-support video.convert.* = videoconvert/libspa-videoconvert }
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-access }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
]
)");
        // Closing flushes the text to disk before the daemon is started to read it.
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both variables point the daemon at the temporary folder, so it puts its socket there and
        // not beside the one of the user's session.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), dir_.path());
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("pipewire"), {QStringLiteral("-c"), config});
        EXPECT_TRUE(process_.waitForStarted()) << "pipewire (package pipewire-bin) did not start";
        // The socket's file appears at bind(), before the daemon listens on it: wait for a connection.
        bool listening = false;
        // Up to 400 tries 25 ms apart, so about 10 seconds at most. The connection that succeeds
        // is just a probe and is closed at once.
        for (int attempt = 0; attempt < 400 && !listening; ++attempt) {
            const int fd = tryConnect();
            listening = fd >= 0;
            if (listening) {
                ::close(fd);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
        EXPECT_TRUE(listening) << "pipewire does not listen on " << socketPath().toStdString();
        // Set in the test's own process too: PictureSource connects without naming a daemon and
        // finds it through this variable. The reader does not need it, as it gets a connected
        // descriptor.
        qputenv("PIPEWIRE_RUNTIME_DIR", dir_.path().toUtf8());
    }
    ~PipeWireDaemon() {
        // Asks the daemon to end and waits up to 10 seconds, so that it is normally gone before
        // its folder is removed.
        process_.terminate();
        process_.waitForFinished(10000);
    }
    QString socketPath() const { return dir_.filePath(QStringLiteral("pipewire-0")); }

    // A new connection to the daemon, as the portal hands one over.
    int connect() const {
        const int fd = tryConnect();
        EXPECT_GE(fd, 0) << std::strerror(errno);
        return fd;
    }

private:
    // A connected descriptor, or -1 with errno set.
    int tryConnect() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed first, so the path copied in below is followed by a null byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = socketPath().toUtf8();
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // close() may overwrite errno, which connect() prints when the attempt fails, so it is
            // kept across the call.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }

    // Declared before the process, hence destroyed after it: the folder outlasts the daemon that
    // uses it.
    QTemporaryDir dir_;
    QProcess process_;
};

// A picture source of the test's own: RGBx pictures of one colour, pushed 30 times a second, and
// the link from it to the reader's stream, which a session manager would make.
class PictureSource {
public:
    // Needs a listening daemon and an earlier pw_init. All set-up after the loop starts happens
    // under its lock, so no callback sees a half-built source.
    explicit PictureSource(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : rgb_{red, green, blue} {
        loop_ = pw_thread_loop_new("test-source", nullptr);
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        pw_thread_loop_start(loop_);
        pw_thread_loop_lock(loop_);
        // Without properties the connection goes to the default daemon, found through the variable
        // that PipeWireDaemon has set.
        core_ = pw_context_connect(context_, nullptr, 0);
        EXPECT_NE(core_, nullptr);
        registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
        static const pw_registry_events registryEvents = [] {
            pw_registry_events value{};
            value.version = PW_VERSION_REGISTRY_EVENTS;
            value.global = &global;
            return value;
        }();
        // The registry reports objects that exist already and those that come later, so the
        // reader's node is noticed whether it appears before or after this call.
        pw_registry_add_listener(registry_, &registryListener_, &registryEvents, this);
        stream_ = pw_stream_new(
            core_, "test screen",
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CLASS, "Video/Source", nullptr));
        static const pw_stream_events streamEvents = [] {
            pw_stream_events value{};
            value.version = PW_VERSION_STREAM_EVENTS;
            value.param_changed = &paramChanged;
            value.process = &process;
            return value;
        }();
        pw_stream_add_listener(stream_, &streamListener_, &streamEvents, this);
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        spa_rectangle size = SPA_RECTANGLE(kWidth, kHeight);
        spa_fraction rate = SPA_FRACTION(30, 1);
        // A single format with a fixed size leaves nothing to negotiate: the reader has to accept
        // RGBx and so takes the path that swaps red and blue.
        const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format, SPA_POD_Id(SPA_VIDEO_FORMAT_RGBx), SPA_FORMAT_VIDEO_size,
            SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)))};
        // No target is named and no automatic connection requested, so the stream waits for
        // linkToReader(). As the driver it sets the pace itself, which is what the timer is for.
        pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                          params, 1);
        timer_ = pw_loop_add_timer(pw_thread_loop_get_loop(loop_), &tick, this);
        // 33000000 ns is 33 ms, or about 30 pictures a second. It serves as both the first delay
        // and the interval, counted from now and not as an absolute time.
        timespec interval{0, 33'000'000};
        pw_loop_update_timer(pw_thread_loop_get_loop(loop_), timer_, &interval, &interval, false);
        pw_thread_loop_unlock(loop_);
    }

    ~PictureSource() {
        pw_thread_loop_lock(loop_);
        // The timer goes first, so no tick can trigger a stream that has been destroyed.
        pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), timer_);
        spa_hook_remove(&streamListener_);
        pw_stream_destroy(stream_);
        // The link lingers in the daemon without it; the proxy is ours to free.
        if (link_ != nullptr) {
            pw_proxy_destroy(static_cast<pw_proxy*>(link_));
        }
        spa_hook_remove(&registryListener_);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
        // The link and registry proxies belong to this connection, so they are destroyed before it
        // is closed.
        pw_core_disconnect(core_);
        // The lock is released before the stop, which joins the loop thread and would hang if that
        // thread were waiting for it.
        pw_thread_loop_unlock(loop_);
        pw_thread_loop_stop(loop_);
        pw_context_destroy(context_);
        pw_thread_loop_destroy(loop_);
    }

    // The daemon assigns the ID some time after the stream connects, so this asks up to 200 times,
    // 25 ms apart: about 5 seconds. If none comes, it returns SPA_ID_INVALID.
    std::uint32_t nodeID() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            pw_thread_loop_lock(loop_);
            const std::uint32_t id = pw_stream_get_node_id(stream_);
            // Unlocked before the sleep; otherwise the loop thread could not handle the reply that
            // brings the ID.
            pw_thread_loop_unlock(loop_);
            if (id != SPA_ID_INVALID) {
                return id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return SPA_ID_INVALID;
    }

    // Links this source to the first video input stream that appears; false when none did.
    bool linkToReader() {
        const std::uint32_t source = nodeID();
        for (int attempt = 0; attempt < 200; ++attempt) {
            pw_thread_loop_lock(loop_);
            // global() sets `reader_` on the loop thread, which holds the lock during callbacks,
            // so it is read under the same lock.
            const std::uint32_t reader = reader_;
            if (reader != SPA_ID_INVALID && source != SPA_ID_INVALID) {
                pw_properties* props = pw_properties_new(nullptr, nullptr);
                pw_properties_setf(props, PW_KEY_LINK_OUTPUT_NODE, "%u", source);
                pw_properties_setf(props, PW_KEY_LINK_INPUT_NODE, "%u", reader);
                // A lingering link stays in the daemon when the client that made it goes away.
                pw_properties_set(props, PW_KEY_OBJECT_LINGER, "true");
                // A proxy means that the request was sent, not that the link is up yet; capture()
                // then waits for the first picture. The proxy is kept for the destructor to free.
                link_ = pw_core_create_object(core_, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK,
                                              &props->dict, 0);
                pw_properties_free(props);
                pw_thread_loop_unlock(loop_);
                return link_ != nullptr;
            }
            pw_thread_loop_unlock(loop_);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

private:
    static void global(void* self, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                       const spa_dict* props) {
        auto* source = static_cast<PictureSource*>(self);
        // The registry also reports ports, links, clients and more; only nodes can be the reader,
        // and one without properties cannot be recognised.
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || props == nullptr) {
            return;
        }
        const char* mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        // This is the class PipeWire gives an input stream whose media type is video, as the
        // reader's is. The source's own node is Video/Source and does not match.
        if (mediaClass != nullptr && std::strcmp(mediaClass, "Stream/Input/Video") == 0) {
            source->reader_ = id;
        }
    }

    static void paramChanged(void* self, std::uint32_t id, const spa_pod* param) {
        auto* source = static_cast<PictureSource*>(self);
        if (param == nullptr || id != SPA_PARAM_Format) {
            return;
        }
        // Once the format is settled, the source states the buffers it needs: one block of 12288
        // bytes with rows of 256, preferably 4 buffers and between 2 and 8. Other parameters, or a
        // cleared format, need no answer.
        std::uint8_t buffer[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
        const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_size, SPA_POD_Int(kWidth * kHeight * 4), SPA_PARAM_BUFFERS_stride,
            SPA_POD_Int(kWidth * 4)))};
        pw_stream_update_params(source->stream_, params, 1);
    }

    static void tick(void* self, std::uint64_t) {
        auto* source = static_cast<PictureSource*>(self);
        // Runs on the loop thread, so it takes no lock. Triggering the driver starts a cycle, in
        // which process() is called to fill a buffer.
        pw_stream_trigger_process(source->stream_);
    }

    static void process(void* self) {
        auto* source = static_cast<PictureSource*>(self);
        pw_buffer* buffer = pw_stream_dequeue_buffer(source->stream_);
        // With all buffers still in use there is nothing to fill; this picture is skipped and the
        // next tick tries again.
        if (buffer == nullptr) {
            return;
        }
        spa_data& data = buffer->buffer->datas[0];
        if (data.data != nullptr) {
            auto* pixels = static_cast<std::uint8_t*>(data.data);
            for (int i = 0; i < kWidth * kHeight; ++i) {
                pixels[i * 4] = source->rgb_[0];
                pixels[i * 4 + 1] = source->rgb_[1];
                pixels[i * 4 + 2] = source->rgb_[2];
                // The fourth byte is padding in RGBx, so its value carries no colour.
                pixels[i * 4 + 3] = 0;
            }
            // The reader finds the rows through offset and stride, so both must describe what was
            // just written.
            data.chunk->offset = 0;
            data.chunk->size = kWidth * kHeight * 4;
            data.chunk->stride = kWidth * 4;
            ++source->pictures;
        }
        // Queued even when there was no memory to fill, since a buffer that is kept back would be
        // lost to the stream.
        pw_stream_queue_buffer(source->stream_, buffer);
    }

    std::uint8_t rgb_[3];
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_{};
    pw_stream* stream_ = nullptr;
    spa_hook streamListener_{};
    spa_source* timer_ = nullptr;
    void* link_ = nullptr;
    // Stays invalid until global() has seen a video input stream; linkToReader() waits for that.
    std::uint32_t reader_ = SPA_ID_INVALID;

public:
    std::atomic<int> pictures{0};
};

// The objects depend on each other in the order they are made: the daemon before the source, the
// source's node before the reader that names it, and the reader before the link. Leaving the test
// destroys them in reverse, so the daemon ends last.
TEST(PipeWireScreenSource, ReadsTheCastNodesPicturesInTheXServersLayout) {
    PipeWireDaemon daemon;
    pw_init(nullptr, nullptr);
    // Three different values, so that any two channels exchanged would show.
    PictureSource source(0x20, 0x80, 0xE0);
    const std::uint32_t node = source.nodeID();
    ASSERT_NE(node, SPA_ID_INVALID) << "the test's source has no node";
    const int remote = daemon.connect();
    const std::unique_ptr<ScreenSource> reader =
        makePipeWireScreenSource(remote, node, QPoint(0, 0), QSize(kWidth, kHeight));
    ::close(remote);  // the reader keeps a copy
    EXPECT_EQ(reader->mechanism(), QStringLiteral("pipewire"));
    EXPECT_EQ(reader->area(), QRect(0, 0, kWidth, kHeight));
    ASSERT_TRUE(source.linkToReader()) << "no link from the source to the reader";

    // Waits for the default of up to 5 seconds, which leaves time for the link to come up and the
    // format to be agreed.
    const VideoPicture picture = reader->capture();
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.size, QSize(kWidth, kHeight));
    // The pixel at column 10 of row 10: 4 * (64 * 10 + 10) is byte 2600. This counts on rows
    // without padding, as the reader produces them.
    const auto* pixel =
        reinterpret_cast<const std::uint8_t*>(picture.pixels.constData()) + 4 * (kWidth * 10 + 10);
    // Blue, green, red: the source's red and blue swapped into place.
    EXPECT_EQ(pixel[0], 0xE0);
    EXPECT_EQ(pixel[1], 0x80);
    EXPECT_EQ(pixel[2], 0x20);
}

// Making the reader succeeds although no source runs, because the constructor does not wait for a
// picture; the error appears in capture(). The reader calls pw_init itself, so the test need not.
TEST(PipeWireScreenSource, ANodeThatSendsNothingIsACaptureError) {
    PipeWireDaemon daemon;
    const int remote = daemon.connect();
    // The wait is cut to 300 ms, so the test does not sit through the default 5 seconds if no
    // failure is reported sooner.
    const std::unique_ptr<ScreenSource> reader = makePipeWireScreenSource(
        remote, 4242, QPoint(0, 0), QSize(kWidth, kHeight), std::chrono::milliseconds(300));
    ::close(remote);
    EXPECT_THROW(reader->capture(), CaptureError);
}

}  // namespace
}  // namespace brimvale

#pragma GCC diagnostic pop
