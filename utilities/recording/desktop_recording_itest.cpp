// The recording service as the desktop runs it: the X server of a desktop of its own
// (testing/desktop/with-desktop) and the private PulseAudio daemon of the "pulseaudio" fixture
// (testing/fixtures/pulseaudio.cmake), with a sine played into the default output as the
// system audio and a sine source as the microphone.
#include "utilities/recording/desktop_recording.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/pulse_module_for_tests.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/system_audio_stream.h"
#include "utilities/recording/x11_recording_stream.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace brimvale {
namespace {

using ::brimvale::pulse_for_tests::LoadedModule;
using ::brimvale::pulse_for_tests::pactl;
using ::brimvale::testing::waitUntil;

// A window whose colour changes all the time, so every picture differs.
class AnimatedWindow : public QWidget {
public:
    AnimatedWindow() {
        setWindowTitle(QStringLiteral("Animated"));
        resize(320, 240);
        // With `this` as the context, the connection ends with the window. A tick every 30 ms
        // gives about 33 changes a second, more than the 15 pictures a second the recording below
        // asks for.
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++shade_;
            update();
        });
        timer_.start(30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The hue steps by 7 degrees and the square by 5 pixels, wrapping at 280 so that its 40
        // pixels stay inside the width of 320. The hue repeats after 360 ticks and the square
        // after 56, so both together only after 2520 ticks, about 76 seconds.
        painter.fillRect(rect(), QColor::fromHsv((shade_ * 7) % 360, 200, 220));
        painter.fillRect(QRect((shade_ * 5) % 280, 100, 40, 40), Qt::black);
    }

private:
    QTimer timer_;
    int shade_ = 0;
};

// Four bytes a pixel with no padding between rows: 160 by 120 gives a stride of 640 and 76800
// bytes.
VideoPicture grey(QSize size) {
    VideoPicture value;
    value.size = size;
    value.stride = size.width() * 4;
    value.pixels = QByteArray(value.stride * size.height(), '\x40');
    return value;
}

// Read from the steady clock, which does not jump when the system time is set, so a later picture
// cannot get an earlier time.
RecordingWriter::Time now() {
    return std::chrono::duration_cast<RecordingWriter::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Passes the chunks on and counts their frames per source.
class CountingCapture : public MicrophoneCapture {
public:
    CountingCapture(std::unique_ptr<MicrophoneCapture> inner, std::shared_ptr<std::atomic<int>> frames)
        : inner_(std::move(inner)), frames_(std::move(frames)) {}
    PcmFormat format() const override { return inner_->format(); }
    void start(int framesPerChunk, ChunkHandler handler) override {
        const int bytesPerFrame = inner_->format().bytesPerFrame();
        // The handler runs before the count is raised, so once a test sees a count, those frames
        // have been handed on. The lambda holds its own share of the counter, which is atomic
        // because chunks may arrive on another thread than the one that reads it. At 4 bytes a
        // frame, a chunk of 4096 bytes adds 1024.
        inner_->start(framesPerChunk, [handler = std::move(handler), frames = frames_,
                                       bytesPerFrame](const CapturedChunk& chunk) {
            handler(chunk);
            *frames += static_cast<int>(chunk.samples.size()) / bytesPerFrame;
        });
    }

private:
    std::unique_ptr<MicrophoneCapture> inner_;
    std::shared_ptr<std::atomic<int>> frames_;
};

// Each output gets its own tone, so both monitors carry sound and the switch between them does not
// lead into silence. Frames are counted on their way to the stream, and the finished movie is then
// checked for loudness.
TEST(SystemAudioStreamOnPulse, RecordsTheDefaultOutputAndFollowsItWhenItChanges) {
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
    const LoadedModule toSpeakers(
        {QStringLiteral("module-sine"), QStringLiteral("sink=speakers"), QStringLiteral("frequency=440")});
    const LoadedModule toHeadset(
        {QStringLiteral("module-sine"), QStringLiteral("sink=headset"), QStringLiteral("frequency=660")});
    QTemporaryDir folder;
    RecordingWriter::Options options;
    options.path = folder.filePath(QStringLiteral("Capture.mov"));
    options.size = QSize(160, 120);
    options.framesPerSecond = 10;
    options.systemAudio = true;
    const auto writer = RecordingWriter::create(options);
    // No screen stream runs in this test, so one picture before the sound and one after it make up
    // the video. Both are appended on the writer's own queue.
    writer->queue().sync([&] { writer->appendPicture(grey(options.size), now()); });

    auto frames = std::make_shared<std::atomic<int>>(0);
    // The real PulseAudio dependencies with only `open` replaced, so finding and following the
    // default output stay as they are in use. Each capture opened gets the same counter, which
    // therefore runs on across the switch.
    SystemAudioStream::Dependencies dependencies = SystemAudioStream::pulseDependencies();
    dependencies.open = [frames](const QByteArray& source) -> std::unique_ptr<MicrophoneCapture> {
        return std::make_unique<CountingCapture>(openMicrophoneCapture(source), frames);
    };
    SystemAudioStream stream(writer, dependencies);
    runSync(stream.startCapture());
    EXPECT_EQ(stream.source(), QByteArrayLiteral("speakers.monitor"));
    // 24000 frames are half a second of sound at 48 kHz.
    ASSERT_TRUE(waitUntil([&] { return frames->load() >= 24000; })) << "nothing from the output's monitor";

    // Headphones plugged in: the recording goes on from the new output.
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("headset")});
    ASSERT_TRUE(waitUntil([&] { return stream.source() == QByteArrayLiteral("headset.monitor"); }));
    // Taken only after the source has changed its name: the counter still holds the speakers'
    // frames, so the new output has to be judged by what is added from here.
    const int before = frames->load();
    ASSERT_TRUE(waitUntil([&] { return frames->load() >= before + 24000; })) << "nothing after the switch";

    runSync(stream.stopCapture());
    EXPECT_TRUE(stream.source().isEmpty());
    writer->queue().sync([&] { writer->appendPicture(grey(options.size), now()); });
    const double seconds = runSync(writer->finish(false));
    const QString movie = folder.filePath(QStringLiteral("Capture.mov"));
    EXPECT_EQ(movie_probe::codecsOf(movie), (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    // Silence comes back as -200, far below the limit; -30 dBFS is about 3 percent of full scale.
    EXPECT_GT(movie_probe::maxVolume(movie, 0, seconds), -30)
        << "the output's sound is missing from the movie";
    // The default output belongs to the daemon, not to this test, so it is put back for what runs
    // next.
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
}

TEST(SystemAudioStreamOnPulse, NoServerFailsTheStartWithTheSoundServersSentence) {
    const QByteArray saved = qgetenv("PULSE_SERVER");
    // Set before the stream starts, as the PulseAudio client takes its server from this variable.
    // The path does not exist, so the connection has nothing to reach.
    qputenv("PULSE_SERVER", "unix:/nonexistent/brimvale-no-server");
    QTemporaryDir folder;
    RecordingWriter::Options options;
    options.path = folder.filePath(QStringLiteral("Capture.mov"));
    options.size = QSize(160, 120);
    options.systemAudio = true;
    const auto writer = RecordingWriter::create(options);
    SystemAudioStream stream(writer);
    try {
        runSync(stream.startCapture());
        // Records the failure without leaving the test, so the environment is still put back
        // below.
        ADD_FAILURE() << "started without a sound server";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No sound server answers."));
    }
    // The environment is shared by the whole process, and tests that run later in it need the real
    // server again.
    qputenv("PULSE_SERVER", saved);
    runSync(writer->finish(true));
}

// The service over the desktop's own layers, recording a window that moves all the time.
class DesktopRecording : public ::testing::Test {
protected:
    DesktopRecording() : service_(desktopRecordingDependencies()) {
        service_.onInterruption = [this](const QString& message) { interruptions_ << message; };
    }

    // A failed ASSERT leaves a test in the middle of a recording, so an active one is ended here,
    // while the members its callback uses still exist. Whatever that throws is swallowed, because
    // an exception leaving a destructor would end the whole test program.
    ~DesktopRecording() override {
        if (isActive(service_.phase())) {
            try {
                runSync(service_.finish(true));
            } catch (...) {
            }
        }
    }

    // A failed ASSERT returns without a value, which a function with a result cannot do; hence
    // EXPECT, and 0 as the display when there is none. The rectangle is the window's geometry
    // without its frame.
    CaptureTarget targetOf(QWidget& window) {
        const RecordingContent content = readX11RecordingContent();
        EXPECT_FALSE(content.displays.empty());
        CaptureTarget target;
        target.mode = CaptureMode::window;
        target.displayID = content.displays.empty() ? 0 : content.displays.front().id;
        target.windowID = static_cast<std::uint32_t>(window.winId());
        target.rect = QRectF(window.geometry());
        return target;
    }

    // Waits until the service has recorded `seconds` more.
    void recordFor(double seconds) {
        // Measured on the service's own clock, not the wall's: called at 1.5 with 1.5 more, it
        // waits for 3.0. The 20 seconds are the limit for a recording that does not advance.
        const double until = service_.elapsed() + seconds;
        ASSERT_TRUE(waitUntil([&] { return service_.elapsed() >= until; }, std::chrono::seconds(20)));
    }

    // Members are destroyed in reverse order, so the folder goes last, after the service that
    // writes into it.
    QTemporaryDir folder_;
    RecordingService service_;
    QStringList interruptions_;
};

// Records 1.5 seconds, pauses for 2, records 1.5 more and then destroys the window. The checks
// that follow compare three lengths: the movie's, the one the service reports and the wall
// clock's.
TEST_F(DesktopRecording, APausedWindowRecordingWithBothAudioSourcesIsKeptWhenTheWindowCloses) {
    pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
    const LoadedModule playing(
        {QStringLiteral("module-sine"), QStringLiteral("sink=speakers"), QStringLiteral("frequency=440")});
    // Its source name, "tone", is the microphone the request asks for below.
    const LoadedModule microphone({QStringLiteral("module-sine-source"), QStringLiteral("source_name=tone"),
                                   QStringLiteral("rate=48000"), QStringLiteral("frequency=880")});
    auto window = std::make_unique<AnimatedWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Being exposed is Qt's view of the window; the recording goes by the X server's list, so the
    // test also waits until the window stands there as on screen.
    ASSERT_TRUE(waitUntil([&] {
        const RecordingContent content = readX11RecordingContent();
        return std::any_of(
            content.windows.begin(), content.windows.end(),
            [&](const RecordingContent::Window& w) { return w.id == window->winId() && w.onScreen; });
    })) << "the window manager does not list the window";

    RecordingRequest request;
    request.target = targetOf(*window);
    request.capturesSystemAudio = true;
    request.capturesMicrophone = true;
    request.microphoneID = QStringLiteral("tone");
    request.framesPerSecond = 15;
    QElapsedTimer wall;
    // Started before the recording, so the wall time covers at least both recorded parts and the
    // pause.
    wall.start();
    runSync(service_.start(request, folder_.path(), {}));
    ASSERT_EQ(service_.phase(), RecordingPhase::recording);
    recordFor(1.5);

    service_.pause();
    // Read after the pause has begun. A clock that ran on would be about 2 seconds ahead after the
    // wait, far outside the 0.25 allowed.
    const double atPause = service_.elapsed();
    QTest::qWait(2000);
    EXPECT_NEAR(service_.elapsed(), atPause, 0.25) << "time ran on while paused";
    service_.resume();
    recordFor(1.5);

    // Destroying the widget takes its X window away during the recording. The fixture's callback
    // only notes the message, so the test itself has to call finish to get the movie.
    window.reset();
    ASSERT_TRUE(waitUntil([&] { return !interruptions_.isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(interruptions_.front(),
              QStringLiteral("The recorded window or display is no longer available. Saving the recording."));
    const std::optional<RecordingOutput> output = runSync(service_.finish(false));
    ASSERT_TRUE(output);
    const double wallSeconds = wall.elapsed() / 1000.0;

    ASSERT_TRUE(QFileInfo::exists(output->path));
    // The whole list is compared: one video stream and a single audio stream, although two audio
    // sources were asked for.
    EXPECT_EQ(movie_probe::codecsOf(output->path),
              (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    const QStringList boxes = movie_probe::topLevelBoxes(output->path);
    // Both must be present before their order is compared: indexOf gives -1 for a missing box, and
    // a missing "moov" would then pass as the earlier one.
    ASSERT_TRUE(boxes.contains(QStringLiteral("moov")) && boxes.contains(QStringLiteral("mdat")))
        << boxes.join(',').toStdString();
    // With the index ahead of the media data, a player can begin before it has the whole file.
    EXPECT_LT(boxes.indexOf(QStringLiteral("moov")), boxes.indexOf(QStringLiteral("mdat")));

    // The movie lasts what was recorded: the pause is not in it.
    const double movieSeconds =
        movie_probe::runTool(QStringLiteral("ffprobe"),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                              QStringLiteral("format=duration"), QStringLiteral("-of"),
                              QStringLiteral("csv=p=0"), output->path})
            .trimmed()
            .toDouble();
    // The two recorded parts of 1.5 seconds each.
    EXPECT_GE(movieSeconds, 3.0);
    EXPECT_NEAR(movieSeconds, output->duration, 0.3);
    // For example, 3.1 seconds of movie against 5.6 on the wall pass, as 3.1 is below 3.8; with
    // the pause recorded the movie would last about 5.1 and fail.
    EXPECT_LT(movieSeconds, wallSeconds - 1.8) << "the pause was recorded";

    // Pictures in rising order of time.
    const QStringList times =
        movie_probe::runTool(
            QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
             QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time"),
             QStringLiteral("-of"), QStringLiteral("csv=p=0"), output->path})
            .split('\n', Qt::SkipEmptyParts);
    // Three seconds at 15 pictures a second would be about 45, so 20 leaves room for a slow
    // machine.
    ASSERT_GT(times.size(), 20);
    // Packets are listed in file order, so a strict rise rules out both repeated times and
    // pictures stored out of display order.
    for (qsizetype i = 1; i < times.size(); ++i) {
        EXPECT_LT(times[i - 1].toDouble(), times[i].toDouble()) << "packet " << i;
    }
    // Leaves out 0.2 seconds at either end, so the sound has to be in the body of the movie.
    EXPECT_GT(movie_probe::maxVolume(output->path, 0.2, movieSeconds - 0.2), -30) << "no sound in the movie";
    EXPECT_EQ(service_.phase(), RecordingPhase::idle);
}

}  // namespace
}  // namespace brimvale
