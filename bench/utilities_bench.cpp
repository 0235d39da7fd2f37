// Recording cost: 20 seconds of an animated 1920×1080 screen in a private Xvfb, recorded by the
// recording writer over the X11 screen stream, and beside it, in the same run and on the same
// screen, by `ffmpeg -f x11grab` with libx264 at the same preset. Each prints the CPU seconds it
// spent per recorded second; the target is ours at most 1.2 times ffmpeg's. The animation runs in
// a child process of its own, so neither side pays for it.
//   build/release/bench/utilities_bench
#include "core/run_sync.h"
#include "platform/capture/x11_test_screen.h"
#include "utilities/recording/recording_writer.h"
#include "utilities/recording/x11_recording_stream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace brimvale {
namespace {

// Measures the CPU cost of the recording writer against ffmpeg, with one executable in two roles.
// Started with --animate it only paints a moving window; otherwise it runs a single benchmark,
// which starts the executable again as that painter on a test X server. The recorder works inside
// this process, so its cost is read from the process's own usage, while ffmpeg's is read from the
// usage of children that have ended. The painter therefore has to stay alive until both figures
// are taken, which the lifetime of Screen ensures. Both costs are divided by seconds of recording
// and end as counters and a printed line.
constexpr QSize kScreen(1920, 1080);
constexpr int kSeconds = 20;
constexpr int kFramesPerSecond = 30;

// Adds user and system time, so work done in the kernel counts too. With RUSAGE_CHILDREN the
// kernel reports only children that have ended and been waited for. For example 3 s and 250000 µs
// of user time with 1 s and 500000 µs of system time give 4.75.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Lets time pass inside an event loop instead of sleeping, so Qt timers and queued calls of this
// thread are still served meanwhile.
void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The child's window: the whole screen, changing everywhere at 30 pictures a second, as a
// scrolling page or a playing video does.
class Animation : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The shift grows by 12 pixels a frame and is back at 0 at frame 160, since 160 * 12 is
        // 1920.
        const int shift = (frame_ * 12) % kScreen.width();
        for (int band = 0; band < 24; ++band) {
            const QColor colour = QColor::fromHsv((band * 15 + frame_ * 3) % 360, 160, 230);
            painter.fillRect(QRect((band * 80 + shift) % kScreen.width(), 0, 80, kScreen.height()), colour);
        }
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(28);
        painter.setFont(font);
        for (int line = 0; line < 30; ++line) {
            // The lines climb one pixel a frame and jump back after 34, the distance between two
            // lines. Their numbers go up with each frame, so the glyphs change as well as their
            // place.
            painter.drawText(
                40, 40 + line * 34 - (frame_ % 34),
                QStringLiteral("Line %1 of a page that scrolls while it is recorded").arg(line + frame_));
        }
        ++frame_;
    }

private:
    int frame_ = 0;
};

int animate(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this has to be set
    // before it. The display to use comes from DISPLAY, which Screen puts into the child's
    // environment.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    Animation window;
    // The window takes its position and size without a window manager having to grant them.
    window.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(QRect(QPoint(0, 0), kScreen));
    window.show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &window, [&] { window.update(); });
    // The division is a whole one: 1000 / 30 gives a tick of 33 ms, slightly more than 30 updates
    // a second.
    tick.start(1000 / kFramesPerSecond);
    return application.exec();
}

struct Screen {
    // Declared before the process, so the server exists when the constructor body starts the child
    // and goes away after the child's object.
    X11TestScreen server{kScreen};
    QProcess animation;

    Screen() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child's copy of the environment changes; this process keeps its own DISPLAY and
        // hands the display name to the recorder and ffmpeg explicitly.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.displayName()));
        animation.setProcessEnvironment(environment);
        animation.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--animate")});
        animation.waitForStarted();
        // Gives the child time to connect and show its window, so that its start falls outside
        // both measurements.
        runFor(1500);
    }
    ~Screen() {
        animation.kill();
        // Waiting reaps the child, and only then does its CPU time join RUSAGE_CHILDREN. Doing
        // this before ffmpeg's second reading would charge the animation to ffmpeg.
        animation.waitForFinished();
    }
};

double oursPerRecordedSecond(Screen& screen, const QString& folder) {
    const QByteArray display = screen.server.displayName();
    const RecordingContent content = readX11RecordingContent(display);
    RecordingWriter::Options options;
    options.path = folder + QStringLiteral("/Capture.mov");
    options.size = kScreen;
    options.framesPerSecond = kFramesPerSecond;
    ScreenStreamSetup setup;
    setup.target.mode = CaptureMode::display;
    setup.target.displayID = content.displays.at(0).id;
    setup.target.rect = QRectF(QPointF(0, 0), kScreen);
    setup.outputSize = kScreen;
    setup.framesPerSecond = kFramesPerSecond;
    // Looking up the displays is left out of the cost, while creating the writer and the stream is
    // part of it.
    const double before = cpuSeconds(RUSAGE_SELF);
    const std::shared_ptr<RecordingWriter> writer = RecordingWriter::create(options);
    const std::unique_ptr<RecordingStream> stream = makeX11ScreenStream(setup, writer, display);
    runSync(stream->startCapture());
    runFor(kSeconds * 1000);
    runSync(stream->stopCapture());
    // Finishing the file lies inside the measured span. The divisor is the length the writer
    // reports, not the 20 seconds asked for.
    const double recorded = runSync(writer->finish(false));
    return (cpuSeconds(RUSAGE_SELF) - before) / recorded;
}

double ffmpegPerRecordedSecond(Screen& screen, const QString& folder) {
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // For this screen the product is 1920 * 1080 * 30 * 0.12 = 7464960 bits a second; the lower
    // bound of 2000000 would matter only for a much smaller picture or rate.
    const int bitRate =
        std::max(2'000'000, int(kScreen.width() * kScreen.height() * kFramesPerSecond * 0.12));
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v",
                                            "error",
                                            "-y",
                                            "-f",
                                            "x11grab",
                                            "-framerate",
                                            QString::number(kFramesPerSecond),
                                            "-video_size",
                                            "1920x1080",
                                            "-i",
                                            QString::fromLatin1(screen.server.displayName()),
                                            "-t",
                                            QString::number(kSeconds),
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "superfast",
                                            "-tune",
                                            "zerolatency",
                                            "-profile:v",
                                            "high",
                                            "-b:v",
                                            QString::number(bitRate),
                                            "-g",
                                            QString::number(2 * kFramesPerSecond),
                                            "-pix_fmt",
                                            "yuv420p",
                                            folder + "/ffmpeg.mov"});
    // Allows 80 seconds for a 20-second recording. This wait is also what moves ffmpeg's time into
    // the children's usage read below.
    ffmpeg.waitForFinished(kSeconds * 4000);
    // The animation is still running, so only ffmpeg has been waited for.
    return (cpuSeconds(RUSAGE_CHILDREN) - before) / kSeconds;
}

void recordingCpuBesideFfmpeg(benchmark::State& state) {
    Screen screen;
    QTemporaryDir folder;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        ours = oursPerRecordedSecond(screen, folder.path());
        theirs = ffmpegPerRecordedSecond(screen, folder.path());
    }
    state.counters["ours_cpu_s_per_s"] = ours;
    state.counters["ffmpeg_cpu_s_per_s"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    std::printf(
        "CPU seconds per recorded second: ours %.3f, ffmpeg x11grab %.3f, ours over ffmpeg's %.2f (goal at "
        "most 1.2)\n",
        ours, theirs, theirs > 0 ? ours / theirs : 0.0);
}

}  // namespace
}  // namespace brimvale

// A fixed count of one keeps the library from repeating the body to reach its minimum time; a
// single pass already records for two times 20 seconds.
BENCHMARK(brimvale::recordingCpuBesideFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Decided before any application object exists, because a process may hold only one and
    // animate builds a QGuiApplication of its own.
    if (argc > 1 && std::strcmp(argv[1], "--animate") == 0) {
        return brimvale::animate(argc, argv);
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
