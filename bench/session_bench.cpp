// Click to picture: a click in the controller's session canvas travels to the host over a TLS
// link on 127.0.0.1, the host's session injects it into its X server, a window there changes
// colour on the press, and the host's stream carries the change back to the canvas. Each round is
// timed from the click until the canvas shows the new colour, and the same change is timed, from
// the change itself, through an `ffmpeg -f x11grab … | ffmpeg` decoding pipe that watches the
// host's display all along: the two figures of a round are taken together, under the same load.
// Each repetition gives the median of 50 rounds of each and their ratio; the ratio printed is the
// median of three repetitions. The target is ours/pipe at most 0.35. The 90th percentiles are
// printed beside the medians: a run of late pictures shows there and not in the median.
//
// Each mode is timed with the pointer already at the window, and Desktop on Xorg and App Windows
// also with the pointer moved there as a hand does (18 moves over the last 300 ms before the
// press), which makes the stream send the moving pointer every frame interval up to the click.
//
// Desktop streams the host's screen, with the window on it, on Xvfb and on Xorg's dummy driver
// (the server of a host with a graphics card). App Windows streams a virtual display the session
// makes beside the screen, shown by a spare output of Xorg's dummy driver, with the window the
// session moved onto it (the bench answers the moves as a window manager would); the pipe then
// watches that display.
//
// The host runs in this process on a private X server; the canvas needs a display of its own:
//   scripts/with-xvfb build/release/bench/session_bench
#include "bench/clicking_window.h"
#include "core/run_sync.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/session_configuration.h"
#include "media/desktop_media_services.h"
#include "media/video_decoder.h"
#include "platform/capture/x11_test_screen.h"
#include "platform/dispatch/main_thread.h"
#include "platform/display/monitor_list.h"
#include "platform/display/virtual_monitor_name.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/windows/x11_test_desktop.h"
#include "platform/windows/x11_window_list.h"
#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/host/desktop_access.h"
#include "remote/host/remote_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize kHostScreen(1280, 800);
constexpr QRect kMarker(200, 150, 400, 300);
constexpr std::uint32_t kColours[] = {0xd04020, 0x2060c0};
constexpr int kRounds = 50;
// Paired runs of kRounds; the ratio reported is their median.
constexpr int kRepetitions = 3;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The value that `fraction` of the values do not exceed (nearest rank): 0.9 for the 90th
// percentile, which a run of late pictures moves where the median does not.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The longest run of consecutive rounds above `limit`.
std::size_t longestRunAbove(const std::vector<double>& values, double limit) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const double value : values) {
        run = value > limit ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

bool near(QRgb seen, std::uint32_t wanted) {
    return std::abs(qRed(seen) - static_cast<int>((wanted >> 16) & 0xff)) <= 40 &&
           std::abs(qGreen(seen) - static_cast<int>((wanted >> 8) & 0xff)) <= 40 &&
           std::abs(qBlue(seen) - static_cast<int>(wanted & 0xff)) <= 40;
}

// `ffmpeg -f x11grab … | ffmpeg` decoding `grabbed` of the host's screen, read on a thread of its
// own: it notes when the sampled point (in `grabbed`) first shows each colour after showing another.
class PipeWatcher {
public:
    PipeWatcher(const QByteArray& display, QRect grabbed, QPoint sampled) {
        reader_ = std::thread([this, display, grabbed, sampled] { run(display, grabbed, sampled); });
    }

    ~PipeWatcher() {
        stopping_ = true;
        reader_.join();
    }

    bool started() const { return frames_.load() > 0; }

    // When the pipe first showed `colour` after `since`, if it has.
    std::optional<Clock::time_point> sawAfter(std::uint32_t colour, Clock::time_point since) const {
        std::scoped_lock lock(mutex_);
        if (shown_ == colour && shownAt_ >= since) {
            return shownAt_;
        }
        return std::nullopt;
    }

private:
    void run(const QByteArray& display, QRect grabbed, QPoint sampled) {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QProcess grab;
        QProcess decode;
        grab.setStandardOutputProcess(&decode);
        grab.start(
            ffmpeg,
            {"-v",
             "error",
             "-f",
             "x11grab",
             "-framerate",
             "30",
             "-video_size",
             QStringLiteral("%1x%2").arg(grabbed.width()).arg(grabbed.height()),
             "-i",
             QStringLiteral("%1+%2,%3").arg(QString::fromLatin1(display)).arg(grabbed.x()).arg(grabbed.y()),
             "-c:v",
             "libx264",
             "-preset",
             "ultrafast",
             "-tune",
             "zerolatency",
             "-bf",
             "0",
             "-flush_packets",
             "1",
             "-f",
             "h264",
             "-"});
        // One decoding thread: frame threads would hold pictures back.
        decode.start(ffmpeg, {"-v",
                              "error",
                              "-threads",
                              "1",
                              "-flags",
                              "low_delay",
                              "-fflags",
                              "nobuffer",
                              "-probesize",
                              "32",
                              "-analyzeduration",
                              "0",
                              "-f",
                              "h264",
                              "-i",
                              "-",
                              "-f",
                              "rawvideo",
                              "-pix_fmt",
                              "rgb24",
                              "-flush_packets",
                              "1",
                              "-"});
        const qsizetype frameBytes = static_cast<qsizetype>(grabbed.width()) * grabbed.height() * 3;
        const qsizetype offset = (static_cast<qsizetype>(sampled.y()) * grabbed.width() + sampled.x()) * 3;
        QByteArray pending;
        while (!stopping_) {
            if (!decode.waitForReadyRead(100)) {
                if (decode.state() == QProcess::NotRunning) {
                    break;
                }
                continue;
            }
            pending += decode.readAllStandardOutput();
            const auto now = Clock::now();
            while (pending.size() >= frameBytes) {
                const auto* pixel = reinterpret_cast<const unsigned char*>(pending.constData() + offset);
                const QRgb seen = qRgb(pixel[0], pixel[1], pixel[2]);
                pending.remove(0, frameBytes);
                ++frames_;
                for (const std::uint32_t colour : kColours) {
                    std::scoped_lock lock(mutex_);
                    if (near(seen, colour) && shown_ != colour) {
                        shown_ = colour;
                        shownAt_ = now;
                    }
                }
            }
        }
        grab.kill();
        decode.kill();
        grab.waitForFinished();
        decode.waitForFinished();
    }

    std::thread reader_;
    mutable std::mutex mutex_;
    std::uint32_t shown_ = 0;
    Clock::time_point shownAt_;
    std::atomic<int> frames_{0};
    std::atomic<bool> stopping_{false};
};

// Runs the event loop until `condition` holds; false after a generous guard. The loop sleeps
// between events as the application's does: a loop that spun took one of the bench's two cores
// from the encoder and the pipe alike. The tick only looks again at what other threads change
// (the pipe notes its own times), so it adds nothing to the figures.
bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

enum class Mode { desktop, desktopOnXorg, appWindows };

// How the pointer comes to the click: already there (a click that follows one at the same place),
// or moved there as a hand does, 60 moves a second for the last 300 ms before the press.
enum class Approach { still, hand };

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::desktop:
            return "Desktop";
        case Mode::desktopOnXorg:
            return "Desktop on Xorg";
        case Mode::appWindows:
            return "App Windows";
    }
    return "";
}

// The host's X server and the window that answers clicks: on the screen for Desktop (on Xvfb a
// window of this process, on Xorg one of an app of its own); for App Windows a window of an app
// that the session moves onto its virtual display.
struct BenchHost {
    std::unique_ptr<X11TestScreen> screen;
    std::unique_ptr<X11TestDesktop> desktop;
    std::unique_ptr<ClickingWindow> window;
    std::uint32_t windowID = 0;
    QByteArray display;

    explicit BenchHost(Mode mode) {
        if (mode == Mode::desktop) {
            screen = std::make_unique<X11TestScreen>(kHostScreen);
            window = std::make_unique<ClickingWindow>(*screen, kMarker, kColours);
            display = screen->displayName();
            return;
        }
        desktop = std::make_unique<X11TestDesktop>(PrivateXServer::Kind::dummyXorg, kHostScreen);
        // App Windows moves the window onto its display and the bench answers as a window manager
        // would; Desktop leaves it where it is.
        desktop->serveWindowManagerRequests();
        X11TestDesktop::Window clicker;
        clicker.instanceName = QStringLiteral("clicker");
        clicker.className = QStringLiteral("Clicker");
        clicker.title = QStringLiteral("Clicker");
        clicker.pid = 424242;  // an app of its own, not this process
        clicker.geometry = kMarker;
        clicker.background = kColours[0];
        windowID = desktop->createWindow(clicker);
        desktop->publishStacking({windowID});
        display = desktop->displayName();
        window = std::make_unique<ClickingWindow>(display, windowID, kColours);
    }
};

void clickToPicture(benchmark::State& state, Mode mode, Approach approach = Approach::still) {
    BenchHost host(mode);
    ClickingWindow& window = *host.window;
    const QByteArray display = host.display;

    struct Shared {
        std::mutex mutex;
        std::shared_ptr<TolmConnection> host;
        bool ready = false;
        // Set before what the callbacks reach goes away: work they queued does nothing then.
        std::atomic<bool> gone{false};
        std::function<void(QByteArray)> onControl;
        std::function<void(QByteArray)> onVideo;
    };
    auto shared = std::make_shared<Shared>();
    const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("246810"));
    const auto listener = PskNetwork::system().listen(
        QHostAddress::LocalHost, 0, parameters, [shared](PskConnectionPtr accepted) {
            auto link = TolmConnection::make(std::move(accepted));
            link->onPacket = [shared](const TolmPacket& packet) {
                if (packet.kind != PacketKind::control) {
                    return;
                }
                const QByteArray payload = packet.payload;
                runOnMain([shared, payload] {
                    if (!shared->gone && shared->onControl) {
                        shared->onControl(payload);
                    }
                });
            };
            link->onClose = [](const std::optional<QString>&) {};
            {
                std::scoped_lock lock(shared->mutex);
                shared->host = link;
            }
            link->start();
        });

    VideoDecoder decoder;
    shared->onVideo = [&decoder](QByteArray payload) { decoder.decode(payload); };
    auto controller = TolmConnection::make(
        PskNetwork::system().connect(QStringLiteral("127.0.0.1"), listener->port(), parameters));
    controller->onReady = [shared] {
        std::scoped_lock lock(shared->mutex);
        shared->ready = true;
    };
    controller->onPacket = [shared](const TolmPacket& packet) {
        if (packet.kind != PacketKind::video) {
            return;
        }
        const QByteArray payload = packet.payload;
        runOnMain([shared, payload] {
            if (!shared->gone && shared->onVideo) {
                shared->onVideo(payload);
            }
        });
    };
    controller->onClose = [](const std::optional<QString>&) {};
    controller->start();
    // Ends the links first on every way out, so nothing reaches what goes away after.
    std::shared_ptr<TolmConnection> hostLink;
    struct Ending {
        std::function<void()> run;
        ~Ending() { run(); }
    } ending{[&] {
        shared->gone = true;
        controller->cancel();
        if (hostLink) {
            hostLink->cancel();
        }
        std::scoped_lock lock(shared->mutex);
        shared->host.reset();
    }};
    waitFor([&] {
        std::scoped_lock lock(shared->mutex);
        hostLink = shared->host;
        return shared->ready && hostLink != nullptr;
    });
    if (!hostLink) {
        state.SkipWithError("the loopback link did not come up");
        return;
    }

    // The host: a session streaming its whole screen and taking the controller's input.
    DesktopMediaServices media(DesktopMediaServices::Dependencies{hostLink, display, {}});
    X11WindowList windows(display);
    const auto injector = makeInputInjector(display);
    FakeDesktopAccess access;
    auto session = std::make_shared<RemoteSession>(
        RemoteSession::Dependencies{
            .send = [hostLink](const TolmMessage& message) { hostLink->send(message); },
            .desktopAccess = &access,
            .media = &media,
            .windows = &windows,
            .injector = injector.get(),
            .ownProcessID = QCoreApplication::applicationPid(),
            .doubleClickInterval = [] { return std::chrono::milliseconds(400); },
            .assistantApps = AssistantAppIds()},
        std::nullopt, false, false);
    shared->onControl = [session](QByteArray payload) {
        session->handleMessage(TolmMessage::decoded(payload));
    };
    SessionConfiguration configuration;
    configuration.selection =
        mode == Mode::appWindows ? CaptureSelection::application : CaptureSelection::display;
    if (mode == Mode::appWindows) {
        configuration.windowID = host.windowID;
    }
    configuration.size = DesktopSize{kHostScreen.width(), kHostScreen.height()};
    configuration.quality = VideoQuality::balanced;
    configuration.framesPerSecond = 30;
    configuration.preferHEVC = false;
    try {
        runSync(session->start(configuration, QStringLiteral("Bench"), false));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }

    // What is streamed, in the host's screen: the screen, or the virtual display the session made.
    QRect streamed(QPoint(0, 0), kHostScreen);
    QRect target = kMarker;
    if (mode == Mode::appWindows) {
        for (const Monitor& monitor : readMonitors(display)) {
            if (isOwnVirtualMonitorName(monitor.name)) {
                streamed = monitor.geometry;
            }
        }
        const std::optional<DesktopWindow> moved = windows.readWindow(host.windowID);
        if (!moved || !streamed.contains(moved->frame)) {
            state.SkipWithError("the window is not on the virtual display");
            return;
        }
        target = moved->frame;
    }

    // The controller's canvas, shown with every decoded picture as the session page does.
    RemoteDesktopCanvas canvas({.send = [controller](TolmMessage message) { controller->send(message); },
                                .releaseInput = {},
                                .keys = nullptr});
    canvas.resize(960, 600);
    canvas.show();
    // The click goes to the window's middle; its colour is read away from the pointer, which the
    // capture draws. Both in the picture's coordinates.
    const QPoint targetCentre = target.center() - streamed.topLeft();
    const QPoint sampled = target.topLeft() - streamed.topLeft() + QPoint(60, 60);
    std::atomic<std::uint32_t> wanted{window.colour()};
    Clock::time_point shownAt{};
    decoder.onFrame = [&](const QImage& picture) {
        canvas.setPicture(picture);
        canvas.repaint();
        if (shownAt == Clock::time_point{} && picture.size() == streamed.size() &&
            near(picture.pixel(sampled), wanted.load())) {
            shownAt = Clock::now();
        }
    };
    if (!waitFor([&] { return shownAt != Clock::time_point{}; })) {
        state.SkipWithError("no picture of the host's screen arrived");
        return;
    }
    const QRectF area = canvas.pictureRect();
    const QPoint clickAt(
        static_cast<int>(area.x() + (targetCentre.x() + 0.5) * area.width() / streamed.width()),
        static_cast<int>(area.y() + (targetCentre.y() + 0.5) * area.height() / streamed.height()));

    // The pipe watches what is streamed the whole time, so each change is seen by both in the
    // same round, under the same load.
    PipeWatcher pipe(display, streamed, sampled);
    if (!waitFor([&] { return pipe.started(); })) {
        state.SkipWithError("the ffmpeg pipe showed no picture");
        return;
    }

    std::vector<double> ratios;
    std::vector<double> allOurs;
    std::vector<double> allPipe;
    for (auto _ : state) {
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            std::vector<double> ours;
            std::vector<double> piped;
            for (int round = 0; round < kRounds; ++round) {
                const std::uint32_t before = window.colour();
                const std::uint32_t after = before == kColours[0] ? kColours[1] : kColours[0];
                wanted = after;
                if (approach == Approach::hand) {
                    constexpr int kMoves = 18;
                    for (int move = kMoves; move > 0; --move) {
                        QTest::mouseMove(&canvas, clickAt + QPoint(-6 * move, -4 * move));
                        const auto next = Clock::now() + std::chrono::microseconds(16'667);
                        waitFor([&] { return Clock::now() >= next; });
                    }
                    QTest::mouseMove(&canvas, clickAt);
                }
                shownAt = {};
                const auto start = Clock::now();
                QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, clickAt);
                if (!waitFor([&] { return shownAt != Clock::time_point{}; })) {
                    state.SkipWithError("a click never showed");
                    return;
                }
                const Clock::time_point changedAt = window.changedAt();
                std::optional<Clock::time_point> pipeSaw;
                if (!waitFor([&] { return (pipeSaw = pipe.sawAfter(after, changedAt)).has_value(); })) {
                    state.SkipWithError("the ffmpeg pipe never showed a change");
                    return;
                }
                ours.push_back(std::chrono::duration<double, std::milli>(shownAt - start).count());
                piped.push_back(std::chrono::duration<double, std::milli>(*pipeSaw - changedAt).count());
                // Past the double-click interval, so every round is a single click.
                const auto rest = Clock::now() + std::chrono::milliseconds(450);
                waitFor([&] { return Clock::now() >= rest; });
            }
            const double oursMedian = median(ours);
            const double pipeMedian = median(piped);
            ratios.push_back(pipeMedian > 0 ? oursMedian / pipeMedian : 0);
            allOurs.insert(allOurs.end(), ours.begin(), ours.end());
            allPipe.insert(allPipe.end(), piped.begin(), piped.end());
            std::printf(
                "repetition %d: ours %.1f ms (90th percentile %.1f), ffmpeg x11grab pipe %.1f ms (%.1f), "
                "ours/pipe %.2f; longest run of ours above twice its median: %zu\n",
                repetition + 1, oursMedian, percentile(ours, 0.9), pipeMedian, percentile(piped, 0.9),
                ratios.back(), longestRunAbove(ours, 2 * oursMedian));
        }
    }
    shared->gone = true;
    runSync(session->stopStream());
    session->stop(false);
    runSync(session->releaseDisplay());

    const double ratio = median(ratios);
    state.counters["ours_median_ms"] = median(allOurs);
    state.counters["ours_p90_ms"] = percentile(allOurs, 0.9);
    state.counters["pipe_median_ms"] = median(allPipe);
    state.counters["pipe_p90_ms"] = percentile(allPipe, 0.9);
    state.counters["ours_over_pipe"] = ratio;
    state.counters["ours_over_pipe_p90"] =
        percentile(allPipe, 0.9) > 0 ? percentile(allOurs, 0.9) / percentile(allPipe, 0.9) : 0;
    std::printf(
        "%s%s click to picture: ours %.1f ms, ffmpeg x11grab pipe %.1f ms (medians of %zu paired rounds), "
        "ours/pipe %.2f (median of %d repetitions; target at most 0.35); 90th percentiles: ours %.1f ms, "
        "pipe "
        "%.1f ms, ours/pipe %.2f\n",
        modeName(mode), approach == Approach::hand ? ", the pointer moved there as a hand does," : "",
        median(allOurs), median(allPipe), allOurs.size(), ratio, kRepetitions, percentile(allOurs, 0.9),
        percentile(allPipe, 0.9),
        percentile(allPipe, 0.9) > 0 ? percentile(allOurs, 0.9) / percentile(allPipe, 0.9) : 0);
}

void desktopClickToPicture(benchmark::State& state) {
    clickToPicture(state, Mode::desktop);
}

void desktopOnXorgClickToPicture(benchmark::State& state) {
    clickToPicture(state, Mode::desktopOnXorg);
}

void desktopOnXorgByHandClickToPicture(benchmark::State& state) {
    clickToPicture(state, Mode::desktopOnXorg, Approach::hand);
}

void appWindowsByHandClickToPicture(benchmark::State& state) {
    clickToPicture(state, Mode::appWindows, Approach::hand);
}

void appWindowsClickToPicture(benchmark::State& state) {
    clickToPicture(state, Mode::appWindows);
}

}  // namespace
}  // namespace brimvale

BENCHMARK(brimvale::desktopClickToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::desktopOnXorgClickToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::appWindowsClickToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::desktopOnXorgByHandClickToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(brimvale::appWindowsByHandClickToPicture)->Iterations(1)->Unit(benchmark::kMillisecond);
