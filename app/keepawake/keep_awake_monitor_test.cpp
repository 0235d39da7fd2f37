/*
 * Runs a real KeepAwakeMonitor between a fake login session, an in-memory account and a
 * KeepAwakeService over fake power assertions, and checks which pauses and status come out. A test
 * prepares the sign-in and sessionState, calls startMonitor(), then changes session->state and
 * emits the session's signals by hand. The order matters: the monitor reads the state when it is
 * built and again on some signals, so the state has to be set before the signal that makes it
 * look.
 */
#include "app/keepawake/keep_awake_monitor.h"

#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "app/keepawake/keep_awake_service.h"
#include "core/user_defaults.h"
#include "platform/power/fake_power_assertions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Status = KeepAwakeService::Status;
using PauseReason = KeepAwakeService::PauseReason;

// A signed-out account that needs no server: its four stores live in memory, its environment
// points at this machine, and the eight trailing dependencies are left empty.
std::unique_ptr<AccountSession> makeMonitorAccount() {
    const AccountEnvironment environment{QStringLiteral("local"),
                                         QUrl(QStringLiteral("https://127.0.0.1:9"))};
    AccountSession::Dependencies d{AccountAPI(environment),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   std::make_shared<MemoryDataStore>(),
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {}};
    return std::make_unique<AccountSession>(std::move(d));
}

// Members are destroyed in reverse order, so the monitor goes before the account and the service
// it refers to, and the settings go before the folder that holds their file.
class KeepAwakeMonitorTest : public ::testing::Test {
protected:
    KeepAwakeMonitorTest() {
        // Written before the service exists, because its constructor reads the switch once.
        defaults.setBool(QStringLiteral("keepAwakeEnabled"), true);
        service = std::make_unique<KeepAwakeService>(defaults,
                                                        std::make_unique<KeepAwakeRequests>(power->api()));
    }
    void startMonitor() {
        auto source = std::make_unique<FakeLoginSessionSource>();
        source->state = sessionState;
        // Taken before the move: the monitor owns the source from then on, and the tests emit its
        // signals through this pointer.
        session = source.get();
        monitor = std::make_unique<KeepAwakeMonitor>(*service, *account, std::move(source));
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    std::shared_ptr<FakePowerAssertions> power = std::make_shared<FakePowerAssertions>();
    std::unique_ptr<KeepAwakeService> service;
    std::unique_ptr<AccountSession> account = makeMonitorAccount();
    // Locked first, active second: the default is an unlocked, active session.
    std::optional<LoginSessionState> sessionState = LoginSessionState{false, true};
    FakeLoginSessionSource* session = nullptr;
    std::unique_ptr<KeepAwakeMonitor> monitor;
};

TEST_F(KeepAwakeMonitorTest, ASignedInUnlockedActiveSessionBecomesActiveAtStart) {
    account->setIsSignedIn(true);
    startMonitor();
    EXPECT_EQ(service->status(), Status::active);
    EXPECT_EQ(power->held.size(), 2u);
}

TEST_F(KeepAwakeMonitorTest, SigningInAndOutResumesAndPauses) {
    startMonitor();
    EXPECT_EQ(service->status(), Status::paused);
    account->setIsSignedIn(true);
    EXPECT_EQ(service->status(), Status::active);
    account->setIsSignedIn(false);
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::signedOut});
    EXPECT_TRUE(power->held.empty());
}

TEST_F(KeepAwakeMonitorTest, UnlockingResumesOnlyWhenTheSessionSaysItIsUnlocked) {
    account->setIsSignedIn(true);
    startMonitor();
    session->state = LoginSessionState{true, true};
    Q_EMIT session->screenLocked();
    EXPECT_EQ(service->status(), Status::paused);

    // An unlock notice while the session still reports a lock changes nothing.
    Q_EMIT session->screenUnlocked();
    EXPECT_EQ(service->status(), Status::paused);

    // Now the state agrees with the notice, so reading it again clears the locked pause.
    session->state = LoginSessionState{false, true};
    Q_EMIT session->screenUnlocked();
    EXPECT_EQ(service->status(), Status::active);
}

TEST_F(KeepAwakeMonitorTest, WakingWithTheScreenStillLockedStaysPaused) {
    account->setIsSignedIn(true);
    startMonitor();
    Q_EMIT session->willSleep();
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::sleeping});
    // The lock arrives during sleep. Waking drops the sleeping pause and reads the session again,
    // which puts locked in its place.
    session->state = LoginSessionState{true, true};
    Q_EMIT session->didWake();
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::locked});
    EXPECT_EQ(service->status(), Status::paused);
}

TEST_F(KeepAwakeMonitorTest, DisplaysAndSessionActivityPauseAndResume) {
    account->setIsSignedIn(true);
    startMonitor();
    Q_EMIT session->displaysDidSleep();
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::displayAsleep});
    Q_EMIT session->displaysDidWake();
    EXPECT_EQ(service->status(), Status::active);

    // The fake's state still says active here, so the pause must come from the notice itself.
    Q_EMIT session->sessionDidResignActive();
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::inactiveSession});
    Q_EMIT session->sessionDidBecomeActive();
    EXPECT_EQ(service->status(), Status::active);
}

TEST_F(KeepAwakeMonitorTest, NoLoginSessionCountsAsInactive) {
    account->setIsSignedIn(true);
    // startMonitor() hands this empty optional to the fake, which then reports no login session.
    sessionState.reset();
    startMonitor();
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::inactiveSession});
    EXPECT_EQ(service->status(), Status::paused);
}

TEST_F(KeepAwakeMonitorTest, StopEndsObservationAndReleasesEverything) {
    account->setIsSignedIn(true);
    startMonitor();
    monitor->stop();
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_TRUE(power->held.empty());

    // Signing out or locking would add a pause if it still got through; creates stays at the two
    // requests taken at the start.
    account->setIsSignedIn(false);
    Q_EMIT session->screenLocked();
    Q_EMIT session->didWake();
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_TRUE(service->pauses().empty());
    EXPECT_EQ(power->creates, 2);
}

}  // namespace
}  // namespace brimvale
