#pragma once

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_provider_sign_in.h"
#include "foundation/diagnostics/diagnostics_clock.h"
#include "platform/browser/browser_opener.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The query items of `url`, percent-decoded; a "+" stays a "+". An item written without "=" has
// no value (which is not the same as an empty one).
QList<AccountQueryItem> queryItems(const QUrl& url);

// The value of the only item called `name`; none when no item or several carry that name, or when
// the one item has no value. Every check of an address goes through it, so a repeated item never
// passes.
std::optional<QString> uniqueQueryValue(const QString& name, const QList<AccountQueryItem>& items);

// The authorisation address the service prepared, after every check of its host, path and query
// against the challenge and `environment` (the deployment whose callback it must name). Throws
// AccountAPIError "invalid_apple_challenge" (or "invalid_google_challenge") on any failure; the
// address is returned unchanged.
QUrl validatedAuthorizationURL(const AccountAppleChallenge& challenge, const AccountEnvironment& environment);
QUrl validatedAuthorizationURL(const AccountGoogleChallenge& challenge,
                               const AccountEnvironment& environment);

// A provider's sign-in in the user's browser: opens the authorisation address the service gave
// and waits for the service to send the browser back to the application's callback address
// ("com.brimvale.brimvale.auth:/apple" or ".../google") with the attempt's state and a ticket.
// Main thread only.
//
// One attempt waits at a time: a second call while one waits fails at once and leaves the first
// alone. Whatever ends the attempt first (its callback, the challenge's lifetime running out on
// the boot-time clock, a cancellation, the destruction of this object) resumes the waiting call
// there and then, so its coroutine always finishes; later events find another attempt id and do
// nothing.
class AccountBrowserLogin : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QUrl&)>;
    // Also told, later, that the browser it started gave up.
    using WatchingOpener = std::function<bool(const QUrl&, BrowserOpener::Failed)>;
    // How an attempt ended: the callback address, or the error the caller will see.
    using Result = std::variant<QUrl, std::exception_ptr>;

    static constexpr char kCallbackScheme[] = "com.brimvale.brimvale.auth";
    static constexpr char kBundleIdentifier[] = "com.brimvale.brimvale";
    static constexpr char kAppleAuthorizationHost[] = "appleid.apple.com";
    static constexpr char kAppleAuthorizationPath[] = "/auth/authorize";
    static constexpr char kGoogleAuthorizationHost[] = "accounts.google.com";
    static constexpr char kGoogleAuthorizationPath[] = "/o/oauth2/v2/auth";
    static constexpr char kGoogleClientIdSuffix[] = ".apps.googleusercontent.com";
    static constexpr double kAppleLongestLifetime = 900;
    static constexpr double kGoogleLongestLifetime = 300;

    // The process-wide logins, made on first use: the desktop's default browser, the boot-time
    // clock and AccountEnvironment::current().
    static AccountBrowserLogin& apple();
    static AccountBrowserLogin& google();

    // `flow` is "apple" or "google" (anything else throws std::invalid_argument): the path its
    // callbacks carry and the rules its challenges must meet.
    AccountBrowserLogin(QString flow, Opener opener, QObject* parent = nullptr);
    AccountBrowserLogin(QString flow, Opener opener, std::shared_ptr<DiagnosticsClock> clock,
                        QObject* parent = nullptr);
    // Ends a waiting attempt as cancelled.
    ~AccountBrowserLogin() override;

    void setOpener(Opener opener);
    void setOpener(WatchingOpener opener) { opener_ = std::move(opener); }
    // The deployment whose callback address the authorisation request must name.
    void setEnvironment(AccountEnvironment environment) { environment_ = std::move(environment); }
    const QString& flow() const { return flow_; }

    // One browser attempt; returns the ticket of the callback. Throws AccountAPIError
    // "invalid_<flow>_challenge" when an attempt already waits, the challenge fails a check, its
    // lifetime runs out or the callback is wrong; "browser_unavailable" when the browser cannot be
    // opened or gives up as it starts; the error a callback reports; CancellationError when the
    // attempt is cancelled. Each is for its own flow only (std::logic_error otherwise).
    QCoro::Task<AccountAppleProof> authorizeApple(AccountAppleChallenge challenge);
    QCoro::Task<AccountGoogleProof> authorizeGoogle(AccountGoogleChallenge challenge);

    // True when `url` is the waiting attempt's callback (this flow's scheme and path, no host,
    // no fragment, one "state" equal to the attempt's), which then ends the attempt with the
    // ticket or the error it carries. False for anything else, and the attempt goes on waiting.
    bool handleCallbackURL(const QUrl& url);

    // Ends a waiting attempt as cancelled; without one nothing happens.
    void cancel();

    // Ends the attempt `attempt` with `result`; nothing when that attempt is not the one waiting.
    void finishBrowserAttempt(Result result, const QUuid& attempt);

    // The ticket of a callback for `expectedState`; throws what the callback reports, or
    // "invalid_<flow>_challenge" for a callback that is not well formed.
    QString callbackTicket(const QUrl& url, const QString& expectedState) const;

    bool isWaiting() const { return browserPending_ != nullptr; }
    const std::optional<QUuid>& browserAttempt() const { return browserAttempt_; }

private:
    struct Pending;
    class Awaiter;

    AccountBrowserLogin(QString flow, Opener opener, std::shared_ptr<DiagnosticsClock> clock,
                        AccountEnvironment environment, QObject* parent);

    bool isApple() const { return flow_ == QLatin1String("apple"); }
    QString expiredCode() const;
    QCoro::Task<QString> waitForCallback(QUrl authorizationUrl, QString state, double lifetime);
    static QString ticketFrom(bool apple, const QUrl& url, const QString& expectedState);

    QString flow_;
    WatchingOpener opener_;
    std::shared_ptr<DiagnosticsClock> clock_;
    AccountEnvironment environment_;

    // Set together while an attempt waits; the time-out only once the browser opened.
    std::optional<QString> browserState_;
    std::shared_ptr<Pending> browserPending_;
    std::optional<QUuid> browserAttempt_;
    std::unique_ptr<DiagnosticsClock::Timer> browserTimeout_;
};

}  // namespace brimvale
