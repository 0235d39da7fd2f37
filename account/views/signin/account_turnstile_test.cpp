#include "account/views/signin/account_turnstile.h"

#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/refused_port.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::StandInServer;
using testing::StandInService;
using testing::waitUntil;

// The longest a test waits on the web engine. It equals the view's default load timeout of 60
// seconds, so a test about that timeout has to shorten it through its options.
constexpr std::chrono::seconds kTurnstilePageWait{60};

class AccountTurnstileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works with a server
        // that was not set up.
        ASSERT_TRUE(folder_.isValid());
        server_ = std::make_unique<StandInServer>(folder_.path());
        StandInService::Options options;
        options.printCodes = false;
        service_ = std::make_unique<StandInService>(*server_, options);
        environment_ = AccountEnvironment{QStringLiteral("local"), QUrl(server_->origin())};
        // Without this authority the load fails on the server's certificate, as the first test
        // shows with an empty list.
        options_.authorities = QList<QSslCertificate>{server_->certificate().caCertificate()};
        // Shared with the view, so that advance() in a test moves the very time its token expiry
        // is measured on.
        options_.clock = clock_;
    }

    // Counts what arrived at the server, not what a view attempted: a load stopped by the policy
    // or by the certificate check leaves the count as it was.
    int pageLoads() const {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == QStringLiteral("/v1/auth/turnstile") ? 1 : 0;
        }
        return count;
    }

    // The order matters at the end of a test: members are destroyed in reverse, so the service
    // goes before the server it was built on, and the server before its folder.
    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInService> service_;
    AccountEnvironment environment_;
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    AccountTurnstile::Options options_;
};

TEST_F(AccountTurnstileTest, AnUnknownAuthorityOrANonHttpsOriginShowsNoPage) {
    AccountTurnstile::Options untrusting = options_;
    // An empty list, not an unset option: unset would bring back the authorities the account
    // client trusts beyond the system's.
    untrusting.authorities = QList<QSslCertificate>{};
    AccountTurnstile turnstile(environment_, untrusting);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return turnstile.failed(); }, kTurnstilePageWait));
    EXPECT_TRUE(turnstile.token().isEmpty());
    EXPECT_TRUE(turnstile.retryButton()->isVisible());
    // The service answered, with a certificate not trusted: no word of a missing connection.
    EXPECT_EQ(turnstile.failureSentence()->text(),
              QStringLiteral("The verification could not be loaded. Retry, or try again later."));

    // Only the scheme changes; host, port and trusted authority are those of a page that loads.
    QUrl plain(server_->origin());
    plain.setScheme(QStringLiteral("http"));
    AccountTurnstile refused(AccountEnvironment{QStringLiteral("local"), plain}, options_);
    refused.show();
    // A load that never starts gives no signal to wait for, so it gets a second in which to reach
    // the server. The count below also covers the first view, whose load ended at the certificate.
    QTest::qWait(1000);
    EXPECT_TRUE(refused.token().isEmpty());
    EXPECT_EQ(pageLoads(), 0) << "the policy refuses the page's own load";
}

// No network as the web engine meets it: a name that does not resolve, a port nobody listens on.
// The page's place says so and what to do, with Retry, and the engine's error page never shows.
TEST_F(AccountTurnstileTest, APageThatCannotBeReachedSaysThereIsNoConnection) {
    const testing::RefusedPort refused;
    QUrl closed(QStringLiteral("https://127.0.0.1"));
    closed.setPort(refused.port());
    // The first address fails at the name lookup, as names under .invalid are reserved never to
    // resolve; the second fails at the connection. Both must lead to the same sentence.
    for (const QUrl& origin : {QUrl(QStringLiteral("https://sign-in.invalid")), closed}) {
        SCOPED_TRACE(origin.toString().toStdString());
        AccountTurnstile turnstile(AccountEnvironment{QStringLiteral("local"), origin}, options_);
        // A definite width for the sentence to wrap in; the checks of its height and place below
        // depend on it.
        turnstile.resize(320, turnstile.sizeHint().height());
        turnstile.show();
        // Taken before the load fails, to compare with the hint once the sentence has replaced the
        // page.
        const int height = turnstile.sizeHint().height();
        ASSERT_TRUE(waitUntil([&] { return turnstile.failed(); }, kTurnstilePageWait));
        EXPECT_EQ(turnstile.failureSentence()->text(),
                  QStringLiteral("There is no connection to the sign-in service. Check that this computer is "
                                 "online, then retry."));
        EXPECT_TRUE(turnstile.failureSentence()->isVisible());
        EXPECT_EQ(turnstile.retryButton()->text(), QStringLiteral("Retry"));
        EXPECT_TRUE(turnstile.retryButton()->isVisible());
        EXPECT_FALSE(turnstile.webView()->isVisible()) << "the web engine's error page shows";
        EXPECT_EQ(turnstile.sizeHint().height(), height) << "the form below would move";
        // The label's rectangle in the view's own coordinates, since the label may sit inside a
        // nested widget.
        const QRect sentence(turnstile.failureSentence()->mapTo(&turnstile, QPoint()),
                             turnstile.failureSentence()->size());
        // heightForWidth gives the height the wrapped text needs at the width the label really
        // got.
        EXPECT_GE(sentence.height(), turnstile.failureSentence()->heightForWidth(sentence.width()))
            << "the sentence is cut";
        EXPECT_TRUE(turnstile.rect().contains(sentence));
        testing::keepScreenshot(turnstile.grab().toImage(), QStringLiteral("turnstile-no-connection"));
    }
}

TEST_F(AccountTurnstileTest, ALoadFailureOffersRetryWhichLoadsANewPage) {
    // A port nobody listens on: every load fails.
    const testing::RefusedPort refused;
    QUrl nowhere(QStringLiteral("https://127.0.0.1"));
    nowhere.setPort(refused.port());
    AccountTurnstile turnstile(AccountEnvironment{QStringLiteral("local"), nowhere}, options_);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return turnstile.failed(); }, kTurnstilePageWait));
    ASSERT_TRUE(turnstile.retryButton()->isVisible());
    // Tracked, not a bare address: the old view is deleted at once and its memory may be reused.
    const QPointer<QWebEngineView> first = turnstile.webView();
    // click() runs the button's handlers before it returns, so the checks that follow see the
    // state right after the retry, before the new load has had time to fail.
    turnstile.retryButton()->click();
    EXPECT_FALSE(turnstile.failed());
    EXPECT_FALSE(turnstile.retryButton()->isVisible());
    EXPECT_TRUE(first.isNull()) << "the old web view is gone";
    EXPECT_NE(turnstile.webView(), nullptr) << "a new web view";
    // The failure was cleared above, so this one comes from the new view's own load, which the
    // port refuses again.
    ASSERT_TRUE(waitUntil([&] { return turnstile.failed(); }, kTurnstilePageWait));
}

TEST_F(AccountTurnstileTest, ALoadThatNeverEndsCountsAsAFailure) {
    server_->route("GET", QStringLiteral("/v1/auth/turnstile"), [](const testing::HttpRequest&) {
        // The answer is held back for 30 seconds, a hundred times the 300 ms the view is given
        // below, so the failure comes from the view's own timeout and not from the server.
        testing::HttpResponse slow = testing::HttpResponse::json(200, {{"data", 1}});
        slow.delay = std::chrono::seconds(30);
        return slow;
    });
    AccountTurnstile::Options impatient = options_;
    impatient.loadTimeout = std::chrono::milliseconds(300);
    AccountTurnstile turnstile(environment_, impatient);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return turnstile.failed(); }, kTurnstilePageWait));
}

// The stand-in's page reports at once, from its inline script while its own load still runs, the
// way a widget that needs no interaction does.
TEST_F(AccountTurnstileTest, TheServicesPageHandsOverItsTokenAndKeepsShowing) {
    AccountTurnstile turnstile(environment_, options_);
    bool loadEnded = false;
    // Connected before any events are processed, so the end of the first load cannot be missed. It
    // watches this page object only; a rebuilt web view would bring another one.
    QObject::connect(turnstile.webView()->page(), &QWebEnginePage::loadFinished,
                     [&](bool) { loadEnded = true; });
    turnstile.show();
    // Waiting for either outcome lets a failed verification end the test at once instead of using
    // up the whole minute.
    ASSERT_TRUE(waitUntil([&] { return !turnstile.token().isEmpty() || turnstile.failed(); }, kTurnstilePageWait));
    ASSERT_FALSE(turnstile.failed());
    const QString token = turnstile.token();
    // Base64url without padding carries 6 bits a character: 256 bits fill 42 characters and part
    // of a 43rd.
    EXPECT_EQ(token.size(), 43) << "the stand-in's 32 random bytes in base64url";
    // Our own handler of the load's end runs before this test's.
    ASSERT_TRUE(waitUntil([&] { return loadEnded; }, kTurnstilePageWait));
    EXPECT_EQ(turnstile.token(), token) << "the end of the page's load takes nothing back";
    EXPECT_FALSE(turnstile.retryButton()->isVisible());
    EXPECT_EQ(turnstile.webView()->url(), turnstile.policy().pageUrl())
        << "the result address is never loaded";
    EXPECT_EQ(pageLoads(), 1);
}

// The page sits in its frame as a plain line: no scroll bar at the width of the sign-in form.
TEST_F(AccountTurnstileTest, ThePageFitsItsFrameWithoutScrollBars) {
    AccountTurnstile turnstile(environment_, options_);
    bool loadEnded = false;
    QObject::connect(turnstile.webView()->page(), &QWebEnginePage::loadFinished,
                     [&](bool) { loadEnded = true; });
    turnstile.resize(300, AccountTurnstile::kHeight);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return loadEnded; }, kPageWait));
    // With scroll bars turned off, a page that is too large would be cut without a sign, so its
    // size is measured as well.
    EXPECT_FALSE(turnstile.webView()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars));
    QVariantList measures;
    // The result arrives later through the callback, so an empty list means "not answered yet".
    turnstile.webView()->page()->runJavaScript(
        QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.scrollHeight,"
                       " window.innerWidth, window.innerHeight]"),
        [&](const QVariant& result) { measures = result.toList(); });
    ASSERT_TRUE(waitUntil([&] { return !measures.isEmpty(); }, kPageWait));
    ASSERT_EQ(measures.size(), 4);
    // Index 0 pairs with 2 for the width and 1 with 3 for the height. A page that fits may report
    // exactly the window's size, hence "at most" and not "less than".
    EXPECT_LE(measures[0].toInt(), measures[2].toInt()) << "the page is wider than its frame";
    EXPECT_LE(measures[1].toInt(), measures[3].toInt()) << "the page is taller than its frame";
    brimvale::testing::keepScreenshot(turnstile.grab().toImage(), QStringLiteral("turnstile"));
}

TEST_F(AccountTurnstileTest, ATokenLastsTwoHundredEightySecondsFromTheNewestThenThePageLoadsAgain) {
    AccountTurnstile turnstile(environment_, options_);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return !turnstile.token().isEmpty(); }, kTurnstilePageWait));
    const QString first = turnstile.token();
    // One second short of the lifetime the token still stands; the next second makes exactly 280,
    // which already counts as expired.
    clock_->advance(279);
    EXPECT_EQ(turnstile.token(), first);
    // No events are processed before the next check, so the expiry has to take effect inside
    // advance() itself.
    clock_->advance(1);
    EXPECT_TRUE(turnstile.token().isEmpty());
    EXPECT_FALSE(turnstile.failed()) << "an expiry is no failure";
    ASSERT_TRUE(waitUntil([&] { return !turnstile.token().isEmpty(); }, kTurnstilePageWait))
        << "a fresh page, a fresh token";
    EXPECT_NE(turnstile.token(), first);
    EXPECT_EQ(pageLoads(), 2);

    // The lifetime counts from the newest token.
    const QString second = turnstile.token();
    // The manual clock now stands 280 + 279 = 559 seconds past the first token, so the second one
    // survives only if its arrival started a new lifetime.
    clock_->advance(279);
    EXPECT_EQ(turnstile.token(), second);
}

TEST_F(AccountTurnstileTest, LeavingTheScreenDropsAFreshToken) {
    AccountTurnstile turnstile(environment_, options_);
    turnstile.show();
    ASSERT_TRUE(waitUntil([&] { return !turnstile.token().isEmpty(); }, kTurnstilePageWait));
    // The hide event is delivered before hide() returns, so the token must be gone without a wait.
    // The clock has not moved, so expiry plays no part.
    turnstile.hide();
    EXPECT_TRUE(turnstile.token().isEmpty());
}

TEST_F(AccountTurnstileTest, WhatTheRealPageReportsIsWhatTheBindingGets) {
    struct Case {
        const char* script;
        bool failed;
        QString token;
        const char* why;
    };
    // The first script reports from a timer set in the load event, the others while the page is
    // still being parsed. A success with an empty token or with two tokens ends like a stated
    // failure: no token, and Retry is shown.
    const Case cases[] = {
        {"window.onload = () => setTimeout(() => location.href = "
         "'brimvale-turnstile://result?status=success&token=after-a-while', 0);",
         false, QStringLiteral("after-a-while"), "a report after the page has loaded"},
        {"location.replace('brimvale-turnstile://result?status=failure');", true, QString(),
         "a failed verification"},
        {"location.replace('brimvale-turnstile://result?status=success&token=');", true, QString(),
         "an empty token"},
        {"location.replace('brimvale-turnstile://result?status=success&token=a&token=b');", true, QString(),
         "two tokens"},
    };
    for (const Case& c : cases) {
        const QByteArray html =
            QByteArray("<!doctype html><html><body><script>") + c.script + "</script></body></html>";
        // The handler stays with the server beyond this round, so it keeps its own copy of the
        // page. The route has to be set before the view below asks for it.
        server_->route("GET", QStringLiteral("/v1/auth/turnstile"), [html](const testing::HttpRequest&) {
            testing::HttpResponse page;
            page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
            page.body = html;
            return page;
        });
        AccountTurnstile turnstile(environment_, options_);
        turnstile.show();
        ASSERT_TRUE(waitUntil([&] { return !turnstile.token().isEmpty() || turnstile.failed(); }, kTurnstilePageWait))
            << c.why;
        EXPECT_EQ(turnstile.failed(), c.failed) << c.why;
        EXPECT_EQ(turnstile.token(), c.token) << c.why;
        EXPECT_EQ(turnstile.retryButton()->isVisible(), c.failed) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
