#pragma once

#include "account/models/account_deletion.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class AccountSession;

// What the deletion card says for a deletion state, already looked up in the app language.
struct AccountDeletionStatusTexts {
    QString title;
    QStringList body;
    std::optional<QString> message;
    QString button;

    // The removal date in `locale`'s short date and time in `zone`, no seconds.
    static AccountDeletionStatusTexts make(bool awaitingConfirmation,
                                           const std::optional<AccountDeletionReceipt>& receipt,
                                           const std::optional<QString>& deletionMessage,
                                           bool acceptedDeletion, const QLocale& locale,
                                           const QTimeZone& zone);
};

// How far the deletion of the account has come, and one button that checks again (or finishes
// the clean-up on this computer). It reads the session's state and never polls.
class AccountDeletionStatusView : public QWidget {
    Q_OBJECT

public:
    explicit AccountDeletionStatusView(AccountSession& account, QWidget* parent = nullptr);

    const AccountDeletionStatusTexts& texts() const { return texts_; }
    QPushButton* button() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AccountSession& account_;
    AccountDeletionStatusTexts texts_;
    QLabel* title_;
    QVBoxLayout* body_;
    QLabel* message_;
    QPushButton* button_;
};

}  // namespace brimvale
