#include "sharing/assistant/views/approval_notification_controls.h"

#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localizer.h"
#include "sharing/assistant/local_approval_notifications.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

ApprovalNotificationControls::ApprovalNotificationControls(LocalApprovalNotifications& notifications,
                                                           QWidget* parent, NotificationSettingsOpener openSettings)
    : QWidget(parent), notifications_(notifications), openSettings_(std::move(openSettings)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    toggle_ = new QCheckBox(this);
    toggle_->setObjectName(QStringLiteral("approvalNotificationsToggle"));
    toggle_->setChecked(notifications_.enabled());
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("approvalNotificationsStatus"));
    status_->setWordWrap(true);
    settingsButton_ = new QPushButton(this);
    settingsButton_->setObjectName(QStringLiteral("notificationSettings"));
    applyTolmButtonStyle(settingsButton_, false);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("approvalNotificationsCaption"));
    caption_->setWordWrap(true);
    layout->addWidget(toggle_);
    layout->addWidget(status_);
    layout->addWidget(settingsButton_, 0, Qt::AlignLeft);
    layout->addWidget(caption_);
    layout->addStretch();

    connect(toggle_, &QCheckBox::toggled, &notifications_, &LocalApprovalNotifications::setEnabled);
    connect(&notifications_, &LocalApprovalNotifications::enabledChanged, this, [this] {
        toggle_->setChecked(notifications_.enabled());
        refreshStatus();
    });
    connect(&notifications_, &LocalApprovalNotifications::statusChanged, this,
            &ApprovalNotificationControls::refreshStatus);
    connect(settingsButton_, &QPushButton::clicked, this, [this] {
        settingsMissing_ = !openSettings_ || !openSettings_();
        refreshStatus();
    });
    notifications_.refresh();
    retranslate();
}

void ApprovalNotificationControls::retranslate() {
    toggle_->setText(Localizer::tr("Approval notifications"));
    settingsButton_->setText(Localizer::tr("Notification settings"));
    caption_->setText(
        Localizer::tr("Notifications come from this device and remain available in other apps while remote "
                      "control is connected."));
    refreshStatus();
}

void ApprovalNotificationControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void ApprovalNotificationControls::refreshStatus() {
    if (settingsMissing_) {
        status_->setText(Localizer::tr("This desktop has no notification settings to open."));
        return;
    }
    status_->setText(notifications_.enabled() ? notifications_.status()
                                              : Localizer::tr("Approval notifications are off."));
}

}  // namespace brimvale
