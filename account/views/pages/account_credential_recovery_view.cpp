/*
 * Offers a retry while the session reports that its secure storage can be retried. Session signals
 * drive refresh, which alone decides visibility and whether the button is enabled. A click starts
 * a coroutine that retries the store, awaits the owner's callback on success, and refreshes again.
 * The session must outlive the view, which holds it by reference.
 */
#include "account/views/pages/account_credential_recovery_view.h"

#include "account/session/account_session.h"
#include "core/launch.h"
#include "foundation/localization/localizer.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

AccountCredentialRecoveryView::AccountCredentialRecoveryView(AccountSession& account, Recovered onRecovered,
                                                             QWidget* parent)
    : QWidget(parent), account_(account), onRecovered_(std::move(onRecovered)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    // The desktop's credential store stands where the text names the keychain.
    auto* text = new QLabel(
        Localizer::tr("Could not save your session securely. Check Keychain access and try again."), this);
    text->setWordWrap(true);
    text->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(text);
    retry_ = new QPushButton(Localizer::tr("Retry Keychain access"), this);
    retry_->setObjectName(QStringLiteral("account-retry-keychain"));
    layout->addWidget(retry_, 0, Qt::AlignLeft);
    connect(retry_, &QPushButton::clicked, this, &AccountCredentialRecoveryView::retry);
    for (auto signal :
         {&AccountSession::busyChanged, &AccountSession::isSignedInChanged,
          &AccountSession::recordNeedsPersistenceChanged, &AccountSession::needsRecoveryChanged}) {
        connect(&account_, signal, this, &AccountCredentialRecoveryView::refresh);
    }
    // The signals report only later changes, so the initial state has to be read here.
    refresh();
}

void AccountCredentialRecoveryView::refresh() {
    setVisible(account_.canRetrySecureStorage());
    retry_->setEnabled(!account_.busy());
}

void AccountCredentialRecoveryView::retry() {
    // The coroutine gets guarded pointers and its own copy of the callback, because the view may
    // be destroyed while it is suspended. Exceptions are dropped here; one thrown by the retry or
    // the callback also skips the final refresh, leaving updates to the session's signals.
    launch(runRetry(QPointer<AccountCredentialRecoveryView>(this), QPointer<AccountSession>(&account_),
                    onRecovered_),
           [](std::exception_ptr) {});
}

// Static, so that no hidden `this` is used after a suspension; the view is reached only through
// `self`, checked once the awaits are over.
QCoro::Task<> AccountCredentialRecoveryView::runRetry(QPointer<AccountCredentialRecoveryView> self,
                                                      QPointer<AccountSession> account,
                                                      Recovered onRecovered) {
    if (account.isNull()) {
        co_return;
    }
    const bool stored = co_await account->retrySecureStorage();
    // A false result skips the callback but still reaches the refresh. An empty callback is
    // allowed.
    if (stored && onRecovered) {
        co_await onRecovered();
    }
    if (!self.isNull()) {
        self->refresh();
    }
}

}  // namespace brimvale
