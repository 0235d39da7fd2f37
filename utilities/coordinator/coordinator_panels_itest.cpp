// The coordinator with the application's panels and annotation editors, as the application wires
// them, on a real X server: what a capture puts on screen, and what the panels drive back.

#include "utilities/coordinator/coordinator_panels.h"

#include "platform/audio/audio_input_list.h"
#include "platform/display/monitor_list.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "utilities/annotation/annotation_controller.h"
#include "utilities/coordinator/annotation_window_opener.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/coordinator/desktop_backdrop_for_tests.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/panels/floating_preview.h"
#include "utilities/panels/utility_floating_panels.h"
#include "utilities/panels/utility_panel.h"
#include "utilities/recording/desktop_recording.h"
#include "utilities/recording/movie_probe_for_tests.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Draws the widget itself with `grab`, so other windows over it do not appear. Without the
// environment variable, or with a null widget, nothing happens, and the result of the save is
// ignored, so a missing folder does not fail a test.
void saveScreenshot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty() && widget != nullptr) {
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Where the world's captures come from: flat fakes, or the test desktop's own pixels.
enum class Pixels { fake, desktop };

// The coordinator world with the real floating panels and annotation editors plugged in.
class WiredCoordinator {
public:
    // The order is fixed by what each side needs: the presenter and the opener go into the world
    // first because the coordinator takes them when it is made, and the panels attach only
    // afterwards because their targets hold a reference to that coordinator. Signing in comes
    // last, with everything connected.
    explicit WiredCoordinator(Pixels pixels = Pixels::fake)
        : editors_(editorPasteboard_), opener_(editors_), panels_(inputs_) {
        testing::CoordinatorPlugins plugins;
        plugins.panels = &panels_.presenter();
        plugins.annotation = &opener_;
        std::optional<RecordingService::Dependencies> recording;
        // For desktop pixels the real screenshot service and real recording dependencies replace
        // the world's. Otherwise the pointer stays null and the optional stays empty, which keeps
        // the fakes.
        if (pixels == Pixels::desktop) {
            screenshot_ = std::make_unique<ScreenshotService>();
            plugins.screenshot = screenshot_.get();
            recording = desktopRecordingDependencies();
        }
        world_ =
            std::make_unique<testing::CoordinatorWorld>(nullptr, std::move(recording), std::move(plugins));
        panels_.attach(*world_->coordinator, world_->captureWindows);
        world_->signIn();
    }

    ~WiredCoordinator() {
        editors_.closeAllEditors();
        world_.reset();
        panels_.detach();
        finishThumbnailLoads();
    }

    testing::CoordinatorWorld& world() { return *world_; }
    UtilityFloatingPanels& panels() { return *panels_.panels(); }
    CaptureActionsTarget& captures() { return *panels_.captureActions(); }
    AnnotationController& editors() { return editors_; }

    // An area screenshot through the coordinator, answered at the selection.
    bool takeAreaScreenshot() {
        // Counting from the present size makes a repeat call work: with one item already there,
        // the wait is for two. It also waits for the coordinator to stop being busy, so the next
        // capture can start at once. If no selection asks, the result is false without the second
        // wait.
        const std::size_t before = world_->history.items().size();
        world_->coordinator->takeScreenshot(CaptureMode::area, false);
        return world_->answerSelection(testing::CoordinatorWorld::area()) && waitUntil([&] {
                   return world_->history.items().size() == before + 1 && !world_->coordinator->isBusy();
               });
    }

    // The whole first display of the test desktop, as its selection would answer.
    static CaptureTarget wholeDisplay() {
        // An empty list is reported with EXPECT, since ASSERT cannot be used in a function that
        // returns a value, and a default monitor stands in so that `front` is not called on an
        // empty vector.
        const std::vector<Monitor> monitors = readMonitors();
        EXPECT_FALSE(monitors.empty());
        const Monitor monitor = monitors.empty() ? Monitor{} : monitors.front();
        // The rectangle keeps the monitor's size and drops its position: a 1920 by 1080 monitor
        // placed at x 1280 still gives 0, 0, 1920, 1080.
        return {CaptureMode::display, monitor.id, std::nullopt,
                QRectF(QPointF(0, 0), QSizeF(monitor.geometry.size())), 1.0};
    }

private:
    // Declared first, so it is destroyed after the world, whose coordinator holds a plain pointer
    // to it. The pasteboard, the editors and the inputs likewise precede the members built from
    // them.
    std::unique_ptr<ScreenshotService> screenshot_;
    FakePasteboard editorPasteboard_;
    AnnotationController editors_;
    AnnotationWindowOpener opener_;
    FakeAudioInputList inputs_;
    CoordinatorPanels panels_;
    std::unique_ptr<testing::CoordinatorWorld> world_;
};

TEST(CoordinatorPanels, AnAreaScreenshotShowsTheFloatingPreviewLeftOutOfCaptures) {
    WiredCoordinator wired;
    ASSERT_TRUE(wired.takeAreaScreenshot());
    ASSERT_TRUE(waitUntil([&] {
        return wired.panels().preview() != nullptr && wired.panels().preview()->isVisible();
    })) << "no preview on screen";
    UtilityPanel* preview = wired.panels().preview();
    // Being in the registry is what stands in for a real capture here, because the fake pixels
    // would not show the panel anyway.
    EXPECT_TRUE(wired.world().captureWindows.contains(preview)) << "a capture would show the preview";
    EXPECT_EQ(wired.captures().captureItems().size(), 1u);
    EXPECT_EQ(wired.captures().captureOwner(), QStringLiteral("owner-1"));
    auto* card = preview->findChild<UtilityFloatingPreview*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->item().id, wired.world().history.items()[0].id);
    // The picture may arrive later than the card, so it is waited for. Its 120 by 80 pixels are
    // the size of the rectangle that the world selects by default.
    ASSERT_TRUE(waitUntil([&] { return card->image().has_value(); })) << "the preview shows no picture";
    EXPECT_EQ(card->image()->size(), QSize(120, 80));
    saveScreenshot(preview, QStringLiteral("coordinator-preview-panel.png"));

    // A second capture replaces the preview instead of stacking another.
    ASSERT_TRUE(wired.takeAreaScreenshot());
    // The old pointer is only compared, not followed, because its panel may already be gone.
    ASSERT_TRUE(waitUntil(
        [&] { return wired.panels().preview() != nullptr && wired.panels().preview() != preview; }));
    // Waited for, since the old panel may leave the registry after the new one has appeared. Two
    // entries would mean that both are still there.
    EXPECT_TRUE(waitUntil([&] { return wired.world().captureWindows.windowNumbers().size() == 1; }))
        << "the replaced preview is still registered";
}

// The panel's middle, where the screen shows the panel and not the backdrop.
QPoint shownMiddle(const UtilityPanel& panel) {
    // Waits until the pixel there differs from the backdrop by more than a tolerance of 8. The
    // point is in desktop coordinates, and callers use it to index a picture of the first display,
    // so the two agree only when that display starts at the desktop's origin.
    const QPoint middle = panel.frameGeometry().center();
    EXPECT_TRUE(waitUntil([&] {
        return !testing::nearColour(testing::pixelOnScreen(middle), testing::DesktopBackdrop::kColour, 8);
    })) << "the panel is not on screen, so leaving it out proves nothing";
    return middle;
}

// The first screenshot only serves to put a preview on screen. The second is the one examined:
// where the preview stood, it must hold the backdrop's colour.
TEST(CoordinatorPanelsOnDesktop, ADisplayScreenshotLeavesTheFloatingPreviewOut) {
    testing::DesktopBackdrop backdrop;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    WiredCoordinator wired(Pixels::desktop);
    testing::CoordinatorWorld& world = wired.world();
    world.coordinator->takeScreenshot(CaptureMode::display, false);
    ASSERT_TRUE(world.answerSelection(WiredCoordinator::wholeDisplay()));
    ASSERT_TRUE(waitUntil([&] { return world.history.items().size() == 1 && !world.coordinator->isBusy(); }))
        << world.coordinator->messageText().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] { return wired.panels().preview() != nullptr && wired.panels().preview()->isVisible(); }));
    // Measured before the second capture, because that capture brings a preview of its own and may
    // replace this panel.
    const QPoint middle = shownMiddle(*wired.panels().preview());

    world.coordinator->takeScreenshot(CaptureMode::display, false);
    ASSERT_TRUE(world.answerSelection(WiredCoordinator::wholeDisplay()));
    ASSERT_TRUE(waitUntil([&] { return world.history.items().size() == 2 && !world.coordinator->isBusy(); }))
        << world.coordinator->messageText().toStdString();
    // Index 0 is read as the newest item, here the second of two screenshots.
    const QImage saved(world.history.items()[0].url.toLocalFile());
    ASSERT_FALSE(saved.isNull());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        saved.save(QDir(QString::fromLocal8Bit(shot))
                       .filePath(QStringLiteral("display-screenshot-without-preview.png")));
    }
    // The mask drops the alpha byte, so 0xFF336699 would compare as 0x336699. The match is exact,
    // since PNG keeps colours unchanged.
    EXPECT_EQ(saved.pixel(middle) & 0xFFFFFFu, testing::DesktopBackdrop::kColour)
        << "the preview is in the screenshot";
}

TEST(CoordinatorPanelsOnDesktop, ADisplayRecordingLeavesItsControlsOut) {
    testing::DesktopBackdrop backdrop;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    WiredCoordinator wired(Pixels::desktop);
    testing::CoordinatorWorld& world = wired.world();
    // With the microphone off, and system audio already off in the world, the recording needs no
    // sound device.
    world.settings.setRecordingMicrophone(false);
    world.coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(world.answerSelection(WiredCoordinator::wholeDisplay()));
    ASSERT_TRUE(waitUntil([&] {
        return wired.panels().preparation() != nullptr && wired.panels().preparation()->isVisible();
    })) << "no preparation panel";
    auto* start = wired.panels().preparation()->findChild<QAbstractButton*>(
        QStringLiteral("utilityRecordingPreparation.start"));
    ASSERT_NE(start, nullptr);
    start->click();
    ASSERT_TRUE(waitUntil([&] { return world.recorder->phase() == RecordingPhase::recording; },
                          std::chrono::seconds(20)))
        << world.coordinator->messageText().toStdString();
    UtilityPanel* controls = wired.panels().controls();
    ASSERT_NE(controls, nullptr);
    const QPoint middle = shownMiddle(*controls);
    // Counts recorded time, not time on the clock. If the controls are seen at 0.2, the stop comes
    // at 1.7 or later, so the frame taken at second 1 exists.
    const double until = world.recorder->elapsed() + 1.5;
    ASSERT_TRUE(waitUntil([&] { return world.recorder->elapsed() >= until; }, std::chrono::seconds(20)));

    controls->findChild<QAbstractButton*>(QStringLiteral("recordingControls.stop"))->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            // An idle recorder is not enough: the coordinator may still be finishing the file, and
            // the history is read right after this.
            return world.recorder->phase() == RecordingPhase::idle &&
                   !world.coordinator->isFinishingRecording();
        },
        std::chrono::seconds(30)));
    ASSERT_EQ(world.history.items().size(), 1u) << world.coordinator->messageText().toStdString();
    const QString movie = world.history.items()[0].url.toLocalFile();
    const QString frame = world.folder.filePath(QStringLiteral("frame.png"));
    // `-ss 1` before the input seeks one second in, and `-frames:v 1` writes the single frame
    // found there as a picture.
    movie_probe::runTool(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-ss"), QStringLiteral("1"),
         QStringLiteral("-i"), movie, QStringLiteral("-frames:v"), QStringLiteral("1"), frame});
    const QImage picture(frame);
    ASSERT_FALSE(picture.isNull()) << "ffmpeg gave no frame of " << movie.toStdString();
    // Equal sizes mean that the frame was not scaled, so a screen point can be used as a pixel
    // position in it.
    ASSERT_EQ(picture.size(), readMonitors().front().geometry.size());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        picture.save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("display-recording-frame.png")));
    }
    // H.264 moves flat colours by a few steps.
    EXPECT_TRUE(testing::nearColour(picture.pixel(middle), testing::DesktopBackdrop::kColour, 16))
        << "the controls are in the movie: " << std::hex << picture.pixel(middle);
}

// The movie starts once the preparation panel has left the screen: its first frame, which is the
// recording's thumbnail too, shows what the panel covered, not the panel nor a black box.
TEST(CoordinatorPanelsOnDesktop, ARecordingsFirstFrameShowsWhatThePreparationPanelCovered) {
    testing::DesktopBackdrop backdrop;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
    WiredCoordinator wired(Pixels::desktop);
    testing::CoordinatorWorld& world = wired.world();
    world.settings.setRecordingMicrophone(false);
    world.settings.setRecordingSystemAudio(false);
    world.settings.setRecordingDelay(0);
    world.coordinator->startRecording(CaptureMode::display);
    ASSERT_TRUE(world.answerSelection(WiredCoordinator::wholeDisplay()));
    ASSERT_TRUE(waitUntil([&] {
        return wired.panels().preparation() != nullptr && wired.panels().preparation()->isVisible();
    })) << "no preparation panel";
    // The point is noted while the panel is still up, because the click takes it off the screen.
    const QPoint covered = shownMiddle(*wired.panels().preparation());
    wired.panels()
        .preparation()
        ->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start"))
        ->click();
    ASSERT_TRUE(waitUntil([&] { return world.recorder->phase() == RecordingPhase::recording; },
                          std::chrono::seconds(20)))
        << world.coordinator->messageText().toStdString();
    const double until = world.recorder->elapsed() + 1.0;
    ASSERT_TRUE(waitUntil([&] { return world.recorder->elapsed() >= until; }, std::chrono::seconds(20)));
    wired.panels().controls()->findChild<QAbstractButton*>(QStringLiteral("recordingControls.stop"))->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return world.recorder->phase() == RecordingPhase::idle &&
                   !world.coordinator->isFinishingRecording();
        },
        std::chrono::seconds(30)));
    ASSERT_EQ(world.history.items().size(), 1u) << world.coordinator->messageText().toStdString();
    const QString movie = world.history.items()[0].url.toLocalFile();
    const QString frame = world.folder.filePath(QStringLiteral("first-frame.png"));
    // Without `-ss`, unlike the test above, ffmpeg writes the very first frame of the movie.
    movie_probe::runTool(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), movie,
                          QStringLiteral("-frames:v"), QStringLiteral("1"), frame});
    const QImage picture(frame);
    ASSERT_FALSE(picture.isNull()) << "ffmpeg gave no frame of " << movie.toStdString();
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        picture.save(
            QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("display-recording-first-frame.png")));
    }
    EXPECT_TRUE(testing::nearColour(picture.pixel(covered), testing::DesktopBackdrop::kColour, 16))
        << "the first frame shows " << std::hex << picture.pixel(covered) << " where the panel was";
}

// A user who chose to record the system audio, on a desktop without a sound server, learns so
// before a countdown, in words that say what to change.
TEST(CoordinatorPanelsOnDesktop, WithoutASoundServerARecordingOfTheSystemAudioStopsBeforeItsCountdown) {
    // Kept as the raw result because a null array means that the variable was unset, while an
    // empty one means that it was set to nothing. The end of the test needs the difference.
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/brimvale-no-sound-server");
    {
        // Built after the variable changes, and destroyed at the closing brace before the variable
        // is put back, so the coordinator spends its whole life without a sound server.
        WiredCoordinator wired(Pixels::desktop);
        testing::CoordinatorWorld& world = wired.world();
        world.settings.setRecordingSystemAudio(true);
        world.settings.setRecordingMicrophone(false);
        // A delay of 3 gives the countdown a reason to appear. With the world's default of 0,
        // finding no countdown would prove nothing.
        world.settings.setRecordingDelay(3);
        world.coordinator->startRecording(CaptureMode::display);
        ASSERT_TRUE(world.answerSelection(WiredCoordinator::wholeDisplay()));
        ASSERT_TRUE(waitUntil([&] { return wired.panels().preparation() != nullptr; }))
            << "no preparation panel";
        wired.panels()
            .preparation()
            ->findChild<QAbstractButton*>(QStringLiteral("utilityRecordingPreparation.start"))
            ->click();
        ASSERT_TRUE(waitUntil([&] { return !world.coordinator->isBusy(); }, std::chrono::seconds(10)));
        EXPECT_EQ(world.coordinator->messageText(),
                  QStringLiteral("No sound server answers. Turn off System audio to record without sound."));
        EXPECT_EQ(wired.panels().countdown(), nullptr) << "the countdown ran first";
        EXPECT_EQ(wired.panels().controls(), nullptr);
        EXPECT_EQ(world.recorder->phase(), RecordingPhase::idle);
    }
    // Setting an unset variable to an empty value would not be the same, so it is removed instead.
    if (saved.isNull()) {
        qunsetenv("PULSE_SERVER");
    } else {
        qputenv("PULSE_SERVER", saved);
    }
}

TEST(CoordinatorPanels, ARecordingAsksInThePreparationPanelAndStopsFromItsControls) {
    WiredCoordinator wired;
    testing::CoordinatorWorld& world = wired.world();
    world.coordinator->startRecording(CaptureMode::area);
    ASSERT_TRUE(world.answerSelection(testing::CoordinatorWorld::area()));

    ASSERT_TRUE(waitUntil([&] {
        return wired.panels().preparation() != nullptr && wired.panels().preparation()->isVisible();
    })) << "no preparation panel";
    saveScreenshot(wired.panels().preparation(), QStringLiteral("coordinator-preparation-panel.png"));
    auto* start = wired.panels().preparation()->findChild<QAbstractButton*>(
        QStringLiteral("utilityRecordingPreparation.start"));
    ASSERT_NE(start, nullptr);
    start->click();

    ASSERT_TRUE(waitUntil([&] { return world.recorder->phase() == RecordingPhase::recording; },
                          std::chrono::seconds(20)))
        << world.coordinator->messageText().toStdString();
    // Fetched once the recorder runs. After the stop the same getter must return null, so this
    // pointer is not used again.
    UtilityPanel* controls = wired.panels().controls();
    ASSERT_NE(controls, nullptr) << "no recording controls";
    EXPECT_TRUE(controls->isVisible());
    EXPECT_TRUE(world.captureWindows.contains(controls)) << "the recording would show its own controls";
    saveScreenshot(controls, QStringLiteral("coordinator-recording-controls.png"));

    auto* stop = controls->findChild<QAbstractButton*>(QStringLiteral("recordingControls.stop"));
    ASSERT_NE(stop, nullptr);
    stop->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return world.recorder->phase() == RecordingPhase::idle &&
                   !world.coordinator->isFinishingRecording();
        },
        std::chrono::seconds(30)));
    // Checked at once, without a wait: the controls must be gone by the time the coordinator
    // reports that it has finished.
    EXPECT_EQ(wired.panels().controls(), nullptr) << "the controls stay after the recording";
    ASSERT_EQ(world.history.items().size(), 1u) << world.coordinator->messageText().toStdString();
    EXPECT_EQ(world.history.items()[0].kind, UtilityMediaKind::recording);
    EXPECT_TRUE(QFileInfo::exists(world.history.items()[0].url.toLocalFile()));
}

TEST(CoordinatorPanels, AnnotatingFromTheHistoryOpensTheEditorWhoseSaveFilesTheEditedScreenshot) {
    WiredCoordinator wired;
    ASSERT_TRUE(wired.takeAreaScreenshot());
    // Made without a parent, so the test owns the list through the unique pointer.
    std::unique_ptr<QWidget> list(wired.captures().makeHistoryList(UtilityMediaKind::screenshot, nullptr));
    list->resize(700, 400);
    list->show();
    QAbstractButton* annotate = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up afresh on each pass, because the row may not exist yet when the list is first
        // shown.
        annotate = list->findChild<QAbstractButton*>(QStringLiteral("annotateCapture"));
        return annotate != nullptr;
    })) << "the history row has no annotate action";
    annotate->click();
    // The click opens the session before it returns, so the count is checked without a wait.
    ASSERT_EQ(wired.editors().sessions().size(), 1u) << "no editor opened";
    // Borrowed from the controller, which owns the session. After the save the session goes away,
    // so the pointer must not be used beyond that call.
    UtilityAnnotationEditorSession* editor = wired.editors().sessions().begin()->second.get();
    ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));

    editor->save();
    ASSERT_TRUE(waitUntil([&] { return wired.world().history.items().size() == 2; }))
        << wired.world().coordinator->messageText().toStdString();
    const QDir shots(QDir(wired.world().storageRoot()).filePath(QStringLiteral("Screenshot")));
    const QStringList files = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    // Two files show that the edited picture was saved beside the screenshot and did not overwrite
    // it.
    EXPECT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const QString edited = wired.world().history.items()[0].url.toLocalFile();
    EXPECT_EQ(QImage(edited).size(), QSize(120, 80)) << edited.toStdString();
    EXPECT_TRUE(waitUntil([&] { return wired.editors().sessions().empty(); }))
        << "the editor stays open after saving";
}

}  // namespace
}  // namespace brimvale
