// The session tools: the dialog and restore actions, and the approval-notification setting with
// its caption, shown only when the app hands the notifications in.
#include "remote/client/screens/session_tools_view.h"

#include "core/user_defaults.h"
#include "foundation/localization/app_language_model.h"
#include "media/system_audio_client.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "remote/client/screens/screen_shots.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "testing/support/cut_texts.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Audio and microphone are null, so the panel holds just the two action buttons and the approval
// section. The test presses each action once, checks the setting as first shown, then turns it off
// and looks for the change in the object, the stored defaults and the caption.
TEST(SessionToolsView, TheApprovalNotificationSettingIsOneOfTheTools) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    // The actions capture these counters by reference, so they are declared before the view that
    // holds the actions.
    int dialogs = 0;
    int restores = 0;
    SessionToolsView tools({.showWindowsAndDialogs = [&] { ++dialogs; }, .restoreWindow = [&] { ++restores; }},
                           nullptr, nullptr, &notifications);
    tools.resize(260, 420);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));

    QTest::mouseClick(tools.findChild<QPushButton*>(QStringLiteral("showDialogs")), Qt::LeftButton);
    QTest::mouseClick(tools.findChild<QPushButton*>(QStringLiteral("restoreWindows")), Qt::LeftButton);
    // mouseClick delivers its events before it returns, so the counters can be read without
    // waiting. One each also shows that neither button runs the other's action.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(restores, 1);

    auto* section = tools.findChild<QWidget*>(QStringLiteral("approvalNotifications"));
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    auto* toggle = section->findChild<QCheckBox*>(QStringLiteral("approvalNotificationsToggle"));
    auto* status = section->findChild<QLabel*>(QStringLiteral("approvalNotificationsStatus"));
    ASSERT_TRUE(toggle && status);
    // The defaults file is new in this temporary home, so the value comes from the default and not
    // from an earlier choice.
    EXPECT_TRUE(toggle->isChecked()) << "on unless the user turned it off";
    EXPECT_EQ(status->text(), QStringLiteral("New approval requests appear as notifications on this device."));
    // The section's geometry is relative to the scrolled content, which starts at the panel's left
    // edge because the outer margins are zero and the scroll area has no frame. Its right edge can
    // therefore be compared with the panel's width.
    EXPECT_LE(section->geometry().right(), tools.width()) << "the section fits the narrow panel";
    // Grabbed before the toggle is clicked, so the contrast is measured on the sentence for the
    // setting turned on.
    const QImage shot = tools.grab().toImage();
    session_screens_test::saveShot(tools, QStringLiteral("session-tools-approvals"));
    // The label sits several parents deep; mapTo turns its corner into panel coordinates, the ones
    // the grabbed picture uses.
    const QRect statusArea(status->mapTo(&tools, QPoint(0, 0)), status->size());
    EXPECT_GE(testing::areaContrast(shot, statusArea).ratio, 4.5);

    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(8, toggle->height() / 2));
    EXPECT_FALSE(notifications.enabled());
    // The second argument is the fallback for a missing key. Since it is true, reading false shows
    // that the choice was really written.
    EXPECT_FALSE(defaults.boolValue(LocalApprovalNotifications::kEnabledKey, true)) << "the choice is kept";
    EXPECT_EQ(status->text(), QStringLiteral("Approval notifications are off."));
}

// The computer-audio sentences are longer than the panel is wide: each shows whole, on as many
// lines as it takes, in every language of the app.
TEST(SessionToolsView, EveryComputerAudioSentenceShowsWholeInTheNarrowPanel) {
    testing::TemporaryHome home;  // the language chosen here is this test's own
    // No stream is needed: markUnavailable sets the status sentence, and the client's changed
    // signal makes the view read it again.
    SystemAudioClient audio({});
    SessionToolsView tools({}, &audio, nullptr, nullptr);
    tools.setFixedWidth(260);
    tools.resize(260, 520);
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    auto* status = tools.findChild<QLabel*>(QStringLiteral("computerAudioStatus"));
    ASSERT_NE(status, nullptr);
    AppLanguageModel language;
    for (const AppLanguage chosen :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        // The language is set before the sentences, so each of the four is translated afresh in
        // each of the three languages, twelve layouts in all.
        language.setLanguage(chosen);
        for (const char* sentence : {"Could not play computer audio: the sound server refused the playback "
                                     "stream (Connection refused).",
                                     "Audio connection interrupted. Turn it on to reconnect.",
                                     "Audio connected. Waiting for computer audio…",
                                     "Audio connection timed out. Turn it on to reconnect."}) {
            // Names the sentence and the language in a failure message, which the loops would
            // otherwise leave unclear.
            SCOPED_TRACE(std::string(sentence) + " in " + chosen.rawValue().toStdString());
            audio.markUnavailable(QString::fromUtf8(sentence));
            EXPECT_FALSE(status->text().isEmpty());
            // The text is there at once, but a label that wraps onto more lines gets its new
            // height from a posted layout request, so the check for cut text has to poll.
            EXPECT_TRUE(testing::waitUntil([&] { return testing::cutTexts(tools).isEmpty(); }))
                << testing::cutTexts(tools).join(QLatin1Char('\n')).toStdString();
        }
        // Saved once per language, with the last sentence of the list showing.
        session_screens_test::saveShot(tools, QStringLiteral("session-tools-audio-") + chosen.rawValue());
    }
    language.setLanguage(AppLanguage::system);  // the tests after this one read the desktop's
}

TEST(SessionToolsView, WithoutNotificationsTheSectionIsLeftOut) {
    // Both actions are empty std::functions here. The click handlers test them before the call,
    // because calling an empty one throws std::bad_function_call.
    SessionToolsView tools({}, nullptr, nullptr, nullptr);
    // Without notifications the section is never created, rather than created and hidden, so the
    // search by name finds nothing.
    EXPECT_EQ(tools.findChild<QWidget*>(QStringLiteral("approvalNotifications")), nullptr);
    // Actions left out do nothing when pressed.
    QTest::mouseClick(tools.findChild<QPushButton*>(QStringLiteral("showDialogs")), Qt::LeftButton);
}

}  // namespace
}  // namespace brimvale
