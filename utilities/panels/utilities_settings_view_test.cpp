/*
 * Drives the settings page through its accessors, against real settings stored in a temporary
 * folder and fakes for the coordinator, audio inputs and key codes. Edits are made by clicking or
 * by calling a recorder's callback, then checked both in the settings and in the widgets, which
 * covers the way out and the way back. The checks follow each action directly, with no event loop
 * in between, so they also require the refresh to happen synchronously.
 */
#include "utilities/panels/utilities_settings_view.h"

#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "platform/input/local_key_codes.h"
#include "utilities/panels/panel_test_fakes.h"
#include "utilities/settings/shortcut_recorder.h"
#include "utilities/settings/utilities_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace panel_test;

class SettingsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each object is built from the one before it: the settings keep using the defaults store,
        // and the view keeps using the settings.
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        settings_ = std::make_unique<UtilitiesSettings>(*defaults_, folder_.path());
        view_ = std::make_unique<UtilitiesSettingsView>(*settings_, coordinator_, inputs_, keyCodes_);
    }

    // Members are destroyed in reverse order, so the view goes before the fakes and settings it
    // refers to, and the folder goes last. Keep the view at the end.
    QTemporaryDir folder_;
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<UtilitiesSettings> settings_;
    FakeSettingsTarget coordinator_;
    FakeAudioInputList inputs_;
    FakeLocalKeyCodes keyCodes_{{}};
    std::unique_ptr<UtilitiesSettingsView> view_;
};

TEST_F(SettingsViewTest, FourTabsAndTheStorageFolderWithItsChooser) {
    EXPECT_EQ(view_->size(), QSize(600, 510));
    EXPECT_EQ(view_->objectName(), QStringLiteral("utilitiesSettings"));
    ASSERT_EQ(view_->tabs()->count(), 4);
    EXPECT_EQ(view_->tabs()->tabText(0), QStringLiteral("Storage"));
    EXPECT_EQ(view_->tabs()->tabText(1), QStringLiteral("Screenshot"));
    EXPECT_EQ(view_->tabs()->tabText(2), QStringLiteral("Screen Recording"));
    EXPECT_EQ(view_->tabs()->tabText(3), QStringLiteral("Shortcuts"));
    // Showing the page runs its layout, which gives the path label the real width that its line
    // breaking depends on.
    view_->show();
    // The tooltip carries the complete path even when the label's text is broken or elided, so it
    // is the one compared. The default root lies below the folder passed to the settings.
    EXPECT_EQ(view_->storagePath()->toolTip(), QDir(folder_.path()).filePath(QStringLiteral("Documents/Brimvale")));
    view_->chooseButton()->click();
    // The fake counts the request; the button itself changes no folder.
    EXPECT_EQ(coordinator_.chooserOpened, 1);

    // The path follows the settings; a long one takes two lines with its middle left out.
    const QString deep = folder_.filePath(QStringLiteral("a-rather-long-folder-name/that-goes-on/and-on-and-on/for-quite-a-while/"
                                                         "past-the-edge-of-the-window/and-further-still/Captures"));
    settings_->setStorageRoot(deep);
    EXPECT_EQ(view_->storagePath()->toolTip(), deep);
    const QString shown = view_->storagePath()->text();
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 1) << shown.toStdString();
    // U+2026 is the ellipsis Qt inserts when it elides text.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // Eliding in the middle keeps the end of the path, where the folder's own name is.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Captures")));
    saveScreenshot(*view_, "utilities-settings-storage");
    // Covers the two middle tabs only: the storage tab was captured above and the shortcuts tab is
    // captured in the next test.
    for (int tab = 1; tab < 3; ++tab) {
        view_->tabs()->setCurrentIndex(tab);
        saveScreenshot(*view_, tab == 1 ? "utilities-settings-screenshot" : "utilities-settings-recording");
    }
}

TEST_F(SettingsViewTest, ShortcutRowsEditTheSettingsAndConflictsAppearWhileThereAreAny) {
    view_->tabs()->setCurrentIndex(3);
    view_->show();
    // isVisibleTo asks whether the box would show along with the view, so the answer does not
    // depend on the state of the window around it.
    EXPECT_FALSE(view_->conflictsSection()->isVisibleTo(view_.get()));
    EXPECT_EQ(view_->recorder(UtilityShortcutAction::screenshotArea)->shownText(), QStringLiteral("Ctrl+Alt+Super+4"));
    EXPECT_EQ(view_->recorder(UtilityShortcutAction::screenshotArea)->size(), QSize(190, 34));
    EXPECT_EQ(view_->recorder(UtilityShortcutAction::recordingPauseResume)->objectName(),
              QStringLiteral("utilityShortcut.recordingPauseResume"));
    // The pause shortcut is the one action that starts unchecked when the settings hold no entry
    // for it.
    EXPECT_FALSE(view_->enabledSwitch(UtilityShortcutAction::recordingPauseResume)->isChecked());
    EXPECT_EQ(view_->enabledSwitch(UtilityShortcutAction::recordingToggle)->text(), QStringLiteral("Start / Stop Recording"));

    // Unchecking keeps the key; checking again brings back the same shortcut.
    const UtilityShortcut window = settings_->shortcuts().at(UtilityShortcutAction::screenshotWindow);
    view_->enabledSwitch(UtilityShortcutAction::screenshotWindow)->click();
    UtilityShortcut off = window;
    off.enabled = false;
    EXPECT_EQ(settings_->shortcuts().at(UtilityShortcutAction::screenshotWindow), off);
    view_->enabledSwitch(UtilityShortcutAction::screenshotWindow)->click();
    EXPECT_EQ(settings_->shortcuts().at(UtilityShortcutAction::screenshotWindow), window);

    // What the recorder reports is stored as it is.
    const UtilityShortcut recorded{21, QStringLiteral("4"), 0x1900, true};
    // Calls the callback directly, as the recorder does after a key press, so no keyboard input
    // has to be simulated.
    view_->recorder(UtilityShortcutAction::screenshotDisplay)->onChange(recorded);
    EXPECT_EQ(settings_->shortcuts().at(UtilityShortcutAction::screenshotDisplay), recorded);
    // This is the text screenshotArea showed above. Neither the settings nor the view refuses a
    // duplicate; conflicts come from the coordinator alone.
    EXPECT_EQ(view_->recorder(UtilityShortcutAction::screenshotDisplay)->shownText(), QStringLiteral("Ctrl+Alt+Super+4"));

    // The coordinator's conflicts are listed while there are any.
    coordinator_.setErrors({QStringLiteral("Ctrl+Alt+Super+4: Shortcut is already in use.")});
    EXPECT_TRUE(view_->conflictsSection()->isVisibleTo(view_.get()));
    EXPECT_EQ(view_->shownConflicts(), coordinator_.errors);
    saveScreenshot(*view_, "utilities-settings-shortcuts-conflict");
    coordinator_.setErrors({});
    EXPECT_FALSE(view_->conflictsSection()->isVisibleTo(view_.get()));
    // The old labels have to be gone as soon as the list is rebuilt, not at some later turn of the
    // event loop.
    EXPECT_TRUE(view_->shownConflicts().isEmpty());

    // Restoring the pause shortcut leaves it without a key and unchecked.
    view_->recorder(UtilityShortcutAction::recordingPauseResume)->onChange({37, QStringLiteral("L"), 0x1000, true});
    // The callback wrote only to the settings, so a checked box shows that the change came back
    // through refreshShortcuts.
    EXPECT_TRUE(view_->enabledSwitch(UtilityShortcutAction::recordingPauseResume)->isChecked());
    view_->restoreButton(UtilityShortcutAction::recordingPauseResume)->click();
    // at() also proves that restoring leaves an entry in place instead of erasing it.
    EXPECT_EQ(settings_->shortcuts().at(UtilityShortcutAction::recordingPauseResume),
              defaultShortcut(UtilityShortcutAction::recordingPauseResume));
    EXPECT_FALSE(view_->enabledSwitch(UtilityShortcutAction::recordingPauseResume)->isChecked());
    EXPECT_EQ(view_->recorder(UtilityShortcutAction::recordingPauseResume)->shownText(), QStringLiteral("Not Set"));
    EXPECT_EQ(view_->restoreButton(UtilityShortcutAction::recordingPauseResume)->toolTip(),
              QStringLiteral("Restore default shortcut"));
}

}  // namespace
}  // namespace brimvale
