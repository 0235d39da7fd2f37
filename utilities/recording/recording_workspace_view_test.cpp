/*
 * Drives the recording page with mouse clicks, keys, settings and language switches, then reads
 * the labels it shows and the recorder, settings and history behind it. RecordingPageTest builds a
 * signed-in world and a visible page, so a test starts on the target cards. Tests that record
 * share one order: click the display card, answer the selection, wait in recordingRuns(), finish,
 * and wait until finishing is over. What changes within the call is checked at once; what needs
 * the event loop or the recorder is waited for with waitUntil. The size rule at the end is checked
 * without a page.
 */
#include "utilities/recording/recording_workspace_view.h"

#include "testing/support/test_languages.h"
#include "utilities/coordinator/coordinator_test_world.h"
#include "utilities/hub/segmented_picker.h"
#include "utilities/recording/movie_probe_for_tests.h"
#include "utilities/recording/recording_size_choices.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

// Does nothing unless BRIMVALE_SCREENSHOT_DIR is set to a non-empty folder, so a normal run writes
// no pictures. The result of save() is not checked: a picture that cannot be written fails no
// test.
void saveShot(QWidget& widget, const char* name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        widget.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QString::fromUtf8(name)));
    }
}

// The page gets a function that returns `devices` anew at each call, not a fixed list, so a test
// changes the inputs by editing the member and calling refreshDevices().
class RecordingPageTest : public ::testing::Test {
protected:
    RecordingPageTest() {
        world.signIn();
        page = std::make_unique<RecordingWorkspaceView>(
            *world.coordinator, RecordingWorkspaceView::RecentStripFactory{}, [this] { return devices; });
        page->resize(1000, 760);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // Both conditions count: the recorder may be in its recording phase while the coordinator is
    // still busy, and the tests go on to pause or finish through the page and the coordinator.
    // Gives false after 20 seconds.
    bool recordingRuns() {
        return waitUntil(
            [&] {
                return world.recorder->phase() == RecordingPhase::recording && !world.coordinator->isBusy();
            },
            std::chrono::seconds(20));
    }

    // Opens the recording's actions menu with the mouse and picks Discard Recording from it; the
    // question it opens, none when nothing opened.
    QMessageBox* askToDiscardFromTheActionsMenu() {
        auto* actions = page->findChild<QToolButton*>(QStringLiteral("recordingActions"));
        auto* discard = page->findChild<QAction*>(QStringLiteral("discardRecording"));
        if (actions == nullptr || discard == nullptr) {
            return nullptr;
        }
        // The menu runs a loop of its own while it is open: it is answered from within it.
        QTimer picking;
        // Polls because the popup is not there yet when the timer starts. A tick does nothing
        // until the active popup is a visible menu that holds the discard action; then the timer
        // stops itself before clicking, so the entry is picked once.
        QObject::connect(&picking, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible() || !menu->actions().contains(discard)) {
                return;
            }
            picking.stop();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(discard).center());
        });
        // Must start before the click below: that call does not return while the menu is open, so
        // nothing after it could pick the entry.
        picking.start(20);
        QTest::mouseClick(actions, Qt::LeftButton);
        QMessageBox* question = nullptr;
        // The question is looked up again on each try, since it need not exist yet when the menu
        // closes, and it counts only once it is visible.
        waitUntil([&] {
            question = page->findChild<QMessageBox*>(QStringLiteral("discardConfirmation"));
            return question != nullptr && question->isVisible();
        });
        return question;
    }

    // Declared before the page, so it is destroyed after it: the page keeps a reference to the
    // world's coordinator.
    CoordinatorWorld world;
    std::vector<AudioInputDevice> devices{
        {QStringLiteral("alsa_input.usb"), QStringLiteral("USB Microphone")}};
    std::unique_ptr<RecordingWorkspaceView> page;
};

// Walks one recording through all three main contents: targets, progress while capture is
// prepared, controls while it runs, progress again while it finishes, and targets at the end.
TEST_F(RecordingPageTest, TheMainAreaFollowsTheRecordingFromCardsToControlsAndBack) {
    EXPECT_EQ(page->mainContent(), QStringLiteral("targets"));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display")), Qt::LeftButton);
    EXPECT_EQ(page->mainContent(), QStringLiteral("progress"));
    EXPECT_EQ(page->progressText(), QStringLiteral("Preparing capture…"));
    // The audio choices are locked as soon as preparing begins, before a target has been selected.
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("utilitiesRecordingSystemAudio"))->isEnabled());
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    EXPECT_EQ(page->mainContent(), QStringLiteral("controls"));

    auto* pause = page->findChild<QPushButton*>(QStringLiteral("utilitiesPauseResumeRecordingButton"));
    auto* word = page->findChild<QLabel*>(QStringLiteral("statusWord"));
    EXPECT_EQ(pause->text(), QStringLiteral("Pause"));
    QTest::mouseClick(pause, Qt::LeftButton);
    // Read without waiting: the button and the status word have to change within the click itself.
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
    EXPECT_EQ(word->text(), QStringLiteral("Paused"));
    saveShot(*page, "recording-page-paused.png");

    // An open discard confirmation closes when the recording ends elsewhere, discarding nothing.
    page->askToDiscard();
    EXPECT_TRUE(page->confirmingDiscard());
    // False keeps the recording. Finishing through the coordinator stands for an end that did not
    // come from the open question, which must then close by itself without its answer being taken
    // as a discard.
    world.coordinator->finishRecording(false);
    EXPECT_EQ(page->mainContent(), QStringLiteral("progress"));
    ASSERT_TRUE(waitUntil([&] { return !page->confirmingDiscard(); }));
    ASSERT_TRUE(
        waitUntil([&] { return !world.coordinator->isFinishingRecording(); }, std::chrono::seconds(30)));
    EXPECT_EQ(page->mainContent(), QStringLiteral("targets"));
    EXPECT_EQ(world.history.items().size(), 1u) << "kept, not discarded";
    saveShot(*page, "recording-page.png");
}

// The discard question's title bar names its action in a few words, in the app's language, and
// again after the language changes while it is open; it named the program, then repeated the
// question, which the title bar cut.
TEST_F(RecordingPageTest, TheDiscardQuestionIsTitledInTheAppsLanguage) {
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display")), Qt::LeftButton);
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    testing::TestLanguages language;
    const QString english = QStringLiteral("Discard Recording");
    const QString chinese = QStringLiteral("丢弃录制");

    // A QPointer turns null when the message box is deleted, so the variable does not dangle once
    // the first question has closed and can be set again for the second.
    QPointer<QMessageBox> question = askToDiscardFromTheActionsMenu();
    ASSERT_NE(question, nullptr) << "the actions menu asked nothing";
    EXPECT_EQ(question->windowTitle(), english);
    language.use(AppLanguage::simplifiedChinese);
    EXPECT_TRUE(waitUntil([&] { return question->windowTitle() == chinese; }))
        << "after the change: " << question->windowTitle().toStdString();
    EXPECT_EQ(question->text(), QStringLiteral("丢弃这段录制？"));
    // Rejecting is the cancel path: the recording runs on, which is why the menu can ask a second
    // time below.
    question->reject();
    // The second question is looked up by the same object name as the first, so the first has to
    // be gone before the menu is used again.
    ASSERT_TRUE(waitUntil([&] { return !page->confirmingDiscard(); }));

    // Asked again in Chinese, cancelled with Escape: the recording goes on.
    question = askToDiscardFromTheActionsMenu();
    ASSERT_NE(question, nullptr) << "the actions menu asked nothing in Chinese";
    EXPECT_EQ(question->windowTitle(), chinese);
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !page->confirmingDiscard(); }));
    EXPECT_EQ(world.recorder->phase(), RecordingPhase::recording);
    // True discards, so this test leaves no movie behind. The wait after it keeps the world from
    // being torn down while the recorder is still finishing.
    world.coordinator->finishRecording(true);
    ASSERT_TRUE(
        waitUntil([&] { return !world.coordinator->isFinishingRecording(); }, std::chrono::seconds(30)));
}

// The stored ID is the user's choice and outlives the device: the page shows it as unavailable,
// names it again once it is back, and changes the setting only when the user picks another entry.
TEST_F(RecordingPageTest, AStoredMicrophoneThatIsGoneStaysChosenAsUnavailable) {
    world.settings.setRecordingMicrophone(true);
    world.settings.setMicrophoneID(QStringLiteral("alsa_input.gone"));
    auto* picker = page->findChild<QComboBox*>(QStringLiteral("utilitiesRecordingMicrophoneDevice"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), QStringLiteral("Device unavailable"));
    EXPECT_EQ(picker->count(), 3) << "the default, the connected input and the missing one";
    devices.push_back({QStringLiteral("alsa_input.gone"), QStringLiteral("Headset")});
    // Called by hand because the fixture replaces only the device list; the page's watch is still
    // the default one, which knows nothing of `devices`.
    page->refreshDevices();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Headset"));
    EXPECT_EQ(world.settings.microphoneID(), QStringLiteral("alsa_input.gone"));
    // Emits the combo box's signal as a user's pick of the first entry would. Setting the current
    // index from code does not emit activated().
    picker->activated(0);
    EXPECT_EQ(world.settings.microphoneID(), QString()) << "System Default stores the empty text";
    world.settings.setRecordingMicrophone(false);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(RecordingPageTest, CompactBelowTheLimitsAndTheShortcutHintFollowsTheToggle) {
    // The limits themselves are not compact: 700 × 640 passes both, while one pixel less in either
    // direction, 699 wide or 639 high, is enough to switch.
    EXPECT_FALSE(RecordingWorkspaceView::compactFor(QSize(700, 640)));
    EXPECT_TRUE(RecordingWorkspaceView::compactFor(QSize(699, 640)));
    EXPECT_TRUE(RecordingWorkspaceView::compactFor(QSize(700, 639)));
    auto* hint = page->findChild<QLabel*>(QStringLiteral("utilitiesRecordingShortcut"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().endsWith(QStringLiteral("Ctrl+Alt+Super+5"))) << hint->text().toStdString();
    // A copy of the stored shortcut with only `enabled` changed, so the hint has to hide because
    // of the toggle and not because the keys differ.
    UtilityShortcut toggle = world.settings.shortcuts().at(UtilityShortcutAction::recordingToggle);
    toggle.enabled = false;
    world.settings.setShortcut(toggle, UtilityShortcutAction::recordingToggle);
    EXPECT_FALSE(hint->isVisible());
}


// Once a movie was made, the footer says what it has: its pictures per second on average, as
// FFmpeg counts them in the file (a still screen gives five a second, far from the 30 at most), in
// the app's language; before, the most a movie can have.
TEST_F(RecordingPageTest, TheFooterSaysThePicturesPerSecondTheLastMovieHas) {
    auto* footer = page->findChild<QLabel*>(QStringLiteral("fixedHint"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), QStringLiteral("MP4 · up to 30 fps · Saved automatically."));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display")), Qt::LeftButton);
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    // Two more recorded seconds give the still screen time for about ten repeated pictures at five
    // a second, and keep the movie above the 1.5 seconds required below.
    const double until = world.recorder->elapsed() + 2.0;
    ASSERT_TRUE(waitUntil([&] { return world.recorder->elapsed() >= until; }, std::chrono::seconds(20)));
    world.coordinator->finishRecording(false);
    ASSERT_TRUE(
        waitUntil([&] { return !world.coordinator->isFinishingRecording(); }, std::chrono::seconds(30)));
    ASSERT_EQ(world.history.items().size(), 1u);
    const QString movie = world.history.items().front().url.toLocalFile();

    // With csv=p=0 ffprobe prints the bare value without a section name, so the trimmed output
    // converts straight to a number. Text that is no number converts to 0.
    const auto probe = [&](const QStringList& entries) {
        return movie_probe::runTool(QStringLiteral("ffprobe"),
                                    QStringList{QStringLiteral("-v"), QStringLiteral("error")} + entries +
                                        QStringList{QStringLiteral("-of"), QStringLiteral("csv=p=0"), movie})
            .trimmed();
    };
    // Counts the packets of the first video stream by reading the file, one for each picture,
    // instead of relying on a frame rate stated in its header.
    const double packets = probe({QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                  QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
                                  QStringLiteral("stream=nb_read_packets")})
                               .toDouble();
    const double seconds = probe({QStringLiteral("-show_entries"), QStringLiteral("format=duration")}).toDouble();
    // Also guards the division below: a duration that could not be read is 0 and stops the test
    // here.
    ASSERT_GT(seconds, 1.5);
    const double measured = packets / seconds;
    EXPECT_LT(measured, 10) << "a still screen's movie";

    testing::TestLanguages language;
    const struct {
        AppLanguage shown;
        const char* pattern;
    } cases[] = {
        {AppLanguage::english, R"(^MP4 · the last recording has (\d+) fps on average · Saved automatically\.$)"},
        {AppLanguage::simplifiedChinese, R"(^MP4 · 上次录制平均 (\d+) 帧/秒 · 自动保存。$)"},
    };
    for (const auto& c : cases) {
        language.use(c.shown);
        QCoreApplication::processEvents();
        const QRegularExpressionMatch said = QRegularExpression(QString::fromUtf8(c.pattern)).match(footer->text());
        ASSERT_TRUE(said.hasMatch()) << footer->text().toStdString();
        // The footer shows a whole number. Rounding is off by at most 0.5, so 5.4 measured and 5
        // shown passes, while 5.7 cut down to 5 is 0.7 off and fails.
        EXPECT_NEAR(said.captured(1).toDouble(), measured, 0.6)
            << packets << " pictures in " << seconds << " s; the footer says " << footer->text().toStdString();
        // The page is tried at widths of 650 and 794; 230 is added back for the picture's name,
        // which therefore says 880 or 1024.
        for (const QSize size : {QSize(880 - 230, 620), QSize(1024 - 230, 700)}) {
            page->resize(size);
            QCoreApplication::processEvents();
            // The size hint is the width the whole sentence needs, so a label narrower than that
            // would cut it. Both languages are tried, as their sentences differ in length.
            EXPECT_LE(footer->sizeHint().width(), footer->width()) << "the footer is cut at " << size.width();
            saveShot(*page, QStringLiteral("recording-page-after-%1-%2.png")
                                .arg(AppLanguage(c.shown).rawValue())
                                .arg(size.width() + 230)
                                .toUtf8()
                                .constData());
        }
    }
}

TEST_F(RecordingPageTest, EveryWordFollowsALiveLanguageSwitchAndTheChoicesAndFocusStay) {
    world.settings.setRecordingDelay(3);
    world.settings.setRecordingResolution(RecordingResolution::fullHD);
    auto* countdown = page->findChild<SegmentedPicker*>(QStringLiteral("utilitiesRecordingCountdown"));
    auto* resolution = page->findChild<SegmentedPicker*>(QStringLiteral("utilitiesRecordingResolution"));
    auto* discard = page->findChild<QAction*>(QStringLiteral("discardRecording"));
    auto* heading = page->findChild<QLabel*>(QStringLiteral("recentCapturesHeading"));
    ASSERT_TRUE(countdown && resolution && discard && heading);
    // The empty state is made again whenever the history changes: the one on show.
    const auto emptyTitle = [&]() -> QString {
        // More than one label can carry this name, so the first one not hidden within the page is
        // taken. isVisibleTo() asks about the page's own hiding, whether or not the page itself is
        // on screen.
        for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("emptyHistoryTitle"))) {
            if (label->isVisibleTo(page.get())) {
                return label->text();
            }
        }
        return QStringLiteral("(no empty state)");
    };
    // The picker's buttons are addressed by the enum's numeric value.
    QAbstractButton* native = resolution->button(static_cast<int>(RecordingResolution::native));
    // The page's own focus, which holds whether or not other tests' windows are active.
    native->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(page->focusWidget(), native);

    testing::TestLanguages language;
    const struct {
        AppLanguage shown;
        const char* discard;
        const char* recent;
        const char* empty;
        const char* now;
        const char* native;
    } cases[] = {
        {AppLanguage::english, "Discard Recording", "Recent captures", "No recordings yet", "Now", "Native"},
        {AppLanguage::simplifiedChinese, "丢弃录制", "最近的截图", "还没有录屏", "立即", "原始"},
        {AppLanguage::english, "Discard Recording", "Recent captures", "No recordings yet", "Now", "Native"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AppLanguage(c.shown).rawValue().toStdString());
        language.use(c.shown);
        // Only this text is waited for. The ones below are read right after it, so they have to
        // change in the same round of updates.
        ASSERT_TRUE(waitUntil([&] { return native->text() == QString::fromUtf8(c.native); }))
            << native->text().toStdString();
        EXPECT_EQ(countdown->button(0)->text(), QString::fromUtf8(c.now));
        EXPECT_EQ(discard->text(), QString::fromUtf8(c.discard));
        EXPECT_EQ(heading->text(), QString::fromUtf8(c.recent));
        EXPECT_EQ(emptyTitle(), QString::fromUtf8(c.empty));
        EXPECT_EQ(countdown->value(), 3) << "the chosen delay stays";
        // Checks the stored setting, not the picker: where the displays are too small for 1080p,
        // the picker shows Native while the setting stays at full HD.
        EXPECT_EQ(world.settings.recordingResolution(), RecordingResolution::fullHD)
            << "the chosen resolution stays";
        EXPECT_EQ(page->focusWidget(), native) << "the keyboard stays where it was";
        page->resize(880 - 230, 620);
        QCoreApplication::processEvents();
        saveShot(*page, QStringLiteral("recording-page-switched-to-%1-880.png")
                            .arg(AppLanguage(c.shown).rawValue())
                            .toUtf8()
                            .constData());
    }
}

// On a desktop whose displays are all 1920 × 1080 or smaller (this one: 1280 × 800), "1080p" would
// record what "Native" records: only "Native" is offered, and chosen, while the setting is kept.
TEST_F(RecordingPageTest, OnlySizesTheDisplaysCanGiveAreOffered) {
    // A precondition of the test, not a result: on a larger desktop 1080p would rightly be offered
    // and the checks below would not apply.
    ASSERT_FALSE(fullHDReducesADisplay(desktopDisplaySizes())) << "the test's desktop is larger than 1080p";
    world.settings.setRecordingResolution(RecordingResolution::fullHD);
    auto* resolution = page->findChild<SegmentedPicker*>(QStringLiteral("utilitiesRecordingResolution"));
    ASSERT_NE(resolution, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return !resolution->button(static_cast<int>(RecordingResolution::fullHD))->isVisibleTo(page.get());
    })) << "1080p offered for a display that is smaller";
    // The picker and the setting differ on purpose: what is shown follows the displays, what is
    // stored follows the user.
    EXPECT_EQ(resolution->value(), static_cast<int>(RecordingResolution::native));
    EXPECT_EQ(world.settings.recordingResolution(), RecordingResolution::fullHD)
        << "kept for a larger display";
    page->resize(880 - 230, 620);
    QCoreApplication::processEvents();
    saveShot(*page, "recording-page-sizes-880.png");
}

// One display that 1080p would shrink is enough. 1920 × 1200 counts because of its height alone,
// 1920 × 1080 does not because nothing would get smaller, and without displays nothing is offered.
TEST(RecordingSizeChoices, Offers1080pOnlyWhereItMakesTheMovieSmaller) {
    const struct {
        QList<QSize> displays;
        bool offered;
    } cases[] = {
        {{QSize(1280, 800)}, false},
        {{QSize(1920, 1080)}, false},
        {{QSize(1920, 1200)}, true},
        {{QSize(2560, 1440)}, true},
        {{QSize(1280, 800), QSize(3840, 2160)}, true},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fullHDReducesADisplay(c.displays), c.offered) << c.displays.size();
    }
}

}  // namespace
}  // namespace brimvale
