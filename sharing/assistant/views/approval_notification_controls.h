#pragma once

#include "sharing/assistant/views/notification_settings_opener.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brimvale {

class LocalApprovalNotifications;

// The approval-notification setting in the session tools: the switch, what the desktop does with
// the notices, a button to the desktop's notification settings, and where the notices come from.
// Says its texts again when the app language changes, keeping the switch and what the button
// found.
class ApprovalNotificationControls : public QWidget {
    Q_OBJECT

public:
    explicit ApprovalNotificationControls(LocalApprovalNotifications& notifications, QWidget* parent = nullptr,
                                          NotificationSettingsOpener openSettings = openNotificationSettings);

    QPushButton* settingsButton() const { return settingsButton_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refreshStatus();

    LocalApprovalNotifications& notifications_;
    QCheckBox* toggle_;
    QLabel* status_;
    QPushButton* settingsButton_;
    QLabel* caption_;
    NotificationSettingsOpener openSettings_;
    // Set when the desktop's settings could not be opened; shown in place of the status.
    bool settingsMissing_ = false;
};

}  // namespace brimvale
