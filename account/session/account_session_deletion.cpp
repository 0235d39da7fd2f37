// Account deletion on this device: the journal, the receipts, the status request and the
// clean-up once the service has accepted the deletion.
#include "account/api/account_api_error.h"
#include "account/session/account_reply.h"
#include "account/session/account_session.h"
#include "core/dates.h"
#include "core/json.h"

namespace brimvale {

namespace {
using Phase = AccountDeletionJournal::Phase;

const QString kAwaitingText = QStringLiteral(
    "Awaiting confirmation. Check the result or retry the same deletion. The original request has been "
    "kept.");
const QString kCleanupFailedText = QStringLiteral(
    "Deletion was accepted. Could not clear this device's credentials. Retry to finish local cleanup.");
const QString kRefreshFailedText =
    QStringLiteral("Deletion was accepted. Could not refresh the cleanup status. Try again.");
const QString kSignInAgainText = QStringLiteral("Sign in again and review your account before deleting it.");

// A journal with no expiry counts as expiring at 0, so the comparisons with the current time treat
// it as already out of date.
double keptUntil(const AccountDeletionJournal& journal) {
    return journal.receiptExpiresAt.value_or(0);
}

QByteArray encodeList(const std::vector<AccountDeletionJournal>& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const AccountDeletionJournal& journal : list) {
        array.push_back(journal);
    }
    return json::dump(array);
}
}  // namespace

// Restores the receipt list first and the single active journal second. deletionLoaded_ is set at
// the exits that succeed, so a read, parse or validation error leaves it false and the next call
// starts again from storage. Callers must be ready for exceptions.
void AccountSession::loadDeletionState() {
    if (deletionLoaded_) {
        return;
    }
    const double now = dates::toUnixSeconds(now_());
    const AccountEnvironment& environment = api_.environment();
    if (const std::optional<QByteArray> data = deletionReceiptStorage_->read(); data && !data->isEmpty()) {
        const auto stored = json::read<std::vector<AccountDeletionJournal>>(json::parse(*data), "");
        for (const AccountDeletionJournal& entry : stored) {
            // Archived entries must belong to this environment and origin, be Accepted, and carry
            // no owner, login session or summary hash. finishLocalDeletionCleanup strips exactly
            // those fields before archiving, so the two places have to change together. One bad
            // entry rejects the whole list, before anything is filtered or written back.
            const bool valid = entry.environment == environment.name &&
                               entry.origin == environment.originText() && !entry.owner &&
                               !entry.loginSession && !entry.summaryHash && entry.phase == Phase::Accepted;
            if (!valid) {
                throw AccountAPIError(QStringLiteral("storage_unavailable"));
            }
        }
        std::vector<AccountDeletionJournal> kept;
        for (const AccountDeletionJournal& entry : stored) {
            if (keptUntil(entry) > now) {
                kept.push_back(entry);
            }
        }
        // Storage is rewritten only if something expired. With now at 1000 and entries expiring at
        // 900 and 2000, one of two is kept, the sizes differ and the shorter list is saved.
        const bool dropped = kept.size() != stored.size();
        deletionReceipts_ = std::move(kept);
        if (dropped) {
            saveDeletionReceipts();
        }
        // The last entry is the one shown, because storeDeletionReceipt appends the newest at the
        // end.
        deletionReceipt_ = deletionReceipts_.empty() ? std::nullopt : deletionReceipts_.back().receipt;
        Q_EMIT deletionStateChanged();
    }
    const std::optional<QByteArray> data = deletionStorage_->read();
    if (!data || data->isEmpty()) {
        deletionLoaded_ = true;
        return;
    }
    const auto journal = json::read<AccountDeletionJournal>(json::parse(*data), "");
    if (journal.environment != environment.name || journal.origin != environment.originText()) {
        throw AccountAPIError(QStringLiteral("environment_mismatch"));
    }
    // Only a journal without an owner may be dropped on expiry, since its local cleanup has
    // finished. One that still names an owner stays whatever its age, because the submission or
    // the cleanup is not settled yet.
    if (!journal.owner && keptUntil(journal) <= now) {
        deletionStorage_->remove();
        deletionLoaded_ = true;
        return;
    }
    deletionJournal_ = journal;
    if (journal.receipt) {
        deletionReceipt_ = journal.receipt;
    }
    deletionAwaitingConfirmation_ = journal.phase == Phase::Submitted;
    Q_EMIT deletionStateChanged();
    // A Prepared journal has not been sent, so it leaves the recovery flag alone. Otherwise
    // recovery is needed when the journal has an owner and either nobody is signed in or the owner
    // is the signed-in user; with owner A and user B signed in, the flag is set to false.
    if (journal.phase != Phase::Prepared) {
        setNeedsRecovery(journal.owner && (!record_ || record_->tokens.user.id == *journal.owner));
    }
    deletionLoaded_ = true;
}

// The write comes before the members change, so a storage error leaves the previous journal in
// memory and the phase never runs ahead of what a restart would read. The awaiting flag is derived
// from the phase here, which keeps the two in step.
void AccountSession::saveDeletionJournal(const AccountDeletionJournal& journal) {
    deletionStorage_->write(json::dump(nlohmann::json(journal)));
    deletionJournal_ = journal;
    deletionLoaded_ = true;
    deletionAwaitingConfirmation_ = journal.phase == Phase::Submitted;
    Q_EMIT deletionStateChanged();
}

void AccountSession::saveDeletionReceipts() {
    if (deletionReceipts_.empty()) {
        deletionReceiptStorage_->remove();
    } else {
        deletionReceiptStorage_->write(encodeList(deletionReceipts_));
    }
}

// Adds the journal to the archive or replaces its entry, matching by request ID, and drops expired
// entries on the way. With now at 1000, a list of A (expires 900) and B (expires 2000) and a new B
// (expires 3000) becomes just the new B. Calling it twice for one request therefore leaves no
// duplicate.
void AccountSession::storeDeletionReceipt(const AccountDeletionJournal& journal) {
    const double now = dates::toUnixSeconds(now_());
    std::vector<AccountDeletionJournal> list;
    for (const AccountDeletionJournal& entry : deletionReceipts_) {
        if (entry.requestID != journal.requestID && keptUntil(entry) > now) {
            list.push_back(entry);
        }
    }
    if (keptUntil(journal) > now) {
        list.push_back(journal);
    }
    // The new list is built aside and written first; deletionReceipts_ keeps its old content if
    // the write throws.
    deletionReceiptStorage_->write(encodeList(list));
    deletionReceipts_ = std::move(list);
}

// Throws invalid_response unless the receipt answers this request, is accepted with access
// revoked, and has positive dates. The ID comparison ignores case because QUuid prints lower case
// while the service may not. A missing provider cleanup status is allowed, but a present one must
// be one of the three known words.
void AccountSession::validateDeletionReceipt(const AccountDeletionReceipt& receipt,
                                             const QUuid& requestID) const {
    const QString expected = requestID.toString(QUuid::WithoutBraces);
    static const QStringList cleanupStates = {QStringLiteral("pending"), QStringLiteral("complete"),
                                              QStringLiteral("needs_attention")};
    const bool valid =
        receipt.requestId.compare(expected, Qt::CaseInsensitive) == 0 &&
        receipt.status == QStringLiteral("accepted") && receipt.accessRevoked &&
        receipt.personalDataDeleteBy > 0 && receipt.receiptExpiresAt > 0 &&
        (!receipt.providerCleanupStatus || cleanupStates.contains(*receipt.providerCleanupStatus));
    if (!valid) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
}

// Moves the active journal to Accepted. The request ID must match the journal held now, not the
// one held when the request was sent, since the journal may have changed during the wait.
void AccountSession::acceptDeletionReceipt(const AccountDeletionReceipt& receipt, const QUuid& requestID) {
    if (!deletionJournal_ || deletionJournal_->requestID != requestID) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    validateDeletionReceipt(receipt, requestID);
    AccountDeletionJournal accepted = *deletionJournal_;
    accepted.phase = Phase::Accepted;
    accepted.receipt = receipt;
    accepted.receiptExpiresAt = receipt.receiptExpiresAt;
    // Accepted is stored before any cleanup starts. If the app stops or the cleanup throws after
    // this point, the journal still has its owner, and resumeDeletion goes straight to the local
    // cleanup without asking the service again.
    saveDeletionJournal(accepted);
    deletionReceipt_ = receipt;
    deletionAwaitingConfirmation_ = false;
    deletionNeedsReauthentication_ = false;
    Q_EMIT deletionStateChanged();
    // An owner means this device still holds data to clear. Without one the cleanup was done
    // earlier and this is a newer receipt for the same request, so only the archive needs
    // updating.
    if (accepted.owner) {
        finishLocalDeletionCleanup();
    } else {
        storeDeletionReceipt(accepted);
        setDeletionMessage(std::nullopt);
    }
}

// Returns true only when the failure put a Submitted journal back to Prepared. Errors without a
// service status, such as a lost connection, leave the outcome unknown, so the journal stays
// Submitted and can be checked or retried.
bool AccountSession::handleDeletionSubmitFailure(std::exception_ptr error) {
    std::optional<AccountAPIError> apiError;
    try {
        std::rethrow_exception(error);
    } catch (const AccountAPIError& e) {
        apiError = e;
    } catch (...) {
        return false;
    }
    if (!apiError->status() || !deletionJournal_ || deletionJournal_->phase != Phase::Submitted) {
        return false;
    }
    const int status = *apiError->status();
    const QString& code = apiError->code();
    // The status and the code must both match. A 409 with deletion_state_changed resets the
    // journal, while a 409 with another code, or a 403 with a code not listed here, leaves it
    // waiting.
    const bool resets = (status == 409 && code == QStringLiteral("deletion_state_changed")) ||
                        (status == 403 && (code == QStringLiteral("reauthentication_required") ||
                                           code == QStringLiteral("deletion_confirmation_expired")));
    if (!resets) {
        return false;
    }
    AccountDeletionJournal prepared = *deletionJournal_;
    prepared.phase = Phase::Prepared;
    // If the reset cannot be stored, the journal remains Submitted in memory too, and the caller's
    // earlier message stands.
    try {
        saveDeletionJournal(prepared);
    } catch (const std::exception&) {
        return false;
    }
    deletionNeedsReauthentication_ = true;
    deletionMessage_ = kSignInAgainText;
    Q_EMIT deletionStateChanged();
    return true;
}

void AccountSession::forgetSignedInState() {
    setIsSignedIn(false);
    setDevices({});
    setNeedsRecovery(true);
    setLocalDeviceID(std::nullopt);
    hostServiceName_.clear();
    hostStatus_.reset();
    setChallenge(std::nullopt);
    renewRevision();
    setDeletionPreview(std::nullopt);
}

// Does nothing unless an accepted journal still names its owner. That owner is the marker for
// unfinished work: it is removed last, so a throw from any step lets a later resumeDeletion run
// the whole cleanup again.
void AccountSession::finishLocalDeletionCleanup() {
    if (!deletionJournal_ || deletionJournal_->phase != Phase::Accepted || !deletionJournal_->owner) {
        return;
    }
    const QString owner = *deletionJournal_->owner;
    // Decided once, before clearLocalSession can change record_. If user B has signed in since A's
    // deletion, this is false, and B's session, signing key and stored keys are left untouched;
    // only the callback and the journal steps run.
    const bool ownAccount = !record_ || record_->tokens.user.id == owner;
    if (ownAccount) {
        forgetSignedInState();
        cachedSigningKey_.reset();
    }
    try {
        if (deletionCleanup_) {
            deletionCleanup_(owner, api_.environment().name, ownAccount);
        }
        if (ownAccount) {
            keyStorage_->remove();
            clearLocalSession();
            ++deletedHostCredentialVersion_;
            Q_EMIT deletedHostCredentialVersionChanged(deletedHostCredentialVersion_);
        }
        // The proof and receipt stay in the stripped copy, because refreshDeletionStatus needs the
        // proof to ask for the cleanup status. The fields that tie it to a login go, as
        // loadDeletionState rejects archived entries that have them.
        AccountDeletionJournal stripped = *deletionJournal_;
        stripped.owner.reset();
        stripped.loginSession.reset();
        stripped.summaryHash.reset();
        stripped.proofExpiresAt.reset();
        // The archive is written before the journal loses its owner. If the second write fails,
        // the retry archives the same request ID again, which replaces the entry instead of adding
        // one.
        storeDeletionReceipt(stripped);
        saveDeletionJournal(stripped);
        setDeletionMessage(std::nullopt);
    } catch (...) {
        if (ownAccount) {
            setNeedsRecovery(true);
        }
        setDeletionMessage(kCleanupFailedText);
        throw;
    }
}

// Picks up a deletion from wherever its journal stands. With callerHoldsBusy the busy flag is
// neither taken nor released here. With retrySame a Submitted journal is sent again unchanged;
// otherwise the service is only asked for the status.
QCoro::Task<> AccountSession::resumeDeletion(bool callerHoldsBusy, bool retrySame) {
    if (!callerHoldsBusy) {
        if (busy_) {
            co_return;
        }
        setBusy(true);
    }
    const QPointer<AccountSession> self(this);
    std::exception_ptr failure;
    try {
        loadDeletionState();
        // A copy, because deletionJournal_ can be replaced while the request is awaited.
        const std::optional<AccountDeletionJournal> journal = deletionJournal_;
        if (journal && journal->phase == Phase::Accepted && journal->owner) {
            // The service has accepted: the local clean-up needs no proof.
            finishLocalDeletionCleanup();
        } else if (journal && journal->phase != Phase::Prepared && journal->proof) {
            nlohmann::json data;
            if (retrySame && journal->phase == Phase::Submitted) {
                data = co_await sendDeletionSubmission(*journal);
            } else {
                const nlohmann::json body = {{"request_id", journal->requestIDText().toStdString()},
                                             {"operation_proof", journal->proof->toStdString()}};
                data = co_await account_reply::requestData(
                    api_, QStringLiteral("v1/account/deletion/status"), body, std::nullopt);
            }
            ensureAlive(self);
            acceptDeletionReceipt(account_reply::read<AccountDeletionReceipt>(data), journal->requestID);
        }
    } catch (...) {
        // The error is kept and handled below, after the check that the session object still
        // exists, since reporting it touches members.
        failure = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    if (failure) {
        reportDeletionFailure(failure);
    }
    if (!callerHoldsBusy) {
        setBusy(false);
    }
}

// The message depends on how far the journal got: not accepted, accepted with cleanup left, or
// accepted and cleaned. handleDeletionSubmitFailure runs last so that its request to sign in again
// can replace the awaiting text.
void AccountSession::reportDeletionFailure(std::exception_ptr error) {
    if (!deletionJournal_ || deletionJournal_->phase != Phase::Accepted) {
        setDeletionMessage(kAwaitingText);
    } else if (deletionJournal_->owner) {
        setDeletionMessage(kCleanupFailedText);
    } else {
        setDeletionMessage(kRefreshFailedText);
    }
    handleDeletionSubmitFailure(std::move(error));
}

QCoro::Task<nlohmann::json> AccountSession::sendDeletionSubmission(AccountDeletionJournal journal) {
    const AccountAPI api = api_;
    const nlohmann::json body = deletionSubmitBody(journal);
    const QString path = QStringLiteral("v1/account/delete");
    // Once the service has accepted, the account's tokens are revoked and the same submission is
    // answered with its receipt without one; a session of another account must not lend its
    // token either. Not under the service guard: an "unauthorized" here must not end the session
    // while the journal still waits for the outcome.
    if (!record_ || !journal.owner || record_->tokens.user.id != *journal.owner) {
        co_return co_await account_reply::requestData(api, path, body, std::nullopt);
    }
    TokenOperation operation = [api, path, body](QString token) {
        return account_reply::requestData(api, path, body, std::move(token));
    };
    co_return co_await authorized(std::move(operation));
}

// Starts a deletion from a reviewed preview by storing a Prepared journal; nothing is sent yet. It
// throws if the session is unusable or the preview belongs to another user, and returns false if
// an earlier deletion is still unsettled.
bool AccountSession::prepareDeletion(const AccountDeletionPreview& preview) {
    if (!isSignedIn_ || !record_ || needsRecovery_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    // QUuid::fromString yields a null ID for malformed text, which the next check rejects. A null
    // ID could not tell one request from another later on.
    const QUuid requestID = QUuid::fromString(preview.requestId);
    if (preview.account.id != record_->tokens.user.id || requestID.isNull()) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    loadDeletionState();
    // An unsettled deletion keeps its journal: replacing it would lose the only proof that can
    // still learn its outcome.
    if (deletionJournal_ && (deletionJournal_->phase == Phase::Submitted || deletionAccepted())) {
        return false;
    }
    AccountDeletionJournal journal;
    journal.requestID = requestID;
    journal.environment = api_.environment().name;
    journal.origin = api_.environment().originText();
    journal.owner = record_->tokens.user.id;
    journal.loginSession = record_->tokens.sessionId;
    journal.summaryHash = preview.summaryHash;
    journal.proof = preview.operationProof;
    journal.proofExpiresAt = preview.proofExpiresAt;
    journal.phase = Phase::Prepared;
    saveDeletionJournal(journal);
    deletionPreview_ = preview;
    deletionNeedsReauthentication_ = false;
    deletionMessage_.reset();
    Q_EMIT deletionStateChanged();
    return true;
}

// Sends a Prepared journal in two stages: it is first stored as Submitted, then sent. Any other
// phase ends the call without a request; an already Submitted one goes through resumeDeletion.
QCoro::Task<> AccountSession::submitDeletion() {
    if (busy_) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    std::optional<AccountDeletionJournal> submitted;
    try {
        loadDeletionState();
        if (deletionJournal_ && deletionJournal_->phase == Phase::Prepared) {
            const AccountDeletionJournal& prepared = *deletionJournal_;
            const bool sameLogin = prepared.owner && isOwnedBy(*prepared.owner) &&
                                   prepared.loginSession == record_->tokens.sessionId;
            if (!sameLogin) {
                // The proof was made for another sign-in; only a new review can replace it.
                deletionNeedsReauthentication_ = true;
                deletionMessage_ = kSignInAgainText;
                Q_EMIT deletionStateChanged();
            } else {
                // Copied before saving, because prepared refers to the member that
                // saveDeletionJournal overwrites.
                AccountDeletionJournal journal = prepared;
                journal.phase = Phase::Submitted;
                // Storing Submitted must come before the request. If the app stopped while the
                // request was in flight with only a Prepared journal on disk, a restart would not
                // know that the service may have acted.
                saveDeletionJournal(journal);
                submitted = journal;
            }
        }
    } catch (const std::exception& error) {
        handleError(error);
    }
    if (!submitted) {
        setBusy(false);
        co_return;
    }
    std::exception_ptr failure;
    try {
        const nlohmann::json data = co_await sendDeletionSubmission(*submitted);
        ensureAlive(self);
        acceptDeletionReceipt(account_reply::read<AccountDeletionReceipt>(data), submitted->requestID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    if (failure) {
        reportDeletionFailure(failure);
    }
    setBusy(false);
}

// Keeps the Prepared journal and signs out. The flag stays set until prepareDeletion stores a new
// review or a receipt is accepted.
QCoro::Task<> AccountSession::restartDeletionWithSignIn() {
    if (busy_ || !deletionJournal_ || deletionJournal_->phase != Phase::Prepared) {
        co_return;
    }
    deletionPreview_.reset();
    deletionNeedsReauthentication_ = true;
    Q_EMIT deletionStateChanged();
    co_await signOut();
}

// A deletion still tracked by the journal goes through resumeDeletion. Otherwise the newest
// archived receipt is refreshed, authorised by its stored proof and not by an account token, so
// this works while signed out.
QCoro::Task<> AccountSession::refreshDeletionStatus() {
    if (deletionAwaitingConfirmation_ || deletionAccepted()) {
        co_await resumeDeletion(false);
        co_return;
    }
    if (busy_) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    try {
        loadDeletionState();
    } catch (const std::exception&) {
        setDeletionMessage(kRefreshFailedText);
        setBusy(false);
        co_return;
    }
    if (deletionReceipts_.empty() || !deletionReceipts_.back().proof) {
        setBusy(false);
        co_return;
    }
    // A copy, since the list may be replaced during the wait and storeDeletionReceipt replaces it
    // below.
    AccountDeletionJournal entry = deletionReceipts_.back();
    std::exception_ptr failure;
    try {
        const nlohmann::json body = {{"request_id", entry.requestIDText().toStdString()},
                                     {"operation_proof", entry.proof->toStdString()}};
        const auto receipt = account_reply::read<AccountDeletionReceipt>(co_await account_reply::requestData(
            api_, QStringLiteral("v1/account/deletion/status"), body, std::nullopt));
        ensureAlive(self);
        validateDeletionReceipt(receipt, entry.requestID);
        entry.receipt = receipt;
        entry.receiptExpiresAt = receipt.receiptExpiresAt;
        storeDeletionReceipt(entry);
        // The journal may hold the same request as the archive. Updating both keeps
        // loadDeletionState, which lets the journal's receipt win, from showing an older one after
        // a restart.
        if (deletionJournal_ && deletionJournal_->requestID == entry.requestID) {
            saveDeletionJournal(entry);
        }
        deletionReceipt_ = receipt;
        setDeletionMessage(std::nullopt);
        Q_EMIT deletionStateChanged();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    if (failure) {
        setDeletionMessage(kRefreshFailedText);
    }
    setBusy(false);
}

// Built from the journal alone, so a retry of the same journal sends the same body.
nlohmann::json AccountSession::deletionSubmitBody(const AccountDeletionJournal& journal) {
    return {{"request_id", journal.requestIDText().toStdString()},
            {"summary_hash", journal.summaryHash.value_or(QString()).toStdString()},
            {"operation_proof", journal.proof.value_or(QString()).toStdString()},
            {"confirm", true}};
}

}  // namespace brimvale
