/*
 * Exercises KeepAwakeService alone, with pauses set by hand instead of by a monitor, over settings
 * in a temporary file and a fake power API. Most tests start from makeActiveService(), then change
 * one input or make the fake fail, and compare status, error and pauses with what the fake still
 * holds. The service starts with the signedOut pause, so a test that wants requests taken must
 * both switch it on and resume that reason.
 */
#include "app/keepawake/keep_awake_service.h"

#include "core/user_defaults.h"
#include "platform/power/fake_power_assertions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Status = KeepAwakeService::Status;
using PauseReason = KeepAwakeService::PauseReason;

const QString kSystem = QString::fromLatin1(PowerAssertionApi::kPreventUserIdleSystemSleep);

// The settings and the fake belong to the fixture, not to a service, so they outlast each service
// made here. That lets one test build a second service on the same settings, and lets others
// compare counts.
class KeepAwakeServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<KeepAwakeService> makeService() {
        return std::make_unique<KeepAwakeService>(defaults,
                                                     std::make_unique<KeepAwakeRequests>(power->api()));
    }
    // Switched on and signed in, with nothing else pausing.
    std::unique_ptr<KeepAwakeService> makeActiveService() {
        // Switching on only reaches paused; lifting signedOut is what takes the two requests.
        auto service = makeService();
        service->setEnabled(true);
        service->resume(PauseReason::signedOut);
        return service;
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Brimvale.conf"))};
    std::shared_ptr<FakePowerAssertions> power = std::make_shared<FakePowerAssertions>();
};

TEST_F(KeepAwakeServiceTest, AFreshInstallationStartsOffAndWaitsForASignIn) {
    auto service = makeService();
    EXPECT_FALSE(service->enabled());
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_EQ(service->pauses(), std::set<PauseReason>{PauseReason::signedOut});
    EXPECT_FALSE(service->error());
}

TEST_F(KeepAwakeServiceTest, TheSwitchSurvivesARestartAndStartsPaused) {
    // This service is gone at the end of the statement; only the stored setting carries over to
    // the next one.
    makeService()->setEnabled(true);
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("keepAwakeEnabled")));
    auto restarted = makeService();
    EXPECT_TRUE(restarted->enabled());
    EXPECT_EQ(restarted->status(), Status::paused);
    EXPECT_TRUE(power->held.empty());
}

TEST_F(KeepAwakeServiceTest, SwitchingOnWhileSignedOutHoldsNothingUntilSignIn) {
    auto service = makeService();
    service->setEnabled(true);
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_TRUE(power->held.empty());

    service->resume(PauseReason::signedOut);
    EXPECT_EQ(service->status(), Status::active);
    EXPECT_EQ(power->held.size(), 2u);
}

TEST_F(KeepAwakeServiceTest, EachPauseReasonReleasesBothRequestsAndTheLastOneGoingTakesThemAgain) {
    for (const auto reason : {PauseReason::signedOut, PauseReason::locked, PauseReason::sleeping,
                              PauseReason::inactiveSession, PauseReason::displayAsleep}) {
        // For signedOut this also shows that a reason lifted once can come back and be lifted
        // again.
        auto service = makeActiveService();
        service->pause(reason);
        EXPECT_EQ(service->status(), Status::paused);
        EXPECT_TRUE(power->held.empty());
        service->resume(reason);
        EXPECT_EQ(service->status(), Status::active);
        EXPECT_EQ(power->held.size(), 2u);
        // Leaves the fake with nothing held and the stored switch off before the next reason's
        // turn.
        service->setEnabled(false);
    }
}

TEST_F(KeepAwakeServiceTest, ApplyWhileActiveTakesNothingMore) {
    auto service = makeActiveService();
    const int creates = power->creates;
    service->apply();
    // locked was not among the pauses, so the set stays as it is, but apply() still runs and must
    // notice that the service is already active.
    service->resume(PauseReason::locked);
    EXPECT_EQ(power->creates, creates);
    EXPECT_EQ(service->status(), Status::active);
}

TEST_F(KeepAwakeServiceTest, ApplySessionSetsLockAndActivityInOneStep) {
    auto service = makeActiveService();
    // The second argument is the active flag, so false adds inactiveSession; with locked true both
    // reasons appear together.
    service->applySession(true, false);
    EXPECT_EQ(service->pauses(), (std::set<PauseReason>{PauseReason::locked, PauseReason::inactiveSession}));
    EXPECT_EQ(service->status(), Status::paused);
    service->applySession(false, true);
    EXPECT_TRUE(service->pauses().empty());
    EXPECT_EQ(service->status(), Status::active);
}

TEST_F(KeepAwakeServiceTest, SwitchingOffFromAnyStatusEndsOff) {
    auto service = makeActiveService();
    service->setEnabled(false);
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_TRUE(power->held.empty());
    // The fallback is true, so reading false proves that the value was really written.
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("keepAwakeEnabled"), true));
}

TEST_F(KeepAwakeServiceTest, AFailedRequestIsReportedAndRetryRecovers) {
    auto service = makeService();
    // Still switched off here, so nothing is taken yet and the failure set next meets the first
    // acquire.
    service->resume(PauseReason::signedOut);
    power->failCreate[kSystem] = PowerAssertionApi::kNotPermitted;
    service->setEnabled(true);
    EXPECT_EQ(service->status(), Status::failed);
    ASSERT_TRUE(service->error());
    EXPECT_TRUE(service->error()->contains(QStringLiteral("(0xe00002e2)")));
    // The display request had succeeded before the system one failed, so an empty list shows that
    // it was given back.
    EXPECT_TRUE(power->held.empty());

    // This is what Retry does. The creation failure applied to one call, so both requests now
    // succeed and the error text is cleared.
    service->apply();
    EXPECT_EQ(service->status(), Status::active);
    EXPECT_FALSE(service->error());
}

TEST_F(KeepAwakeServiceTest, AReleaseThatFailsKeepsTheStatusFailedUntilItSucceeds) {
    auto service = makeActiveService();
    power->failRelease = PowerAssertionApi::kError;
    // The pause is recorded although the release fails, so the service is failed with locked in
    // its set.
    service->pause(PauseReason::locked);
    EXPECT_EQ(service->status(), Status::failed);
    EXPECT_TRUE(service->error()->contains(QStringLiteral("could not release")));

    power->failRelease.reset();
    // The pause is still there, so the retry ends in paused rather than active.
    service->apply();
    EXPECT_EQ(service->status(), Status::paused);
    EXPECT_TRUE(power->held.empty());
    EXPECT_FALSE(service->error());
}

TEST_F(KeepAwakeServiceTest, WhenAcquireAndItsCleanUpBothFailTheReleaseErrorIsShown) {
    auto service = makeService();
    service->resume(PauseReason::signedOut);
    power->failCreate[kSystem] = PowerAssertionApi::kError;
    // The clean-up inside acquire() fails with this code, and so does the second attempt made by
    // apply(); the creation failure never reaches the user.
    power->failRelease = PowerAssertionApi::kNotResponding;
    service->setEnabled(true);
    EXPECT_EQ(service->status(), Status::failed);
    EXPECT_TRUE(service->error()->contains(QStringLiteral("could not release")));
}

TEST_F(KeepAwakeServiceTest, AfterStopNothingChangesAndTheSettingIsNotWritten) {
    auto service = makeActiveService();
    service->stop();
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_TRUE(power->held.empty());

    const int creates = power->creates;
    // Each of these would change the setting, the pauses or the requests on a running service. All
    // are ignored, so the switch still reads true in memory and in the settings.
    service->setEnabled(false);
    service->apply();
    service->pause(PauseReason::locked);
    service->resume(PauseReason::locked);
    service->applySession(true, false);
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("keepAwakeEnabled")));
    EXPECT_TRUE(service->enabled());
    EXPECT_EQ(service->status(), Status::off);
    EXPECT_EQ(power->creates, creates);
    EXPECT_TRUE(service->pauses().empty());
}

TEST_F(KeepAwakeServiceTest, AStopThatCannotReleaseIsReportedAsFailed) {
    auto service = makeActiveService();
    power->failRelease = PowerAssertionApi::kError;
    service->stop();
    EXPECT_EQ(service->status(), Status::failed);
    EXPECT_TRUE(service->error());
    // Stopped holds even though the release failed; the flag is set before the attempt.
    EXPECT_TRUE(service->stopped());
}

TEST_F(KeepAwakeServiceTest, StatusChangesAreAnnounced) {
    auto service = makeService();
    std::vector<Status> statuses;
    int enabledChanges = 0;
    // Connected after construction, so only later changes are counted. Switching on moves off to
    // paused, and lifting signedOut moves paused to active: two status signals, but one for the
    // switch.
    QObject::connect(service.get(), &KeepAwakeService::statusChanged,
                     [&](Status status) { statuses.push_back(status); });
    QObject::connect(service.get(), &KeepAwakeService::enabledChanged, [&] { ++enabledChanges; });
    service->setEnabled(true);
    service->resume(PauseReason::signedOut);
    EXPECT_EQ(statuses, (std::vector<Status>{Status::paused, Status::active}));
    EXPECT_EQ(enabledChanges, 1);
}

}  // namespace
}  // namespace brimvale
