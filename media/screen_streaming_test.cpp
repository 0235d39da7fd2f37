#include "core/run_sync.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"
#include "link/wire/tolm_error.h"
#include "media/capturing_screen_streamer.h"
#include "media/desktop_media_services.h"
#include "media/video_decoder.h"
#include "media/video_payload.h"
#include "platform/capture/fake_screen_source.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

// Two ends of a local link over real TLS on loopback: the host's end sends, the controller's
// end keeps every video payload it receives.
class LoopbackLink {
public:
    LoopbackLink() {
        const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("246810"));
        listener_ =
            network_.listen(QHostAddress::LocalHost, 0, parameters, [this](PskConnectionPtr accepted) {
                auto link = TolmConnection::make(std::move(accepted));
                link->onReady = [state = state_] {
                    std::scoped_lock lock(state->mutex);
                    state->hostReady = true;
                };
                link->start();
                std::scoped_lock lock(state_->mutex);
                state_->host = link;
            });
        controller_ = TolmConnection::make(
            network_.connect(QStringLiteral("127.0.0.1"), listener_->port(), parameters));
        controller_->onPacket = [state = state_](const TolmPacket& packet) {
            std::scoped_lock lock(state->mutex);
            if (packet.kind == PacketKind::video) {
                state->payloads.push_back(packet.payload);
            }
        };
        controller_->start();
        const bool ready = waitUntil([this] {
            std::scoped_lock lock(state_->mutex);
            return state_->hostReady;
        });
        if (!ready) {
            throw std::runtime_error("the loopback link did not come up");
        }
    }
    ~LoopbackLink() {
        controller_->cancel();
        std::shared_ptr<TolmConnection> host;
        {
            // The host's link holds the state through its callback: let go of it here.
            std::scoped_lock lock(state_->mutex);
            host = std::move(state_->host);
        }
        host->cancel();
    }

    std::shared_ptr<TolmConnection> host() {
        std::scoped_lock lock(state_->mutex);
        return state_->host;
    }
    std::vector<QByteArray> payloads() {
        std::scoped_lock lock(state_->mutex);
        return state_->payloads;
    }
    bool waitForPayloads(std::size_t count) {
        return waitUntil([this, count] { return payloads().size() >= count; }, std::chrono::seconds(30));
    }

private:
    struct State {
        std::mutex mutex;
        std::shared_ptr<TolmConnection> host;
        bool hostReady = false;
        std::vector<QByteArray> payloads;
    };
    TlsPskNetwork network_;
    std::unique_ptr<PskListener> listener_;
    std::shared_ptr<TolmConnection> controller_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

struct Host {
    std::unique_ptr<X11TestScreen> server = std::make_unique<X11TestScreen>(QSize(640, 480));
    X11TestScreen& screen = *server;
    LoopbackLink link;
    DesktopMediaServices services{{link.host(), screen.displayName(), {}}};

    ScreenStreamer::Start displayStart(VideoQuality quality = VideoQuality::high) {
        const auto displays = services.physicalDisplays();
        if (displays.size() != 1) {
            throw std::runtime_error("the test screen should have one monitor");
        }
        ScreenStreamer::Start start;
        start.display = displays[0].display.id.toUInt();
        start.configuration.selection = CaptureSelection::display;
        start.configuration.quality = quality;
        start.configuration.framesPerSecond = 30;
        start.configuration.preferHEVC = false;
        start.size = DesktopSize{640, 480};
        return start;
    }
};

std::vector<int> unitTypes(const QByteArray& payload) {
    std::vector<int> types;
    for (const QByteArray& unit : annexBUnits(payload)) {
        types.push_back(nalUnitType(VideoCodec::h264, static_cast<unsigned char>(unit.at(0))));
    }
    return types;
}

QByteArray withoutIdentifier(const QByteArray& payload) {
    return payload.mid(4);
}

// Mean difference per channel between a decoded picture and raw BGRA pixels of the same size.
double meanDifference(const QImage& image, const QByteArray& bgra) {
    const auto* raw = reinterpret_cast<const unsigned char*>(bgra.constData());
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const unsigned char* r = raw + (qsizetype(y) * image.width() + x) * 4;
            sum +=
                std::abs(qBlue(pixel) - r[0]) + std::abs(qGreen(pixel) - r[1]) + std::abs(qRed(pixel) - r[2]);
        }
    }
    return sum / (3.0 * image.width() * image.height());
}

TEST(ScreenStreaming, AScreenArrivesOverTheLinkAndDecodesToWhatX11grabSees) {
    Host host;
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(1, false);
    runSync(streamer->start(host.displayStart()));
    EXPECT_EQ(streamer->videoEncoding(), (VideoEncoding{VideoCodec::h264, 640, 480, 921'600}));
    ASSERT_TRUE(host.link.waitForPayloads(1));
    const QByteArray first = host.link.payloads()[0];
    EXPECT_TRUE(first.startsWith(QByteArray::fromHex("0000000100000001")))
        << "identifier 1, then a start code";
    const std::vector<int> types = unitTypes(withoutIdentifier(first));
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], 7);
    EXPECT_EQ(types[1], 8);
    // The stream thread marks the frame sent just after the link took it.
    EXPECT_TRUE(waitUntil([&] { return streamer->flags().sentVideo; }));

    VideoDecoder decoder;
    ASSERT_TRUE(decoder.decode(withoutIdentifier(first)));
    const QImage decoded = decoder.latestImage();
    ASSERT_EQ(decoded.size(), QSize(640, 480));

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "scripts/setup installs ffmpeg";
    QProcess grab;
    grab.start(ffmpeg, {"-v", "error", "-f", "x11grab", "-video_size", "640x480", "-i",
                        QString::fromLatin1(host.screen.displayName()), "-frames:v", "1", "-f", "rawvideo",
                        "-pix_fmt", "bgra", "-"});
    ASSERT_TRUE(grab.waitForFinished(60000));
    const QByteArray grabbed = grab.readAllStandardOutput();
    ASSERT_EQ(grabbed.size(), 640 * 480 * 4) << grab.readAllStandardError().toStdString();
    EXPECT_LT(meanDifference(decoded, grabbed), 6.0);
    runSync(streamer->stop());
}

TEST(ScreenStreaming, PayloadsFormAStreamFfprobeReadsFrameByFrame) {
    Host host;
    host.screen.paintPattern(0);
    auto streamer = host.services.makeStreamer(3, false);
    runSync(streamer->start(host.displayStart(VideoQuality::balanced)));
    // Each change of the screen becomes one frame; a still screen sends nothing more.
    for (int seed = 1; seed <= 5; ++seed) {
        ASSERT_TRUE(host.link.waitForPayloads(static_cast<std::size_t>(seed)));
        host.screen.paintPattern(seed);
    }
    ASSERT_TRUE(host.link.waitForPayloads(6));
    runSync(streamer->stop());
    const auto payloads = host.link.payloads();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stream.h264"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QByteArray& payload : payloads) {
        ASSERT_TRUE(payload.startsWith(QByteArray::fromHex("00000003")));
        file.write(withoutIdentifier(payload));
    }
    file.close();
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=codec_name,profile,width,height,nb_read_frames", "-of", "csv=p=0", path});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(),
              QStringLiteral("h264,High,640,480,%1").arg(payloads.size()).toUtf8());
    QProcess decode;
    decode.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                 {"-v", "error", "-i", path, "-f", "null", "-"});
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_EQ(decode.exitCode(), 0);
    EXPECT_EQ(decode.readAllStandardError(), QByteArray());
}

TEST(ScreenStreaming, HoldsVideoUntilTheAnnouncementAndThenSendsAKeyframe) {
    Host host;
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(std::nullopt, true);
    runSync(streamer->start(host.displayStart()));
    host.screen.paintPattern(2);  // the stream reads the screen while it holds
    auto* capturing = dynamic_cast<CapturingScreenStreamer*>(streamer.get());
    ASSERT_NE(capturing, nullptr);
    EXPECT_EQ(capturing->framesSent(), 0);
    EXPECT_FALSE(streamer->flags().sentVideo);
    streamer->releaseAnnouncement();
    ASSERT_TRUE(host.link.waitForPayloads(1));
    const std::vector<int> types = unitTypes(host.link.payloads()[0]);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], 7) << "no identifier, and a keyframe first";
}

TEST(ScreenStreaming, AKeyframeRequestSendsTheStillScreenAgainAsAKeyframe) {
    Host host;
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(std::nullopt, false);
    std::vector<std::int64_t> counts;
    streamer->onFrames = [&counts](std::int64_t count) { counts.push_back(count); };
    runSync(streamer->start(host.displayStart()));
    ASSERT_TRUE(host.link.waitForPayloads(1));
    host.screen.paintPattern(1);
    ASSERT_TRUE(host.link.waitForPayloads(2));
    EXPECT_NE(unitTypes(host.link.payloads()[1])[0], 7) << "a change alone is no keyframe";
    streamer->requestKeyframe();
    ASSERT_TRUE(host.link.waitForPayloads(3));
    EXPECT_EQ(unitTypes(host.link.payloads()[2])[0], 7);
    ASSERT_TRUE(waitUntil([&counts] { return !counts.empty(); }));
    EXPECT_EQ(counts.front(), 1);
}

// A stream of the host's patterned screen at one picture a second, started: a frame interval
// long enough to tell a picture held for it from one that was not.
std::unique_ptr<ScreenStreamer> startOneFramePerSecond(Host& host) {
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(std::nullopt, false);
    ScreenStreamer::Start start = host.displayStart(VideoQuality::balanced);
    start.configuration.framesPerSecond = 1;
    runSync(streamer->start(start));
    return streamer;
}

// The stream reads a change as soon as the server reports it, once a frame interval has passed
// since the last picture went out, instead of at its next tick.
TEST(ScreenStreaming, AChangeToAStillScreenGoesOutAtOnceNotAtTheNextTick) {
    Host host;
    const auto streamer = startOneFramePerSecond(host);
    ASSERT_TRUE(host.link.waitForPayloads(1));
    host.screen.fill(QRect(100, 100, 80, 60), 0x2060c0);
    ASSERT_TRUE(host.link.waitForPayloads(2));
    // Past the interval of that picture and the tick after it: the next tick is some 800 ms
    // away (less only what the picture took to arrive).
    QTest::qWait(1200);
    ASSERT_EQ(host.link.payloads().size(), 2u) << "a still screen sends nothing";
    QElapsedTimer sinceChange;
    host.screen.fill(QRect(100, 100, 80, 60), 0xd04020);
    sinceChange.start();
    ASSERT_TRUE(host.link.waitForPayloads(3));
    EXPECT_LT(sinceChange.elapsed(), 400);
    runSync(streamer->stop());
}

// What a press changes goes out as soon as the server reports it, though a picture went out
// within the frame interval before (the pointer's moves send one every interval): a click's
// repaint no longer waits for the next interval. Away from a press the interval holds.
TEST(ScreenStreaming, AChangeRightAfterAPressGoesOutAtOnceWhereOthersWaitForTheInterval) {
    Host host;
    const auto streamer = startOneFramePerSecond(host);
    ASSERT_TRUE(host.link.waitForPayloads(1));
    const auto changeAndTime = [&](QRgb colour, bool pressed) {
        const std::size_t before = host.link.payloads().size();
        if (pressed) {
            streamer->notePress();
        }
        host.screen.fill(QRect(100, 100, 80, 60), colour);
        QElapsedTimer sinceChange;
        sinceChange.start();
        EXPECT_TRUE(host.link.waitForPayloads(before + 1));
        return sinceChange.elapsed();
    };
    // A first change waits out the interval of the start's picture, which it follows at once.
    changeAndTime(0x2060c0, false);
    EXPECT_LT(changeAndTime(0xd04020, true), 300) << "the press's change waited for the interval";
    // The moment of the press past (it lasts a fifth of a second), the interval holds again.
    QTest::qWait(250);
    EXPECT_GT(changeAndTime(0x2060c0, false), 500) << "a change with no press went out within the interval";
    // A press long before the change is no press for it.
    streamer->notePress();
    QTest::qWait(500);
    EXPECT_GT(changeAndTime(0xd04020, false), 300);
    runSync(streamer->stop());
}

// A screen that changes all the time still gets one picture per frame interval, no more.
TEST(ScreenStreaming, ReportedChangesKeepToTheFrameRate) {
    Host host;
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(std::nullopt, false);
    ScreenStreamer::Start start = host.displayStart(VideoQuality::balanced);
    start.configuration.framesPerSecond = 5;
    runSync(streamer->start(start));
    ASSERT_TRUE(host.link.waitForPayloads(1));
    const std::size_t before = host.link.payloads().size();
    QElapsedTimer changing;
    changing.start();
    for (int change = 0; changing.elapsed() < 2000; ++change) {
        host.screen.fill(QRect(100 + change % 40 * 5, 100, 80, 60), change % 2 != 0 ? 0xd04020 : 0x2060c0);
        QTest::qWait(5);
    }
    const std::size_t sent = host.link.payloads().size() - before;
    runSync(streamer->stop());
    EXPECT_LE(sent, 12u) << "two seconds at five frames a second";
    EXPECT_GE(sent, 5u) << "the changes went out all along";
}

// Small changes are read alone and converted alone; each must still come out where it was,
// whatever pictures the stream read between two it sent.
TEST(ScreenStreaming, SmallChangesAllShowInTheDecodedPicture) {
    Host host;
    host.screen.paintPattern();
    auto streamer = host.services.makeStreamer(std::nullopt, false);
    runSync(streamer->start(host.displayStart(VideoQuality::balanced)));
    ASSERT_TRUE(host.link.waitForPayloads(1));
    const std::uint32_t colours[] = {0xd04020, 0x2060c0, 0x20c060, 0xe0e0e0};
    std::vector<std::pair<QRect, std::uint32_t>> painted;
    for (int change = 0; change < 12; ++change) {
        const QRect rect(20 + change * 48, 30 + change * 37 % 400, 32, 24);
        const std::uint32_t colour = colours[change % 4];
        host.screen.fill(rect, colour);
        painted.emplace_back(rect, colour);
        QTest::qWait(change % 3 == 0 ? 40 : 3);
    }
    // Settled: nothing more for half a second.
    std::size_t count = 0;
    do {
        count = host.link.payloads().size();
        QTest::qWait(500);
    } while (host.link.payloads().size() != count);
    runSync(streamer->stop());
    VideoDecoder decoder;
    for (const QByteArray& payload : host.link.payloads()) {
        ASSERT_TRUE(decoder.decode(payload));
    }
    const QImage shown = decoder.latestImage();
    ASSERT_EQ(shown.size(), QSize(640, 480));
    for (const auto& [rect, colour] : painted) {
        const QRgb pixel = shown.pixel(rect.center());
        EXPECT_LT(std::abs(qRed(pixel) - int(colour >> 16)) +
                      std::abs(qGreen(pixel) - int((colour >> 8) & 0xff)) +
                      std::abs(qBlue(pixel) - int(colour & 0xff)),
                  40)
            << "the patch at " << rect.x() << "," << rect.y();
    }
}

// A screen that never reports damage: read only when the streamer must.
class StillScreen : public FakeScreenSource {
public:
    using FakeScreenSource::FakeScreenSource;
    bool mayHaveChanged() override { return false; }
};

TEST(ScreenStreaming, InputBringsFreshReadsOfAStillScreenForHalfASecond) {
    LoopbackLink link;
    std::atomic<StillScreen*> screen = nullptr;
    CapturingScreenStreamer::Dependencies dependencies;
    dependencies.connection = link.host();
    dependencies.captureArea = [](const ScreenStreamer::Start&) { return QRect(0, 0, 64, 64); };
    dependencies.makeSource = [&screen](const ScreenStreamer::Start&,
                                        const QRect& area) -> std::unique_ptr<ScreenSource> {
        auto source = std::make_unique<StillScreen>(area.size());
        screen = source.get();
        return source;
    };
    CapturingScreenStreamer streamer(std::move(dependencies), std::nullopt, false);
    ScreenStreamer::Start start;
    start.display = 0;
    start.configuration.selection = CaptureSelection::display;
    start.configuration.framesPerSecond = 30;
    start.configuration.preferHEVC = false;
    start.size = DesktopSize{64, 64};
    runSync(streamer.start(start));
    ASSERT_TRUE(link.waitForPayloads(1));

    // Once the picture went out, the still screen is not read again.
    QTest::qWait(300);
    const int settled = screen.load()->captures();
    QTest::qWait(300);
    EXPECT_EQ(screen.load()->captures(), settled);

    // Input: read again at up to 30 a second for half a second (about 15), then left alone.
    streamer.noteInput();
    QTest::qWait(900);
    const int afterInput = screen.load()->captures();
    EXPECT_GE(afterInput - settled, 4);
    EXPECT_LE(afterInput - settled, 20);
    QTest::qWait(300);
    EXPECT_EQ(screen.load()->captures(), afterInput);
    runSync(streamer.stop());
}

TEST(ScreenStreaming, AStreamWhoseServerWentAwayReportsThatCaptureStopped) {
    Host host;
    auto streamer = host.services.makeStreamer(std::nullopt, false);
    std::optional<QString> failure;
    streamer->onFailure = [&failure](QString text) { failure = text; };
    runSync(streamer->start(host.displayStart()));
    ASSERT_TRUE(host.link.waitForPayloads(1));
    host.server.reset();
    ASSERT_TRUE(waitUntil([&failure] { return failure.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Screen capture stopped: "))) << failure->toStdString();
    EXPECT_TRUE(streamer->flags().stopped);
    runSync(streamer->stop());
}

TEST(DesktopMediaServices, UnknownDisplaysAndWindowsAreRefusedWithTheirSentences) {
    Host host;
    ScreenStreamer::Start start = host.displayStart();
    start.display = 424242;
    EXPECT_THROW(host.services.captureArea(start), TolmError);
    start.display.reset();
    start.window = 77;
    EXPECT_THROW(host.services.captureArea(start), TolmError);
    ScreenStreamer::Start part = host.displayStart();
    part.sourceRect = QRectF(600, 400, 100, 100);
    EXPECT_EQ(host.services.captureArea(part), QRect(600, 400, 40, 80));
}

TEST(ScreenStreaming, AVirtualDesktopIsAMonitorOfItsOwnThatStreams) {
    // Xorg's dummy driver: the monitor needs an output of its own, which Xvfb does not have.
    auto server = std::make_unique<X11TestScreen>(QSize(1280, 800), PrivateXServer::Kind::dummyXorg);
    LoopbackLink link;
    DesktopMediaServices services({link.host(), server->displayName(), {}});
    auto monitor = services.makeMonitor(DesktopSize{1024, 768}, QStringLiteral("Desk"), false);
    runSync(monitor->prepare(DesktopSize{1024, 768}));
    EXPECT_EQ(monitor->frame(), QRectF(1280, 0, 1024, 768));
    server->fill(QRect(1280, 0, 1024, 768), 0x30a050);
    ASSERT_EQ(services.physicalDisplays().size(), 1u) << "our own monitor is no physical display";
    ScreenStreamer::Start start;
    start.display = monitor->displayID();
    start.configuration.selection = CaptureSelection::desktop;
    start.configuration.preferHEVC = false;
    auto streamer = services.makeStreamer(std::nullopt, false);
    runSync(streamer->start(start));
    EXPECT_EQ(streamer->videoEncoding()->width, 1024);
    ASSERT_TRUE(link.waitForPayloads(1));
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.decode(link.payloads()[0]));
    const QRgb centre = decoder.latestImage().pixel(512, 384);
    EXPECT_NEAR(qGreen(centre), 0xa0, 12);
    runSync(streamer->stop());
    monitor->close();
}

}  // namespace
}  // namespace brimvale
