// Deleting the account from this computer, against the stand-in service over real HTTPS: the
// journal stored before the submission leaves, the receipt, the local clean-up, a restart in the
// middle and a deletion the service sends back for a new sign-in.
#include "account/session/account_session.h"

#include "account/api/account_api_error.h"
#include "account/session/session_against_service.h"
#include "core/json.h"
#include "core/launch.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using Phase = AccountDeletionJournal::Phase;
using session_test::Computer;
using session_test::SessionAgainstService;
using testing::StandInService;

// Compared word for word with the session's message, so a change of the wording there has to be
// made here too.
const QString kAwaitingText = QStringLiteral(
    "Awaiting confirmation. Check the result or retry the same deletion. The original request has been "
    "kept.");
const QString kSignInAgainText = QStringLiteral("Sign in again and review your account before deleting it.");

// Ends normally however the task ends, because the session is destroyed while this task is still
// running and its error is of no interest. The flag is shared so that it outlives the statement
// that launched the task.
QCoro::Task<> runToEnd(QCoro::Task<> task, std::shared_ptr<bool> done) {
    try {
        co_await task;
    } catch (...) {
    }
    *done = true;
}

class DeletionAgainstService : public SessionAgainstService {
protected:
    // What the account screens obtain from the service before the user confirms.
    AccountDeletionPreview previewFor(const AccountSession& session) {
        // The session has to be signed in, since the preview is issued for its user. Tests also
        // hand the result to another session to see it refused.
        const QString user = userOf(session);
        const StandInService::DeletionPreview made = service_->prepareDeletion(user);
        AccountDeletionPreview preview;
        preview.requestId = made.requestId;
        preview.summaryHash = made.summaryHash;
        preview.operationProof = made.operationProof;
        preview.proofExpiresAt = made.proofExpiresAt;
        preview.receiptExpiresAt = made.receiptExpiresAt;
        preview.account = {user, session.email()};
        // 720 hours are 30 days, the period the first test lets pass before it asks for the status
        // again.
        preview.personalDataDeleteWithinHours = 720;
        return preview;
    }

    static AccountDeletionJournal storedJournal(const Computer& computer) {
        // Reads the stored text and not the session's copy, so it shows what a restart would find.
        // A journal must have been stored, as the value is read without a check.
        return json::parse(*computer.journal->data).get<AccountDeletionJournal>();
    }

    // The "request_id" of every submission the service received.
    QStringList submittedRequestIds() const {
        QStringList ids;
        for (const auto& request : server_->requests()) {
            // Submissions are picked out by path, so sign-in and status requests don't count.
            // Repeated ids are kept, which lets a test tell one submission from two.
            if (request.path == QStringLiteral("/v1/account/delete")) {
                ids.append(QString::fromStdString(request.json()->at("request_id").get<std::string>()));
            }
        }
        return ids;
    }

    // This computer after the deletion of its own account: signed out, no record, no device key,
    // the clean-up run once for the account, and one kept receipt without identifying fields.
    void expectDeletedHere(const AccountSession& session, const Computer& computer, const QString& user) {
        // Comparing the whole list proves two things at once: the clean-up ran for this user, and
        // it ran a single time.
        EXPECT_EQ(cleanedUsers_, std::vector<QString>{user + QStringLiteral(" own")});
        EXPECT_FALSE(session.isSignedIn());
        EXPECT_FALSE(session.needsRecovery());
        EXPECT_FALSE(session.busy());
        EXPECT_FALSE(session.record().has_value());
        EXPECT_FALSE(computer.record->data.has_value());
        EXPECT_FALSE(computer.key->data.has_value());
        EXPECT_EQ(session.deletedHostCredentialVersion(), 1);
        EXPECT_FALSE(session.deletionAwaitingConfirmation());
        EXPECT_FALSE(session.deletionMessage().has_value());
        // The following lines read the receipt, so the helper stops here if there is none.
        ASSERT_TRUE(session.deletionReceipt().has_value());
        EXPECT_EQ(session.deletionReceipt()->status, QStringLiteral("accepted"));
        EXPECT_EQ(session.deletionReceipt()->providerCleanupStatus, QStringLiteral("pending"));
        ASSERT_EQ(session.deletionReceipts().size(), 1u);
        const AccountDeletionJournal& kept = session.deletionReceipts().front();
        EXPECT_EQ(kept.phase, Phase::Accepted);
        // True if even one of the four fields is still set, so all of them must have been cleared.
        EXPECT_FALSE(kept.owner || kept.loginSession || kept.summaryHash || kept.proofExpiresAt);
        // The proof is the one thing kept from the confirmation. The first test asks for the
        // status again after the sign-out, when no session token is left.
        EXPECT_TRUE(kept.proof.has_value());
        EXPECT_EQ(storedJournal(computer), kept);
        EXPECT_TRUE(service_->liveSessions(user).isEmpty());
        EXPECT_TRUE(service_->devices(user).empty());
    }
};

TEST_F(DeletionAgainstService, AConfirmedDeletionEndsInCleanupAndAReceiptThatCanBeAskedAgain) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString user = userOf(*session);
    const AccountDeletionPreview preview = previewFor(*session);

    ASSERT_TRUE(session->prepareDeletion(preview));
    EXPECT_EQ(session->deletionPreview(), preview);
    const AccountDeletionJournal prepared = storedJournal(computer);
    EXPECT_EQ(prepared.phase, Phase::Prepared);
    // The journal writes the request id in upper case, whatever case the service used. The
    // submitted id is later compared in this form.
    EXPECT_EQ(prepared.requestIDText(), preview.requestId.toUpper());
    EXPECT_EQ(prepared.owner, user);
    EXPECT_EQ(prepared.loginSession, session->record()->tokens.sessionId);
    EXPECT_EQ(prepared.summaryHash, preview.summaryHash);
    EXPECT_EQ(prepared.proof, preview.operationProof);
    EXPECT_TRUE(submittedRequestIds().isEmpty()) << "preparing sends nothing";

    runSync(session->submitDeletion());

    expectDeletedHere(*session, computer, user);
    EXPECT_EQ(submittedRequestIds(), QStringList{prepared.requestIDText()});

    // A month later the service has removed the personal data; the kept receipt says so.
    service_->advanceClock(std::chrono::hours(24 * 30) + std::chrono::seconds(1));
    runSync(session->refreshDeletionStatus());
    ASSERT_TRUE(session->deletionReceipt().has_value());
    EXPECT_EQ(session->deletionReceipt()->providerCleanupStatus, QStringLiteral("complete"));
    EXPECT_TRUE(session->deletionReceipt()->personalDataRemoved);
    // The refreshed receipt must also replace the one in the kept list, otherwise a restart would
    // show the old status.
    EXPECT_EQ(session->deletionReceipts().back().receipt, session->deletionReceipt());
    EXPECT_FALSE(session->deletionMessage().has_value());
}

TEST_F(DeletionAgainstService, APreviewOfAnotherAccountOrASecondDeletionIsRefused) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    AccountDeletionPreview foreign = previewFor(*session);
    // Everything else in the preview is genuine, so the account id alone causes the refusal, and
    // nothing may have been stored.
    foreign.account.id = QStringLiteral("usr_someone_else");
    EXPECT_THROW(session->prepareDeletion(foreign), AccountAPIError);
    EXPECT_FALSE(computer.journal->data.has_value());

    // While a submitted deletion waits for its outcome, nothing replaces its journal.
    ASSERT_TRUE(session->prepareDeletion(previewFor(*session)));
    // The last argument limits the failure to one request. The session can't know whether the
    // deletion was carried out, so the journal stays in the submitted phase.
    service_->failPath(QStringLiteral("/v1/account/delete"), 503, QStringLiteral("service_unavailable"), 1);
    runSync(session->submitDeletion());
    const AccountDeletionJournal waiting = storedJournal(computer);
    EXPECT_EQ(waiting.phase, Phase::Submitted);
    // Refused by returning false, not by throwing as for a foreign account. The stored request id
    // must survive, since the outcome can be settled only with it.
    EXPECT_FALSE(session->prepareDeletion(previewFor(*session)));
    EXPECT_EQ(storedJournal(computer), waiting);

    // Not signed in: nothing to prepare.
    Computer other;
    auto signedOut = start(other);
    EXPECT_THROW(signedOut->prepareDeletion(previewFor(*session)), AccountAPIError);
    EXPECT_FALSE(other.journal->data.has_value());
}

TEST_F(DeletionAgainstService, ARestartWhileTheSubmissionIsUnansweredSettlesTheSameRequest) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString user = userOf(*session);
    ASSERT_TRUE(session->prepareDeletion(previewFor(*session)));
    const QString requestID = storedJournal(computer).requestIDText();

    // The service accepts at once but its answer is late; the application quits meanwhile.
    service_->delayPath(QStringLiteral("/v1/account/delete"), std::chrono::milliseconds(1500));
    auto firstRunEnded = std::make_shared<bool>(false);
    // Launched and not run to its end, because the test has to act while the answer is still on
    // its way.
    launch(runToEnd(session->submitDeletion(), firstRunEnded), [](std::exception_ptr) {});
    // The devices disappear when the service carries out the deletion. From then on it has
    // accepted the request while this computer has had no answer.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return service_->devices(user).empty(); }));
    EXPECT_EQ(storedJournal(computer).phase, Phase::Submitted) << "stored before the request left";
    session.reset();

    // Starts from the same computer, so the new session finds the journal, record and key the
    // first one left behind.
    auto restarted = start(computer);
    runSync(restarted->restore());

    expectDeletedHere(*restarted, computer, user);
    EXPECT_EQ(storedJournal(computer).requestIDText(), requestID);
    EXPECT_EQ(submittedRequestIds(), QStringList{requestID}) << "settled by the status request alone";
    // Waits for the abandoned coroutine to finish, so that it does not run on after the test has
    // ended.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return *firstRunEnded; }));
}

TEST_F(DeletionAgainstService, AFailedSubmissionIsSentAgainUnchangedAfterARestart) {
    Computer computer;
    QString user;
    QString requestID;
    {
        // Leaving this block destroys the session, which stands for quitting the application. The
        // user and the request id are kept outside for the comparison afterwards.
        auto session = start(computer);
        signIn(*session);
        user = userOf(*session);
        ASSERT_TRUE(session->prepareDeletion(previewFor(*session)));
        requestID = storedJournal(computer).requestIDText();
        service_->failPath(QStringLiteral("/v1/account/delete"), 503, QStringLiteral("service_unavailable"),
                           1);
        runSync(session->submitDeletion());
        EXPECT_EQ(session->deletionMessage(), kAwaitingText);
        EXPECT_TRUE(session->deletionAwaitingConfirmation());
        EXPECT_FALSE(session->busy());
        // The answer was an error, so the account may still exist. The local data must stay until
        // the deletion is confirmed.
        EXPECT_TRUE(cleanedUsers_.empty());
    }

    // After the restart the service knows nothing of the request: the journal waits on.
    auto session = start(computer);
    runSync(session->restore());
    EXPECT_EQ(session->deletionMessage(), kAwaitingText);
    EXPECT_TRUE(session->deletionAwaitingConfirmation());
    EXPECT_TRUE(session->needsRecovery());
    EXPECT_FALSE(session->canRestoreSession()) << "sign-in waits for the deletion";
    EXPECT_TRUE(cleanedUsers_.empty());

    // "Retry the same deletion": the same request id and proof, with the stored session's token.
    runSync(session->resumeDeletion(false, true));

    expectDeletedHere(*session, computer, user);
    // Two submissions with one id: the retry repeats the original request and does not start a
    // second deletion.
    EXPECT_EQ(submittedRequestIds(), (QStringList{requestID, requestID}));
}

TEST_F(DeletionAgainstService, AnExpiredConfirmationAsksForANewSignInAndReview) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    const QString user = userOf(*session);
    // Remembered now because restarting the deletion clears the record; later it shows that the
    // service ended this login.
    const QString firstLogin = session->record()->tokens.sessionId;

    // Nothing to restart before a deletion was sent back.
    runSync(session->restartDeletionWithSignIn());
    EXPECT_TRUE(session->isSignedIn());

    ASSERT_TRUE(session->prepareDeletion(previewFor(*session)));
    service_->advanceClock(std::chrono::seconds(901));  // the preview's proof has run out
    runSync(session->submitDeletion());
    // The phase returns from submitted to prepared, because the refusal is a definite answer. A
    // journal left as submitted would block the new preview below.
    EXPECT_EQ(storedJournal(computer).phase, Phase::Prepared);
    EXPECT_TRUE(session->deletionNeedsReauthentication());
    EXPECT_EQ(session->deletionMessage(), kSignInAgainText);
    EXPECT_TRUE(session->isSignedIn()) << "a refused deletion leaves the account signed in";
    EXPECT_TRUE(cleanedUsers_.empty());

    runSync(session->restartDeletionWithSignIn());
    EXPECT_FALSE(session->isSignedIn());
    EXPECT_FALSE(session->record().has_value());
    EXPECT_FALSE(session->deletionPreview().has_value());
    EXPECT_TRUE(session->deletionNeedsReauthentication());
    EXPECT_FALSE(service_->liveSessions(user).contains(firstLogin)) << "the service was told";
    // Signing out for the restart keeps the journal, so the pending request for a new sign-in is
    // not forgotten.
    EXPECT_EQ(storedJournal(computer).phase, Phase::Prepared);

    signIn(*session);
    // The old proof belongs to the earlier sign-in: it is not sent.
    runSync(session->submitDeletion());
    // Still the one submission from before the new sign-in. The session held this one back itself
    // and shows the message again.
    EXPECT_EQ(submittedRequestIds().size(), 1);
    EXPECT_EQ(session->deletionMessage(), kSignInAgainText);

    // A new preview is accepted because the journal is in the prepared phase. It carries a proof
    // for the current login and clears both the flag and the message.
    ASSERT_TRUE(session->prepareDeletion(previewFor(*session)));
    EXPECT_FALSE(session->deletionNeedsReauthentication());
    EXPECT_FALSE(session->deletionMessage().has_value());
    runSync(session->submitDeletion());
    expectDeletedHere(*session, computer, user);
}

}  // namespace
}  // namespace brimvale
