/*
 * Each test gets its own server, service and environment, and start() connects a session to them
 * and to the stores of a Computer. Calling start() again with the same Computer gives a new
 * session the items the earlier one stored. The session's callbacks read and change the fixture's
 * clock offset, counter and list through `this`, so a session must not outlive the fixture.
 */
#pragma once

// The fixture of the session tests that run against the stand-in service over real HTTPS on
// loopback: one stand-in per test, computers whose keychain items outlive their session object
// (as across a restart), and an e-mail sign-in with the code the service "sent".
#include "account/api/account_api.h"
#include "account/api/service_http_session.h"
#include "account/session/account_browser_login.h"
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "core/run_sync.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brimvale::session_test {

using testing::StandInServer;
using testing::StandInService;

// What one computer keeps in its keychain: survives the session object, as across a restart.
struct Computer {
    // The stores are shared with the session, so a test can make one fail or count its writes
    // while the session runs. Copying a Computer copies only the pointers: both copies use the
    // same stores.
    std::shared_ptr<MemoryDataStore> record = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> key = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> journal = std::make_shared<MemoryDataStore>();
    std::shared_ptr<MemoryDataStore> receipts = std::make_shared<MemoryDataStore>();
    QString name;
};

class SessionAgainstService : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes GoogleTest skip the test body.
        ASSERT_TRUE(folder_.isValid());
        server_ = std::make_unique<StandInServer>(folder_.path());
        StandInService::Options options;
        options.printCodes = false;
        service_ = std::make_unique<StandInService>(*server_, options);
        ServiceHttpSession::addTrustedAuthorities({server_->certificate().caCertificate()});
        // Set last because the origin is taken from the running server. start() copies this
        // environment into the API, so it has to be in place before.
        environment_ = AccountEnvironment{QStringLiteral("local"), QUrl(server_->origin())};
    }

    // Calls the test left running (a heartbeat on the tick or on activation) finish while the
    // service still answers.
    void TearDown() override {
        ::brimvale::testing::waitUntil([] { return AccountAPI::callsInFlight() == 0; },
                                       std::chrono::seconds(30));
    }

    // The session keeps the bare `browser` pointer in its callbacks, so the browser login must
    // outlive the session. With null, the provider callbacks stay empty.
    std::unique_ptr<AccountSession> start(Computer& computer, AccountBrowserLogin* browser = nullptr) {
        // The values go by position, so a change to the order of the members in Dependencies has
        // to be followed here. The callbacks a test needs are set by name below.
        AccountSession::Dependencies d{AccountAPI(environment_),
                                       computer.record,
                                       computer.key,
                                       computer.journal,
                                       computer.receipts,
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {}};
        if (browser != nullptr) {
            browser->setEnvironment(environment_);
            d.appleAuthorization = [browser](AccountAppleChallenge challenge) {
                return browser->authorizeApple(std::move(challenge));
            };
            d.cancelAppleAuthorization = [browser] { browser->cancel(); };
            d.googleAuthorization = [browser](AccountGoogleChallenge challenge) {
                return browser->authorizeGoogle(std::move(challenge));
            };
            d.cancelGoogleAuthorization = [browser] { browser->cancel(); };
        }
        // The offset is read at each call, so a test can move the time of a running session: 3600
        // puts it one hour ahead.
        d.now = [this] { return QDateTime::currentDateTimeUtc().addSecs(clockOffset_); };
        // Records the user and whose account it was in one text, such as "u1 own" or "u1 other",
        // for a test to compare.
        d.deletionCleanup = [this](const QString& user, const QString&, bool ownAccount) {
            cleanedUsers_.push_back(user + (ownAccount ? QStringLiteral(" own") : QStringLiteral(" other")));
        };
        // The name is copied now; a later change to computer.name shows only in the next session
        // started.
        d.deviceName = [name = computer.name] { return name.isEmpty() ? QStringLiteral("Studio") : name; };
        d.retrySecureStorageAccess = [this] { ++storageRetries_; };
        d.tickInterval = tickInterval_;
        return std::make_unique<AccountSession>(std::move(d));
    }

    // An e-mail code sign-in with the code the service "sent".
    void signIn(AccountSession& session, const QString& email = QStringLiteral("person@example.com")) {
        runSync(session.requestEmailCode(QStringLiteral("  ") + email.toUpper() + QStringLiteral("\n"),
                                         service_->issueVerificationToken()));
        // A failed ASSERT returns from signIn only, and the calling test goes on unless it checks
        // for a fatal failure itself.
        ASSERT_TRUE(session.challenge().has_value()) << session.messageText().toStdString();
        const std::optional<QString> code = service_->lastCode(email);
        ASSERT_TRUE(code.has_value());
        runSync(session.verifyEmailCode(*code));
        ASSERT_TRUE(session.isSignedIn()) << session.messageText().toStdString();
    }

    // Call this only while the session has a record, since the result of record() is used without
    // a check.
    QString userOf(const AccountSession& session) const { return session.record()->tokens.user.id; }

    // Members are destroyed in reverse order: the service goes before the server it was given, and
    // the folder goes after both. Keep this order.
    QTemporaryDir folder_;
    std::unique_ptr<StandInServer> server_;
    std::unique_ptr<StandInService> service_;
    AccountEnvironment environment_;
    testing::TemporaryHome home_;
    // In seconds; a negative value sets the session's clock back.
    qint64 clockOffset_ = 0;
    std::vector<QString> cleanedUsers_;
    int storageRetries_ = 0;
    // Copied into the session by start(), so a test that wants another interval has to set it
    // before.
    std::chrono::milliseconds tickInterval_{20'000};
};

}  // namespace brimvale::session_test
