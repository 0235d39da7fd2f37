#include "utilities/recording/recording_workspace_view.h"

#include "utilities/coordinator/coordinator_test_world.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::CoordinatorWorld;
using testing::waitUntil;

void saveShot(QWidget& widget, const char* name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        widget.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QString::fromUtf8(name)));
    }
}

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

    bool recordingRuns() {
        return waitUntil(
            [&] {
                return world.recorder->phase() == RecordingPhase::recording && !world.coordinator->isBusy();
            },
            std::chrono::seconds(20));
    }

    CoordinatorWorld world;
    std::vector<AudioInputDevice> devices{
        {QStringLiteral("alsa_input.usb"), QStringLiteral("USB Microphone")}};
    std::unique_ptr<RecordingWorkspaceView> page;
};

TEST_F(RecordingPageTest, TheMainAreaFollowsTheRecordingFromCardsToControlsAndBack) {
    EXPECT_EQ(page->mainContent(), QStringLiteral("targets"));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("utilitiesRecord.display")), Qt::LeftButton);
    EXPECT_EQ(page->mainContent(), QStringLiteral("progress"));
    EXPECT_EQ(page->progressText(), QStringLiteral("Preparing capture…"));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("utilitiesRecordingSystemAudio"))->isEnabled());
    ASSERT_TRUE(world.answerSelection({CaptureMode::display, 11, std::nullopt, QRectF(0, 0, 640, 480), 1.0}));
    ASSERT_TRUE(recordingRuns());
    EXPECT_EQ(page->mainContent(), QStringLiteral("controls"));

    auto* pause = page->findChild<QPushButton*>(QStringLiteral("utilitiesPauseResumeRecordingButton"));
    auto* word = page->findChild<QLabel*>(QStringLiteral("statusWord"));
    EXPECT_EQ(pause->text(), QStringLiteral("Pause"));
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
    EXPECT_EQ(word->text(), QStringLiteral("Paused"));
    saveShot(*page, "recording-page-paused.png");

    // An open discard confirmation closes when the recording ends elsewhere, discarding nothing.
    page->askToDiscard();
    EXPECT_TRUE(page->confirmingDiscard());
    world.coordinator->finishRecording(false);
    EXPECT_EQ(page->mainContent(), QStringLiteral("progress"));
    ASSERT_TRUE(waitUntil([&] { return !page->confirmingDiscard(); }));
    ASSERT_TRUE(
        waitUntil([&] { return !world.coordinator->isFinishingRecording(); }, std::chrono::seconds(30)));
    EXPECT_EQ(page->mainContent(), QStringLiteral("targets"));
    EXPECT_EQ(world.history.items().size(), 1u) << "kept, not discarded";
    saveShot(*page, "recording-page.png");
}

TEST_F(RecordingPageTest, AStoredMicrophoneThatIsGoneStaysChosenAsUnavailable) {
    world.settings.setRecordingMicrophone(true);
    world.settings.setMicrophoneID(QStringLiteral("alsa_input.gone"));
    auto* picker = page->findChild<QComboBox*>(QStringLiteral("utilitiesRecordingMicrophoneDevice"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), QStringLiteral("Device unavailable"));
    EXPECT_EQ(picker->count(), 3) << "the default, the connected input and the missing one";
    devices.push_back({QStringLiteral("alsa_input.gone"), QStringLiteral("Headset")});
    page->refreshDevices();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Headset"));
    EXPECT_EQ(world.settings.microphoneID(), QStringLiteral("alsa_input.gone"));
    picker->activated(0);
    EXPECT_EQ(world.settings.microphoneID(), QString()) << "System Default stores the empty text";
    world.settings.setRecordingMicrophone(false);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(RecordingPageTest, CompactBelowTheLimitsAndTheShortcutHintFollowsTheToggle) {
    EXPECT_FALSE(RecordingWorkspaceView::compactFor(QSize(700, 640)));
    EXPECT_TRUE(RecordingWorkspaceView::compactFor(QSize(699, 640)));
    EXPECT_TRUE(RecordingWorkspaceView::compactFor(QSize(700, 639)));
    auto* hint = page->findChild<QLabel*>(QStringLiteral("utilitiesRecordingShortcut"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().endsWith(QStringLiteral("Ctrl+Alt+Super+5"))) << hint->text().toStdString();
    UtilityShortcut toggle = world.settings.shortcuts().at(UtilityShortcutAction::recordingToggle);
    toggle.enabled = false;
    world.settings.setShortcut(toggle, UtilityShortcutAction::recordingToggle);
    EXPECT_FALSE(hint->isVisible());
}

}  // namespace
}  // namespace brimvale
