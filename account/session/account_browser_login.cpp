#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

namespace brimvale {

struct AccountBrowserLogin::Attempt {
    std::optional<QString> state;
    QString unavailableCode;
    bool done = false;
    std::optional<QString> ticket;
    std::optional<QString> failureCode;
    bool cancelled = false;
};

namespace {
bool openInBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
}  // namespace

AccountBrowserLogin& AccountBrowserLogin::apple() {
    static QPointer<AccountBrowserLogin> instance;
    if (instance.isNull()) {
        instance =
            new AccountBrowserLogin(QStringLiteral("apple"), openInBrowser, QCoreApplication::instance());
    }
    return *instance;
}

AccountBrowserLogin& AccountBrowserLogin::google() {
    static QPointer<AccountBrowserLogin> instance;
    if (instance.isNull()) {
        instance =
            new AccountBrowserLogin(QStringLiteral("google"), openInBrowser, QCoreApplication::instance());
    }
    return *instance;
}

AccountBrowserLogin::AccountBrowserLogin(QString flow, Opener opener, QObject* parent)
    : QObject(parent), flow_(std::move(flow)), opener_(std::move(opener)) {}

AccountBrowserLogin::~AccountBrowserLogin() {
    cancel();
}

bool AccountBrowserLogin::isWaiting() const {
    return attempt_ && !attempt_->done;
}

QCoro::Task<AccountAppleProof> AccountBrowserLogin::authorizeApple(AccountAppleChallenge challenge) {
    if (!challenge.authorizationUrl) {
        throw AccountAPIError(QStringLiteral("apple_unavailable"));
    }
    const QString ticket =
        co_await authorize(*challenge.authorizationUrl, challenge.state, QStringLiteral("apple_unavailable"));
    co_return AccountAppleProof::fromTicket(ticket);
}

QCoro::Task<AccountGoogleProof> AccountBrowserLogin::authorizeGoogle(AccountGoogleChallenge challenge) {
    if (!challenge.authorizationUrl) {
        throw AccountAPIError(QStringLiteral("google_unavailable"));
    }
    const QString ticket = co_await authorize(*challenge.authorizationUrl, challenge.state,
                                              QStringLiteral("google_unavailable"));
    co_return AccountGoogleProof{AccountGoogleProof::Kind::Ticket, ticket};
}

QCoro::Task<QString> AccountBrowserLogin::authorize(QUrl authorizationUrl, std::optional<QString> state,
                                                    QString unavailableCode) {
    cancel();
    if (!authorizationUrl.isValid() || (authorizationUrl.scheme() != QStringLiteral("https") &&
                                        authorizationUrl.scheme() != QStringLiteral("http"))) {
        throw AccountAPIError(unavailableCode);
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->state = std::move(state);
    attempt->unavailableCode = unavailableCode;
    attempt_ = attempt;
    if (!opener_ || !opener_(authorizationUrl)) {
        attempt_.reset();
        throw AccountAPIError(QStringLiteral("browser_unavailable"));
    }
    const QPointer<AccountBrowserLogin> self(this);
    while (!attempt->done) {
        co_await qCoro(this, &AccountBrowserLogin::attemptEnded);
        if (self.isNull() && !attempt->done) {
            throw CancellationError();
        }
    }
    if (attempt->cancelled) {
        throw CancellationError();
    }
    if (attempt->failureCode) {
        throw AccountAPIError(*attempt->failureCode);
    }
    const QString ticket = *attempt->ticket;
    co_return ticket;
}

bool AccountBrowserLogin::handleOpenURL(const QUrl& url) {
    if (url.scheme() != QLatin1String(kCallbackScheme)) {
        return false;
    }
    const QString name = url.host().isEmpty() ? url.path() : QLatin1Char('/') + url.host() + url.path();
    if (name != QLatin1Char('/') + flow_) {
        return false;
    }
    if (!isWaiting()) {
        return true;
    }
    const QUrlQuery query(url);
    const std::shared_ptr<Attempt> attempt = attempt_;
    // A callback for another attempt (an older browser tab) must not finish this one.
    if (attempt->state &&
        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != *attempt->state) {
        return true;
    }
    const QString ticket = query.queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded);
    if (ticket.isEmpty()) {
        attempt->failureCode = attempt->unavailableCode;
    } else {
        attempt->ticket = ticket;
    }
    attempt->done = true;
    attempt_.reset();
    Q_EMIT attemptEnded();
    return true;
}

void AccountBrowserLogin::cancel() {
    if (!isWaiting()) {
        attempt_.reset();
        return;
    }
    attempt_->cancelled = true;
    attempt_->done = true;
    attempt_.reset();
    Q_EMIT attemptEnded();
}

}  // namespace brimvale
