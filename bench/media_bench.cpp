// Screen to picture: 1920×1080 frames read from a private Xvfb, encoded, sent over a loopback
// TLS link and decoded, timed from the read to the decoded picture, frame by frame. Beside it, in
// the same run, the bare libavcodec encode and decode of the same pictures, and an
// `ffmpeg -f x11grab … | ffmpeg` pipe doing the whole job on the same screen. The target is the
// median of the first at most 1.2 times that of the second.
//   build/release/bench/media_bench
#include "link/connection/tolm_connection.h"
#include "link/wire/session_configuration.h"
#include "media/video_decoder.h"
#include "media/video_encoder.h"
#include "platform/capture/screen_source.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/net/tls_psk_network.h"
#include "platform/video/h26x_decoder.h"
#include "platform/video/h26x_encoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace brimvale {
namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize kScreen(1920, 1080);
constexpr int kFrames = 60;


X11TestScreen& screen() {
    static X11TestScreen server(kScreen);
    static const bool painted = [] {
        server.paintPattern();
        return true;
    }();
    (void)painted;
    return server;
}

// A changing patch, so every frame carries new pixels as a desktop in use does.
void changeScreen(int frame) {
    screen().fill(QRect(100 + (frame % 40) * 20, 300, 240, 160), frame % 2 != 0 ? 0xd04020 : 0x2060c0);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

SessionConfiguration configuration() {
    SessionConfiguration c;
    c.selection = CaptureSelection::display;
    c.quality = VideoQuality::balanced;
    c.framesPerSecond = 30;
    c.preferHEVC = false;
    return c;
}

// The controller's end keeps what arrives for the bench's thread to take.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<QByteArray> payloads;
    std::shared_ptr<TolmConnection> host;
    bool hostReady = false;
};

void screenToDecodedPicture(benchmark::State& state) {
    auto inbox = std::make_shared<Inbox>();
    TlsPskNetwork network;
    const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("135790"));
    const auto listener = network.listen(QHostAddress::LocalHost, 0, parameters, [inbox](PskConnectionPtr accepted) {
        auto link = TolmConnection::make(std::move(accepted));
        link->onReady = [inbox] {
            std::scoped_lock lock(inbox->mutex);
            inbox->hostReady = true;
            inbox->arrived.notify_all();
        };
        link->start();
        std::scoped_lock lock(inbox->mutex);
        inbox->host = link;
    });
    auto controller = TolmConnection::make(network.connect(QStringLiteral("127.0.0.1"), listener->port(), parameters));
    controller->onPacket = [inbox](const TolmPacket& packet) {
        std::scoped_lock lock(inbox->mutex);
        inbox->payloads.push_back(packet.payload);
        inbox->arrived.notify_all();
    };
    controller->start();
    std::shared_ptr<TolmConnection> host;
    {
        std::unique_lock lock(inbox->mutex);
        inbox->arrived.wait_for(lock, std::chrono::seconds(30), [&] { return inbox->hostReady; });
        host = inbox->host;
    }
    if (!host) {
        state.SkipWithError("the loopback link did not come up");
        return;
    }
    const auto source = makeScreenSource(QRect(), screen().displayName());
    VideoEncoder encoder(configuration(), false, false, kScreen.width(), kScreen.height());
    VideoDecoder decoder;
    std::vector<double> latencies;
    int frame = 0;
    for (auto _ : state) {
        changeScreen(++frame);
        const auto start = Clock::now();
        const auto encoded = encoder.encode(source->capture(), frame == 1);
        host->sendVideo(*encoded.payload);
        QByteArray payload;
        {
            std::unique_lock lock(inbox->mutex);
            inbox->arrived.wait(lock, [&] { return !inbox->payloads.empty(); });
            payload = inbox->payloads.front();
            inbox->payloads.pop_front();
        }
        decoder.decode(payload);
        latencies.push_back(millisecondsSince(start));
    }
    state.counters["median_ms"] = median(latencies);
    controller->cancel();
    host->cancel();
    std::scoped_lock lock(inbox->mutex);
    inbox->host.reset();  // the link's callbacks hold the inbox
}

void bareEncodeDecode(benchmark::State& state) {
    const auto source = makeScreenSource(QRect(), screen().displayName());
    std::vector<VideoPicture> pictures;
    for (int frame = 1; frame <= kFrames; ++frame) {
        changeScreen(frame);
        pictures.push_back(source->capture());
    }
    const H26xEncoderSettings settings{VideoCodecKind::h264, kScreen, 30, 3'732'480};
    auto encoder = H26xEncoder::open(settings);
    auto decoder = H26xDecoder::open(VideoCodecKind::h264);
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool first = next == 0;
        const auto frame = encoder->encode(pictures[next % pictures.size()], first);
        ++next;
        benchmark::DoNotOptimize(decoder->decode(frame->annexB));
        times.push_back(millisecondsSince(start));
    }
    state.counters["median_ms"] = median(times);
    // The same codecs, opened the same way, serve the session above.
    state.SetLabel((QStringLiteral("encoder ") + encoder->threading() + QStringLiteral(", decoder ") +
                    decoder->threading())
                       .toStdString());
}

void ffmpegPipe(benchmark::State& state) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString display = QString::fromLatin1(screen().displayName());
    for (auto _ : state) {
        QProcess grab;
        QProcess decode;
        grab.setStandardOutputProcess(&decode);
        grab.start(ffmpeg, {"-v", "error", "-f", "x11grab", "-framerate", "30", "-video_size", "1920x1080", "-i",
                            display, "-frames:v", QString::number(kFrames), "-c:v", "libx264", "-preset",
                            "superfast", "-tune", "zerolatency", "-bf", "0", "-f", "h264", "-"});
        decode.start(ffmpeg, {"-v", "error", "-f", "h264", "-i", "-", "-f", "null", "-"});
        QElapsedTimer timer;
        timer.start();
        grab.waitForFinished(120000);
        decode.waitForFinished(120000);
        // Per frame: the pipe's whole time over its frames, x11grab pacing them at 30 fps.
        state.counters["per_frame_ms"] = static_cast<double>(timer.elapsed()) / kFrames;
    }
}

}  // namespace
}  // namespace brimvale

BENCHMARK(brimvale::screenToDecodedPicture)->Iterations(brimvale::kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::bareEncodeDecode)->Iterations(brimvale::kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::ffmpegPipe)->Iterations(1)->Unit(benchmark::kMillisecond);
