/*
 * Drives the two option views and the microphone picker against real settings kept in a temporary
 * folder and a fake list of audio inputs. Choices are made through the controls, then checked in
 * the live settings or in a second settings object read from the same file. Changes made directly
 * in the settings or the input list must show up in the controls.
 */
#include "utilities/panels/capture_options_views.h"

#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "utilities/panels/microphone_picker.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/settings/utilities_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// default settings.
class CaptureOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = std::make_unique<UserDefaults>(iniPath());
        settings_ = std::make_unique<UtilitiesSettings>(*defaults_, folder_.path());
    }
    QString iniPath() const { return folder_.filePath(QStringLiteral("defaults.ini")); }

    // What a new start would read: the stored value, not just the one on screen.
    std::unique_ptr<UtilitiesSettings> reread() {
        // The second store stays in the fixture so that it outlives the returned settings. Another
        // call replaces it, so finish with one result before asking for the next.
        defaults2_ = std::make_unique<UserDefaults>(iniPath());
        return std::make_unique<UtilitiesSettings>(*defaults2_, folder_.path());
    }

    // Imitates a user's choice: setCurrentIndex() alone does not emit activated, the signal the
    // views listen to.
    static void choose(QComboBox* picker, int index) {
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }

    // Members are destroyed in reverse order, so the settings go before the stores they were built
    // on, and the folder goes last.
    QTemporaryDir folder_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<UserDefaults> defaults2_;
    std::unique_ptr<UtilitiesSettings> settings_;
    FakeAudioInputList inputs_;
};

TEST_F(CaptureOptionsTest, ScreenshotChoicesAreStoredAtOnceAndFollowTheSettings) {
    ScreenshotOptionsView view(*settings_);
    ASSERT_EQ(view.delayPicker()->count(), 3);
    EXPECT_EQ(view.delayPicker()->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(view.formatPicker()->itemText(0), QStringLiteral("PNG"));
    EXPECT_EQ(view.formatPicker()->itemText(1), QStringLiteral("JPEG"));
    EXPECT_EQ(view.delayPicker()->currentText(), QStringLiteral("None"));

    // Index 2 of None, 3 and 5 seconds stores 5; index 1 of the formats stores JPEG.
    choose(view.delayPicker(), 2);
    choose(view.formatPicker(), 1);
    // A click flips the box and emits toggled. The true expected below therefore also shows that
    // the pointer is off by default.
    view.pointerSwitch()->click();
    const auto stored = reread();
    EXPECT_EQ(stored->screenshotDelay(), 5);
    EXPECT_EQ(stored->screenshotFormat(), UtilityImageFormat::jpeg);
    EXPECT_TRUE(stored->screenshotShowsCursor());

    // Another view's change shows here.
    settings_->setScreenshotDelay(3);
    // The setter's change signal runs refresh(), so the picker moves from 5 to 3 seconds without
    // being touched.
    EXPECT_EQ(view.delayPicker()->currentText(), QStringLiteral("3 seconds"));
    view.show();
    saveScreenshot(view, "utility-screenshot-options");
}

TEST_F(CaptureOptionsTest, RecordingChoicesAndTheMicrophoneKeepsItsDeviceWhileSwitchedOff) {
    inputs_.setInputs({{QStringLiteral("mic.a"), QStringLiteral("Desk")}, {QStringLiteral("mic.b"), QStringLiteral("Desk")}});
    RecordingOptionsView view(*settings_, inputs_);
    view.show();
    // This desktop's display is 1280 × 800: "1080p" would record what "Original Size" does, and is
    // not offered.
    EXPECT_EQ(view.resolutionPicker()->count(), 1);
    EXPECT_EQ(view.resolutionPicker()->currentText(), QStringLiteral("Original Size"));
    // Nothing has been stored yet, so this and the following checks pin the defaults: a countdown
    // of 3, pointer and system audio on, microphone off.
    EXPECT_EQ(view.countdownPicker()->currentText(), QStringLiteral("3 seconds"));
    EXPECT_TRUE(view.pointerSwitch()->isChecked());
    EXPECT_TRUE(view.systemAudioSwitch()->isChecked());
    EXPECT_TRUE(view.microphonePicker()->isHidden());

    // Original Size is the only entry, so index 0 stores native, which the reread at the end
    // confirms.
    choose(view.resolutionPicker(), 0);
    choose(view.countdownPicker(), 0);
    view.systemAudioSwitch()->click();
    view.microphoneSwitch()->click();
    EXPECT_FALSE(view.microphonePicker()->isHidden());
    // Two devices of one name are both listed, told apart by their names underneath.
    QComboBox* picker = view.microphonePicker()->picker();
    // The system default comes first and the two devices follow, which makes three entries and
    // puts mic.b at index 2.
    ASSERT_EQ(picker->count(), 3);
    choose(picker, 2);
    EXPECT_EQ(settings_->microphoneID(), QStringLiteral("mic.b"));
    saveScreenshot(view, "utility-recording-options");

    // Switching off and on again hides and shows the row, while the device chosen before must
    // survive both steps.
    view.microphoneSwitch()->click();
    EXPECT_TRUE(view.microphonePicker()->isHidden());
    view.microphoneSwitch()->click();
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("mic.b"));

    const auto stored = reread();
    EXPECT_EQ(stored->recordingResolution(), RecordingResolution::native);
    EXPECT_EQ(stored->recordingDelay(), 0);
    EXPECT_FALSE(stored->recordingSystemAudio());
    EXPECT_TRUE(stored->recordingMicrophone());
    EXPECT_EQ(stored->microphoneID(), QStringLiteral("mic.b"));
}

TEST_F(CaptureOptionsTest, TheMicrophonePickerKeepsAGoneChoiceAsUnavailable) {
    UtilitiesMicrophonePicker picker(*settings_, inputs_);
    QComboBox* box = picker.picker();
    // Empty choice: the default, and never "Device unavailable".
    EXPECT_EQ(box->count(), 1);
    EXPECT_EQ(box->currentText(), QStringLiteral("System Default"));

    // No listed input has this identifier. The picker adds an entry that still carries it as data,
    // so the choice is not lost.
    settings_->setMicrophoneID(QStringLiteral("usb.mic"));
    EXPECT_EQ(box->currentText(), QStringLiteral("Device unavailable"));
    EXPECT_EQ(box->currentData().toString(), QStringLiteral("usb.mic"));

    inputs_.setInputs({{QStringLiteral("usb.mic"), QStringLiteral("USB Mic")}});
    EXPECT_EQ(box->currentText(), QStringLiteral("USB Mic"));
    // Once the device is listed under its own name, the placeholder entry has to go.
    EXPECT_EQ(box->findText(QStringLiteral("Device unavailable")), -1);
    // Only exact text equality matches a device.
    inputs_.setInputs({{QStringLiteral("USB.MIC"), QStringLiteral("Other")}});
    // "USB.MIC" differs from "usb.mic" only in case and still counts as another device; the stored
    // choice stays as it was.
    EXPECT_EQ(box->currentText(), QStringLiteral("Device unavailable"));
    EXPECT_EQ(settings_->microphoneID(), QStringLiteral("usb.mic"));

    choose(box, 0);
    // Choosing the system default stores an empty identifier, so no missing device is left to
    // show.
    EXPECT_EQ(settings_->microphoneID(), QString());
    EXPECT_EQ(box->findText(QStringLiteral("Device unavailable")), -1);

    // Coming on screen looks the devices up again.
    const int before = inputs_.refreshes;
    // Compared with the count taken just before, so lookups made earlier in the test do not
    // matter.
    picker.show();
    EXPECT_EQ(inputs_.refreshes, before + 1);
}

}  // namespace
}  // namespace brimvale
