/*
 * Exercises the approval-notification controls, the lookup of a desktop's settings command and the
 * app-action buttons, checking texts, stored state and rendered pixels. The tests of the controls
 * build one stack from the bottom up: a temporary home, a defaults file in it, a fake desktop, the
 * notifications over both, and the widget on top. That declaration order matters, since each
 * object is handed references to earlier ones and is destroyed before them. Child widgets are
 * found by object name, so those names are part of what the tests rely on.
 */
#include "sharing/assistant/views/app_action_buttons.h"
#include "sharing/assistant/views/approval_notification_controls.h"

#include "core/user_defaults.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "sharing/assistant/app_actions_client.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// Starts from defaults in which this test has stored nothing, so the first checks pin the initial
// state: on, with the matching caption. One click must then change the setting, the caption and
// the stored value together.
TEST(ApprovalNotificationControls, TheSwitchFollowsTheSettingAndItsCaptionIsReadable) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    ApprovalNotificationControls controls(notifications);
    controls.resize(420, 160);
    controls.show();
    auto* toggle = controls.findChild<QCheckBox*>(QStringLiteral("approvalNotificationsToggle"));
    auto* status = controls.findChild<QLabel*>(QStringLiteral("approvalNotificationsStatus"));
    // Stops the test here if a name no longer matches, before either pointer is used.
    ASSERT_TRUE(toggle && status);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(status->text(), QStringLiteral("New approval requests appear as notifications on this device."));
    const QImage shot = controls.grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("approval-notification-controls"));
    // 4.5 is the WCAG AA minimum contrast ratio for normal text. The label's geometry is relative
    // to its parent, so it lines up with the grabbed image as long as the label sits directly in
    // the controls.
    EXPECT_GE(testing::areaContrast(shot, status->geometry()).ratio, 4.5);

    toggle->click();
    EXPECT_FALSE(notifications.enabled());
    EXPECT_EQ(status->text(), QStringLiteral("Approval notifications are off."));
    // Reads the defaults directly, so a switch that changed the object without writing the setting
    // would fail here. The value is compared as the text "false".
    EXPECT_EQ(defaults.stringValue(LocalApprovalNotifications::kEnabledKey), QStringLiteral("false"));
}

TEST(ApprovalNotificationControls, TheSettingsButtonOpensTheDesktopsPageOrSaysThereIsNone) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    // Both outcomes of the opener run over the same notifications, but each pass builds new
    // controls, so the message left by a failed opening cannot carry over.
    for (const bool opens : {true, false}) {
        int opened = 0;
        // The counter is captured by reference and is declared before the controls, so it outlives
        // the callback. It proves that one click calls the opener once.
        ApprovalNotificationControls controls(notifications, nullptr, [&opened, opens] {
            ++opened;
            return opens;
        });
        controls.resize(420, 200);
        controls.show();
        auto* status = controls.findChild<QLabel*>(QStringLiteral("approvalNotificationsStatus"));
        ASSERT_TRUE(status != nullptr && controls.settingsButton() != nullptr);
        EXPECT_EQ(controls.settingsButton()->text(), QStringLiteral("Notification settings"));
        const QString before = status->text();
        controls.settingsButton()->click();
        EXPECT_EQ(opened, 1);
        // A page that opened leaves the caption as it was; a refusal replaces it with the reason.
        EXPECT_EQ(status->text(), opens ? before : QStringLiteral("This desktop has no notification settings to open."));
        if (!opens) {
            testing::keepScreenshot(controls.grab().toImage(), QStringLiteral("approval-notification-controls-no-settings"));
        }
    }
}

// The name a screen reader would be given. A widget without an accessible interface yields an
// empty string, so the comparison fails instead of dereferencing null.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// Turned off in English, then switched live to Chinese: every text is said again and the switch
// stays off; turned on in Chinese the desktop's status reads in Chinese; a settings page found
// missing stays said through the switch back to English.
TEST(ApprovalNotificationControls, ALiveLanguageSwitchSaysEveryTextAgainAndKeepsTheState) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    testing::TestLanguages language;
    language.use(AppLanguage::english);
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    // This opener refuses every time, so pressing the settings button later must produce the
    // missing-page sentence.
    ApprovalNotificationControls controls(notifications, nullptr, [] { return false; });
    controls.resize(420, 220);
    controls.show();
    // The clicks below are aimed at positions inside widgets, so the window has to be shown and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controls));
    auto* toggle = controls.findChild<QCheckBox*>(QStringLiteral("approvalNotificationsToggle"));
    auto* status = controls.findChild<QLabel*>(QStringLiteral("approvalNotificationsStatus"));
    auto* caption = controls.findChild<QLabel*>(QStringLiteral("approvalNotificationsCaption"));
    ASSERT_TRUE(toggle && status && caption);
    // A check box reacts to its indicator and label, not to its full width, so the click goes near
    // the left edge instead of the default centre, which may be empty space.
    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(8, toggle->height() / 2));
    ASSERT_FALSE(notifications.enabled());

    language.use(AppLanguage::simplifiedChinese);
    struct Said {
        QWidget* widget;
        QString text;
        QString shown;
    };
    // Polls for the new text, so the test does not depend on the language change reaching the
    // widgets synchronously.
    EXPECT_TRUE(testing::waitUntil([&] { return toggle->text() == QStringLiteral("批准通知"); }))
        << toggle->text().toStdString();
    // Each row holds the expected text and the text shown after the wait. The accessible name is
    // checked against the same expectation, since it could stay in the old language while the
    // visible text changes.
    const Said chinese[] = {
        {toggle, QStringLiteral("批准通知"), toggle->text()},
        {status, QStringLiteral("批准通知已关闭。"), status->text()},
        {controls.settingsButton(), QStringLiteral("通知设置"), controls.settingsButton()->text()},
        {caption, QStringLiteral("通知来自这台设备，远程控制连接期间在其他应用中也可使用。"),
         caption->text()},
    };
    for (const Said& said : chinese) {
        EXPECT_EQ(said.shown, said.text);
        EXPECT_EQ(accessibleName(said.widget), said.text);
    }
    EXPECT_FALSE(toggle->isChecked()) << "the switch is the setting's";
    testing::keepScreenshot(controls.grab().toImage(),
                            QStringLiteral("approval-notification-controls-zh-Hans"));

    // Turning the switch on here makes the status be composed anew in Chinese, not merely
    // translated from an earlier sentence.
    QTest::mouseClick(toggle, Qt::LeftButton, Qt::NoModifier, QPoint(8, toggle->height() / 2));
    EXPECT_TRUE(notifications.enabled());
    EXPECT_EQ(status->text(), QStringLiteral("新的批准请求会以通知的形式显示在本机上。"));
    QTest::mouseClick(controls.settingsButton(), Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("此桌面没有可打开的通知设置。"));

    language.use(AppLanguage::english);
    // The status must be rebuilt from the remembered failure. Rebuilding it from the setting alone
    // would show the sentence about new approval requests, because the switch is on by now.
    EXPECT_TRUE(testing::waitUntil([&] {
        return status->text() == QStringLiteral("This desktop has no notification settings to open.");
    })) << status->text().toStdString();
    EXPECT_EQ(toggle->text(), QStringLiteral("Approval notifications"));
    EXPECT_EQ(controls.settingsButton()->text(), QStringLiteral("Notification settings"));
    EXPECT_TRUE(toggle->isChecked());
}

// A pure lookup, so nothing is launched and no environment variable is read. An empty optional is
// the expected value for a desktop without a page.
TEST(NotificationSettingsCommand, EachDesktopOpensItsOwnPage) {
    struct Case {
        const char* desktop;
        const char* sandbox;
        std::optional<NotificationSettingsCommand> command;
    };
    // Besides single names, the rows cover lists: "ubuntu:GNOME" skips an unknown first entry, and
    // "kde:gnome" takes KDE's page because it is named first, whatever the letter case. With a
    // sandbox id the original program becomes an argument after "--host".
    const Case cases[] = {
        {"GNOME", "", NotificationSettingsCommand{"gnome-control-center", {"notifications"}}},
        {"ubuntu:GNOME", "", NotificationSettingsCommand{"gnome-control-center", {"notifications"}}},
        {"KDE", "", NotificationSettingsCommand{"systemsettings", {"kcm_notifications"}}},
        {"XFCE", "", NotificationSettingsCommand{"xfce4-notifyd-config", {}}},
        {"X-Cinnamon", "", NotificationSettingsCommand{"cinnamon-settings", {"notifications"}}},
        {"kde:gnome", "", NotificationSettingsCommand{"systemsettings", {"kcm_notifications"}}},
        {"GNOME", "org.example.Brimvale",
         NotificationSettingsCommand{"flatpak-spawn", {"--host", "gnome-control-center", "notifications"}}},
        {"ICEWM", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Equality covers the program and its arguments in order, so swapped arguments fail too.
        EXPECT_EQ(notificationSettingsCommand(QString::fromLatin1(c.desktop), QString::fromLatin1(c.sandbox)), c.command)
            << c.desktop << " " << c.sandbox;
    }
}

TEST(AppActionButtons, TheHostsButtonsInItsOrderAndDisabledOnesCannotBePressed) {
    AppActionsClient client([] { return 1.0; });
    std::vector<AppActionsWire> sent;
    // Collects what the client sends. The optional payload is dereferenced unchecked, so each
    // message sent in this test has to carry app actions.
    client.start([&](const TolmMessage& m) { sent.push_back(*m.appActions); });
    AppActionsWire snapshot;
    snapshot.op = QStringLiteral("snapshot");
    // The snapshot answers the client's latest message by repeating its id, which relies on
    // start() having sent one before it returned.
    snapshot.id = sent.back().id;
    snapshot.revision = QUuid::createUuid().toString(QUuid::WithoutBraces);
    snapshot.actions = std::vector<RemoteAppAction>{{Operation::startDictation, true, {}},
                                                    {Operation::allowOnce, false, QStringLiteral("c")}};
    // Delivered before the widget exists, so the buttons have to come from the client's present
    // state and not from a later change.
    client.handle(snapshot);
    AppActionButtons buttons(client, QStringLiteral("Studio"));
    buttons.resize(480, 60);
    buttons.show();
    const auto list = buttons.findChildren<QPushButton*>();
    // findChildren follows the order of the child objects, so the indexes below stand for the
    // order of the snapshot's actions.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->text(), QStringLiteral("Start dictation"));
    EXPECT_TRUE(list[0]->isEnabled());
    EXPECT_EQ(list[1]->text(), QStringLiteral("Allow once"));
    EXPECT_FALSE(list[1]->isEnabled());
    testing::keepScreenshot(buttons.grab().toImage(), QStringLiteral("app-action-buttons"));
    // Stops the client while the collecting vector still exists: it is declared after the client
    // and therefore destroyed before it.
    client.stop(false);
}

}  // namespace
}  // namespace brimvale
