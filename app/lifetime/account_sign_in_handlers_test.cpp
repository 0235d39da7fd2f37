#include "app/lifetime/account_sign_in_handlers.h"

#include "account/api/account_api_error.h"
#include "account/session/account_browser_login.h"
#include "core/error.h"
#include "core/launch.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brimvale {
namespace {

const QString kState = QStringLiteral("s0123456789abcdefghijklmnopqrstuvwxyzABCDEF");
const QString kTicket = QStringLiteral("t0123456789abcdefghijklmnopqrstuvwxyzABCDEF");

// How one browser attempt of the process-wide Google login ended.
struct Outcome {
    bool ended = false;
    std::optional<QString> ticket;
    std::optional<QString> code;
    bool cancelled = false;
};

QCoro::Task<> wait(std::shared_ptr<Outcome> outcome) {
    try {
        outcome->ticket = co_await AccountBrowserLogin::google().authorize(
            QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")), kState,
            QStringLiteral("google_unavailable"));
    } catch (const CancellationError&) {
        outcome->cancelled = true;
    } catch (const AccountAPIError& error) {
        outcome->code = error.code();
    }
    outcome->ended = true;
}

std::shared_ptr<Outcome> startAttempt() {
    AccountBrowserLogin::google().setOpener([](const QUrl&) { return true; });
    auto outcome = std::make_shared<Outcome>();
    launch(wait(outcome), [](std::exception_ptr) {});
    return outcome;
}

QString callback(const QString& rest) {
    return QStringLiteral("com.brimvale.brimvale.auth:") + rest;
}

TEST(AccountSignInHandlers, RefuseWhatIsNotTheWaitingAttemptsCallback) {
    const std::shared_ptr<Outcome> outcome = startAttempt();
    ASSERT_TRUE(AccountBrowserLogin::google().isWaiting());
    const QString query = QStringLiteral("?state=") + kState + QStringLiteral("&ticket=") + kTicket;
    const QString refused[] = {
        callback("/google" + query + "#x"),
        QStringLiteral("com.brimvale.brimvale.auth://google") + query,
        callback("/apple" + query),
        callback("/google/" + query),
        callback("/google?state=" + kState + "&state=" + kState + "&ticket=" + kTicket),
        callback("/google?ticket=" + kTicket),
        QStringLiteral("https:/google") + query,
        QStringLiteral("file:///tmp/report.pdf"),
    };
    for (const QString& url : refused) {
        EXPECT_FALSE(AccountGoogleLogin::shared().handleOpenURL(QUrl(url))) << url.toStdString();
        EXPECT_FALSE(AccountAppleLogin::shared().handleOpenURL(QUrl(url))) << url.toStdString();
    }
    EXPECT_TRUE(AccountBrowserLogin::google().isWaiting()) << "the attempt keeps waiting";

    EXPECT_TRUE(AccountGoogleLogin::shared().handleOpenURL(QUrl(callback("/google" + query))));
    ASSERT_TRUE(testing::waitUntil([&] { return outcome->ended; }));
    EXPECT_EQ(outcome->ticket, kTicket);

    // Ended: the same callback again finds nothing waiting and is refused.
    EXPECT_FALSE(AccountGoogleLogin::shared().handleOpenURL(QUrl(callback("/google" + query))));
}

TEST(AccountSignInHandlers, AReportedErrorWinsOverATicket) {
    struct Case {
        QString error;
        bool cancelled;
        std::optional<QString> code;
    };
    const Case cases[] = {
        {"google_cancelled", true, std::nullopt},
        {"access_denied", false, QStringLiteral("google_unavailable")},
        {"invalid_google_challenge", false, QStringLiteral("google_unavailable")},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Outcome> outcome = startAttempt();
        const QString url = callback("/google?state=" + kState + "&error=" + c.error + "&ticket=" + kTicket);
        EXPECT_TRUE(AccountGoogleLogin::shared().handleOpenURL(QUrl(url)));
        ASSERT_TRUE(testing::waitUntil([&] { return outcome->ended; })) << c.error.toStdString();
        EXPECT_FALSE(outcome->ticket.has_value()) << c.error.toStdString();
        EXPECT_EQ(outcome->cancelled, c.cancelled) << c.error.toStdString();
        EXPECT_EQ(outcome->code, c.code) << c.error.toStdString();
    }
}

TEST(AccountSignInHandlers, ARepeatedTicketIsNeverTaken) {
    const std::shared_ptr<Outcome> outcome = startAttempt();
    const QString url = callback("/google?state=" + kState + "&ticket=" + kTicket + "&ticket=" + kTicket);
    EXPECT_TRUE(AccountGoogleLogin::shared().handleOpenURL(QUrl(url)));
    ASSERT_TRUE(testing::waitUntil([&] { return outcome->ended; }));
    EXPECT_FALSE(outcome->ticket.has_value());
    EXPECT_EQ(outcome->code, QStringLiteral("google_unavailable"));
}

}  // namespace
}  // namespace brimvale
