// Screen to picture: 1920×1080 frames read from a private Xvfb, encoded, sent over a loopback
// TLS link and decoded, timed from the read to the decoded picture, frame by frame. Beside it,
// frame by frame in the same loop so that both see the same load, the bare encode and decode of
// the same picture by a codec pair opened the same way, converting the picture to YUV whole; and an `ffmpeg -f x11grab … | ffmpeg`
// pipe doing the whole job on the same screen. The target is `ours_over_bare`, the median of the
// first over the median of the second, at most 1.0.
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
// Frames of the paired measurement: enough for steady medians on a shared machine.
constexpr int kPairedFrames = 150;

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
    const H26xEncoderSettings settings{VideoCodecKind::h264, kScreen, 30, 3'732'480};
    auto bareEncoder = H26xEncoder::open(settings);
    auto bareDecoder = H26xDecoder::open(VideoCodecKind::h264);
    std::vector<double> latencies;
    std::vector<double> bare;
    int frame = 0;
    for (auto _ : state) {
        changeScreen(++frame);
        const auto start = Clock::now();
        const VideoPicture picture = source->capture();
        const auto encoded = encoder.encode(picture, frame == 1);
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

        // The bare codecs convert each picture whole, as libavcodec's own users do; ours is told
        // by the capture where the picture changed and converts only those rows.
        VideoPicture whole = picture;
        whole.changed.reset();
        const auto bareStart = Clock::now();
        const auto bareFrame = bareEncoder->encode(whole, frame == 1);
        benchmark::DoNotOptimize(bareDecoder->decode(bareFrame->annexB));
        bare.push_back(millisecondsSince(bareStart));
    }
    state.counters["median_ms"] = median(latencies);
    state.counters["bare_median_ms"] = median(bare);
    state.counters["ours_over_bare"] = median(latencies) / median(bare);
    // The same codecs, opened the same way, serve the session.
    state.SetLabel((QStringLiteral("encoder ") + bareEncoder->threading() + QStringLiteral(", decoder ") +
                    bareDecoder->threading())
                       .toStdString());
    controller->cancel();
    host->cancel();
    std::scoped_lock lock(inbox->mutex);
    inbox->host.reset();  // the link's callbacks hold the inbox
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

BENCHMARK(brimvale::screenToDecodedPicture)
    ->Iterations(brimvale::kPairedFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::ffmpegPipe)->Iterations(1)->Unit(benchmark::kMillisecond);
