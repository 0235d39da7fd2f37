#pragma once

#include "account/models/account_device.h"

#include <QDialog>
#include <QPointer>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimvale {

class AccountSession;

// The sheet that gives one device of the account a new name. It checks the name as the user
// types, sends it through the session and closes once the service took it; a refusal keeps it
// open with the reason.
class RenameAccountDeviceSheet : public QDialog {
    Q_OBJECT

public:
    RenameAccountDeviceSheet(AccountSession& account, AccountDevice device, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The line under the field as shown ("" when none).
    QString messageLine() const;
    bool saving() const { return saving_; }
    bool canSave() const;

    void save();

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    static QCoro::Task<> runSave(QPointer<RenameAccountDeviceSheet> self, QPointer<AccountSession> account,
                                 AccountDevice device, QString name);

    AccountSession& account_;
    AccountDevice device_;
    bool saving_ = false;
    std::optional<QString> failure_;
    QLineEdit* name_;
    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* save_;
};

}  // namespace brimvale
