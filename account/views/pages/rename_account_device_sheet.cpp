/*
 * Builds a modal dialog with a name field, a message line and two buttons, and runs the rename as
 * a coroutine beside it. What the widgets show is derived in refresh() from the typed text,
 * saving_, failure_ and the session's busy state, so code that changes one of these has to call
 * refresh() afterwards. save() sets saving_ and starts runSave(), which either accepts the dialog
 * or stores the reason in failure_ and leaves it open.
 */
#include "account/views/pages/rename_account_device_sheet.h"

#include "account/session/account_session.h"
#include "account/views/pages/device_rename_rule.h"
#include "account/views/style/account_font.h"
#include "core/launch.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brimvale {

RenameAccountDeviceSheet::RenameAccountDeviceSheet(AccountSession& account, AccountDevice device,
                                                   QWidget* parent)
    : QDialog(parent), account_(account), device_(std::move(device)) {
    setObjectName(QStringLiteral("rename-device-sheet"));
    setModal(true);
    setFixedWidth(440);
    setWindowTitle(Localizer::tr("Rename device"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    auto* title = new QLabel(Localizer::tr("Rename device"), this);
    title->setFont(accountFont(17, QFont::Bold));
    layout->addWidget(title);
    auto* explanation =
        new QLabel(Localizer::tr("Choose a name to show on your account\u2019s device list."), this);
    explanation->setWordWrap(true);
    explanation->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(explanation);
    name_ = new QLineEdit(device_.name, this);
    name_->setObjectName(QStringLiteral("rename-device-name"));
    name_->setPlaceholderText(Localizer::tr("Device name"));
    name_->setFrame(false);
    name_->setTextMargins(14, 14, 14, 14);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.1F);
    // HexArgb keeps the alpha in the colour's name; the default #RRGGBB form would draw the 10%
    // outline at full strength.
    name_->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(AppTheme::cardBackground.resolved().name(), outline.name(QColor::HexArgb)));
    layout->addWidget(name_);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    // The failure text can come from the session, so anything in it that looks like markup is
    // shown as typed characters.
    message_->setTextFormat(Qt::PlainText);
    layout->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(Localizer::tr("Cancel"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Return in the field would
    // then click one of them as well as emit returnPressed.
    cancel_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    save_ = new TolmButton(Localizer::tr("Save"), true, this);
    save_->setObjectName(QStringLiteral("rename-device-save"));
    save_->setAutoDefault(false);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    // QDialog::reject is virtual, so this click reaches the override below and its check of
    // saving_.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &RenameAccountDeviceSheet::save);
    connect(name_, &QLineEdit::returnPressed, this, &RenameAccountDeviceSheet::save);
    // textEdited fires for the user's typing and not for setText. A failure belongs to the name
    // that was sent, so the first edit drops it.
    connect(name_, &QLineEdit::textEdited, this, [this] {
        failure_.reset();
        refresh();
    });
    connect(&account_, &AccountSession::busyChanged, this, &RenameAccountDeviceSheet::refresh);
    refresh();
}

bool RenameAccountDeviceSheet::canSave() const {
    return DeviceRenameRule::canSave(saving_, account_.busy(), name_->text(), device_.name);
}

QString RenameAccountDeviceSheet::messageLine() const {
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the sheet is not on screen yet. The label keeps its old text when hidden, hence the empty
    // string.
    return message_->isHidden() ? QString() : message_->text();
}

void RenameAccountDeviceSheet::refresh() {
    switch (DeviceRenameRule::line(name_->text(), failure_)) {
        case DeviceRenameRule::Line::failure:
            message_->setObjectName(QStringLiteral("rename-device-error"));
            // Reading failure_ here relies on the rule choosing this line only when a failure is
            // set.
            message_->setText(localizedStringForAppLanguage(*failure_));
            message_->setStyleSheet(QStringLiteral("color: #FF3B30;"));
            message_->show();
            break;
        case DeviceRenameRule::Line::hint:
            message_->setObjectName(QString());
            // Two literals: the string extractor would read "\u201380" as one code point.
            message_->setText(Localizer::tr("Use 1\u2013"
                                            "80 characters without control characters."));
            // Clears the red of an earlier failure, which would otherwise win over the palette
            // role set next.
            message_->setStyleSheet(QString());
            message_->setForegroundRole(QPalette::PlaceholderText);
            message_->show();
            break;
        case DeviceRenameRule::Line::none:
            message_->hide();
            break;
    }
    name_->setEnabled(!saving_);
    cancel_->setEnabled(!saving_);
    save_->setEnabled(canSave());
    save_->setText(saving_ ? Localizer::tr("Saving\u2026") : Localizer::tr("Save"));
}

void RenameAccountDeviceSheet::save() {
    // Return in the field arrives here without passing the button, so its disabled state alone
    // would not stop a save.
    if (!canSave()) {
        return;
    }
    saving_ = true;
    failure_.reset();
    refresh();
    // The coroutine gets guarded pointers and its own copies of the device and name, because the
    // sheet may be destroyed while the request runs.
    launch(runSave(QPointer<RenameAccountDeviceSheet>(this), QPointer<AccountSession>(&account_), device_,
                   name_->text()),
           [](std::exception_ptr) {});
}

QCoro::Task<> RenameAccountDeviceSheet::runSave(QPointer<RenameAccountDeviceSheet> self,
                                                QPointer<AccountSession> account, AccountDevice device,
                                                QString name) {
    if (account.isNull()) {
        co_return;
    }
    // The session checks and trims the raw name again before it sends it.
    const bool renamed = co_await account->renameDevice(device.id, name);
    // The sheet may have gone during the wait, so this check has to come before any use of self.
    if (self.isNull()) {
        co_return;
    }
    self->saving_ = false;
    if (renamed) {
        self->accept();
        co_return;
    }
    // The session is checked again after the wait. Without a session or a message from it, the
    // general sentence is used; refresh() looks up its translation when showing it.
    const QString message = account.isNull() ? QString() : account->messageText();
    self->failure_ = message.isEmpty()
                         ? QStringLiteral(QT_TRANSLATE_NOOP(
                               "Localizable", "Could not rename this device. Please try again."))
                         : message;
    self->refresh();
}

// Cancel, Escape and closing the window all end up here, so one check covers them.
void RenameAccountDeviceSheet::reject() {
    // No closing while the request runs: only its outcome closes the sheet.
    if (!saving_) {
        QDialog::reject();
    }
}

void RenameAccountDeviceSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs once the event loop is reached again, after the show event is done. With name_ as
    // context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, name_, [field = name_] { field->setFocus(); });
}

}  // namespace brimvale
