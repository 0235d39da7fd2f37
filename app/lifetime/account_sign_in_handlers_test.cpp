/*
 * Starts a real attempt on the process-wide Google login, with an opener that opens nothing, and
 * feeds URLs to the Google and Apple handlers as if the desktop had opened them. A coroutine
 * records how the attempt ended in a shared Outcome. Both tests use the same login object, so each
 * has to bring its attempt to an end before the next one starts.
 */
#include "app/lifetime/account_sign_in_handlers.h"

#include "account/api/account_api_error.h"
#include "account/session/account_browser_login.h"
#include "account/session/browser_challenge_samples.h"
#include "core/error.h"
#include "core/launch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brimvale {
namespace {

using session_test::callbackURL;
using session_test::kSampleState;
using session_test::kSampleTicket;

// How one attempt of the process-wide Google login ended.
struct Outcome {
    // Set last, whichever way the attempt went, so true means the other fields are final.
    bool ended = false;
    std::optional<QString> ticket;
    std::optional<QString> code;
    bool cancelled = false;
};

// The pointer is taken by value, so the suspended coroutine keeps the outcome alive.
QCoro::Task<> wait(std::shared_ptr<Outcome> outcome) {
    try {
        const AccountGoogleProof proof = co_await AccountBrowserLogin::google().authorizeGoogle(
            session_test::sampleGoogleChallenge(AccountEnvironment::current()));
        outcome->ticket = proof.value;
    } catch (const CancellationError&) {
        outcome->cancelled = true;
    } catch (const AccountAPIError& error) {
        outcome->code = error.code();
    }
    outcome->ended = true;
}

std::shared_ptr<Outcome> startAttempt() {
    // Reports success without opening a browser, which leaves the attempt waiting for its
    // callback.
    AccountBrowserLogin::google().setOpener([](const QUrl&) { return true; });
    auto outcome = std::make_shared<Outcome>();
    launch(wait(outcome), [](std::exception_ptr) {});
    return outcome;
}

TEST(AccountSignInHandlers, EachTakesOnlyItsOwnFlowsWaitingCallback) {
    const std::shared_ptr<Outcome> outcome = startAttempt();
    // No event loop runs in between: launch() has already carried the coroutine to its waiting
    // point. If it ended early, the error code is printed.
    ASSERT_TRUE(AccountBrowserLogin::google().isWaiting()) << outcome->code.value_or(QString()).toStdString();
    const QString query =
        QStringLiteral("?state=") + kSampleState + QStringLiteral("&ticket=") + kSampleTicket;
    // One fault each: a fragment, a host in place of the path, a state that is not the attempt's,
    // and a URL of another kind.
    const QUrl refused[] = {
        callbackURL("/google" + query + "#x"),
        QUrl(QStringLiteral("com.brimvale.brimvale.auth://google") + query),
        callbackURL("/google?state=" + kSampleTicket + "&ticket=" + kSampleTicket),
        QUrl(QStringLiteral("file:///tmp/report.pdf")),
    };
    for (const QUrl& url : refused) {
        EXPECT_FALSE(AccountGoogleLogin::shared().handleOpenURL(url)) << url.toString().toStdString();
        EXPECT_FALSE(AccountAppleLogin::shared().handleOpenURL(url)) << url.toString().toStdString();
    }
    EXPECT_FALSE(AccountAppleLogin::shared().handleOpenURL(callbackURL("/google" + query)))
        << "the Apple handler leaves a Google callback alone";
    EXPECT_TRUE(AccountBrowserLogin::google().isWaiting()) << "the attempt keeps waiting";

    EXPECT_TRUE(AccountGoogleLogin::shared().handleOpenURL(callbackURL("/google" + query)));
    // The coroutine has resumed and finished within handleOpenURL(), so the result can be read
    // straight away.
    EXPECT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->ticket, kSampleTicket);

    // Ended: the same callback again finds nothing waiting and is refused.
    EXPECT_FALSE(AccountGoogleLogin::shared().handleOpenURL(callbackURL("/google" + query)));
}

TEST(AccountSignInHandlers, ATakenCallbackEndsTheAttemptWithWhatItReports) {
    const std::shared_ptr<Outcome> outcome = startAttempt();
    // The URL carries both an error and a ticket. The error decides: the attempt ends as cancelled
    // and the ticket is dropped, yet the callback still counts as handled.
    EXPECT_TRUE(AccountGoogleLogin::shared().handleOpenURL(
        callbackURL("/google?state=" + kSampleState + "&error=google_cancelled&ticket=" + kSampleTicket)));
    EXPECT_TRUE(outcome->ended);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(outcome->ticket.has_value());
    EXPECT_FALSE(AccountBrowserLogin::google().isWaiting());
}

}  // namespace
}  // namespace brimvale
