// Google sign-in in the browser, against the stand-in service over real HTTPS: the address the
// login opens, the callbacks it takes and refuses, and the client nonce that binds challenge and
// completion.
#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "account/session/session_against_service.h"
#include "core/error.h"
#include "testing/support/wait_until.h"

#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;
using testing::StandInService;

const StandInService::ProviderIdentity kIdentity{QStringLiteral("google-subject"),
                                                 QStringLiteral("g@example.com")};

QString stateOf(const QUrl& url) {
    return QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

class GoogleSignIn : public SessionAgainstService {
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

    std::vector<QUrl> opened_;
};

TEST_F(GoogleSignIn, OpensTheProvidersAddressAndTakesOnlyTheCallbackOfItsOwnAttempt) {
    AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl& url) {
        opened_.push_back(url);
        QTimer::singleShot(0, &browser, [this, &browser, url] {
            // Callbacks that are not this attempt's come first and change nothing.
            const QString ticketed =
                service_->completeProviderSignIn(QStringLiteral("google"), stateOf(url), kIdentity);
            QUrl otherFlow(ticketed);
            otherFlow.setPath(QStringLiteral("/apple"));
            EXPECT_FALSE(browser.handleOpenURL(otherFlow));
            EXPECT_FALSE(browser.handleOpenURL(QUrl(QStringLiteral("https://accounts.google.com/?state=x"))));
            QUrl otherState(ticketed);
            QUrlQuery query(otherState);
            query.removeAllQueryItems(QStringLiteral("state"));
            query.addQueryItem(QStringLiteral("state"), QStringLiteral("an-older-tab"));
            otherState.setQuery(query);
            EXPECT_TRUE(browser.handleOpenURL(otherState));
            EXPECT_TRUE(browser.isWaiting());
            EXPECT_TRUE(browser.handleOpenURL(QUrl(ticketed)));
        });
        return true;
    });
    Computer computer;
    auto session = start(computer, &browser);

    runSync(session->signInWithGoogle());

    ASSERT_TRUE(session->isSignedIn()) << session->messageText().toStdString();
    EXPECT_EQ(session->record()->loginMethod, QStringLiteral("google"));
    EXPECT_EQ(session->email(), QStringLiteral("g@example.com"));
    EXPECT_EQ(session->accountDisplayName(), QStringLiteral("g@example.com"));
    EXPECT_FALSE(session->busy());
    EXPECT_FALSE(session->canCancelSignIn());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened_[0].host(), QStringLiteral("accounts.google.com"));
    EXPECT_FALSE(stateOf(opened_[0]).isEmpty());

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
        EXPECT_EQ(nonce.size(), 43);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(nonce).hasMatch());
    }
}

TEST_F(GoogleSignIn, ACallbackTheServiceNoLongerHonoursEndsInTheExpiredSentence) {
    AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl& url) {
        QTimer::singleShot(0, &browser, [this, &browser, url] {
            const QString ticketed =
                service_->completeProviderSignIn(QStringLiteral("google"), stateOf(url), kIdentity);
            service_->advanceClock(std::chrono::seconds(301));  // the user took too long
            browser.handleOpenURL(QUrl(ticketed));
        });
        return true;
    });
    Computer computer;
    auto session = start(computer, &browser);

    runSync(session->signInWithGoogle());

    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->record().has_value());
    EXPECT_EQ(session->message(), QStringLiteral("Google sign-in expired. Please start again."));
    EXPECT_FALSE(session->busy());
}

TEST_F(GoogleSignIn, ACallbackWithoutATicketOrABrowserThatWillNotOpenIsReported) {
    struct Case {
        bool opens;
        const char* message;
    };
    const Case cases[] = {
        {true, "Could not complete Google sign-in. Please try again later."},
        {false, "Could not open your browser. Check your default browser and try again."},
    };
    for (const Case& c : cases) {
        AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl& url) {
            QTimer::singleShot(0, &browser, [&browser, url] {
                browser.handleOpenURL(QUrl(QStringLiteral("com.brimvale.brimvale.auth:/google?state=") +
                                           stateOf(url) + QStringLiteral("&error=access_denied")));
            });
            return c.opens;
        });
        Computer computer;
        auto session = start(computer, &browser);
        runSync(session->signInWithGoogle());
        EXPECT_FALSE(session->record().has_value()) << c.message;
        EXPECT_EQ(session->message(), QString::fromUtf8(c.message));
        EXPECT_FALSE(session->busy()) << c.message;
    }
}

TEST(AccountBrowserLogin, AnAttemptEndsWhenItsChallengeExpiresAndALateCallbackChangesNothing) {
    AccountBrowserLogin browser(QStringLiteral("google"), [](const QUrl&) { return true; });
    AccountGoogleChallenge challenge;
    challenge.challengeId = QStringLiteral("c1");
    challenge.expiresIn = 0.05;
    challenge.authorizationUrl =
        QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth?state=s1"));
    challenge.state = QStringLiteral("s1");

    try {
        runSync(browser.authorizeGoogle(challenge));
        ADD_FAILURE() << "an expired attempt returned a proof";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("invalid_google_challenge"));
    }
    EXPECT_FALSE(browser.isWaiting());
    EXPECT_TRUE(
        browser.handleOpenURL(QUrl(QStringLiteral("com.brimvale.brimvale.auth:/google?state=s1&ticket=t"))));
    EXPECT_FALSE(browser.isWaiting());
}

TEST(AccountBrowserLogin, OnlyWebAddressesAreOpened) {
    int opened = 0;
    AccountBrowserLogin browser(QStringLiteral("google"), [&](const QUrl&) {
        ++opened;
        return true;
    });
    for (const char* address :
         {"file:///etc/passwd", "com.brimvale.brimvale.auth:/google", "javascript:alert(1)"}) {
        AccountGoogleChallenge challenge;
        challenge.authorizationUrl = QUrl(QString::fromUtf8(address));
        EXPECT_THROW(runSync(browser.authorizeGoogle(challenge)), AccountAPIError) << address;
    }
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace brimvale
