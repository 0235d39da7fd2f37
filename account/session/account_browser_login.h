#pragma once

#include "account/session/account_provider_sign_in.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// A provider's sign-in in the user's browser: opens the authorisation address the service gave
// and waits for the service to send the browser back to the application's callback address
// ("com.brimvale.brimvale.auth:/apple" or ".../google") with the matching state and a ticket.
// Main thread only. One attempt waits at a time; a new one ends the previous as cancelled.
class AccountBrowserLogin : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QUrl&)>;

    static constexpr char kCallbackScheme[] = "com.brimvale.brimvale.auth";

    // The process-wide logins, made on first use; they open addresses with the desktop's
    // default browser.
    static AccountBrowserLogin& apple();
    static AccountBrowserLogin& google();

    // `flow` is "apple" or "google": the path its callbacks carry.
    AccountBrowserLogin(QString flow, Opener opener, QObject* parent = nullptr);
    ~AccountBrowserLogin() override;

    void setOpener(Opener opener) { opener_ = std::move(opener); }

    QCoro::Task<AccountAppleProof> authorizeApple(AccountAppleChallenge challenge);
    QCoro::Task<AccountGoogleProof> authorizeGoogle(AccountGoogleChallenge challenge);

    // Returns the ticket of the callback. Throws AccountAPIError `unavailableCode` when there is
    // no address to open or the callback reports a failure, "browser_unavailable" when the
    // browser cannot be opened, "invalid_<flow>_challenge" when no callback came within the
    // challenge's `lifetime` (seconds; none when not a positive number), and CancellationError
    // when the attempt is ended.
    QCoro::Task<QString> authorize(QUrl authorizationUrl, std::optional<QString> state,
                                   QString unavailableCode, double lifetime = 0);

    // True when the address is this flow's callback and was taken (whether or not an attempt was
    // waiting for it); any other address is left alone.
    bool handleOpenURL(const QUrl& url);

    // Ends a waiting attempt as cancelled; without one nothing happens.
    void cancel();

    bool isWaiting() const;

Q_SIGNALS:
    void attemptEnded();

private:
    struct Attempt;

    void finish(const std::shared_ptr<Attempt>& attempt);

    QString flow_;
    Opener opener_;
    std::shared_ptr<Attempt> attempt_;
};

}  // namespace brimvale
