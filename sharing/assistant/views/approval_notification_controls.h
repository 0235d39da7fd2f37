#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace brimvale {

class LocalApprovalNotifications;

// The approval-notification setting in the session tools: the switch, what the desktop does with
// the notices, and where they come from.
class ApprovalNotificationControls : public QWidget {
    Q_OBJECT

public:
    explicit ApprovalNotificationControls(LocalApprovalNotifications& notifications, QWidget* parent = nullptr);

private:
    void refreshStatus();

    LocalApprovalNotifications& notifications_;
    QCheckBox* toggle_;
    QLabel* status_;
};

}  // namespace brimvale
