#include "sharing/assistant/views/app_action_buttons.h"

#include "foundation/localization/localizer.h"
#include "sharing/assistant/app_actions_client.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace brimvale {

AppActionButtons::AppActionButtons(AppActionsClient& client, QString computerName, QWidget* parent)
    : QWidget(parent),
      client_(client),
      computerName_(std::move(computerName)),
      layout_(new QHBoxLayout(this)) {
    confirm = [this](const QString& question) {
        return QMessageBox::question(this, Localizer::tr("Standing permission"), question) ==
               QMessageBox::Yes;
    };
    connect(&client_, &AppActionsClient::actionsChanged, this, &AppActionButtons::rebuild);
    connect(&client_, &AppActionsClient::invokingChanged, this, &AppActionButtons::rebuild);
    rebuild();
}

void AppActionButtons::rebuild() {
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RemoteAppAction& action : client_.actions()) {
        auto* button = new QPushButton(tr(qPrintable(RemoteAppAction::title(action.operation))), this);
        button->setObjectName(RemoteAppAction::rawValue(action.operation));
        button->setEnabled(action.enabled && !client_.invoking());
        connect(button, &QPushButton::clicked, this, [this, action] { press(action); });
        layout_->addWidget(button);
    }
    layout_->addStretch();
}

void AppActionButtons::press(const RemoteAppAction& action) {
    if (AppActionsClient::grantsStandingPermission(action.operation) &&
        !(confirm && confirm(Localizer::tr("Grant a standing permission on %1?").arg(computerName_)))) {
        return;
    }
    client_.invoke(action);
}

}  // namespace brimvale
