#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>
#include <cmath>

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
    const QString ticket = co_await authorize(*challenge.authorizationUrl, challenge.state,
                                              QStringLiteral("apple_unavailable"), challenge.expiresIn);
    co_return AccountAppleProof::fromTicket(ticket);
}

QCoro::Task<AccountGoogleProof> AccountBrowserLogin::authorizeGoogle(AccountGoogleChallenge challenge) {
    if (!challenge.authorizationUrl) {
        throw AccountAPIError(QStringLiteral("google_unavailable"));
    }
    const QString ticket = co_await authorize(*challenge.authorizationUrl, challenge.state,
                                              QStringLiteral("google_unavailable"), challenge.expiresIn);
    co_return AccountGoogleProof{AccountGoogleProof::Kind::Ticket, ticket};
}

QCoro::Task<QString> AccountBrowserLogin::authorize(QUrl authorizationUrl, std::optional<QString> state,
                                                    QString unavailableCode, double lifetime) {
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
    // The service stops honouring the challenge after its lifetime, so a callback after that
    // could only fail; the attempt ends then instead of waiting for ever.
    if (std::isfinite(lifetime) && lifetime > 0) {
        constexpr double kLongestWait = 24.0 * 3600;
        const auto wait = std::chrono::milliseconds(std::llround(std::min(lifetime, kLongestWait) * 1000));
        const std::weak_ptr<Attempt> watched = attempt;
        const QString expiredCode = QStringLiteral("invalid_%1_challenge").arg(flow_);
        QTimer::singleShot(wait, this, [this, watched, expiredCode] {
            const std::shared_ptr<Attempt> expired = watched.lock();
            if (expired && expired == attempt_ && !expired->done) {
                expired->failureCode = expiredCode;
                finish(expired);
            }
        });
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
    finish(attempt);
    return true;
}

void AccountBrowserLogin::finish(const std::shared_ptr<Attempt>& attempt) {
    attempt->done = true;
    if (attempt_ == attempt) {
        attempt_.reset();
    }
    Q_EMIT attemptEnded();
}

void AccountBrowserLogin::cancel() {
    if (!isWaiting()) {
        attempt_.reset();
        return;
    }
    const std::shared_ptr<Attempt> current = attempt_;
    current->cancelled = true;
    finish(current);
}

}  // namespace brimvale
