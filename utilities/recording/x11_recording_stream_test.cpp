/*
 * Runs the whole recording service against a test X server and checks the exported movies with
 * movie_probe. The fixture connects the service to the real content reader, writer, screen stream
 * and export, all on the test screen's display. A helper records a target while it keeps painting
 * the screen, then returns the finished output. The tests cover a display and an area recorded
 * with a window left out, and a target window that does not exist.
 */
#include "utilities/recording/x11_recording_stream.h"

#include "core/run_sync.h"
#include "platform/capture/x11_test_screen.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_export.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_service.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The service over a server of its own, recording what the screen shows.
class RecordingOnX : public ::testing::Test {
protected:
    RecordingOnX() {
        RecordingService::Dependencies dependencies;
        // Copied by value into the callbacks, so they name the test server's display and not the
        // one in the environment.
        const QByteArray display = screen_.displayName();
        dependencies.content = [display]() -> QCoro::Task<RecordingContent> {
            RecordingContent content = readX11RecordingContent(display);
            co_return content;
        };
        dependencies.makeWriter = [](RecordingWriter::Options options) {
            return RecordingWriter::create(std::move(options));
        };
        dependencies.makeScreenStream = [display](const ScreenStreamSetup& setup,
                                                  std::shared_ptr<RecordingWriter> writer) {
            return makeX11ScreenStream(setup, std::move(writer), display);
        };
        dependencies.exportMovie = [](QString raw, QString output) { return exportRecording(raw, output); };
        service_ = std::make_unique<RecordingService>(std::move(dependencies));
    }

    ~RecordingOnX() override {
        // A test that stops halfway can leave a recording active; it is ended here while the
        // service and the screen still exist.
        if (isActive(service_->phase())) {
            try {
                runSync(service_->finish(true));
            } catch (...) {
            }
        }
    }

    RecordingOutput record(const CaptureTarget& target, std::vector<std::uint32_t> excluded = {}) {
        RecordingRequest request;
        request.target = target;
        // No system audio is set up in the dependencies above, so the request must not ask for it.
        request.capturesSystemAudio = false;
        request.framesPerSecond = 10;
        runSync(service_->start(request, folder_.path(), std::move(excluded)));
        int shade = 0;
        // Something moves on screen until half a second is recorded.
        while (service_->elapsed() < 0.5) {
            // The colour steps through eight multiples, so each fill differs from the one before
            // and gives the source a change to report. The square lies inside both recorded
            // regions.
            screen_.fill(QRect(100, 100, 200, 200), 0x102030 * (++shade % 8));
            // Runs the event loop while waiting, so work posted to the main thread goes on.
            QTest::qWait(50);
        }
        const std::optional<RecordingOutput> output = runSync(service_->finish(false));
        EXPECT_TRUE(output);
        // The check above does not stop the function, so an empty result is replaced by a default
        // output instead of being dereferenced.
        return output.value_or(RecordingOutput());
    }

    // Declared first and therefore destroyed last: the X server must outlast the service that
    // records from it.
    X11TestScreen screen_{QSize(800, 600)};
    QTemporaryDir folder_;
    std::unique_ptr<RecordingService> service_;
};

TEST_F(RecordingOnX, ADisplayAndAnAreaBecomeH264MoviesOfTheirSize) {
    const RecordingContent content = readX11RecordingContent(screen_.displayName());
    ASSERT_FALSE(content.displays.empty());
    struct Case {
        CaptureMode mode;
        QRectF rect;
        QSize expected;
    };
    const Case cases[] = {
        {CaptureMode::display, QRectF(0, 0, 800, 600), QSize(800, 600)},
        {CaptureMode::area, QRectF(50, 60, 301, 201), QSize(300, 200)},
    };
    for (const Case& c : cases) {
        CaptureTarget target;
        target.mode = c.mode;
        target.displayID = content.displays[0].id;
        target.rect = c.rect;
        // Leaving out a window makes both cases take the composed source and not the direct screen
        // read. The window at (500, 400) lies outside the area of the second case.
        const RecordingOutput output = record(target, {screen_.addWindow(QRect(500, 400, 100, 100), 0xff0000)});
        const QJsonArray streams = movie_probe::streamsOf(output.path);
        // A single stream means that no audio track was added.
        ASSERT_EQ(streams.size(), 1);
        const QJsonObject video = streams[0].toObject();
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
        // The odd area of 301 by 201 must come out as 300 by 200, the next even size down.
        EXPECT_EQ(QSize(video.value(QStringLiteral("width")).toInt(), video.value(QStringLiteral("height")).toInt()),
                  c.expected);
        EXPECT_GE(output.duration, 0.5);
        // The service must be idle again, as the next case starts another recording on it.
        EXPECT_EQ(service_->phase(), RecordingPhase::idle);
    }
}

TEST_F(RecordingOnX, AMissingWindowIsRefusedAndLeavesNothing) {
    const RecordingContent content = readX11RecordingContent(screen_.displayName());
    ASSERT_FALSE(content.displays.empty());
    CaptureTarget target;
    target.mode = CaptureMode::window;
    // A real display is given, so the window is the only part of the target that cannot be found.
    target.displayID = content.displays[0].id;
    target.windowID = 0x7ffffff;  // no such window: without a window manager nothing is listed
    target.rect = QRectF(0, 0, 100, 100);
    RecordingRequest request;
    request.target = target;
    request.capturesSystemAudio = false;
    // The error must come from the start itself, before any finish is called.
    EXPECT_THROW(runSync(service_->start(request, folder_.path(), {})), RecordingError);
    EXPECT_EQ(service_->phase(), RecordingPhase::failed);
    // Only folders are listed: a refused start may not leave a subfolder behind in the output
    // folder.
    EXPECT_TRUE(QDir(folder_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace brimvale
