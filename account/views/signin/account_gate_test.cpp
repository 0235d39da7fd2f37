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

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;
using testing::waitUntil;

constexpr std::chrono::seconds kPageWait{60};

QWidget* makeContent(QWidget* parent) {
    auto* content = new QLabel(QStringLiteral("content"), parent);
    content->setObjectName(QStringLiteral("gated-content"));
    return content;
}

template <typename T>
T* find(QWidget& root, const char* name) {
    return root.findChild<T*>(QString::fromLatin1(name));
}

class AccountGateTest : public SessionAgainstService {};

TEST_F(AccountGateTest, AStoredSessionShowsTheContentOnceRestoredAndTheHookFollowsTheAccount) {
    Computer computer;
    {
        std::unique_ptr<AccountSession> first = start(computer);
        signIn(*first);
    }
    std::unique_ptr<AccountSession> session = start(computer);
    int followed = 0;
    AccountGate::Options options;
    options.afterSignedInRestore = [&] { ++followed; };
    AccountGate gate(*session, makeContent, options);
    EXPECT_NE(gate.loginView(), nullptr) << "nothing is shown as signed in before the restore";
    gate.show();
    ASSERT_TRUE(waitUntil([&] { return gate.content() != nullptr; }, kPageWait))
        << session->messageText().toStdString();
    // The tasks board follows once the restore has ended, and only once.
    ASSERT_TRUE(waitUntil([&] { return followed > 0 && !session->busy(); }, kPageWait));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(gate.window(), &activate);
    ASSERT_TRUE(waitUntil([&] { return !session->busy(); }));
    EXPECT_EQ(followed, 1);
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
    ASSERT_TRUE(waitUntil([&] { return heartbeats() == before + 1; }));
}

TEST_F(AccountGateTest, WithNoStoredSessionActivationKeepsTheLoginScreen) {
    Computer computer;
    std::unique_ptr<AccountSession> session = start(computer);
    AccountGate gate(*session, makeContent);
    gate.show();
    ASSERT_TRUE(waitUntil([&] { return session->restored() && !session->busy(); }));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(gate.window(), &activate);
    QCoreApplication::processEvents();
    EXPECT_NE(gate.loginView(), nullptr);
    EXPECT_EQ(gate.content(), nullptr);
    for (const auto& request : server_->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/v1/devices/heartbeat"));
    }
}

}  // namespace
}  // namespace brimvale
