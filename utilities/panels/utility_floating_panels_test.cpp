/*
 * Drives the capture tools' floating panels through UtilityFloatingPanels and checks where they
 * appear, when they close, what the window registry holds and how each waiting coroutine ends. The
 * fixture supplies the surroundings: two side-by-side screens, a pointer fixed at (10, 10), fakes
 * that stand in for the coordinator, and a timer that fires only when a test moves it. Coroutines
 * are started with launch and report through flags, which the tests poll with waitUntil; a step
 * that takes effect at once is checked without waiting. The last two tests cover the media
 * windows, one of them with a clip made by ffmpeg.
 */
#include "utilities/panels/utility_floating_panels.h"

#include "core/cancellable_sleep.h"
#include "core/cancellation_token.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "utilities/history/capture_thumbnail.h"
#include "utilities/panels/floating_preview.h"
#include "utilities/panels/media_backend_for_tests.h"
#include "utilities/panels/media_window.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/panels/recording_preparation.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/panels/utility_panel.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/settings/utilities_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using namespace panel_test;
using brimvale::testing::waitUntil;

// The preview's auto-close as a clock the test moves by hand.
struct FakeClock {
    // Shared by the pending list and the cancel function handed out, so cancelling still works
    // after elapse() has emptied the list.
    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> action;
        bool cancelled = false;
    };
    // Cancelled entries stay here until elapse() runs, so use live() to count running timers;
    // back() is the one set last.
    std::vector<std::shared_ptr<Pending>> pending;

    // The returned function holds `this`, so the clock must outlive the panels that use it.
    UtilityFloatingPanels::Schedule schedule() {
        return [this](std::chrono::milliseconds delay, std::function<void()> action) -> std::function<void()> {
            auto entry = std::make_shared<Pending>(Pending{delay, std::move(action)});
            pending.push_back(entry);
            return [entry] { entry->cancelled = true; };
        };
    }
    std::size_t live() const {
        return static_cast<std::size_t>(std::count_if(pending.begin(), pending.end(), [](const auto& p) { return !p->cancelled; }));
    }
    // Fires every timer still set, as if their time had passed.
    void elapse() {
        // The list is taken out before any action runs. An action may set a new timer, which would
        // otherwise grow the vector being walked; such a timer waits for the next elapse().
        const auto due = std::exchange(pending, {});
        for (const auto& entry : due) {
            // Tested just before each call, so an action that cancels a later timer of the same
            // batch still stops it.
            if (!entry->cancelled) {
                entry->action();
            }
        }
    }
};

// `done` is apart from `value` so that a confirmation answered false can be told from one still
// waiting.
struct Answer {
    bool done = false;
    bool value = false;
};

// The answer and token are taken by value and live in the coroutine's frame across the wait.
// `panels` is a plain pointer and must stay valid until the answer comes.
QCoro::Task<> confirmInto(UtilityFloatingPanels* panels, CaptureTarget target, CancellationToken token,
                          std::shared_ptr<Answer> answer) {
    const bool value = co_await panels->confirmRecording(target, token);
    answer->value = value;
    // Set last, so whoever sees `done` can read `value`.
    answer->done = true;
}

// Stands in for the registry's exclusion step: it finishes only once a test sets the flag, looked
// at every 5 ms. The flag is shared, so a test can shut the gate again for a later panel.
QCoro::Task<> gate(std::shared_ptr<bool> open, std::vector<std::uint32_t>) {
    const CancellationToken never;
    while (!*open) {
        co_await sleepFor(std::chrono::milliseconds(5), never);
    }
}

// Each test gets fresh panels over fakes it can steer. The panels hold plain pointers to the
// settings, the fakes and the registry, so those members are declared before panels_ and outlive
// it.
class FloatingPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // The settings are kept in the temporary folder, so a test neither reads nor changes the
        // user's own.
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        settings_ = std::make_unique<UtilitiesSettings>(*defaults_, folder_.path());
        UtilityFloatingPanels::Dependencies dependencies;
        dependencies.settings = settings_.get();
        dependencies.inputs = &inputs_;
        dependencies.captures = &captures_;
        dependencies.recording = &recording_;
        dependencies.registry = &registry_;
        // Display 11 covers x from 0 to 639 and display 22 from 640 to 1279. Both rectangles of a
        // screen are equal, so the expected positions don't depend on which one the placement
        // uses.
        dependencies.screens.screens = [] {
            return std::vector<PanelScreen>{{11, QRect(0, 0, 640, 800), QRect(0, 0, 640, 800), true},
                                            {22, QRect(640, 0, 640, 800), QRect(640, 0, 640, 800), false}};
        };
        // Inside display 11, so a preview whose display is unknown has to land there.
        dependencies.screens.pointer = [] { return QPoint(10, 10); };
        dependencies.schedule = clock_.schedule();
        panels_ = std::make_unique<UtilityFloatingPanels>(std::move(dependencies));
    }

    void TearDown() override {
        // The panels go first, while everything they point to still exists; the thumbnail loads
        // are finished before the temporary folder is removed.
        panels_.reset();
        finishThumbnailLoads();
    }

    // Writes an 800 by 500 picture and returns its capture item. Calls with the same name write
    // the same file, so pass another name when two captures must differ.
    UtilityCaptureItem screenshot(const char* name = "shot.png") {
        const QString path = folder_.filePath(QString::fromLatin1(name));
        writeImage(path, QSize(800, 500));
        return captureAt(path);
    }

    // Starts a confirmation and returns at once; the answer is filled in later, when the panel is
    // answered, replaced, closed or cancelled.
    std::shared_ptr<Answer> confirm(CancellationToken token = {}) {
        auto answer = std::make_shared<Answer>();
        CaptureTarget target;
        target.mode = CaptureMode::window;
        // The rectangle below starts at the origin while display 22 starts at x 640, so the
        // expected panel position shows that the display decides the placement, not the rectangle.
        target.displayID = 22;
        target.rect = QRectF(0, 0, 400, 300);
        target.scale = 2;
        // An exception is swallowed here, but it leaves `done` false, so a test waiting for the
        // answer still fails.
        launch(confirmInto(panels_.get(), target, token, answer), [](std::exception_ptr) {});
        return answer;
    }

    QTemporaryDir folder_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<UtilitiesSettings> settings_;
    FakeAudioInputList inputs_;
    FakeCaptures captures_;
    FakeRecording recording_;
    UtilityCaptureWindows registry_;
    FakeClock clock_;
    std::unique_ptr<UtilityFloatingPanels> panels_;
};

TEST_F(FloatingPanelsTest, APreviewShowsOnItsDisplayAndANewCaptureReplacesIt) {
    panels_->showPreview(screenshot(), 22u);
    UtilityPanel* first = panels_->preview();
    ASSERT_NE(first, nullptr);
    // The panel exists as soon as showPreview returns but becomes visible later, after the
    // exclusion step, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return first->isVisible(); }));
    EXPECT_EQ(first->size(), QSize(310, 190));
    // The 310 by 190 card keeps 20 pixels from the right and bottom edges: 1280 - 310 - 20 = 950
    // and 800 - 190 - 20 = 590.
    EXPECT_EQ(first->pos(), QPoint(640 + 640 - 330, 800 - 210));
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    // The preview must not take the keyboard focus from the window the user is working in.
    EXPECT_TRUE(first->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(registry_.contains(first));

    // A display that is gone: the screen under the pointer.
    panels_->showPreview(screenshot("second.png"), 99u);
    UtilityPanel* second = panels_->preview();
    EXPECT_NE(second, first);
    EXPECT_FALSE(registry_.contains(first));
    EXPECT_TRUE(registry_.contains(second));
    // The same corner on display 11: 640 - 330 = 310 across, 590 down.
    EXPECT_EQ(second->pos(), QPoint(640 - 330, 800 - 210));

    auto* card = second->findChild<UtilityFloatingPreview*>();
    ASSERT_NE(card, nullptr);
    // The thumbnail arrives after the card is made; without this wait the saved picture could lack
    // it.
    ASSERT_TRUE(waitUntil([&] { return card->image().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return second->isVisible(); }));
    saveScreenshot(*second, "utility-preview");
}

// What the panels show, read back from their pictures: the capture fills the card, the corner
// symbols and the clock stand out from what they are drawn on.
TEST_F(FloatingPanelsTest, PanelPicturesShowTheCaptureAndLegibleControls) {
    panels_->showPreview(screenshot(), 11u);
    auto* card = panels_->preview()->findChild<UtilityFloatingPreview*>();
    ASSERT_TRUE(waitUntil([&] { return card->image().has_value(); }));
    const QImage preview = panels_->preview()->grab().toImage();
    // The middle of the 310 by 190 card. The pixel checks in this test read image pixels as widget
    // coordinates, which agree at a device pixel ratio of 1.
    EXPECT_EQ(preview.pixelColor(155, 95), QColor(0x2F, 0x80, 0xED));
    // Outside the rounded card's corner nothing is drawn; inside its rim the card is.
    EXPECT_EQ(preview.pixelColor(0, 0).alpha(), 0);
    // Three 30 by 30 corner buttons, each 8 pixels from its edges: top right at (272, 8), top left
    // at (8, 8), bottom right at (272, 152).
    for (const QRect& button : {QRect(310 - 38, 8, 30, 30), QRect(8, 8, 30, 30), QRect(310 - 38, 190 - 38, 30, 30)}) {
        // Trimming 6 pixels from each side leaves the middle 18 by 18, so the contrast is measured
        // on the symbol and what lies right behind it, not on the button's surroundings.
        EXPECT_GE(brimvale::testing::areaContrast(preview, button.adjusted(6, 6, -6, -6)).ratio, 4.5) << button.x();
    }

    CaptureTarget target;
    target.displayID = 11;
    // Set before the controls are made, so their first picture already shows a running recording.
    recording_.set(RecordingPhase::recording, 42);
    panels_->showRecordingControls(target);
    const QImage controls = panels_->controls()->grab().toImage();
    // geometry() is relative to the label's parent, so it fits the grabbed picture only while that
    // parent begins at the panel's top left corner.
    const QRect clock = panels_->controls()->findChild<QLabel*>()->geometry();
    EXPECT_GE(brimvale::testing::areaContrast(controls, clock).ratio, 7.0);
    // The status dot: red while recording.
    EXPECT_EQ(controls.pixelColor(25, 38), QColor(0xB8, 0x28, 0x29));
}

TEST_F(FloatingPanelsTest, APreviewClosesAfterTenSecondsUnlessThePointerRestsOnIt) {
    panels_->showPreview(screenshot(), 11u);
    UtilityPanel* panel = panels_->preview();
    // The countdown to closing isn't taken to be running when showPreview returns, so the test
    // waits for it before counting timers.
    ASSERT_TRUE(waitUntil([&] { return panels_->previewTimerRunning(); }));
    ASSERT_EQ(clock_.live(), 1u);
    EXPECT_EQ(clock_.pending.back()->delay, std::chrono::milliseconds(10000));

    // Hovered: no timer; the time passing closes nothing.
    Q_EMIT panel->hovered(true);
    EXPECT_TRUE(panels_->previewHovered());
    EXPECT_EQ(clock_.live(), 0u);
    // The cancelled timer must do nothing here. This call also drops it from the list, so what
    // follows sees only the timer set when the pointer leaves.
    clock_.elapse();
    EXPECT_EQ(panels_->preview(), panel);

    // Left: a full ten seconds again, then it closes.
    Q_EMIT panel->hovered(false);
    ASSERT_EQ(clock_.live(), 1u);
    // The full delay again, not what was left of the first one.
    EXPECT_EQ(clock_.pending.back()->delay, std::chrono::milliseconds(10000));
    clock_.elapse();
    EXPECT_EQ(panels_->preview(), nullptr);
    EXPECT_FALSE(registry_.contains(panel));
}

TEST_F(FloatingPanelsTest, PreviewButtonsReachTheCoordinatorAndTrashRefusalShowsTheRefreshedCapture) {
    UtilityCaptureItem item = screenshot();
    item.fileRevision = QStringLiteral("1");
    panels_->showPreview(item, 11u);
    auto* card = panels_->preview()->findChild<UtilityFloatingPreview*>();
    card->folderButton()->click();
    card->thumbnailButton()->click();
    // The two clicks are recorded in order and at once, each with the capture's id.
    EXPECT_EQ(captures_.calls, (QStringList{QStringLiteral("reveal ") + item.id.toString(), QStringLiteral("open ") + item.id.toString()}));

    // The file changed since: the trash refuses, and the preview shows the entry as it is now.
    UtilityCaptureItem refreshed = item;
    // Only the revision differs. The id is the same, so the refreshed entry can be matched to the
    // one in the preview.
    refreshed.fileRevision = QStringLiteral("2");
    captures_.items = {refreshed};
    captures_.trashSucceeds = false;
    UtilityPanel* before = panels_->preview();
    card->deleteButton()->click();
    // The old preview may close before its replacement is made, so a changed pointer alone isn't
    // enough: it could be null.
    ASSERT_TRUE(waitUntil([&] { return panels_->preview() != before && panels_->preview() != nullptr; }));
    EXPECT_EQ(panels_->preview()->findChild<UtilityFloatingPreview*>()->item().fileRevision, QStringLiteral("2"));

    // Moved: the preview goes.
    captures_.trashSucceeds = true;
    // The card is looked up again because the earlier one belonged to the panel that was replaced.
    panels_->preview()->findChild<UtilityFloatingPreview*>()->deleteButton()->click();
    ASSERT_TRUE(waitUntil([&] { return panels_->preview() == nullptr; }));

    // Annotating closes the preview only when the editor opened.
    panels_->showPreview(item, 11u);
    captures_.annotateOpens = false;
    panels_->preview()->findChild<UtilityFloatingPreview*>()->topLeftButton()->click();
    // Checked without a wait, as the annotate button acts within the click.
    EXPECT_NE(panels_->preview(), nullptr);
    captures_.annotateOpens = true;
    panels_->preview()->findChild<UtilityFloatingPreview*>()->topLeftButton()->click();
    EXPECT_EQ(panels_->preview(), nullptr);
}

TEST_F(FloatingPanelsTest, APreviewWaitsForTheExclusionStepAndAPanelClosedMeanwhileNeverShows) {
    auto open = std::make_shared<bool>(false);
    // The lambda only calls gate(), which keeps its own copy of the flag, so the waiting coroutine
    // doesn't depend on the lambda's captures.
    registry_.setHandler([open](std::vector<std::uint32_t> numbers) { return gate(open, std::move(numbers)); });
    panels_->showPreview(screenshot(), 11u);
    UtilityPanel* panel = panels_->preview();
    // That something does not happen can only be checked by letting time pass; 50 ms spans several
    // of the gate's 5 ms looks.
    QTest::qWait(50);
    EXPECT_FALSE(panel->isVisible());
    *open = true;
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));

    // The countdown: cancelled while it waits, it is closed instead of shown.
    *open = false;
    CancellationSource source;
    bool finished = false;
    // The lambda object is gone once this statement ends, while its coroutine goes on. It
    // therefore captures nothing and gets what it needs as parameters; `finished` outlives it
    // because the test waits for it below.
    launch(
        [](UtilityFloatingPanels* panels, CancellationToken token, bool* done) -> QCoro::Task<> {
            co_await panels->showCountdown(3, {}, token);
            *done = true;
        }(panels_.get(), source.token(), &finished),
        [](std::exception_ptr) {});
    // The panel is made and registered before the coroutine first waits, so both can be checked
    // straight after launch.
    ASSERT_NE(panels_->countdown(), nullptr);
    UtilityPanel* countdown = panels_->countdown();
    EXPECT_TRUE(registry_.contains(countdown));
    // Cancelled while the gate is shut and opened only afterwards, so the coroutine finds the
    // cancellation when its wait ends.
    source.cancel();
    *open = true;
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(panels_->countdown(), nullptr);
    EXPECT_FALSE(registry_.contains(countdown));
}

TEST_F(FloatingPanelsTest, TwoCountdownCallsMakeOnePanelAndUpdateItsNumber) {
    int cancelled = 0;
    // Holds a reference to the local counter, so the countdown panel must be closed before the
    // test returns.
    const std::function<void()> cancel = [&cancelled] { ++cancelled; };
    launch(panels_->showCountdown(3, cancel), [](std::exception_ptr) {});
    ASSERT_TRUE(waitUntil([&] { return panels_->countdown() != nullptr && panels_->countdown()->isVisible(); }));
    UtilityPanel* panel = panels_->countdown();
    EXPECT_EQ(panel->size(), QSize(240, 100));
    // Centred across display 11, 320 - 120 = 200, and 110 down. showCountdown is given no display.
    EXPECT_EQ(panel->pos(), QPoint(320 - 120, 110));  // the main screen
    launch(panels_->showCountdown(2, cancel), [](std::exception_ptr) {});
    // The second call may reach the label only after a wait of its own, so the text is polled.
    ASSERT_TRUE(waitUntil([&] {
        return panel->findChild<QLabel*>(QStringLiteral("utilityCountdown.number"))->text() == QStringLiteral("2");
    }));
    EXPECT_EQ(panels_->countdown(), panel);
    saveScreenshot(*panel, "utility-countdown");
    panel->findChild<QPushButton*>(QStringLiteral("utilityCountdown.cancel"))->click();
    // The button runs the caller's action once. The test doesn't count on it to close the panel
    // and calls closeCountdown itself.
    EXPECT_EQ(cancelled, 1);
    panels_->closeCountdown();
    EXPECT_EQ(panels_->countdown(), nullptr);
}

TEST_F(FloatingPanelsTest, EachConfirmationIsAnsweredOnceWhateverEndsIt) {
    // Start Recording answers true.
    auto first = confirm();
    ASSERT_TRUE(waitUntil([&] { return panels_->preparation() != nullptr; }));
    UtilityPanel* panel = panels_->preparation();
    EXPECT_EQ(panel->size(), QSize(540, 440));
    // Centred on display 22, whose middle is (960, 400): 960 - 270 = 690 and 400 - 220 = 180.
    EXPECT_EQ(panel->pos(), QPoint(640 + 320 - 270, 400 - 220));
    EXPECT_TRUE(registry_.contains(panel));
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    saveScreenshot(*panel, "utility-preparation");
    panel->findChild<QPushButton*>(QStringLiteral("utilityRecordingPreparation.start"))->click();
    ASSERT_TRUE(waitUntil([&] { return first->done; }));
    EXPECT_TRUE(first->value);
    // No wait is needed: a true answer comes only after the panel has closed and left the
    // registry.
    EXPECT_EQ(panels_->preparation(), nullptr);
    EXPECT_FALSE(registry_.contains(panel));

    // A newer confirmation answers the pending one false.
    auto replaced = confirm();
    // Started while the first is still waiting. The two share one slot, so the first must be
    // answered before its panel and reply are replaced.
    auto newer = confirm();
    ASSERT_TRUE(waitUntil([&] { return replaced->done; }));
    EXPECT_FALSE(replaced->value);
    // Replacing the old confirmation must not answer the new one with it.
    EXPECT_FALSE(newer->done);
    EXPECT_NE(panels_->preparation(), nullptr);
    // Answering again changes nothing for the one already answered.
    panels_->finishPreparation(true);
    ASSERT_TRUE(waitUntil([&] { return newer->done; }));
    EXPECT_TRUE(newer->value);
    EXPECT_FALSE(replaced->value);

    // Cancelling the waiting task closes the panel and answers false.
    CancellationSource source;
    auto cancelled = confirm(source.token());
    // Checked straight after the launch, which shows that the panel is made before the
    // confirmation first waits.
    ASSERT_NE(panels_->preparation(), nullptr);
    source.cancel();
    ASSERT_TRUE(waitUntil([&] { return cancelled->done; }));
    EXPECT_FALSE(cancelled->value);
    EXPECT_EQ(panels_->preparation(), nullptr);

    // An already cancelled task shows nothing.
    auto late = confirm(source.token());
    ASSERT_TRUE(waitUntil([&] { return late->done; }));
    EXPECT_FALSE(late->value);
    EXPECT_EQ(panels_->preparation(), nullptr);

    // Closing everything answers false.
    auto closed = confirm();
    panels_->closeAll();
    ASSERT_TRUE(waitUntil([&] { return closed->done; }));
    EXPECT_FALSE(closed->value);
    // Empty only if every panel of this test, not just the last, was taken out of the registry.
    EXPECT_TRUE(registry_.windowNumbers().empty());
}

TEST_F(FloatingPanelsTest, ACancellationOfAnAnsweredConfirmationLeavesTheNewerOneWaiting) {
    CancellationSource source;
    auto old = confirm(source.token());
    auto newer = confirm();
    ASSERT_TRUE(waitUntil([&] { return old->done; }));
    // The old confirmation was answered false when the newer took its place. Its late cancellation
    // must not reach the shared slot, which now holds the newer panel.
    source.cancel();
    // Leaves time for a wrong reaction to the cancellation to show.
    QTest::qWait(30);
    EXPECT_FALSE(newer->done);
    EXPECT_NE(panels_->preparation(), nullptr);
    // Answers the one still waiting, so no coroutine is left holding the panels when the fixture
    // destroys them.
    panels_->finishPreparation(false);
    ASSERT_TRUE(waitUntil([&] { return newer->done; }));
}

TEST_F(FloatingPanelsTest, RecordingControlsSitAtTheTopOfTheTargetsDisplay) {
    CaptureTarget target;
    target.displayID = 22;
    panels_->showRecordingControls(target);
    UtilityPanel* panel = panels_->controls();
    ASSERT_NE(panel, nullptr);
    // Unlike the preview, the controls are visible as soon as the call returns.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(390, 76));
    // Centred across display 22, 960 - 195 = 765, and 24 pixels from its top.
    EXPECT_EQ(panel->pos(), QPoint(640 + 320 - 195, 24));
    EXPECT_TRUE(registry_.contains(panel));
    panels_->showRecordingControls(target);
    // Even the same target gets a new panel; the old one is not reused.
    EXPECT_NE(panels_->controls(), panel);
    EXPECT_FALSE(registry_.contains(panel));
    panels_->closeRecordingControls();
    EXPECT_EQ(panels_->controls(), nullptr);
}

TEST_F(FloatingPanelsTest, AScreenshotOpensInAWindowAndAnUnreadableOneLeavesItEmpty) {
    const UtilityCaptureItem item = screenshot();
    panels_->openMediaWindow(item);
    ASSERT_EQ(panels_->mediaWindows().size(), 1u);
    UtilityMediaWindow* window = panels_->mediaWindows().front();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("shot.png"));
    EXPECT_EQ(window->size(), QSize(900, 620));
    EXPECT_TRUE(window->image().has_value());
    // A media window is an ordinary window to the registry, so captures are not kept from showing
    // it.
    EXPECT_FALSE(registry_.contains(window));
    saveScreenshot(*window, "utility-media-screenshot");

    // No file was written under this name. The window still opens and is counted, only without an
    // image.
    panels_->openMediaWindow(captureAt(folder_.filePath(QStringLiteral("gone.png"))));
    ASSERT_EQ(panels_->mediaWindows().size(), 2u);
    EXPECT_FALSE(panels_->mediaWindows().back()->image().has_value());
    window->close();
    // Closing a window takes it off the list at once, and the other one stays for closeAll.
    EXPECT_EQ(panels_->mediaWindows().size(), 1u);
    panels_->closeAll();
    EXPECT_TRUE(panels_->mediaWindows().empty());
}

TEST_F(FloatingPanelsTest, ARecordingPlaysForTheLengthFfprobeReadsAndStopsWhenItsWindowCloses) {
    media_backend::start();
    const QString movie = folder_.filePath(QStringLiteral("clip.mp4"));
    // Makes a 2.5 second test pattern, 320 by 240 at 30 frames a second, so the test needs no
    // stored movie.
    movie_probe::runTool(QStringLiteral("ffmpeg"),
                         {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=30:duration=2.5"),
                          QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                          QStringLiteral("yuv420p"), movie});
    const double probed = movie_probe::runTool(QStringLiteral("ffprobe"),
                                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                QStringLiteral("format=duration"), QStringLiteral("-of"),
                                                QStringLiteral("default=noprint_wrappers=1:nokey=1"), movie})
                              .trimmed()
                              .toDouble();
    ASSERT_GT(probed, 2.0);
    panels_->openMediaWindow(captureAt(movie, UtilityMediaKind::recording, probed));
    ASSERT_EQ(panels_->mediaWindows().size(), 1u);
    UtilityMediaWindow* window = panels_->mediaWindows().front();
    QMediaPlayer* player = window->player();
    ASSERT_NE(player, nullptr);
    // Waits for an error as well as a duration, so a clip that can't be played fails at once
    // rather than after 20 seconds.
    ASSERT_TRUE(waitUntil([&] { return player->duration() > 0 || player->error() != QMediaPlayer::NoError; }, std::chrono::seconds(20)))
        << "no duration";
    ASSERT_EQ(player->error(), QMediaPlayer::NoError) << player->errorString().toStdString();
    // The player counts in milliseconds and ffprobe in seconds; they may differ by a tenth of a
    // second.
    EXPECT_NEAR(player->duration() / 1000.0, probed, 0.1);
    ASSERT_TRUE(waitUntil([&] { return player->playbackState() == QMediaPlayer::PlayingState; }, std::chrono::seconds(10)));
    // The clip's frames are drawn in the window, scaled to fit: the test picture is not black in
    // the middle.
    ASSERT_TRUE(waitUntil([&] { return window->frame().has_value(); }, std::chrono::seconds(10)));
    const QImage shown = window->grab().toImage();
    EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));

    // The player's controls: pause, seek, play to the end, replay.
    ASSERT_NE(window->playButton(), nullptr);
    // The name tells what a click will do, not the present state: "Pause" while playing, "Play"
    // while paused, "Replay" at the end.
    EXPECT_EQ(window->playButton()->accessibleName(), QStringLiteral("Pause"));
    window->playButton()->click();
    ASSERT_TRUE(waitUntil([&] { return player->playbackState() == QMediaPlayer::PausedState; }));
    EXPECT_EQ(window->playButton()->accessibleName(), QStringLiteral("Play"));
    const qint64 pausedAt = player->position();
    QTest::qWait(300);
    EXPECT_EQ(player->position(), pausedAt) << "time ran on while paused";
    QSlider* slider = window->positionSlider();
    // The slider runs in the player's milliseconds, so its value is a position without scaling.
    EXPECT_EQ(slider->maximum(), player->duration());
    // Acts as a user's move of the slider to its end, while the player is paused.
    slider->triggerAction(QAbstractSlider::SliderToMaximum);
    // The seek may land a little short of the end, so the last 200 ms count as reached.
    ASSERT_TRUE(waitUntil([&] { return player->position() >= player->duration() - 200; })) << "the slider did not seek";
    window->playButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->playButton()->accessibleName() == QStringLiteral("Replay"); },
                          std::chrono::seconds(10)))
        << "the end never came";
    // The total is shown in whole seconds, rounded down: 2.5 becomes 00:02.
    EXPECT_TRUE(window->timeLabel()->text().endsWith(QStringLiteral(" / 00:02"))) << window->timeLabel()->text().toStdString();
    saveScreenshot(*window, "utility-media-recording-ended");
    window->playButton()->click();
    ASSERT_TRUE(waitUntil([&] { return player->playbackState() == QMediaPlayer::PlayingState; }));
    // Below 1500 ms of a 2500 ms clip, the position can't be what was left from the end, so
    // playback began again.
    ASSERT_TRUE(waitUntil([&] { return player->position() > 0 && player->position() < 1500; })) << "no replay from the start";
    // Space pauses as the button does.
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return player->playbackState() == QMediaPlayer::PausedState; }));
    window->close();
    // The player is still read after close(), so the window must not delete itself within that
    // call.
    EXPECT_NE(player->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(panels_->mediaWindows().empty());
}

}  // namespace
}  // namespace brimvale
