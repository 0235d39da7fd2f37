#pragma once

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace brimvale {

class AccountSession;

// Shown while the signed-in session lives only in memory because writing it to the credential
// store failed: the explanation and a retry. Empty, and taking no space, otherwise.
class AccountCredentialRecoveryView : public QWidget {
    Q_OBJECT

public:
    using Recovered = std::function<QCoro::Task<>()>;

    AccountCredentialRecoveryView(AccountSession& account, Recovered onRecovered, QWidget* parent = nullptr);

    QPushButton* retryButton() const { return retry_; }

private:
    void refresh();
    void retry();
    static QCoro::Task<> runRetry(QPointer<AccountCredentialRecoveryView> self,
                                  QPointer<AccountSession> account, Recovered onRecovered);

    AccountSession& account_;
    Recovered onRecovered_;
    QPushButton* retry_;
};

}  // namespace brimvale
