// Sign-in with Apple and Google in the browser, against the stand-in service over real HTTPS: the
// address the login opens, the callbacks it takes and refuses, the sentences the session shows,
// and a waiting sign-in that is cancelled or loses its login.
#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "account/session/session_against_service.h"
#include "core/error.h"
#include "core/launch.h"
#include "testing/support/wait_until.h"

#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;
using testing::StandInService;
using testing::waitUntil;

const StandInService::ProviderIdentity kIdentity{QStringLiteral("google-subject"),
                                                 QStringLiteral("g@example.com")};

QString stateOf(const QUrl& url) {
    return QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

// Runs a sign-in nobody awaits, as the login screen does, and notes when its coroutine is over.
QCoro::Task<> signInNoting(AccountSession& session, bool apple, std::shared_ptr<bool> ended) {
    if (apple) {
        co_await session.signInWithApple();
    } else {
        co_await session.signInWithGoogle();
    }
    *ended = true;
}

class ProviderSignIn : public SessionAgainstService {
protected:
    // The "client_nonce" of each request to `path`, in order.
    QStringList clientNonces(const QString& path) const {
        QStringList nonces;
        for (const auto& request : server_->requests()) {
            if (request.path == path) {
                nonces.append(QString::fromStdString(request.json()->at("client_nonce").get<std::string>()));
            }
        }
        return nonces;
    }

    int requestsTo(const QString& path) const {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    std::vector<QUrl> opened_;
};

TEST_F(ProviderSignIn, OpensTheProvidersAddressAndTakesOnlyTheCallbackOfItsOwnAttempt) {
    AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl& url) {
        opened_.push_back(url);
        QTimer::singleShot(0, &browser, [this, &browser, url] {
            // Callbacks that are not this attempt's come first and change nothing.
            const QString ticketed =
                service_->completeProviderSignIn(QStringLiteral("google"), stateOf(url), kIdentity);
            QUrl otherFlow(ticketed);
            otherFlow.setPath(QStringLiteral("/apple"));
            EXPECT_FALSE(browser.handleCallbackURL(otherFlow));
            EXPECT_FALSE(
                browser.handleCallbackURL(QUrl(QStringLiteral("https://accounts.google.com/?state=x"))));
            QUrl otherState(ticketed);
            QUrlQuery query(otherState);
            query.removeAllQueryItems(QStringLiteral("state"));
            query.addQueryItem(QStringLiteral("state"), QStringLiteral("an-older-tab"));
            otherState.setQuery(query);
            EXPECT_FALSE(browser.handleCallbackURL(otherState));
            EXPECT_TRUE(browser.isWaiting());
            EXPECT_TRUE(browser.handleCallbackURL(QUrl(ticketed)));
        });
        return true;
    });
    Computer computer;
    auto session = start(computer, &browser);

    runSync(session->signInWithGoogle());

    ASSERT_TRUE(session->isSignedIn()) << session->messageText().toStdString();
    EXPECT_EQ(session->record()->loginMethod, QStringLiteral("google"));
    EXPECT_EQ(session->email(), QStringLiteral("g@example.com"));
    EXPECT_FALSE(session->busy());
    EXPECT_FALSE(session->canCancelSignIn());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].host(), QStringLiteral("accounts.google.com"));

    // One nonce binds challenge and completion; a second attempt makes a new one.
    runSync(session->signOut());
    runSync(session->signInWithGoogle());
    ASSERT_TRUE(session->isSignedIn()) << session->messageText().toStdString();
    const QStringList challenged = clientNonces(QStringLiteral("/v1/auth/google/challenge"));
    const QStringList completed = clientNonces(QStringLiteral("/v1/auth/google/complete"));
    ASSERT_EQ(challenged.size(), 2);
    EXPECT_EQ(completed, challenged);
    EXPECT_NE(challenged[0], challenged[1]);
    for (const QString& nonce : challenged) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}\\z")).match(nonce).hasMatch());
    }
}

TEST_F(ProviderSignIn, ACallbackTheServiceNoLongerHonoursEndsInTheExpiredSentence) {
    AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl& url) {
        QTimer::singleShot(0, &browser, [this, &browser, url] {
            const QString ticketed =
                service_->completeProviderSignIn(QStringLiteral("google"), stateOf(url), kIdentity);
            service_->advanceClock(std::chrono::seconds(301));  // the user took too long
            browser.handleCallbackURL(QUrl(ticketed));
        });
        return true;
    });
    Computer computer;
    auto session = start(computer, &browser);

    runSync(session->signInWithGoogle());

    EXPECT_FALSE(session->record().has_value());
    EXPECT_EQ(session->message(), QStringLiteral("Google sign-in expired. Please start again."));
    EXPECT_FALSE(session->busy());
}

TEST_F(ProviderSignIn, WhatEndsASignInIsShownInTheProvidersSentence) {
    const QString verify =
        QStringLiteral("This provider could not verify your email. Please sign in using an email code.");
    struct Case {
        const char* why;
        bool apple;
        bool opens;
        // The callback's query after its state; empty: the service's own callback for an identity
        // without an e-mail address.
        QString reported;
        QString message;
    };
    const Case cases[] = {
        {"Google reports a failure", false, true, "&error=access_denied",
         "Could not complete Google sign-in. Please try again later."},
        {"Apple reports a failure", true, true, "&error=server_error",
         "Could not complete Apple sign-in. Please try again."},
        {"no browser", false, false, "",
         "Could not open your browser. Check your default browser and try again."},
        {"the callback asks for a verified address", true, true, "&error=verified_email_required", verify},
        {"the service asks for a verified address", false, true, "", verify},
    };
    for (const Case& c : cases) {
        const QString flow = c.apple ? QStringLiteral("apple") : QStringLiteral("google");
        AccountBrowserLogin browser(flow, [&](const QUrl& url) {
            QTimer::singleShot(0, &browser, [&, url] {
                const QString callback = c.reported.isEmpty()
                                             ? service_->completeProviderSignIn(
                                                   flow, stateOf(url), {QStringLiteral("subject"), QString()})
                                             : QStringLiteral("com.brimvale.brimvale.auth:/") + flow +
                                                   QStringLiteral("?state=") + stateOf(url) + c.reported;
                EXPECT_TRUE(browser.handleCallbackURL(QUrl(callback))) << c.why;
            });
            return c.opens;
        });
        Computer computer;
        auto session = start(computer, &browser);
        if (c.apple) {
            runSync(session->signInWithApple());
        } else {
            runSync(session->signInWithGoogle());
        }
        EXPECT_FALSE(session->record().has_value()) << c.why;
        EXPECT_EQ(session->message(), c.message) << c.why;
        EXPECT_FALSE(session->busy()) << c.why;
        EXPECT_FALSE(session->canCancelSignIn()) << c.why;
    }
}

TEST_F(ProviderSignIn, AnAddressForAnotherDeploymentIsNeverOpened) {
    AccountBrowserLogin browser(QStringLiteral("apple"), [&](const QUrl& url) {
        opened_.push_back(url);
        return true;
    });
    Computer computer;
    auto session = start(computer, &browser);
    // The service's answer names its own callback, which is not this deployment's.
    browser.setEnvironment(
        AccountEnvironment{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.2:1"))});

    runSync(session->signInWithApple());

    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(session->message(), QStringLiteral("Apple sign-in expired. Please start again."));
    EXPECT_FALSE(session->busy());
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/apple/complete")), 0);
}

TEST_F(ProviderSignIn, ACancelledOrAbandonedSignInEndsQuietlyThereAndThen) {
    for (const bool destroyLogin : {false, true}) {
        auto browser =
            std::make_unique<AccountBrowserLogin>(QStringLiteral("google"), [](const QUrl&) { return true; });
        Computer computer;
        auto session = start(computer, browser.get());
        const auto ended = std::make_shared<bool>(false);
        launch(signInNoting(*session, false, ended), [](std::exception_ptr) {});
        ASSERT_TRUE(waitUntil([&] { return browser->isWaiting(); })) << session->messageText().toStdString();
        ASSERT_TRUE(session->canCancelSignIn());

        // No event is processed after this: the sign-in's coroutine must be over already, or it
        // would stay suspended (and its frame allocated) for good.
        if (destroyLogin) {
            browser.reset();
        } else {
            session->cancelSignIn();
        }
        EXPECT_TRUE(*ended) << destroyLogin;
        EXPECT_FALSE(session->busy()) << destroyLogin;
        EXPECT_FALSE(session->canCancelSignIn()) << destroyLogin;
        EXPECT_FALSE(session->message().has_value()) << destroyLogin;
        EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/google/complete")), 0) << destroyLogin;
    }
}

}  // namespace
}  // namespace brimvale
