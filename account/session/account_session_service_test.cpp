// The session against the stand-in service over real HTTPS on loopback: sign-in, this device's
// registration, renewals, devices, sign-out, recovery, deletion and the remote permits.
#include "account/session/account_session.h"

#include "account/api/account_api_error.h"
#include "account/identity/device_identity.h"
#include "account/session/session_against_service.h"
#include "core/error.h"
#include "core/json.h"
#include "testing/support/wait_until.h"

#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;

// Awaits the tasks one by one. A QCoro task starts running when it is called, so these are already
// under way and the loop only collects their ends. The vector is taken by value so that it lives
// in the coroutine's frame while the loop is suspended. An exception from one task ends the loop
// with the later ones not awaited.
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks) {
    for (auto& task : tasks) {
        co_await task;
    }
}

TEST_F(SessionAgainstService, EmailSignInRegistersThisComputerWithVerifiedSignatures) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);

    const QString user = userOf(*session);
    EXPECT_EQ(session->email(), QStringLiteral("person@example.com"));
    EXPECT_FALSE(session->needsRecovery());
    EXPECT_FALSE(session->busy());
    // The e-mail path hands completeSignIn no login method, so the record has none; a provider's
    // sign-in stores the provider's name there.
    EXPECT_FALSE(session->record()->loginMethod.has_value());

    // The key item holds the seed whose public key the service registered under the same id.
    const auto key = DeviceIdentity::load(*computer.key);
    ASSERT_TRUE(key.has_value());
    // The id is derived from the public key, so the key item, the session and the service agree on
    // it only if all three hold the same key.
    const QString deviceID = DeviceIdentity::deviceID(key->publicKey());
    EXPECT_EQ(session->localDeviceID(), deviceID);
    const auto device = service_->device(user, deviceID);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->publicKey, key->publicKey().raw());
    EXPECT_EQ(device->name, QStringLiteral("Studio"));
    EXPECT_EQ(device->platform, QStringLiteral("macos"));
    EXPECT_EQ(device->declaredPlatform, QStringLiteral("macos"));
    EXPECT_EQ(device->capabilities, QStringLiteral("controller,host"));

    // Registration ends by refreshing the device list, so it is filled without a further call. The
    // size is asserted because front() on an empty vector is undefined.
    ASSERT_EQ(session->devices().size(), 1u);
    EXPECT_TRUE(session->devices().front().isCurrent);

    // The stored record is this session's.
    // Registration needed no renewal: every call carried the token of the sign-in.
    for (const auto& request : server_->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/v1/auth/refresh"));
    }
    // Compared as parsed records and not as text, so the layout of the stored JSON does not
    // matter.
    const auto stored = json::parse(*computer.record->data).get<AccountSession::Record>();
    EXPECT_EQ(stored, *session->record());
    EXPECT_FALSE(stored.logoutPending);
}

TEST_F(SessionAgainstService, ARestartFindsTheSessionRestoredOnTheSameDevice) {
    Computer computer;
    QString deviceID;
    // The inner block destroys the first session while the computer, with its stored record and
    // key, lives on. That is the restart.
    QString sessionID;
    {
        auto session = start(computer);
        signIn(*session);
        deviceID = *session->localDeviceID();
        sessionID = session->record()->tokens.sessionId;
    }
    // This second session has only the computer's storage to go by; nothing is signed in again.
    auto session = start(computer);
    runSync(session->restore());
    EXPECT_TRUE(session->isSignedIn()) << session->messageText().toStdString();
    EXPECT_FALSE(session->needsRecovery());
    EXPECT_EQ(session->localDeviceID(), deviceID);
    EXPECT_EQ(session->record()->tokens.sessionId, sessionID);
    EXPECT_EQ(session->email(), QStringLiteral("person@example.com"));
    // Still one device: the restart used the stored key, so it kept the same id and added no
    // second entry.
    EXPECT_EQ(service_->devices(userOf(*session)).size(), 1u);
}

TEST_F(SessionAgainstService, ARejectedTokenIsRenewedOnceAndTheCallRepeated) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString oldToken = session->record()->tokens.accessToken;
    // Only the service turns the token down; the session's clock is not moved. It can therefore
    // learn of the expiry only from a refused call, and has to renew and repeat that call.
    service_->expireAccessTokens();

    runSync(session->verifySession());

    EXPECT_EQ(service_->refreshRequestIds().size(), 1);
    EXPECT_NE(session->record()->tokens.accessToken, oldToken);
    // The id of a renewal stays in the record only while the renewal is open, so a finished one
    // leaves it empty.
    EXPECT_FALSE(session->record()->refreshRequestID.has_value());
    EXPECT_TRUE(session->serviceAvailable());
    // The renewed tokens are what a restart would find.
    EXPECT_EQ(json::parse(*computer.record->data).get<AccountSession::Record>(), *session->record());
}

TEST_F(SessionAgainstService, TenCallersWithAnExpiredTokenShareOneRenewal) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    // Here no token is expired at the service. The renewal comes from the session comparing its
    // own clock with the expiry it worked out at sign-in.
    clockOffset_ = 7200;  // our clock says the access token has run out

    std::vector<QCoro::Task<>> calls;
    for (int i = 0; i < 10; ++i) {
        // All ten calls are begun before the first is awaited. Awaiting each one inside this loop
        // would let the first renew alone, and the test would no longer show any sharing.
        calls.push_back(session->verifySession());
    }
    // The move is required, because a QCoro task cannot be copied.
    runSync(awaitAll(std::move(calls)));

    // One request id for ten callers: the other nine used the renewal that was already running.
    EXPECT_EQ(service_->refreshRequestIds().size(), 1);
    EXPECT_TRUE(session->isSignedIn());
}

TEST_F(SessionAgainstService, ARefusedRenewalEndsTheLocalSession) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    service_->expireAccessTokens();
    // With the refresh token refused too, there is nothing left to renew with, which sets this
    // test apart from the one where only the access token is rejected.
    service_->expireRefreshTokens();

    EXPECT_THROW(runSync(session->verifySession()), AccountAPIError);

    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->record().has_value());
    // The stored copy has to go along with the one in memory, or the next start would try to
    // restore a login that the service has already refused to renew.
    EXPECT_FALSE(computer.record->data.has_value());
    EXPECT_FALSE(session->serviceAvailable());
}

TEST_F(SessionAgainstService, HeartbeatReportsTheHostAndRefreshesTheDeviceList) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString user = userOf(*session);
    const QString deviceID = *session->localDeviceID();

    // This call gives back no task to await, so the test polls for its effects: first at the
    // service, then in the session's own list, which can only show the name after the service has
    // it.
    session->updateHostService(QStringLiteral("Studio host"), std::nullopt);
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] {
        const auto device = service_->device(user, deviceID);
        return device && device->hostServiceName == QStringLiteral("Studio host");
    }));
    EXPECT_EQ(service_->device(user, deviceID)->hostStatus, QStringLiteral("ready"));
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] {
        return !session->devices().empty() &&
               session->devices().front().hostServiceName == QStringLiteral("Studio host");
    }));

    // A device is renamed with its name trimmed; a name with a control character is refused.
    EXPECT_TRUE(runSync(session->renameDevice(deviceID, QStringLiteral("  Desk  "))));
    // The service received the trimmed name, so the surrounding spaces are removed before the
    // request is sent.
    EXPECT_EQ(service_->device(user, deviceID)->name, QStringLiteral("Desk"));
    // The newline stands at the end, where a plain trim would drop it. The refusal shows that the
    // check looks at the name as it was typed, not at the trimmed one.
    EXPECT_FALSE(runSync(session->renameDevice(deviceID, QStringLiteral("Desk\n"))));
    EXPECT_EQ(session->message(),
              QString::fromUtf8("Use a device name of 1\u201380 characters without control characters."));
}

TEST_F(SessionAgainstService, ASignOutInterruptedByARestartIsFinishedByRecovery) {
    Computer computer;
    QString sessionID;
    QString user;
    {
        auto session = start(computer);
        signIn(*session);
        sessionID = session->record()->tokens.sessionId;
        user = userOf(*session);
        // The last argument limits the failure to one request: the first sign-out fails, and the
        // attempt made after the restart gets through.
        service_->failPath(QStringLiteral("/v1/auth/logout"), 503, QStringLiteral("service_unavailable"), 1);
        runSync(session->signOut());
        // To the user the sign-out is done although the service has not confirmed it;
        // needsRecovery is what says that work is left.
        EXPECT_FALSE(session->isSignedIn());
        EXPECT_TRUE(session->needsRecovery());
        EXPECT_FALSE(session->busy());
    }
    // The first session is gone by now, so this flag in the stored record is all that tells the
    // next start to finish the sign-out and not to sign in again.
    const auto pending = json::parse(*computer.record->data).get<AccountSession::Record>();
    EXPECT_TRUE(pending.logoutPending);
    // The login is still live at the service, which is why the record with its tokens had to be
    // kept: they are needed to end it.
    EXPECT_TRUE(service_->liveSessions(user).contains(sessionID));

    auto session = start(computer);
    runSync(session->restore());

    // Restoring sent the sign-out again, and only then was the record dropped.
    EXPECT_FALSE(service_->liveSessions(user).contains(sessionID));
    EXPECT_FALSE(computer.record->data.has_value());
    EXPECT_FALSE(session->record().has_value());
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->needsRecovery());
    // The device key stays: this computer keeps its identity across accounts.
    EXPECT_TRUE(computer.key->data.has_value());
}

TEST_F(SessionAgainstService, AFailedRegistrationIsRetriedByTheTick) {
    Computer computer;
    auto session = start(computer);
    runSync(session->restore());
    // The context request is the last of the registration's own steps, so the sign-in has its
    // tokens and the device is already registered when this one failure comes.
    service_->failPath(QStringLiteral("/v1/devices/context"), 503, QStringLiteral("service_unavailable"), 1);
    runSync(
        session->requestEmailCode(QStringLiteral("person@example.com"), service_->issueVerificationToken()));
    // verifyEmailCode catches the failure and turns it into a message, so nothing is thrown here
    // and the state has to be checked instead.
    runSync(session->verifyEmailCode(*service_->lastCode(QStringLiteral("person@example.com"))));
    EXPECT_FALSE(session->isSignedIn());
    // completeSignIn sets this before the registration begins, and only a finished registration
    // clears it.
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_TRUE(session->canRestoreSession());
    EXPECT_EQ(session->message(), QStringLiteral("Could not reach the account service. Please try again."));

    // The single failure is used up. The second attempt works with the tokens kept in the record,
    // so no new code is asked for.
    runSync(session->activate());

    EXPECT_TRUE(session->isSignedIn());
    EXPECT_FALSE(session->needsRecovery());
    EXPECT_FALSE(session->message().has_value());
}

TEST_F(SessionAgainstService, ADeletionWhoseReplyWasLostIsSettledAfterARestart) {
    Computer computer;
    QString user;
    {
        auto session = start(computer);
        signIn(*session);
        user = userOf(*session);
        // The test plays the first half of a deletion by hand: it prepares one at the service,
        // writes the journal as a session would have left it, and has the service accept without
        // the session hearing of it.
        const auto preview = service_->prepareDeletion(user);
        AccountDeletionJournal journal;
        journal.requestID = QUuid::createUuid();
        journal.environment = environment_.name;
        journal.origin = environment_.originText();
        journal.owner = user;
        journal.loginSession = session->record()->tokens.sessionId;
        journal.summaryHash = preview.summaryHash;
        journal.proof = preview.operationProof;
        journal.proofExpiresAt = preview.proofExpiresAt;
        // Submitted means that the request may have arrived. After a restart the session therefore
        // has to find out how it ended, and cannot simply start afresh.
        journal.phase = AccountDeletionJournal::Phase::Submitted;
        session->saveDeletionJournal(journal);
        // The service accepts under the journal's own request id, which lets the restarted session
        // match the outcome to its journal.
        ASSERT_TRUE(service_->acceptDeletion(preview.operationProof, journal.requestIDText()));
    }

    auto session = start(computer);
    runSync(session->restore());

    // Exactly one entry: the local data of this user was cleaned, and cleaned once.
    EXPECT_EQ(cleanedUsers_, std::vector<QString>{user + QStringLiteral(" own")});
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->needsRecovery());
    EXPECT_FALSE(computer.record->data.has_value());
    // A sign-out keeps the device key, but a deletion removes it as well.
    EXPECT_FALSE(computer.key->data.has_value());
    EXPECT_EQ(session->deletedHostCredentialVersion(), 1);
    ASSERT_TRUE(session->deletionReceipt().has_value());
    EXPECT_EQ(session->deletionReceipt()->status, QStringLiteral("accepted"));
    ASSERT_EQ(session->deletionReceipts().size(), 1u);
    // The receipt that is kept no longer names the account it belonged to.
    EXPECT_FALSE(session->deletionReceipts().front().owner.has_value());
    EXPECT_FALSE(session->deletionMessage().has_value());

    // The kept receipt can still be asked about, without any sign-in.
    runSync(session->refreshDeletionStatus());
    EXPECT_FALSE(session->deletionMessage().has_value());
    EXPECT_FALSE(session->busy());
}

TEST_F(SessionAgainstService, TwoComputersOfOneAccountGetPermitsForEachOther) {
    Computer controllerComputer;
    Computer hostComputer;
    hostComputer.name = QStringLiteral("Host");
    auto controller = start(controllerComputer);
    auto host = start(hostComputer);
    signIn(*controller);
    signIn(*host);
    // Both ids are read while both sessions are signed in. They differ because each computer has
    // its own key.
    const QString hostID = *host->localDeviceID();
    const QString controllerID = *controller->localDeviceID();

    // Passes by not throwing: the other computer of the account counts as an available host.
    runSync(controller->requireAvailableHost(hostID));
    // A plain EXPECT_THROW would check only the type of the error. The catch block lets the test
    // check its code too, and ADD_FAILURE covers the case that nothing is thrown.
    try {
        runSync(controller->requireAvailableHost(controllerID));
        ADD_FAILURE() << "this computer counted as a host";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("this_computer"));
    }
    // Reached by this computer's own address, it is named as this computer, not as one offline.
    try {
        runSync(controller->prepareRemoteConnection(controllerID, QStringLiteral("lan"), makeAccountNonce()));
        ADD_FAILURE() << "a permit to control this very computer";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("this_computer"));
        EXPECT_EQ(
            error.message(),
            QStringLiteral("This is the computer you are using. Connect to another of your computers."));
    }

    // The same nonce goes into the controller's preparation and the host's redemption, so both
    // calls speak of one connection.
    const QString nonce = makeAccountNonce();
    const RemotePermit prepared =
        runSync(controller->prepareRemoteConnection(hostID, QStringLiteral("lan"), nonce));
    EXPECT_EQ(prepared.hostDeviceId, hostID);
    ASSERT_TRUE(prepared.ticket.has_value());

    const RemotePermit redeemed = runSync(host->redeemRemoteTicket(*prepared.ticket, nonce, controllerID));
    // Equal session ids show that the two sides hold permits for the same remote session, not one
    // each.
    EXPECT_EQ(redeemed.sessionId, prepared.sessionId);

    // The host's challenge is what the controller's side verifies against the permit.
    const RemoteAuthorizationWire challenge = host->makeHostChallenge(nonce, 3);
    EXPECT_TRUE(challenge.verifyHostChallenge(prepared, environment_.name, environment_.originText()));
    // A nonce cut down to 42 characters is refused and not signed.
    EXPECT_THROW(host->makeHostChallenge(nonce.left(42), 3), AccountAPIError);

    const RemotePermit renewed = runSync(host->renewRemotePermit(redeemed.sessionId));
    // The renewed permit is judged against the one it follows and by the service's time, not
    // merely for having arrived.
    EXPECT_TRUE(renewed.isAcceptableAsRenewalOf(redeemed, service_->now()));

    // The host name decides the outcome: the loopback address gets a ticket that the service
    // recognises, while a foreign name is refused with an error.
    const AccountSignalingTicket ticket = runSync(controller->signalingTicket(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(service_->isValidSignalingTicket(ticket.ticket));
    EXPECT_THROW(runSync(controller->signalingTicket(QStringLiteral("signal.example"))), AccountAPIError);

    // The controller signs the host out; the host finds itself signed out at its next call.
    AccountDevice hostDevice;
    // The id alone is filled in, which is enough to sign out another device.
    hostDevice.id = hostID;
    runSync(controller->signOutDevice(hostDevice));
    EXPECT_FALSE(controller->message().has_value());
    EXPECT_THROW(runSync(host->verifySession()), AccountAPIError);
    EXPECT_FALSE(host->isSignedIn());
}

TEST_F(SessionAgainstService, AppleSignInRunsInTheBrowserAndEndsWithTheServicesTicket) {
    // The "browser" hands the address back as the provider and the service would, a moment later.
    AccountBrowserLogin browser(QStringLiteral("apple"), [&](const QUrl& url) {
        // The state travels from the sign-in address into the callback, so that the answer can be
        // matched to the login that asked for it.
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
        // A timer of zero runs at the next turn of the event loop, after this opener has returned.
        // With the browser as its context, the call is dropped if the browser is gone by then.
        QTimer::singleShot(0, &browser, [this, &browser, state] {
            browser.handleCallbackURL(QUrl(service_->completeProviderSignIn(
                QStringLiteral("apple"), state,
                {QStringLiteral("apple-subject"), QStringLiteral("a@example.com")})));
        });
        // The result tells the login whether the address could be opened. Here it also checks the
        // address: anything but https counts as not opened.
        return url.scheme() == QStringLiteral("https");
    });
    Computer computer;
    // The browser is declared before the session and so is destroyed after it, which keeps the
    // pointer handed over here valid for the session's whole life.
    auto session = start(computer, &browser);
    runSync(session->signInWithApple());
    // Asserted because the record is dereferenced below, and a failed sign-in may have none.
    ASSERT_TRUE(session->isSignedIn()) << session->messageText().toStdString();
    EXPECT_EQ(session->record()->loginMethod, QStringLiteral("apple"));
    // signInWithProvider passes on an empty address, so this one comes from the account data that
    // the service returned.
    EXPECT_EQ(session->email(), QStringLiteral("a@example.com"));
    EXPECT_FALSE(session->busy());
    EXPECT_FALSE(session->canCancelSignIn());
}

TEST_F(SessionAgainstService, CancellingABrowserSignInShowsNothingAndSendsNothingMore) {
    // The opener claims success but no callback ever follows, so without the cancel the sign-in
    // would go on waiting.
    AccountBrowserLogin browser(QStringLiteral("apple"), [](const QUrl&) { return true; });
    Computer computer;
    auto session = start(computer, &browser);
    AccountSession* raw = session.get();
    // Queued before the sign-in starts, this runs at a turn of the event loop, while the sign-in
    // is waiting. Whichever wait it meets, the attempt is no longer current when the coroutine
    // resumes, and it ends there.
    QTimer::singleShot(0, raw, [raw] { raw->cancelSignIn(); });
    runSync(session->signInWithApple());
    EXPECT_FALSE(session->busy());
    EXPECT_FALSE(session->canCancelSignIn());
    EXPECT_FALSE(session->message().has_value());
    EXPECT_FALSE(session->record().has_value());
    // The completing request is the one that could create a login at the service, so a cancelled
    // attempt must never send it.
    for (const auto& request : server_->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/v1/auth/apple/complete"));
    }
}

TEST_F(SessionAgainstService, TaskEventsRequestCarriesTheTokenToTheSocketAddress) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const auto request = runSync(session->tasksEventsRequest(userOf(*session)));
    EXPECT_EQ(request.url.scheme(), QStringLiteral("wss"));
    // Only the scheme changes for the socket: the port is still the one the service listens on.
    EXPECT_EQ(request.url.port(), server_->port());
    EXPECT_EQ(request.url.path(), QStringLiteral("/v1/tasks/events"));
    EXPECT_EQ(request.headers.size(), 2);
    // A request for any user but the one signed in ends as a cancellation, so no token is handed
    // out for it.
    EXPECT_THROW(runSync(session->tasksEventsRequest(QStringLiteral("someone-else"))), CancellationError);
}

TEST_F(SessionAgainstService, FeedbackIsUploadedOnceForTheSessionItWasWrittenIn) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QUuid submission = QUuid::createUuid();
    // The text is empty and the list has one entry, so feedback does not need words if something
    // is attached.
    runSync(session->submitFeedback(submission, QString(), {QStringLiteral("iVBORw0KGgo")}, userOf(*session),
                                    session->record()->tokens.sessionId));
    const auto received = service_->feedback();
    ASSERT_EQ(received.size(), 1u);
    // The service gets the id in upper case and without braces, while QUuid writes lower case;
    // hence the conversion before comparing.
    EXPECT_EQ(received.front().submissionId, submission.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(received.front().platform, QStringLiteral("macos"));
    // The user is right but the login is another, and that is enough to refuse: feedback belongs
    // to the login it was written in, not just to the account.
    EXPECT_THROW(runSync(session->submitFeedback(submission, QStringLiteral("hi"), {}, userOf(*session),
                                                 QStringLiteral("another-login"))),
                 CancellationError);
}

TEST_F(SessionAgainstService, TheTickFinishesARegistrationThenKeepsSendingHeartbeats) {
    // Set before the session is started, so that the ticks come quickly enough for the waits
    // below.
    tickInterval_ = std::chrono::milliseconds(20);
    Computer computer;
    auto session = start(computer);
    runSync(session->restore());
    service_->failPath(QStringLiteral("/v1/devices/context"), 503, QStringLiteral("service_unavailable"), 1);
    runSync(
        session->requestEmailCode(QStringLiteral("person@example.com"), service_->issueVerificationToken()));
    runSync(session->verifyEmailCode(*service_->lastCode(QStringLiteral("person@example.com"))));
    // Without this check the wait below would prove nothing, as the session could have been signed
    // in from the start.
    ASSERT_TRUE(session->needsRecovery());

    // Nothing is called by hand from here: the timer's ticks recover, then report the host.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return session->isSignedIn(); }));
    EXPECT_FALSE(session->needsRecovery());
    // Counts in the server's log of requests, so it sees what was really sent and not what the
    // session believes.
    const auto heartbeats = [&] {
        int count = 0;
        for (const auto& request : server_->requests()) {
            count += request.path == QStringLiteral("/v1/devices/heartbeat") ? 1 : 0;
        }
        return count;
    };
    // Two are needed: a single heartbeat would not show that the ticks go on after the recovery.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return heartbeats() >= 2; }));
    EXPECT_TRUE(session->serviceAvailable());
}

TEST_F(SessionAgainstService, RenewedTokensThatCouldNotBeStoredAreWrittenByTheStorageRetry) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    // A copy of the stored bytes, to show later that the failed write left them untouched.
    const QByteArray before = *computer.record->data;
    service_->expireAccessTokens();
    computer.record->failWrites = -25308;  // the keychain refuses, as when locked

    // The renewal itself reaches the service; it is the write of the new tokens that fails, and
    // the caller gets that as an error.
    EXPECT_THROW(runSync(session->verifySession()), AccountAPIError);
    // The test hands the error over itself, as a caller of verifySession would, so that the
    // storage sentence is on screen for the retry to clear.
    session->handleError(AccountAPIError(QStringLiteral("storage_unavailable")));
    EXPECT_TRUE(session->recordNeedsPersistence());
    EXPECT_TRUE(session->canRetrySecureStorage());
    // The renewed tokens exist only in memory now, while the storage still has the old ones. That
    // is why the record must be marked as waiting.
    EXPECT_EQ(computer.record->data, before);

    // Still refused: the retry reports it and keeps the record waiting.
    EXPECT_FALSE(runSync(session->retrySecureStorage()));
    // The count rises with every attempt, including one that fails.
    EXPECT_EQ(storageRetries_, 1);
    EXPECT_TRUE(session->recordNeedsPersistence());
    EXPECT_EQ(session->message(),
              QStringLiteral("Could not save your session securely. Check Keychain access and try again."));

    computer.record->failWrites.reset();
    EXPECT_TRUE(runSync(session->retrySecureStorage()));
    EXPECT_EQ(storageRetries_, 2);
    EXPECT_FALSE(session->recordNeedsPersistence());
    // The sentence about storage goes once its cause is gone.
    EXPECT_FALSE(session->message().has_value());
    EXPECT_FALSE(session->canRetrySecureStorage());
    EXPECT_EQ(json::parse(*computer.record->data).get<AccountSession::Record>(), *session->record());
    // False covers both a failed write and the case that no record is waiting.
    EXPECT_FALSE(runSync(session->retrySecureStorage())) << "nothing left to store";

    // Another sentence on screen stays when the retry succeeds.
    computer.record->failWrites = -25308;
    // A second renewal is left unstored, but this time the message shown last is about something
    // else.
    service_->expireAccessTokens();
    EXPECT_THROW(runSync(session->verifySession()), AccountAPIError);
    computer.record->failWrites.reset();
    session->handleError(AccountAPIError(QStringLiteral("rate_limited"), 429));
    // The write succeeds, yet the retry clears only its own sentence, not one that came from
    // another error.
    EXPECT_TRUE(runSync(session->retrySecureStorage()));
    EXPECT_EQ(session->message(), QStringLiteral("Too many attempts. Please try again later."));

    // Renewing afterwards works with what was stored.
    runSync(session->verifySession());
    EXPECT_TRUE(session->isSignedIn());
}

TEST_F(SessionAgainstService, SigningOutTheCurrentEntryOfTheListSignsThisComputerOut) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString user = userOf(*session);
    // Read beforehand, because the record is gone once the sign-out is done.
    const QString login = session->record()->tokens.sessionId;
    ASSERT_EQ(session->devices().size(), 1u);

    runSync(session->signOutDevice(session->devices().front()));

    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(computer.record->data.has_value());
    EXPECT_FALSE(service_->liveSessions(user).contains(login));
    // The entry for this computer takes the ordinary sign-out, which also clears the local record.
    // The request for signing out other devices must not be sent for it.
    for (const auto& request : server_->requests()) {
        EXPECT_NE(request.path, QStringLiteral("/v1/devices/sign-out"));
    }
}

TEST_F(SessionAgainstService, ASignOutWaitsForLocalEditsAndStopsWhenTheyFail) {
    // The two ways in which saving local edits can stop a sign-out: an error, whose own text is
    // shown, and a cancellation, which shows nothing.
    struct Case {
        bool cancelled;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {false, QStringLiteral("The notes could not be saved.")},
        {true, std::nullopt},
    };
    for (const Case& c : cases) {
        Computer computer;
        auto session = start(computer);
        signIn(*session);
        const QString login = session->record()->tokens.sessionId;
        // The flag is copied into the closure because the session keeps it. The body has no
        // co_await, so it is a plain function that throws from the call itself, before there is a
        // task to await.
        session->setPrepareLocalEditsForLogout([cancelled = c.cancelled]() -> QCoro::Task<> {
            if (cancelled) {
                throw CancellationError();
            }
            throw Error(QStringLiteral("The notes could not be saved."));
        });

        runSync(session->signOut());

        EXPECT_EQ(session->message(), c.message);
        EXPECT_TRUE(session->isSignedIn());
        EXPECT_FALSE(session->busy());
        // The stored record must not be marked either, or the next start would finish a sign-out
        // that was called off.
        EXPECT_FALSE(json::parse(*computer.record->data).get<AccountSession::Record>().logoutPending);
        // The service was not told anything: the login is still live there.
        EXPECT_TRUE(service_->liveSessions(userOf(*session)).contains(login));
    }
}

}  // namespace
}  // namespace brimvale
