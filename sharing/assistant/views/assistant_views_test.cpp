#include "sharing/assistant/views/app_action_buttons.h"
#include "sharing/assistant/views/approval_notification_controls.h"

#include "core/user_defaults.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "sharing/assistant/app_actions_client.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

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
    ASSERT_TRUE(toggle && status);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(status->text(), QStringLiteral("New approval requests appear as notifications on this device."));
    const QImage shot = controls.grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("approval-notification-controls"));
    EXPECT_GE(testing::areaContrast(shot, status->geometry()).ratio, 4.5);

    toggle->click();
    EXPECT_FALSE(notifications.enabled());
    EXPECT_EQ(status->text(), QStringLiteral("Approval notifications are off."));
    EXPECT_EQ(defaults.stringValue(LocalApprovalNotifications::kEnabledKey), QStringLiteral("false"));
}

TEST(ApprovalNotificationControls, TheSettingsButtonOpensTheDesktopsPageOrSaysThereIsNone) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    for (const bool opens : {true, false}) {
        int opened = 0;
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
        EXPECT_EQ(status->text(), opens ? before : QStringLiteral("This desktop has no notification settings to open."));
        if (!opens) {
            testing::keepScreenshot(controls.grab().toImage(), QStringLiteral("approval-notification-controls-no-settings"));
        }
    }
}

TEST(NotificationSettingsCommand, EachDesktopOpensItsOwnPage) {
    struct Case {
        const char* desktop;
        const char* sandbox;
        std::optional<NotificationSettingsCommand> command;
    };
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
        EXPECT_EQ(notificationSettingsCommand(QString::fromLatin1(c.desktop), QString::fromLatin1(c.sandbox)), c.command)
            << c.desktop << " " << c.sandbox;
    }
}

TEST(AppActionButtons, TheHostsButtonsInItsOrderAndDisabledOnesCannotBePressed) {
    AppActionsClient client([] { return 1.0; });
    std::vector<AppActionsWire> sent;
    client.start([&](const TolmMessage& m) { sent.push_back(*m.appActions); });
    AppActionsWire snapshot;
    snapshot.op = QStringLiteral("snapshot");
    snapshot.id = sent.back().id;
    snapshot.revision = QUuid::createUuid().toString(QUuid::WithoutBraces);
    snapshot.actions = std::vector<RemoteAppAction>{{Operation::startDictation, true, {}},
                                                    {Operation::allowOnce, false, QStringLiteral("c")}};
    client.handle(snapshot);
    AppActionButtons buttons(client, QStringLiteral("Studio"));
    buttons.resize(480, 60);
    buttons.show();
    const auto list = buttons.findChildren<QPushButton*>();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0]->text(), QStringLiteral("Start dictation"));
    EXPECT_TRUE(list[0]->isEnabled());
    EXPECT_EQ(list[1]->text(), QStringLiteral("Allow once"));
    EXPECT_FALSE(list[1]->isEnabled());
    testing::keepScreenshot(buttons.grab().toImage(), QStringLiteral("app-action-buttons"));
    client.stop(false);
}

}  // namespace
}  // namespace brimvale
