// The sign-in gate and the login screen against the stand-in service over real HTTPS: the real
// session, the real verification page in a web view, typed input.
#include "account/views/signin/account_gate.h"

#include "account/session/session_against_service.h"
#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;
using testing::waitUntil;

// Upper bound for the waits that depend on the web view or on a restore; shorter steps use the
// default of waitUntil.
constexpr std::chrono::seconds kPageWait{60};

QWidget* makeContent(QWidget* parent) {
    auto* content = new QLabel(QStringLiteral("content"), parent);
    content->setObjectName(QStringLiteral("gated-content"));
    return content;
}

// Searches all descendants, hidden ones included, and gives null when none has both the type and
// the name.
template <typename T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

class AccountGateTest : public SessionAgainstService {
protected:
    // Counts over everything the server has recorded in this test, whichever session sent it. A
    // check on one step therefore needs the count from before it.
    int requestsTo(const QString& path) const {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }
};

// The whole typed road: the address, the service's verification page in the real web view, the
// code the service "sent", the content; then, as after a restart, a new session object over the
// same keychain items opens the gate without asking anything.
TEST_F(AccountGateTest, ATypedEmailSignInOpensTheGateAndARestartRestoresItWithoutAsking) {
    Computer computer;
    {
        // The block ends the first run before the restart below. The gate keeps a reference to the
        // session, so it is declared second and destroyed first.
        std::unique_ptr<AccountSession> session = start(computer);
        AccountGate gate(*session, makeContent);
        gate.show();
        gate.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gate));
        // Showing the gate starts the restore. The form is used only after that has ended, with
        // the login screen still there because nothing was stored.
        ASSERT_TRUE(waitUntil([&] { return session->restored() && !session->busy(); }, kPageWait));
        ASSERT_NE(gate.loginView(), nullptr);
        // Valid only until the content appears: the gate then retires the login screen and deletes
        // it, so the reference and the fields found in it must not be used after that.
        AccountLoginView& login = *gate.loginView();

        find<QPushButton>(login, "account-email-toggle")->click();
        auto* field = find<QLineEdit>(login, "account-email");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ada@example.com"));
        auto* send = find<QPushButton>(login, "account-send-code");
        // The button turns on only after the page in the web view has delivered its token, so the
        // typed address alone is not enough.
        ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }, kPageWait))
            << "the verification page delivered no token; failed: "
            << (login.turnstile() != nullptr && login.turnstile()->failed());
        send->click();
        auto* codeField = find<QLineEdit>(login, "account-code");
        ASSERT_TRUE(waitUntil([&] { return codeField->isVisible(); }, kPageWait))
            << session->messageText().toStdString();
        EXPECT_FALSE(send->isEnabled()) << "the token is spent";

        const std::optional<QString> code = service_->lastCode(QStringLiteral("ada@example.com"));
        ASSERT_TRUE(code.has_value());
        codeField->setFocus();
        QTest::keyClicks(codeField, *code);
        find<QPushButton>(login, "account-verify")->click();
        ASSERT_TRUE(waitUntil([&] { return gate.content() != nullptr; }, kPageWait))
            << session->messageText().toStdString();
        EXPECT_TRUE(gate.content()->isVisible());
        EXPECT_EQ(gate.loginView(), nullptr);
        EXPECT_EQ(session->email(), QStringLiteral("ada@example.com"));
    }
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/email/request")), 1);
    // A snapshot instead of a fixed number: what matters is that the restart adds no page load to
    // those of the first run.
    const int pagesBefore = requestsTo(QStringLiteral("/v1/auth/turnstile"));

    std::unique_ptr<AccountSession> restarted = start(computer);
    AccountGate gate(*restarted, makeContent);
    gate.show();
    ASSERT_TRUE(waitUntil([&] { return gate.content() != nullptr; }, kPageWait))
        << restarted->messageText().toStdString();
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/turnstile")), pagesBefore) << "no verification asked for";
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/email/request")), 1) << "no code asked for";
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/auth/email/verify")), 1);
}

TEST_F(AccountGateTest, AStoredSessionShowsTheContentOnceRestoredAndTheHookFollowsTheAccount) {
    Computer computer;
    {
        // Signs in and goes away, leaving the stored sign-in on the computer for the next session
        // to restore.
        std::unique_ptr<AccountSession> first = start(computer);
        signIn(*first);
    }
    std::unique_ptr<AccountSession> session = start(computer);
    // Declared before the gate because the hook writes to it by reference and has to find it
    // alive.
    int followed = 0;
    AccountGate::Options options;
    options.afterSignedInRestore = [&] { ++followed; };
    AccountGate gate(*session, makeContent, options);
    // The constructor already picks a screen, but the restore starts with the first show event, so
    // the login screen comes first even with a stored sign-in.
    EXPECT_NE(gate.loginView(), nullptr) << "nothing is shown as signed in before the restore";
    gate.show();
    ASSERT_TRUE(waitUntil([&] { return gate.content() != nullptr; }, kPageWait))
        << session->messageText().toStdString();
    // The tasks board follows once the restore has ended, and only once.
    ASSERT_TRUE(waitUntil([&] { return followed > 0 && !session->busy(); }, kPageWait));
    // Sent directly, so the test does not depend on the window system. The gate is its own window
    // here and filters its own events. After a restore, activation leads to a recovery or a
    // heartbeat and never to the hook, which belongs to the first showing; the count stays at 1.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(gate.window(), &activate);
    ASSERT_TRUE(waitUntil([&] { return !session->busy(); }));
    EXPECT_EQ(followed, 1);
}

// The content names the window after the page it shows; once signed out, the login screen has
// the window's own name again, not the name of the page left behind.
TEST_F(AccountGateTest, SigningOutGivesTheWindowItsOwnTitleBack) {
    Computer computer;
    std::unique_ptr<AccountSession> session = start(computer);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brimvale"));
    // The factory renames the window while it makes the content, so the gate has to note the old
    // title before calling it. The window owns the gate and is destroyed before the session.
    auto* gate = new AccountGate(
        *session,
        [](QWidget* parent) {
            parent->window()->setWindowTitle(QStringLiteral("Account"));
            return makeContent(parent);
        },
        &window);
    (new QVBoxLayout(&window))->addWidget(gate);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return session->restored() && !session->busy(); }, kPageWait));
    // The second round checks that the title is noted afresh at each sign-in. Had "Account" been
    // left behind after round 0, it would be taken for the window's own name in round 1.
    for (int round = 0; round < 2; ++round) {
        signIn(*session);
        ASSERT_TRUE(waitUntil([&] { return gate->content() != nullptr; }, kPageWait));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Account")) << round;
        runSync(session->signOut());
        ASSERT_TRUE(waitUntil([&] { return gate->loginView() != nullptr; }, kPageWait));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimvale")) << round;
    }
}

TEST_F(AccountGateTest, ActivatingTheWindowRestoresFirstThenSendsHeartbeats) {
    Computer computer;
    {
        std::unique_ptr<AccountSession> first = start(computer);
        signIn(*first);
    }
    std::unique_ptr<AccountSession> session = start(computer);
    AccountGate gate(*session, makeContent);
    gate.show();
    // Waits for the session to be idle, so that requests belonging to the restore are counted in
    // the starting value and not as the heartbeat under test.
    ASSERT_TRUE(waitUntil([&] { return gate.content() != nullptr && !session->busy(); }, kPageWait));
    const auto heartbeats = [&] {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == QStringLiteral("/v1/devices/heartbeat") ? 1 : 0;
        }
        return count;
    };
    const int before = heartbeats();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(gate.window(), &activate);
    // Exact equality: one activation stands for one heartbeat, so a count that jumped by two would
    // never match and the wait would fail.
    ASSERT_TRUE(waitUntil([&] { return heartbeats() == before + 1; }));
}

TEST_F(AccountGateTest, WithNoStoredSessionActivationKeepsTheLoginScreen) {
    Computer computer;
    std::unique_ptr<AccountSession> session = start(computer);
    AccountGate gate(*session, makeContent);
    gate.show();
    ASSERT_TRUE(waitUntil([&] { return session->restored() && !session->busy(); }));
    // The restore has ended without an account, so the gate takes its heartbeat branch; the checks
    // below expect that no such request reaches the server and that the screen does not change.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(gate.window(), &activate);
    QCoreApplication::processEvents();
    EXPECT_NE(gate.loginView(), nullptr);
    EXPECT_EQ(gate.content(), nullptr);
    // Looks at the whole record since the start of the test, so a heartbeat sent on showing the
    // gate would fail it too.
    for (const auto& request : server_->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/v1/devices/heartbeat"));
    }
}

}  // namespace
}  // namespace brimvale
