// The controlling side's receive path at 1920 × 1080: an H.264 stream ffmpeg made is sent by a
// host played here over a TLS link on loopback, as the one workspace stream of a host that
// streams every workspace at once, so each frame goes through the framing, the routing by its
// generation prefix and the decoder of the controller. The stream is encoded as the host
// encodes (x264 "superfast", "zerolatency", one slice for each of kCodecThreads threads, no
// B-frames), since the controller's decoder works on slices in parallel and holds no frames
// back. `vs_ffmpeg_slice` is that rate over the rate of `ffmpeg -flags low_delay -thread_type
// slice -threads 4` decoding the same stream in the same run (the same threading: the fair
// peer; the target is 0.9 or more); `vs_ffmpeg_frame` is over ffmpeg's default frame threads,
// which buffer frames and so trade latency for rate, printed beside it. Each ratio is the median
// of several rounds that run the three one after another.
#include "foundation/diagnostics/diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"
#include "platform/net/psk_network.h"
#include "platform/video/h26x_decoder.h"
#include "platform/video/h26x_encoder.h"
#include "remote/client/remote_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

constexpr int kFrames = 300;
const QString kCode = QStringLiteral("135790");


QString ffmpegPath() {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        throw std::runtime_error("ffmpeg is missing: scripts/setup installs it");
    }
    return ffmpeg;
}

// The Annex-B stream, made once.
const QByteArray& stream() {
    static const QByteArray made = [] {
        QProcess make;
        // platform/video/ffmpeg_h26x_encoder.cpp's settings.
        make.start(ffmpegPath(), {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-frames:v",
                                  QString::number(kFrames), "-c:v", "libx264", "-preset", "superfast", "-tune",
                                  "zerolatency", "-profile:v", "high", "-x264-params", "scenecut=0", "-bf", "0", "-g",
                                  "300", "-b:v", "12M", "-threads", QString::number(kCodecThreads), "-pix_fmt",
                                  "yuv420p", "-f", "h264", "-"});
        make.waitForFinished(300000);
        if (make.exitCode() != 0) {
            throw std::runtime_error(make.readAllStandardError().toStdString());
        }
        return make.readAllStandardOutput();
    }();
    return made;
}

// One payload per picture, as the host sends them: a picture's slices stay together. A picture
// begins with parameter sets, SEI or a delimiter, or with a slice whose first macroblock is 0
// (its header's first bit).
std::vector<QByteArray> accessUnits(const QByteArray& annexB) {
    std::vector<QByteArray> units;
    QByteArray current;
    bool hasSlice = false;
    for (const QByteArray& unit : annexBUnits(annexB)) {
        const int type = unit.at(0) & 0x1f;
        const bool slice = type == 1 || type == 5;
        const bool firstSlice = slice && unit.size() > 1 && (static_cast<unsigned char>(unit.at(1)) & 0x80) != 0;
        const bool startsPicture = firstSlice || type == 6 || type == 7 || type == 8 || type == 9;
        if (startsPicture && hasSlice) {
            units.push_back(current);
            current.clear();
            hasSlice = false;
        }
        current += QByteArray::fromHex("00000001") + unit;
        hasSlice = hasSlice || slice;
    }
    if (hasSlice) {
        units.push_back(current);
    }
    return units;
}

// A host that welcomes the controller, answers its "create" with one streamed workspace and
// then sends the frames.
class BenchHost {
public:
    BenchHost() {
        listener_ = PskNetwork::system().listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(kCode),
                                                [this](PskConnectionPtr raw) { adopt(std::move(raw)); });
    }
    ~BenchHost() {
        listener_.reset();
        if (link_) {
            link_->cancel();
        }
    }
    quint16 port() const { return listener_->port(); }
    std::shared_ptr<TolmConnection> link() const {
        std::lock_guard lock(mutex_);
        return link_;
    }

private:
    void adopt(PskConnectionPtr raw) {
        auto link = TolmConnection::make(std::move(raw));
        const std::weak_ptr<TolmConnection> weak = link;
        link->onPacket = [weak](const TolmPacket& packet) {
            const auto live = weak.lock();
            if (!live || packet.kind != PacketKind::control) {
                return;
            }
            const TolmMessage message = TolmMessage::decoded(packet.payload);
            if (message.type == tolm_types::kHello) {
                TolmMessage welcome{QString(tolm_types::kWelcome)};
                welcome.version = 1;
                welcome.deviceName = QStringLiteral("Bench");
                welcome.capabilities = QStringList{"multiAppV1", "multiAppStreamingV1"};
                live->send(welcome);
            } else if (message.type == tolm_types::kWorkspace && message.workspace->op == QStringLiteral("create")) {
                RemoteWorkspace workspace;
                workspace.id = QStringLiteral("A0000000-0000-0000-0000-00000000000A");
                workspace.name = QStringLiteral("Bench");
                workspace.configuration = *message.workspace->configuration;
                workspace.size = DesktopSize{1920, 1080};
                workspace.streamGeneration = 7;
                WorkspaceWire state;
                state.op = QStringLiteral("state");
                state.requestID = message.workspace->requestID;
                state.workspaces = std::vector<RemoteWorkspace>{workspace};
                state.activeID = workspace.id;
                state.generation = 7;
                TolmMessage reply{QString(tolm_types::kWorkspace)};
                reply.workspace = state;
                live->send(reply);
            }
        };
        link->onClose = [](const std::optional<QString>&) {};
        {
            std::lock_guard lock(mutex_);
            link_ = link;
        }
        link->start();
    }

    mutable std::mutex mutex_;
    std::shared_ptr<TolmConnection> link_;
    std::unique_ptr<PskListener> listener_;
};

void waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000) {
            throw std::runtime_error("the controller did not get there in time");
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// One pass of the stream through a fresh controller: its pictures a second.
double controllerRate(const std::vector<QByteArray>& units) {
    BenchHost host;
    RemoteClient::Dependencies d;
    d.clock = DiagnosticsClock::system();
    d.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
    const quint16 port = host.port();
    d.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
        return TolmConnection::make(PskNetwork::system().connect(endpoint.asAddress()->host, port,
                                                                 TolmConnection::makeParameters(code)));
    };
    RemoteClient client(std::move(d));
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kCode);
    waitFor([&] { return client.connected(); });
    SessionConfiguration configuration;
    configuration.windowID = 1;
    configuration.size = DesktopSize{1920, 1080};
    client.start(configuration);
    waitFor([&] { return client.workspaceStreams().size() == 1; });

    const std::shared_ptr<TolmConnection> link = host.link();
    QElapsedTimer timer;
    timer.start();
    std::thread sender([&] {
        for (const QByteArray& unit : units) {
            while (link->pendingVideoCount() >= 2) {
                std::this_thread::yield();
            }
            QByteArray frame(4, '\0');
            qToBigEndian<std::uint32_t>(7, frame.data());
            link->sendVideo(frame + unit);
        }
    });
    waitFor([&] { return decoded >= static_cast<int>(units.size()); });
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    sender.join();
    client.shutdown();
    return static_cast<double>(decoded) / seconds;
}

// ffmpeg decoding the same stream with `options` before its input: its pictures a second.
double ffmpegRate(const QStringList& options) {
    QProcess decode;
    QElapsedTimer timer;
    timer.start();
    decode.start(ffmpegPath(), QStringList{"-v", "error"} + options +
                                   QStringList{"-f", "h264", "-i", "-", "-f", "null", "-"});
    decode.waitForStarted();
    decode.write(stream());
    decode.closeWriteChannel();
    decode.waitForFinished(300000);
    return kFrames / (static_cast<double>(timer.nsecsElapsed()) / 1e9);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of the three, one after another, so that each round's ratios come from one load of the
// shared machine; the figures are the medians over the rounds.
constexpr int kRounds = 7;

void receivePathBesideFfmpeg(benchmark::State& state) {
    const std::vector<QByteArray> units = accessUnits(stream());
    if (units.size() != static_cast<std::size_t>(kFrames)) {
        state.SkipWithError("the stream did not split into one payload per picture");
        return;
    }
    const QStringList sliceThreads{"-flags", "low_delay", "-thread_type",
                                   "slice",  "-threads",  QString::number(kCodecThreads)};
    std::vector<double> ours, slice, frame, vsSlice, vsFrame;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            ours.push_back(controllerRate(units));
            slice.push_back(ffmpegRate(sliceThreads));
            frame.push_back(ffmpegRate({}));
            vsSlice.push_back(ours.back() / slice.back());
            vsFrame.push_back(ours.back() / frame.back());
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["fps"] = median(ours);
    state.counters["ffmpeg_slice_fps"] = median(slice);
    state.counters["ffmpeg_frame_fps"] = median(frame);
    state.counters["vs_ffmpeg_slice"] = median(vsSlice);
    state.counters["vs_ffmpeg_frame"] = median(vsFrame);
    state.SetLabel(("decoder " + H26xDecoder::open(VideoCodecKind::h264)->threading()).toStdString());
}

}  // namespace
}  // namespace brimvale

BENCHMARK(brimvale::receivePathBesideFfmpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
