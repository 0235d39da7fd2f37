#include "link/authorization/remote_permit_monitor.h"

#include "account/api/account_api_error.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "testing/support/wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

using Outcome = RemotePermitMonitor::RenewalOutcome;

constexpr double kStartSeconds = 1'800'000'000;

RemotePermit makePermit() {
    const QByteArray controllerKey(32, 'c');
    const QByteArray hostKey(32, 'h');
    RemotePermit permit;
    permit.sessionId = QStringLiteral("session-1");
    permit.userId = QStringLiteral("user-1");
    permit.controllerDeviceId = QString::fromLatin1(Sha256::hash(controllerKey).toHex());
    permit.hostDeviceId = QString::fromLatin1(Sha256::hash(hostKey).toHex());
    permit.controllerPublicKey = Base64::encodeUrl(controllerKey);
    permit.hostPublicKey = Base64::encodeUrl(hostKey);
    permit.route = QStringLiteral("lan");
    permit.connectionNonce = QStringLiteral("nonce-1");
    permit.authorizationContext = QStringLiteral("ctx");
    permit.expiresAt = kStartSeconds + 3600;
    return permit;
}

Outcome failure(const QString& code, std::optional<int> status) {
    return std::make_exception_ptr(AccountAPIError(code, status));
}

// Renewals the test answers by hand, in the order they were asked for.
struct ScriptedService {
    int requests = 0;
    QStringList sessions;
    std::deque<std::function<void(Outcome)>> pending;

    RemotePermitMonitor::Renewal renewal() {
        return [this](const QString& sessionID, std::function<void(Outcome)> done) {
            ++requests;
            sessions.append(sessionID);
            pending.push_back(std::move(done));
        };
    }

    void answer(Outcome outcome) {
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        pending.pop_front();
        done(std::move(outcome));
    }
};

class RemotePermitMonitorTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualDiagnosticsClock> clock = std::make_shared<ManualDiagnosticsClock>(
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(kStartSeconds), Qt::UTC));
    ScriptedService service;
    std::vector<bool> states;
    QStringList denials;

    std::unique_ptr<RemotePermitMonitor> makeMonitor(const RemotePermit& permit) {
        auto monitor = std::make_unique<RemotePermitMonitor>(service.renewal(), permit, clock);
        monitor->onState = [this](bool offline) { states.push_back(offline); };
        monitor->onDenial = [this](const AccountAPIError& error) { denials.append(error.code()); };
        monitor->start();
        return monitor;
    }
};

TEST_F(RemotePermitMonitorTest, TheFirstRenewalComesOneIntervalAfterStart) {
    struct Case {
        std::optional<double> nextCheckAfter;
        double expected;
    };
    const Case cases[] = {{std::nullopt, 20}, {300, 20}, {5, 5}, {0, 0.25}, {-3, 0.25}};
    for (const auto& c : cases) {
        RemotePermit permit = makePermit();
        permit.nextCheckAfterSeconds = c.nextCheckAfter;
        const int before = service.requests;
        auto monitor = makeMonitor(permit);
        clock->advance(c.expected - 0.01);
        EXPECT_EQ(service.requests, before) << c.expected;
        clock->advance(0.02);
        EXPECT_EQ(service.requests, before + 1) << c.expected;
        monitor->stop();
        service.pending.clear();
    }
}

TEST_F(RemotePermitMonitorTest, AGoodRenewalReportsOnlineAndFollowsTheNewInterval) {
    auto monitor = makeMonitor(makePermit());
    clock->advance(20);
    ASSERT_EQ(service.sessions, QStringList{QStringLiteral("session-1")});
    EXPECT_TRUE(monitor->isChecking());

    RemotePermit renewed = makePermit();
    renewed.nextCheckAfterSeconds = 2;
    renewed.expiresAt = kStartSeconds + 7200;
    service.answer(renewed);
    EXPECT_EQ(states, std::vector<bool>{false});
    EXPECT_FALSE(monitor->isChecking());
    EXPECT_EQ(monitor->permit(), makePermit()) << "the held permit never changes";

    clock->advance(2);
    EXPECT_EQ(service.requests, 2);
}

TEST_F(RemotePermitMonitorTest, PassingFailuresKeepTheSessionAndRetryEveryTwentySeconds) {
    const Outcome passing[] = {
        failure(QStringLiteral("service_unavailable"), 503),
        failure(QStringLiteral("timeout"), 408),
        failure(QStringLiteral("slow_down"), 429),
        failure(QStringLiteral("rate_limited"), 400),
        failure(QStringLiteral("invalid_response"), std::nullopt),
        std::make_exception_ptr(std::runtime_error("network down")),
    };
    RemotePermit permit = makePermit();
    permit.nextCheckAfterSeconds = 1;
    auto monitor = makeMonitor(permit);
    clock->advance(1);
    for (const auto& outcome : passing) {
        service.answer(outcome);
        EXPECT_EQ(monitor->nextCheck(), 20);
        clock->advance(20);
    }
    EXPECT_EQ(states, std::vector<bool>(std::size(passing), true));
    EXPECT_TRUE(denials.isEmpty());

    service.answer(permit);
    EXPECT_EQ(states.back(), false);
    EXPECT_EQ(monitor->nextCheck(), 1);
}

TEST_F(RemotePermitMonitorTest, RefusalsAndMismatchedPermitsEndInADenial) {
    RemotePermit otherSession = makePermit();
    otherSession.sessionId = QStringLiteral("session-2");
    RemotePermit wrongKey = makePermit();
    wrongKey.hostPublicKey = Base64::encodeUrl(QByteArray(32, 'x'));
    RemotePermit expired = makePermit();
    expired.expiresAt = kStartSeconds - 120;

    struct Case {
        Outcome outcome;
        QString code;
    };
    const Case cases[] = {
        {failure(QStringLiteral("unauthorized"), 401), QStringLiteral("unauthorized")},
        {failure(QStringLiteral("authorization_revoked"), 403), QStringLiteral("authorization_revoked")},
        {failure(QStringLiteral("session_ended"), std::nullopt), QStringLiteral("session_ended")},
        {otherSession, QStringLiteral("peer_mismatch")},
        {wrongKey, QStringLiteral("peer_mismatch")},
        {expired, QStringLiteral("ticket_expired")},
    };
    for (const auto& c : cases) {
        denials.clear();
        states.clear();
        auto monitor = makeMonitor(makePermit());
        clock->advance(20);
        service.answer(c.outcome);
        EXPECT_EQ(denials, QStringList{c.code});
        EXPECT_TRUE(states.empty());
        monitor->stop();
    }
}

TEST_F(RemotePermitMonitorTest, ASessionOfflinePastItsOnlineValidityIsDenied) {
    RemotePermit permit = makePermit();
    permit.onlineValidUntil = kStartSeconds + 100;
    auto monitor = makeMonitor(permit);

    clock->advance(20);
    RemotePermit renewed = permit;
    renewed.onlineValidUntil = kStartSeconds + 150;
    service.answer(renewed);
    // Offline from here on: allowed until 150 s plus the clock skew allowance.
    for (int second = 40; second <= 200; second += 20) {
        clock->advance(20);
        service.answer(failure(QStringLiteral("service_unavailable"), 503));
    }
    EXPECT_TRUE(denials.isEmpty());
    clock->advance(20);
    service.answer(failure(QStringLiteral("service_unavailable"), 503));
    EXPECT_EQ(denials, QStringList{QStringLiteral("ticket_expired")});
}

TEST_F(RemotePermitMonitorTest, AStoppedMonitorStaysSilent) {
    auto monitor = makeMonitor(makePermit());
    clock->advance(20);
    monitor->stop();
    monitor->stop();
    EXPECT_TRUE(monitor->hasEnded());
    service.answer(failure(QStringLiteral("unauthorized"), 401));
    EXPECT_TRUE(denials.isEmpty());
    EXPECT_FALSE(monitor->isChecking());
    clock->advance(100);
    EXPECT_EQ(service.requests, 1);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(RemotePermitMonitorTest, AnAnswerAfterTheMonitorIsGoneIsDropped) {
    auto monitor = makeMonitor(makePermit());
    clock->advance(20);
    monitor.reset();
    service.answer(failure(QStringLiteral("unauthorized"), 401));
    EXPECT_TRUE(denials.isEmpty());
}

TEST_F(RemotePermitMonitorTest, AnOwnerMayDropTheMonitorFromItsDenial) {
    auto monitor = std::make_unique<RemotePermitMonitor>(service.renewal(), makePermit(), clock);
    monitor->onDenial = [&](const AccountAPIError&) { monitor.reset(); };
    monitor->start();
    clock->advance(20);
    service.answer(failure(QStringLiteral("unauthorized"), 401));
    EXPECT_EQ(monitor, nullptr);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

QCoro::Task<RemotePermit> answerLater(Outcome outcome) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    if (auto* error = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*error);
    }
    co_return std::get<RemotePermit>(outcome);
}

TEST_F(RemotePermitMonitorTest, ACoroutineRenewalDeliversItsPermitOrItsError) {
    std::deque<Outcome> answers = {makePermit(), failure(QStringLiteral("unauthorized"), 401)};
    auto renew = RemotePermitMonitor::renewalFromTask([&](QString) {
        Outcome next = answers.front();
        answers.pop_front();
        return answerLater(std::move(next));
    });
    std::vector<Outcome> outcomes;
    for (int i = 0; i < 2; ++i) {
        renew(QStringLiteral("session-1"), [&](Outcome outcome) { outcomes.push_back(std::move(outcome)); });
    }
    ASSERT_TRUE(testing::waitUntil([&] { return outcomes.size() == 2; }));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(std::get<RemotePermit>(outcomes[0]), makePermit());
    EXPECT_FALSE(RemotePermitMonitor::isPassingFailure(std::get<std::exception_ptr>(outcomes[1])));
}

}  // namespace
}  // namespace brimvale
