// A paused recording of an animated window through the coordinator, with the real X11 screen
// stream on a desktop of its own (testing/desktop/with-desktop) and a sine source of the private
// PulseAudio daemon (testing/fixtures/pulseaudio.cmake) as the microphone. Closing the window
// ends the recording with the service's sentence and keeps the file.
#include "utilities/coordinator/utilities_coordinator.h"

#include "platform/display/monitor_list.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/recording/desktop_recording.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/pulse_module_for_tests.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::brimvale::pulse_for_tests::LoadedModule;
using testing::waitUntil;

// A window whose picture changes with every frame.
class AnimatedWindow : public QWidget {
public:
    // The timer only counts and asks for a repaint; the picture is drawn from `frame_`, so a
    // repaint for another reason shows the same frame again.
    AnimatedWindow() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++frame_;
            update();
        });
        timer_.start(30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The hue moves 7 degrees a frame and wraps at 360: frame 51 has 357, frame 52 has 4.
        painter.fillRect(rect(), QColor::fromHsv((frame_ * 7) % 360, 200, 220));
        // The block moves 5 pixels a frame. In a window 320 wide, frame 63 puts it at 315 and
        // frame 64 back at 0.
        painter.fillRect(QRect((frame_ * 5) % width(), 40, 60, 60), Qt::black);
    }

private:
    QTimer timer_;
    int frame_ = 0;
};

// The presentation times of one stream, in file order.
std::vector<double> packetTimes(const QString& path, const char* stream) {
    // ffprobe prints one line per packet, the time before the comma and the flags after it:
    // `0.021,K__` gives 0.021. A time that is not a number, such as `N/A`, reads as 0.0, so two of
    // them would show up as a time used twice.
    const QString lines = movie_probe::runTool(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QString::fromUtf8(stream), QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,flags"),
         QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    std::vector<double> times;
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Packets the file marks to be dropped (the encoder's priming) are not played.
        if (line.section(QLatin1Char(','), 1).contains(QLatin1Char('D'))) {
            continue;
        }
        times.push_back(line.section(QLatin1Char(','), 0, 0).toDouble());
    }
    return times;
}

// The length the container states, in seconds. Output that is no number reads as 0.0, which fails
// the test's lower bound.
double formatDuration(const QString& path) {
    return movie_probe::runTool(
               QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path})
        .trimmed()
        .toDouble();
}

TEST(PausedRecordingOnDesktop, LeavesThePauseOutAndEndsKeptWhenTheWindowCloses) {
    // Declared before the world so that the source exists before recording starts and outlasts the
    // recorder. Its name is the microphone ID set below.
    const LoadedModule tone({QStringLiteral("module-sine-source"), QStringLiteral("source_name=tone"),
                             QStringLiteral("rate=48000"), QStringLiteral("frequency=440")});
    testing::CoordinatorWorld world(nullptr, desktopRecordingDependencies());
    world.settings.setRecordingMicrophone(true);
    world.settings.setMicrophoneID(QStringLiteral("tone"));
    world.settings.setRecordingResolution(RecordingResolution::native);
    world.signIn();

    auto* window = new AnimatedWindow;
    // Qt deletes the window once it is closed, so the pointer must not be used after close().
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Animated"));
    window->resize(320, 240);
    window->show();
    // The target below takes the window's ID and frame geometry, which are meaningful to the
    // screen stream only when the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const std::vector<Monitor> monitors = readMonitors();
    ASSERT_FALSE(monitors.empty());
    const CaptureTarget target{CaptureMode::window, monitors.front().id,
                               static_cast<std::uint32_t>(window->winId()), QRectF(window->frameGeometry()),
                               1.0};

    // Starting asks for a selection, which the next line answers with the target built above
    // instead of a user's click.
    world.coordinator->startRecording(CaptureMode::window);
    ASSERT_TRUE(world.answerSelection(target));
    ASSERT_TRUE(waitUntil([&] { return world.recorder->phase() == RecordingPhase::recording; },
                          std::chrono::seconds(20)))
        << (world.coordinator->message() ? world.coordinator->message()->toStdString()
                                         : std::string("no message"));
    // Started once the recorder reports recording, so the time spent getting ready does not count
    // towards the wall time.
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(waitUntil([&] { return world.recorder->elapsed() >= 1.5; }, std::chrono::seconds(20)));
    world.coordinator->pauseOrResumeRecording();
    EXPECT_EQ(world.recorder->phase(), RecordingPhase::paused);
    QElapsedTimer paused;
    paused.start();
    ASSERT_TRUE(waitUntil([&] { return paused.elapsed() >= 1200; }, std::chrono::seconds(5)));
    // The pause began at about 1.5 s and lasted 1.2 s, so a clock that kept running would show
    // about 2.7 here. The limit of 2.0 leaves half a second for polling.
    EXPECT_LT(world.recorder->elapsed(), 2.0) << "the time stood still while paused";
    world.coordinator->pauseOrResumeRecording();
    // The elapsed time goes on from its value at the pause, so this adds about another 1.5 s of
    // recording.
    ASSERT_TRUE(waitUntil([&] { return world.recorder->elapsed() >= 3.0; }, std::chrono::seconds(20)));

    window->close();
    ASSERT_TRUE(waitUntil(
        [&] {
            // Idle alone is not enough: the file is examined next, so finishing must be over as
            // well.
            return world.recorder->phase() == RecordingPhase::idle &&
                   !world.coordinator->isFinishingRecording();
        },
        std::chrono::seconds(30)));
    const double wallSeconds = wall.elapsed() / 1000.0;
    EXPECT_EQ(world.coordinator->message(),
              QStringLiteral("The recorded window or display is no longer available. Saving the recording."));
    ASSERT_EQ(world.history.items().size(), 1u) << "the recording was not kept";
    const QString movie = world.history.items()[0].url.toLocalFile();
    EXPECT_TRUE(QFileInfo(movie).fileName().startsWith(QStringLiteral("Recording_")));

    const QStringList codecs = movie_probe::codecsOf(movie);
    EXPECT_TRUE(codecs.contains(QStringLiteral("h264"))) << codecs.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(codecs.contains(QStringLiteral("aac"))) << codecs.join(QLatin1Char(',')).toStdString();
    const double duration = formatDuration(movie);
    // The window closed at 3.0 s recorded or later; 0.2 s is allowed for frames lost at the ends.
    EXPECT_GE(duration, 2.8);
    // The wall time contains the 1.2 s pause, and 1.0 of it must be missing from the file: with
    // 4.6 s on the wall, the movie may last 3.6 s at most. Time spent saving also counts as wall
    // time and only loosens this limit.
    EXPECT_LE(duration, wallSeconds - 1.0) << "the pause of 1.2 s is left out of " << wallSeconds << " s";
    const QStringList boxes = movie_probe::topLevelBoxes(movie);
    ASSERT_TRUE(boxes.contains(QStringLiteral("moov")) && boxes.contains(QStringLiteral("mdat")));
    // With the index ahead of the media data, a player can start before it has read the whole
    // file.
    EXPECT_LT(boxes.indexOf(QStringLiteral("moov")), boxes.indexOf(QStringLiteral("mdat")))
        << "moov before mdat";
    for (const char* stream : {"v:0", "a:0"}) {
        const std::vector<double> times = packetTimes(movie, stream);
        // Stops here on a nearly empty stream, which would pass the checks below without proving
        // much; front() and back() also need at least one entry.
        ASSERT_GT(times.size(), 10u) << stream;
        std::vector<double> sorted = times;
        // Video packets lie in decoding order, where presentation times may step back, so a copy
        // is sorted to bring equal times next to each other.
        std::sort(sorted.begin(), sorted.end());
        const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
        EXPECT_TRUE(twice == sorted.end())
            << stream << ": a time twice: " << (twice == sorted.end() ? 0.0 : *twice) << " of "
            << times.size() << " packets, first " << times.front() << " last " << times.back();
        // Audio packets are not reordered, so their times must already rise in file order.
        // Comparing as std::string compares the text and not the pointers.
        if (std::string(stream) == "a:0") {
            EXPECT_EQ(times, sorted) << "audio times rise";
        }
    }
}

}  // namespace
}  // namespace brimvale
