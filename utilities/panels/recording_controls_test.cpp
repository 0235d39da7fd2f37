/*
 * Checks the controls against a fake recording: one test walks through the phases and compares
 * what the row shows, the other clicks the buttons and compares the calls the fake wrote down. The
 * fake is declared before the controls in both, because they keep a reference to it.
 */
#include "utilities/panels/recording_controls.h"

#include "testing/support/wait_until.h"
#include "utilities/panels/panel_test_fakes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;
using brimvale::testing::waitUntil;

TEST(RecordingControls, EachPhaseShowsItsDotButtonAndWhetherTheButtonsWork) {
    FakeRecording recording;
    UtilityRecordingControls controls(recording);
    controls.resize(390, 76);
    controls.show();
    // Times are cut to whole seconds, so 75.9 reads "1:15". Minutes do not roll over into hours:
    // 3725 = 62 * 60 + 5 reads "62:05". Failed and stopping keep their last time but disable the
    // buttons.
    const struct {
        RecordingPhase phase;
        double elapsed;
        bool paused;
        const char* symbol;
        const char* help;
        bool enabled;
        const char* time;
    } cases[] = {
        {RecordingPhase::idle, 0, false, "pause.fill", "Pause Recording", false, "0:00"},
        {RecordingPhase::preparing, 0, false, "pause.fill", "Pause Recording", false, "0:00"},
        {RecordingPhase::recording, 75.9, false, "pause.fill", "Pause Recording", true, "1:15"},
        {RecordingPhase::paused, 75.9, true, "play.fill", "Resume Recording", true, "1:15"},
        {RecordingPhase::recording, 3725, false, "pause.fill", "Pause Recording", true, "62:05"},
        {RecordingPhase::stopping, 80, false, "pause.fill", "Pause Recording", false, "1:20"},
        {RecordingPhase::failed, 80, false, "pause.fill", "Pause Recording", false, "1:20"},
    };
    for (const auto& c : cases) {
        // The checks follow without any waiting, so the controls have to update within this call.
        recording.set(c.phase, c.elapsed);
        const std::string phase = rawValueOf(c.phase).toStdString();
        EXPECT_EQ(controls.dotShowsPaused(), c.paused) << phase;
        EXPECT_EQ(controls.pauseButton()->property("symbol").toString().toStdString(), c.symbol) << phase;
        EXPECT_EQ(controls.pauseButton()->toolTip().toStdString(), c.help) << phase;
        EXPECT_EQ(controls.pauseButton()->isEnabled(), c.enabled) << phase;
        EXPECT_EQ(controls.stopButton()->isEnabled(), c.enabled) << phase;
        EXPECT_EQ(controls.discardButton()->isEnabled(), c.enabled) << phase;
        EXPECT_EQ(controls.timeLabel()->text().toStdString(), c.time) << phase;
        if (c.phase == RecordingPhase::paused) {
            saveScreenshot(controls, "utility-recording-controls-paused");
        }
    }
    // Read after the last phase, which shows that the phases leave these two texts alone.
    EXPECT_EQ(controls.stopButton()->toolTip(), QStringLiteral("Stop Recording"));
    EXPECT_EQ(controls.discardButton()->toolTip(), QStringLiteral("Discard Recording"));
}

TEST(RecordingControls, ButtonsReachTheRecordingAndDiscardAsksFirst) {
    FakeRecording recording;
    // Set before the controls exist, so their constructor has to pick it up; `click()` on a
    // disabled button does nothing.
    recording.phase = RecordingPhase::recording;
    UtilityRecordingControls controls(recording);
    controls.show();
    saveScreenshot(controls, "utility-recording-controls");
    controls.pauseButton()->click();
    controls.stopButton()->click();
    // The fake stays in its recording phase after "stop", which keeps the discard button usable
    // for the steps below.
    EXPECT_EQ(recording.calls, (QStringList{"pauseOrResume", "stop"}));

    // "Cancel" in the question leaves the recording running.
    controls.discardButton()->click();
    ASSERT_NE(controls.discardQuestion(), nullptr);
    EXPECT_EQ(controls.discardQuestion()->text(), QStringLiteral("Discard this recording?"));
    controls.discardQuestion()->findChild<QPushButton*>(QStringLiteral("recordingControls.cancelDiscard"))->click();
    ASSERT_TRUE(waitUntil([&] { return controls.discardQuestion() == nullptr; }));
    // Still the two calls from before: cancelling must not reach the recording at all.
    EXPECT_EQ(recording.calls.size(), 2);

    // Asking again also proves that the cancelled question was fully let go; a leftover pointer
    // would block a new one.
    controls.discardButton()->click();
    ASSERT_NE(controls.discardQuestion(), nullptr);
    controls.discardQuestion()->findChild<QPushButton*>(QStringLiteral("recordingControls.confirmDiscard"))->click();
    ASSERT_TRUE(waitUntil([&] { return controls.discardQuestion() == nullptr; }));
    EXPECT_EQ(recording.calls.last(), QStringLiteral("discard"));
}

}  // namespace
}  // namespace brimvale
