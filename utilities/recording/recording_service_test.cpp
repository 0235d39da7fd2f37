/*
 * Runs a RecordingService with fake screen and audio streams but with the writer from
 * RecordingWriter::create and the export from exportRecording, so the tests can check the files
 * left on disk. The dependencies that need a script or a log share one Platform object: a test
 * sets its fields to choose what fails or waits, then reads its counters and events. The fake
 * streams hand their picture or failure to the writer on the writer's queue. Most calls are driven
 * to their end by runSync; where a test must act while a call is suspended, it launches the call
 * and turns the event loop until a flag is set.
 */
#include "utilities/recording/recording_service.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "core/signal_or_gone.h"
#include "platform/dispatch/main_thread.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_error.h"
#include "utilities/recording/recording_export.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <time.h>

#include <memory>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// Adds both parts of the timespec, so 5 s and 250,000,000 ns give 5.25 s. The monotonic clock does
// not jump when the wall clock is set, which keeps picture times in order.
RecordingWriter::Time monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// What the fake platform did and what it answers; shared with the fakes it makes.
struct Platform : QObject {
    Q_OBJECT

public:
    RecordingContent content;
    bool screenAccess = true;
    bool holdContent = false;  // the next fetch waits for release()
    int contentFetches = 0;
    // Counts attempts, including those that exportFails makes throw.
    int exports = 0;
    bool exportFails = false;
    bool audioReportsLoss = false;  // the system audio stream fails while it starts
    std::vector<std::vector<std::uint32_t>> excludedUpdates;
    // Both fake streams append here, so the list also shows the order between screen and audio.
    std::vector<QString> events;
    // Empty until a screen stream is asked for, so a value also proves that a start got that far.
    std::optional<ScreenStreamSetup> screenSetup;

    // A signal is not remembered: a release with nobody waiting is lost, so the wait must have
    // begun before this is called.
    void release() { Q_EMIT released(); }
    // The test's platform outlives every stream and fetch that waits here.
    QCoro::Task<> untilReleased() { co_await signalOrGone(this, &Platform::released); }

Q_SIGNALS:
    void released();
};

// Delivers one picture of the recording's size when started, as a still screen would.
class FakeStream : public RecordingStream {
public:
    FakeStream(Platform& platform, QString name, std::shared_ptr<RecordingWriter> writer, QSize size)
        : platform_(platform), name_(std::move(name)), writer_(std::move(writer)), size_(size) {}

    QCoro::Task<> startCapture() override {
        platform_.events.push_back(name_ + QStringLiteral(" start"));
        // An invalid size marks the audio stream: the fixture passes it QSize(), which is -1 × -1,
        // while the screen stream gets the output size of its setup.
        if (!size_.isValid() && platform_.audioReportsLoss) {
            const std::shared_ptr<RecordingWriter> writer = writer_;
            // The sync call returns once the block has run on the writer's queue, so the loss has
            // been reported before the release below is posted.
            writer->queue().sync([writer] { writer->streamStopped(QStringLiteral("The audio device went away.")); });
            // Posted after the writer's report, so the service has handled it when this arrives.
            Platform* platform = &platform_;
            // Posting, instead of releasing here, lets the wait on the next line begin first. The
            // lambda holds the platform and not this stream, so it does not depend on the stream's
            // lifetime.
            runOnMain([platform] { platform->release(); });
            co_await platform->untilReleased();
        }
        if (size_.isValid()) {
            VideoPicture picture;
            picture.size = size_;
            // Four bytes a pixel without padding: a 200 × 100 picture has a stride of 800 and
            // 80,000 bytes.
            picture.stride = size_.width() * 4;
            picture.pixels = QByteArray(picture.stride * size_.height(), '\x60');
            const std::shared_ptr<RecordingWriter> writer = writer_;
            writer->queue().sync([writer, picture] { writer->appendPicture(picture, monotonicNow()); });
        }
        co_return;
    }
    // Logged even for a stream that never started, which the interrupted start relies on to see
    // that both are stopped.
    QCoro::Task<> stopCapture() override {
        platform_.events.push_back(name_ + QStringLiteral(" stop"));
        co_return;
    }
    QCoro::Task<> updateExcludedWindows(std::vector<std::uint32_t> windowIDs) override {
        platform_.excludedUpdates.push_back(windowIDs);
        co_return;
    }

private:
    Platform& platform_;
    QString name_;
    std::shared_ptr<RecordingWriter> writer_;
    QSize size_;
};

class RecordingServiceTest : public ::testing::Test {
protected:
    // The two displays stand side by side, 7 from x = 0 to 640 and 9 from 640 to 960, so an area
    // on display 9 shows whether its coordinates are made relative to the display. Window 102
    // exists but is not on screen. makeMicrophone stays empty, so a test that records a microphone
    // must set it first; calling an empty std::function throws.
    RecordingServiceTest() {
        platform_.content.displays = {{7, QRectF(0, 0, 640, 480)}, {9, QRectF(640, 0, 320, 240)}};
        platform_.content.windows = {{101, true}, {102, false}, {103, true}};
        RecordingService::Dependencies dependencies;
        Platform* platform = &platform_;
        dependencies.screenAccess = [platform] { return platform->screenAccess; };
        dependencies.microphoneAccess = []() -> QCoro::Task<bool> { co_return true; };
        // A coroutine lambda reads its captures from the closure, even after a suspension. The
        // closure therefore has to live, inside the service's dependencies, until the fetch has
        // ended.
        dependencies.content = [platform]() -> QCoro::Task<RecordingContent> {
            ++platform->contentFetches;
            if (platform->holdContent) {
                // Cleared before the wait, so one fetch is held and later ones, such as those of
                // the target check, pass straight through.
                platform->holdContent = false;
                co_await platform->untilReleased();
            }
            RecordingContent content = platform->content;  // co_return would move the original away
            co_return content;
        };
        dependencies.makeWriter = [](RecordingWriter::Options options) {
            return RecordingWriter::create(std::move(options));
        };
        dependencies.makeScreenStream = [platform](const ScreenStreamSetup& setup,
                                                   std::shared_ptr<RecordingWriter> writer) {
            platform->screenSetup = setup;
            return std::unique_ptr<RecordingStream>(
                std::make_unique<FakeStream>(*platform, QStringLiteral("screen"), std::move(writer), setup.outputSize));
        };
        dependencies.makeAudioStream = [platform](std::uint32_t, std::shared_ptr<RecordingWriter> writer) {
            return std::unique_ptr<RecordingStream>(
                std::make_unique<FakeStream>(*platform, QStringLiteral("audio"), std::move(writer), QSize()));
        };
        dependencies.exportMovie = [platform](QString raw, QString output) -> QCoro::Task<> {
            ++platform->exports;
            if (platform->exportFails) {
                throw Error(QStringLiteral("The disk is full."));
            }
            co_await exportRecording(raw, output);
        };
        // Far below the default 750 ms, so the tests that lose a window or display see it soon.
        dependencies.monitorInterval = 20ms;
        service_ = std::make_unique<RecordingService>(std::move(dependencies));
    }

    ~RecordingServiceTest() override {
        // Nothing of a recording may outlive the test.
        if (isActive(service_->phase())) {
            // The service still exists here, because members are destroyed after this body. An
            // exception leaving a destructor would end the whole test program, so a failed discard
            // is swallowed.
            try {
                runSync(service_->finish(true));
            } catch (...) {
            }
        }
    }

    // The defaults describe a valid recording on display 7. System audio is off, so a test that
    // wants the audio stream has to ask for it.
    static RecordingRequest request(CaptureMode mode, QRectF rect = QRectF(0, 0, 320, 240),
                                    std::uint32_t display = 7, std::optional<std::uint32_t> window = std::nullopt) {
        RecordingRequest request;
        request.target.mode = mode;
        request.target.displayID = display;
        request.target.windowID = window;
        request.target.rect = rect;
        request.capturesSystemAudio = false;
        request.framesPerSecond = 10;
        return request;
    }

    void start(const RecordingRequest& request, std::vector<std::uint32_t> excluded = {}) {
        runSync(service_->start(request, folder_.path(), std::move(excluded)));
    }

    // Gives nothing when the start succeeds, which compares unequal to any expected kind.
    // Exceptions of other types pass through and fail the test.
    std::optional<RecordingError::Kind> startFailure(const RecordingRequest& request) {
        try {
            start(request);
        } catch (const RecordingError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    // Names only, not paths. A recording gets a folder of its own below folder_, so an empty list
    // means that a failed start left none.
    QStringList recordingFolders() const {
        return QDir(folder_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder_;
    Platform platform_;
    // Declared last and so destroyed first: the service and its streams point into platform_ and
    // write below folder_.
    std::unique_ptr<RecordingService> service_;
};

TEST_F(RecordingServiceTest, KeepsARecordingAsMpeg4AloneInItsFolder) {
    RecordingRequest asked = request(CaptureMode::area, QRectF(650, 10, 200, 100.5), 9);
    asked.capturesSystemAudio = true;
    start(asked, {103, 555});
    EXPECT_EQ(service_->phase(), RecordingPhase::recording);
    ASSERT_TRUE(platform_.screenSetup);
    // Display 9 begins at x = 640, so 650 becomes 10 while y stays 10. The height of 100.5 is kept
    // in the source area but gives 100 output pixels.
    EXPECT_EQ(platform_.screenSetup->sourceRect, QRectF(10, 10, 200, 100.5));
    EXPECT_EQ(platform_.screenSetup->outputSize, QSize(200, 100));
    EXPECT_EQ(platform_.screenSetup->excludedWindowIDs, (std::vector<std::uint32_t>{103, 555}))
        << "windows the window manager does not list are left out too";
    EXPECT_EQ(platform_.events, (std::vector<QString>{"audio start", "screen start"}))
        << "the screen starts last";

    // Unlike other refusals, this one must not move the phase to failed, since the first recording
    // is still running.
    EXPECT_EQ(startFailure(asked), RecordingError::Kind::alreadyRecording);
    EXPECT_EQ(service_->phase(), RecordingPhase::recording);

    // Waiting this way turns the event loop, without which the service's timers cannot fire.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service_->elapsed() > 0; }, 10000)) << "the elapsed time runs";
    service_->resume();
    EXPECT_EQ(service_->phase(), RecordingPhase::recording) << "resume while recording does nothing";
    service_->pause();
    // Pauses do not nest: after two of them, a single resume is enough.
    service_->pause();
    EXPECT_EQ(service_->phase(), RecordingPhase::paused);
    service_->resume();
    EXPECT_EQ(service_->phase(), RecordingPhase::recording);

    const std::optional<RecordingOutput> output = runSync(service_->finish(false));
    ASSERT_TRUE(output);
    EXPECT_EQ(service_->phase(), RecordingPhase::idle);
    EXPECT_EQ(output->pixelSize, QSizeF(200, 100));
    EXPECT_EQ(service_->elapsed(), output->duration) << "the elapsed time ends as the movie's length";
    EXPECT_EQ(QFileInfo(output->path).fileName(), QStringLiteral("Recording.mp4"));
    // Listing the folder, instead of only looking for the movie, shows that the raw Capture.mov is
    // gone.
    EXPECT_EQ(QDir(QFileInfo(output->path).path()).entryList(QDir::Files), QStringList{"Recording.mp4"});
    EXPECT_EQ(movie_probe::codecsOf(output->path).value(0), QStringLiteral("h264"));
    EXPECT_EQ(platform_.events.back(), QStringLiteral("audio stop"));

    EXPECT_EQ(runSync(service_->finish(false)), std::nullopt) << "finishing when idle does nothing";
    EXPECT_EQ(platform_.exports, 1);
}

TEST_F(RecordingServiceTest, RefusedStartsLeaveNothingBehind) {
    struct Case {
        const char* what;
        RecordingRequest request;
        RecordingError::Kind expected;
    };
    // The numbers sit just past the limits. An area from 641 with width 320 ends at 961, one point
    // beyond display 9's edge at 960. The area from 700 to 700.5 lies inside the display but is
    // under one point wide, hence a different error. Window 102 is listed but off screen, while
    // 404 is not listed at all.
    const Case cases[] = {
        {"unknown display", request(CaptureMode::display, QRectF(0, 0, 320, 240), 8),
         RecordingError::Kind::targetUnavailable},
        {"window not on screen", request(CaptureMode::window, QRectF(0, 0, 100, 100), 7, 102),
         RecordingError::Kind::targetUnavailable},
        {"window gone", request(CaptureMode::window, QRectF(0, 0, 100, 100), 7, 404),
         RecordingError::Kind::targetUnavailable},
        {"window without an id", request(CaptureMode::window), RecordingError::Kind::targetUnavailable},
        {"area beyond the display edge", request(CaptureMode::area, QRectF(641, 0, 320, 240), 9),
         RecordingError::Kind::targetUnavailable},
        {"area half a point wide", request(CaptureMode::area, QRectF(700, 0, 0.5, 240), 9),
         RecordingError::Kind::unsupportedResolution},
    };
    // The cases share one service, so from the second on, each start begins in the failed phase.
    for (const Case& c : cases) {
        EXPECT_EQ(startFailure(c.request), c.expected) << c.what;
        EXPECT_EQ(service_->phase(), RecordingPhase::failed) << c.what;
        EXPECT_TRUE(recordingFolders().isEmpty()) << c.what;
    }

    platform_.screenAccess = false;
    // The request itself is valid, so the missing permission alone can refuse it.
    EXPECT_EQ(startFailure(request(CaptureMode::display)), RecordingError::Kind::screenPermissionDenied);
    EXPECT_EQ(service_->phase(), RecordingPhase::failed) << "the phase stays as it was";
    platform_.screenAccess = true;
    start(request(CaptureMode::window, QRectF(0, 0, 100, 100), 7, 101));
    EXPECT_EQ(service_->phase(), RecordingPhase::recording) << "a start from failed works as from idle";
}

TEST_F(RecordingServiceTest, FinishingWhilePreparingDiscardsAndCancelsTheStart) {
    // Parks the start inside its content fetch, which keeps the service in the preparing phase for
    // as long as the test needs.
    platform_.holdContent = true;
    std::exception_ptr startError;
    bool started = false;
    // The coroutine uses this closure and the locals it refers to, so the test waits for started
    // before they go out of scope.
    auto starting = [&]() -> QCoro::Task<> {
        try {
            co_await service_->start(request(CaptureMode::display), folder_.path(), {});
        } catch (...) {
            startError = std::current_exception();
        }
        started = true;
    };
    launch(starting(), [](std::exception_ptr) {});
    EXPECT_EQ(service_->phase(), RecordingPhase::preparing);
    EXPECT_EQ(startFailure(request(CaptureMode::display)), RecordingError::Kind::alreadyRecording);

    // Nothing has been recorded yet, so even a finish that asks to keep yields no output. It
    // returns while the start is still suspended.
    EXPECT_EQ(runSync(service_->finish(false)), std::nullopt);
    EXPECT_EQ(service_->phase(), RecordingPhase::idle);
    // The held start now wakes in a service that is already idle. It has to throw, and must
    // neither record nor set the phase to failed.
    platform_.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 10000));
    ASSERT_TRUE(startError);
    EXPECT_THROW(std::rethrow_exception(startError), CancellationError);
    EXPECT_EQ(service_->phase(), RecordingPhase::idle);
    EXPECT_TRUE(recordingFolders().isEmpty());
}

TEST_F(RecordingServiceTest, AnInterruptionWhilePreparingFailsTheStart) {
    platform_.audioReportsLoss = true;
    RecordingRequest asked = request(CaptureMode::display);
    asked.capturesSystemAudio = true;
    try {
        start(asked);
        FAIL() << "the start went on after its stream failed";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::media);
        EXPECT_EQ(error.message(), QStringLiteral("Could not finish the recording. The audio device went away."));
        // No path is offered because the folder is removed with the failed start.
        EXPECT_FALSE(error.recoveryPath());
    }
    EXPECT_EQ(service_->phase(), RecordingPhase::failed);
    EXPECT_TRUE(recordingFolders().isEmpty());
    EXPECT_EQ(platform_.events, (std::vector<QString>{"audio start", "screen stop", "audio stop"}))
        << "the screen never started, and both streams are stopped";
}

TEST_F(RecordingServiceTest, OverlappingFinishesShareOneStop) {
    start(request(CaptureMode::display));
    std::optional<RecordingOutput> second;
    bool secondDone = false;
    auto finishing = [&]() -> QCoro::Task<> {
        second = co_await service_->finish(true);
        secondDone = true;
    };
    const std::optional<RecordingOutput> first = [&] {
        // A QCoro task begins running when its function is called, so this finish is under way
        // before the second one is launched. Its wish to keep the recording decides for both
        // callers.
        auto firstTask = service_->finish(false);
        launch(finishing(), [](std::exception_ptr) {});
        return runSync(std::move(firstTask));
    }();
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondDone; }, 10000));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second) << "the second caller's discard does not start a second stop";
    EXPECT_EQ(second->path, first->path);
    EXPECT_EQ(platform_.exports, 1);
    EXPECT_EQ(std::count(platform_.events.begin(), platform_.events.end(), QStringLiteral("screen stop")), 1);
}

TEST_F(RecordingServiceTest, AFailedConversionKeepsTheRawMovie) {
    platform_.exportFails = true;
    start(request(CaptureMode::display));
    try {
        runSync(service_->finish(false));
        FAIL() << "the conversion failed";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.kind(), RecordingError::Kind::media);
        // Here a raw movie exists when the failure comes, so the error carries its path, and the
        // message ends with that path on a line of its own.
        ASSERT_TRUE(error.recoveryPath());
        EXPECT_TRUE(QFileInfo::exists(*error.recoveryPath()));
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("\nYour temporary recording is kept at: ") +
                                             *error.recoveryPath()));
    }
    EXPECT_EQ(service_->phase(), RecordingPhase::failed);
}

TEST_F(RecordingServiceTest, ALostWindowEndsTheRecordingAndKeepsIt) {
    start(request(CaptureMode::window, QRectF(0, 0, 100, 100), 7, 101));
    // The next target check finds window 101 off screen. No onInterruption is set, so the service
    // finishes the recording by itself.
    platform_.content.windows[0].onScreen = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return service_->phase() == RecordingPhase::idle; }, 20000));
    // Looking right after the phase turns idle relies on the export and the clean-up being done by
    // then.
    const QStringList folders = recordingFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QDir(folder_.filePath(folders[0])).entryList(QDir::Files), QStringList{"Recording.mp4"});
}

TEST_F(RecordingServiceTest, OnlyTheFirstInterruptionReachesTheOwner) {
    std::vector<QString> messages;
    // With a handler set, the service reports the loss and leaves the finish to its owner, so the
    // recording is still running at the end.
    service_->onInterruption = [&](const QString& message) { messages.push_back(message); };
    start(request(CaptureMode::display));
    platform_.content.displays.erase(platform_.content.displays.begin());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 20000));
    // Compared at the end to show that the content was fetched again after the first report,
    // without a second message.
    const int fetches = platform_.contentFetches;
    runSync(service_->updateExcludedWindows({101}));  // fails to find the display: nothing more
    EXPECT_EQ(messages, std::vector<QString>{
                            "The recorded window or display is no longer available. Saving the recording."});
    EXPECT_EQ(service_->phase(), RecordingPhase::recording) << "the owner decides";
    EXPECT_GT(platform_.contentFetches, fetches);
}

TEST_F(RecordingServiceTest, ExcludedWindowsReachARunningDisplayRecording) {
    start(request(CaptureMode::display), {101});
    // The whole list is handed on in its order, with 404, which is not among the listed windows.
    runSync(service_->updateExcludedWindows({103, 404, 101}));
    ASSERT_EQ(platform_.excludedUpdates.size(), 1u);
    EXPECT_EQ(platform_.excludedUpdates[0], (std::vector<std::uint32_t>{103, 404, 101}));
    // Ended first because a second start would be refused while this recording runs.
    runSync(service_->finish(true));

    start(request(CaptureMode::window, QRectF(0, 0, 100, 100), 7, 101));
    runSync(service_->updateExcludedWindows({103}));
    // The log is not cleared between the recordings, so the one entry is still that of the display
    // recording.
    EXPECT_EQ(platform_.excludedUpdates.size(), 1u) << "a window recording shows that window alone anyway";
}

}  // namespace
}  // namespace brimvale

#include "recording_service_test.moc"
