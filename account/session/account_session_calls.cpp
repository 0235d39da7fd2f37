// Tokens, authorised calls, devices, sign-out, heartbeat and recovery of the account session.
#include "account/api/account_api_error.h"
#include "account/session/account_reply.h"
#include "account/session/account_session.h"
#include "core/launch.h"

#include <qcoro/qcorosignal.h>

namespace brimvale {

namespace {
// A stored token with 45 seconds left is handed out as it is; one with exactly 30 seconds left is
// renewed, because accessToken() asks for more than this margin.
constexpr qint64 kTokenMarginMilliseconds = 30'000;

// An Error shows its own text; anything else goes through AccountAPI::userMessage(). signOut()
// uses it for failures of the local edits hook.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (...) {
        return AccountAPI::userMessage(error);
    }
}

// Waits for the end of a renewal without telling how it ended; callers read result() afterwards,
// which rethrows a failure. The flight is taken by value so that it outlives the wait even when
// the session drops its own pointer.
QCoro::Task<> settle(std::shared_ptr<AccountRefreshFlight> flight) {
    // A renewal can end before anyone waits, for example when its first write throws. Its signal
    // has then already been sent, and waiting for it would never resume.
    if (!flight->isDone()) {
        co_await qCoro(flight.get(), &AccountRefreshFlight::finished);
    }
}
}  // namespace

// ---- Tokens ----

QCoro::Task<QString> AccountSession::accessToken(std::optional<QString> rejecting) {
    // Needed only for the clean-up after the renewal; what is returned comes from the local
    // flight, so a caller still gets its result when the session is gone.
    const QPointer<AccountSession> self(this);
    // Joining comes before every look at the record: during a renewal the stored token is about to
    // be replaced, and a second request would compete with the first.
    if (refreshTask_) {
        const std::shared_ptr<AccountRefreshFlight> flight = refreshTask_;
        co_await settle(flight);
        co_return flight->result().accessToken;
    }
    if (!record_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    // A change that could not be written earlier is stored before a token is handed out. If the
    // write fails again, the caller gets that error instead of a token.
    if (recordNeedsPersistence_) {
        persistRecord();
    }
    const qint64 left = now_().msecsTo(record_->accessExpiresAt);
    // A request id left in the record marks a renewal whose answer never arrived. The stored token
    // is then passed over, whatever time it has left, and the renewal is taken up again.
    if (!record_->refreshRequestID && left > kTokenMarginMilliseconds &&
        (!rejecting || *rejecting != record_->tokens.accessToken)) {
        // A copy: QCoro's co_return moves from what it is given, even a member.
        const QString stored = record_->tokens.accessToken;
        co_return stored;
    }
    // The flight is published before the work starts, so a caller arriving while the request is
    // out finds it and joins.
    const auto flight = std::make_shared<AccountRefreshFlight>();
    refreshTask_ = flight;
    // The handler can be empty because runRefresh() passes each failure of the renewal to the
    // flight, where the waiting callers pick it up.
    launch(runRefresh(flight, revision_), [](std::exception_ptr) {});
    co_await settle(flight);
    // The slot may hold a later flight by now, which must not be dropped; only the flight started
    // here is removed.
    if (!self.isNull() && refreshTask_ == flight) {
        refreshTask_.reset();
    }
    co_return flight->result().accessToken;
}

// Turns the outcome of performRefresh() into the flight's one result. Both outcomes have to end
// the flight, or callers suspended in settle() would wait for ever.
QCoro::Task<> AccountSession::runRefresh(std::shared_ptr<AccountRefreshFlight> flight, QUuid revision) {
    std::exception_ptr failure;
    std::optional<AccountTokens> tokens;
    try {
        tokens = co_await performRefresh(revision);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        flight->fail(failure);
    } else {
        flight->succeed(std::move(*tokens));
    }
}

// Trades the refresh token for new tokens and stores them. It runs at most twice: a reply whose
// lifetime is not positive is stored, then renewed once more under a new request id, and a second
// such reply ends as "service_unavailable".
QCoro::Task<AccountTokens> AccountSession::performRefresh(QUuid revision) {
    const QPointer<AccountSession> self(this);
    bool retried = false;
    for (;;) {
        if (revision_ != revision || !record_) {
            throw CancellationError();
        }
        Record pending = *record_;
        // An id kept from an unanswered attempt is used again; a new one is made only when none is
        // pending.
        if (!pending.refreshRequestID) {
            pending.refreshRequestID = makeAccountNonce();
        }
        // Both values are copied out here because the next step moves the record away.
        const QString requestID = *pending.refreshRequestID;
        const QString refreshToken = pending.tokens.refreshToken;
        setRecord(std::move(pending));
        // Stored before the request leaves, so a lost answer is asked again under the same id.
        persistRecord();
        const nlohmann::json body = {{"refresh_token", refreshToken.toStdString()},
                                     {"request_id", requestID.toStdString()}};
        const AccountTokens tokens = account_reply::read<AccountTokens>(
            co_await account_reply::requestData(api_, QStringLiteral("v1/auth/refresh"), body, std::nullopt));
        ensureAlive(self);
        // The session may have ended or been replaced while the request was out. Tokens of the old
        // one must not be written into the new record.
        if (revision_ != revision) {
            throw CancellationError();
        }
        if (record_) {
            Record renewed = *record_;
            renewed.tokens = tokens;
            renewed.accessExpiresAt = account_reply::addServiceSeconds(now_(), tokens.expiresIn);
            // Only an answered renewal clears the id. If it stayed, accessToken() would never
            // return the stored token and would renew on each call.
            renewed.refreshRequestID.reset();
            setRecord(std::move(renewed));
        }
        // The record in memory is already renewed here, so when this write throws, the flight
        // fails although the new tokens are in place.
        persistRecord();
        if (tokens.expiresIn > 0) {
            co_return tokens;
        }
        if (retried) {
            throw AccountAPIError(QStringLiteral("service_unavailable"));
        }
        retried = true;
    }
}

// ---- Authorised calls ----

QCoro::Task<nlohmann::json> AccountSession::authorized(TokenOperation operation) {
    const QPointer<AccountSession> self(this);
    const QUuid started = revision_;
    // Code and status must both match; an "unauthorized" with another status is passed on and does
    // not cause a renewal.
    const auto rejected = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const AccountAPIError& e) {
            return e.is(QStringLiteral("unauthorized"), 401);
        } catch (...) {
            return false;
        }
    };
    QString token = co_await accessToken(std::nullopt);
    for (int attempt = 0;; ++attempt) {
        ensureAlive(self);
        if (revision_ != started) {
            throw CancellationError();
        }
        // The failure is carried out of the handler because C++ does not allow co_await inside a
        // catch block, and the retry has to await a new token.
        std::exception_ptr failure;
        nlohmann::json result;
        try {
            result = co_await operation(token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            co_return result;
        }
        if (!rejected(failure)) {
            std::rethrow_exception(failure);
        }
        ensureAlive(self);
        // The renewed token was refused as well. If the record has since moved on to another token
        // or is gone, this refusal says nothing about the present session and ends as cancelled;
        // otherwise it is final.
        if (attempt == 1) {
            if (revision_ != started || !record_ || record_->tokens.accessToken != token) {
                throw CancellationError();
            }
            throw AccountAPIError(QStringLiteral("unauthorized"), 401);
        }
        if (revision_ != started) {
            throw CancellationError();
        }
        // Naming the refused token makes accessToken() pass over it even if its expiry time is
        // still far off.
        token = co_await accessToken(token);
    }
}

// Runs the operation through authorized() and applies the outcome to the session: success marks
// the service reachable, a session-ending code clears the local session, and other failures only
// mark the service unavailable before they are rethrown.
QCoro::Task<nlohmann::json> AccountSession::serviceGuarded(TokenOperation operation) {
    const QPointer<AccountSession> self(this);
    const QUuid started = revision_;
    std::exception_ptr failure;
    nlohmann::json result;
    try {
        result = co_await authorized(std::move(operation));
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (!failure) {
        if (revision_ != started) {
            throw CancellationError();
        }
        markServiceReachable();
        co_return result;
    }
    // This comes before the clean-up below, so a late refusal of an old session cannot sign out
    // the one that replaced it. Cancellations leave serviceAvailable as it was.
    if (revision_ != started || AccountAPI::isCancellation(failure)) {
        throw CancellationError();
    }
    if (account_reply::isSessionEnding(failure)) {
        clearLocalSession();
    }
    setServiceAvailable(false);
    std::rethrow_exception(failure);
}

QCoro::Task<nlohmann::json> AccountSession::authorizedRequest(QString path,
                                                              std::optional<nlohmann::json> body) {
    // Copies are captured instead of the session, so the operation does not depend on its
    // lifetime. Path and body are passed on without being moved, as a retry needs them again; only
    // the token is used up.
    const AccountAPI api = api_;
    // A named operation: GCC 12 destroys a closure converted inside a co_await operand twice.
    TokenOperation operation = [api, path, body](QString token) {
        return account_reply::requestData(api, path, body, std::move(token));
    };
    co_return co_await serviceGuarded(std::move(operation));
}

QCoro::Task<nlohmann::json> AccountSession::authorizedRequest(QString path, std::optional<nlohmann::json> body,
                                                              QList<AccountQueryItem> query, bool convertKeys) {
    const AccountAPI api = api_;
    TokenOperation operation = [api, path, body, query, convertKeys](QString token) {
        return account_reply::requestData(api, path, body, std::move(token), query, convertKeys);
    };
    co_return co_await serviceGuarded(std::move(operation));
}

// ---- Devices ----

void AccountSession::applyAccountUser(const std::optional<AccountTokens::User>& user) {
    // A user other than the record's is ignored, and so is a missing or empty e-mail, which would
    // otherwise wipe the address already known.
    if (!user || !record_ || user->id != record_->tokens.user.id || !user->email || user->email->isEmpty()) {
        return;
    }
    setEmail(*user->email);
    if (record_->email != *user->email) {
        Record changed = *record_;
        changed.email = *user->email;
        setRecord(std::move(changed));
        try {
            persistRecord();
        } catch (const std::exception&) {
            // The e-mail is shown already; the next successful write stores it.
        }
    }
}

// Reports its failures through handleError() instead of throwing, so callers go on as if it had
// worked. It does not look at `busy`, which lets operations that hold it call this as their last
// step.
QCoro::Task<> AccountSession::refreshDevices() {
    if (!isSignedIn_) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    std::exception_ptr failure;
    try {
        const DeviceList list =
            account_reply::read<DeviceList>(co_await authorizedRequest(QStringLiteral("v1/devices")));
        ensureAlive(self);
        setDevices(list.devices);
        applyAccountUser(list.user);
    } catch (...) {
        failure = std::current_exception();
    }
    // When the session is destroyed during the request, ensureAlive() ends up in the handler above
    // too; nothing may then be reported on it.
    if (failure && !self.isNull()) {
        handleError(failure);
    }
}

QCoro::Task<> AccountSession::signOutDevice(AccountDevice device) {
    if (busy_) {
        co_return;
    }
    // This computer goes through the full sign-out. It has to branch off before busy is set, since
    // signOut() returns at once when it is.
    if (device.isCurrent) {
        co_await signOut();
        co_return;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    std::exception_ptr failure;
    try {
        const nlohmann::json body = {{"device_id", device.id.toStdString()}};
        co_await authorizedRequest(QStringLiteral("v1/devices/sign-out"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (failure) {
        handleError(failure);
    } else {
        setMessage(std::nullopt);
        co_await refreshDevices();
        ensureAlive(self);
    }
    setBusy(false);
}

QCoro::Task<bool> AccountSession::renameDevice(QString id, QString name) {
    if (busy_) {
        co_return false;
    }
    if (!isSignedIn_) {
        setMessage(AccountAPIError::sentence(QStringLiteral("unauthorized")));
        co_return false;
    }
    // The name is checked and normalised here, so an unusable one is refused without a request.
    const std::optional<QString> normalized = AccountDevice::normalizedName(name);
    if (!normalized) {
        setMessage(AccountAPIError::sentence(QStringLiteral("invalid_device_name")));
        co_return false;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    setMessage(std::nullopt);
    std::exception_ptr failure;
    try {
        const nlohmann::json body = {{"device_id", id.toStdString()}, {"name", normalized->toStdString()}};
        co_await authorizedRequest(QStringLiteral("v1/devices/rename"), body);
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (failure) {
        handleError(failure);
        setBusy(false);
        co_return false;
    }
    // The service has accepted the new name by now, so the result is true even if fetching the
    // list fails.
    co_await refreshDevices();
    ensureAlive(self);
    setBusy(false);
    co_return true;
}

QCoro::Task<> AccountSession::verifySession() {
    if (!isSignedIn_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QPointer<AccountSession> self(this);
    account_reply::read<Empty>(co_await authorizedRequest(QStringLiteral("v1/me")));
    ensureAlive(self);
    // signOut() clears isSignedIn before it renews the revision, so a reply arriving in between
    // passes the guard and is caught only here.
    if (!isSignedIn_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
}

// Returns normally only for another computer that is online and runs macOS or Windows. This
// computer's own id gives "this_computer"; an offline device, another platform or an id not in the
// list gives "device_unavailable". Unlike refreshDevices(), request failures reach the caller.
QCoro::Task<> AccountSession::requireAvailableHost(QString deviceID) {
    if (!isSignedIn_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QPointer<AccountSession> self(this);
    const DeviceList list =
        account_reply::read<DeviceList>(co_await authorizedRequest(QStringLiteral("v1/devices")));
    ensureAlive(self);
    setDevices(list.devices);
    applyAccountUser(list.user);
    for (const AccountDevice& device : list.devices) {
        if (device.id == deviceID && device.isCurrent) {
            throw AccountAPIError(QStringLiteral("this_computer"));
        }
        if (device.id == deviceID && !device.isCurrent && device.online &&
            (device.platform == QStringLiteral("macos") || device.platform == QStringLiteral("windows"))) {
            co_return;
        }
    }
    throw AccountAPIError(QStringLiteral("device_unavailable"));
}

// ---- Sign-out ----

QCoro::Task<> AccountSession::signOut() {
    if (busy_) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    std::exception_ptr failure;
    // The hook runs while the session is still untouched, so if it fails or is cancelled the user
    // simply stays signed in.
    if (prepareLocalEditsForLogout_) {
        try {
            co_await prepareLocalEditsForLogout_();
        } catch (...) {
            failure = std::current_exception();
        }
        ensureAlive(self);
        if (failure) {
            if (!AccountAPI::isCancellation(failure)) {
                setMessage(describe(failure));
            }
            setBusy(false);
            co_return;
        }
    }
    // The user sees the signed-out state before the service has answered. needsRecovery stays set
    // until the logout is settled.
    setIsSignedIn(false);
    setDevices({});
    setNeedsRecovery(true);
    setLocalDeviceID(std::nullopt);
    hostServiceName_.clear();
    hostStatus_.reset();
    if (record_) {
        Record pending = *record_;
        // Stored before the request is sent: if the logout fails or the process ends, recovery
        // finds the flag and finishes the logout instead of registering the device again.
        pending.logoutPending = true;
        setRecord(std::move(pending));
    }
    try {
        persistRecord();
    } catch (...) {
        failure = std::current_exception();
    }
    // A running renewal is waited for before the revision changes. performRefresh() would
    // otherwise discard its new tokens as cancelled, and the logout needs a token that works.
    if (!failure && refreshTask_) {
        const std::shared_ptr<AccountRefreshFlight> flight = refreshTask_;
        co_await settle(flight);
        ensureAlive(self);
        try {
            flight->result();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        handleError(failure);
        cachedSigningKey_.reset();
        setBusy(false);
        co_return;
    }
    // Work begun before this point now ends as cancelled. The logout below starts afterwards and
    // so belongs to the new revision.
    renewRevision();
    try {
        co_await completePendingLogout();
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (failure) {
        handleError(failure);
    }
    cachedSigningKey_.reset();
    setBusy(false);
}

QCoro::Task<> AccountSession::completePendingLogout() {
    const QPointer<AccountSession> self(this);
    std::exception_ptr failure;
    try {
        // The empty object makes this a POST; without a body the request would not be one.
        const nlohmann::json empty = nlohmann::json::object();
        co_await authorizedRequest(QStringLiteral("v1/auth/logout"), empty);
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    // A session-ending refusal means there is nothing left to log out of and counts as success.
    // Other failures keep the record with its pending flag for a later attempt.
    if (failure && !account_reply::isSessionEnding(failure)) {
        std::rethrow_exception(failure);
    }
    // The guard may already have cleared the session for a session-ending code; clearing again
    // is harmless and settles a record it could not delete then.
    clearLocalSession();
}

// ---- Heartbeat ----

QCoro::Task<> AccountSession::sendHeartbeat() {
    // `checking_` keeps two heartbeats from overlapping. Busy is not set, so a user-started
    // operation can begin while one is under way.
    if (!isSignedIn_ || checking_ || busy_) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    checking_ = true;
    nlohmann::json body = {{"host_service_name", hostServiceName_.toStdString()}};
    // Without a known status the field is left out altogether.
    if (hostStatus_) {
        body["host_status"] = hostStatus_->toStdString();
    }
    std::exception_ptr failure;
    try {
        co_await authorizedRequest(QStringLiteral("v1/devices/heartbeat"), std::move(body));
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (failure) {
        handleError(failure);
    } else {
        co_await refreshDevices();
        ensureAlive(self);
    }
    checking_ = false;
}

// ---- Recovery ----

QCoro::Task<> AccountSession::recoverSession(bool retryStorage) {
    if (busy_) {
        co_return;
    }
    // Access is retried before the stored state is read below, as the reading depends on it.
    if (retryStorage && retrySecureStorageAccess_) {
        retrySecureStorageAccess_();
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    co_await recoverSessionHoldingBusy(retryStorage);
    if (!self.isNull()) {
        setBusy(false);
    }
}

// The caller must hold busy. An unfinished deletion goes first, then a pending logout, and only
// then is the device registered again.
QCoro::Task<> AccountSession::recoverSessionHoldingBusy(bool) {
    const QPointer<AccountSession> self(this);
    try {
        loadDeletionState();
        // A record in memory is kept, since it may hold changes that were never written.
        if (!record_) {
            setRecord(readStoredRecord());
        }
    } catch (const std::exception& error) {
        handleError(error);
        co_return;
    }
    // A "prepared" journal has not been sent, so it does not stand in the way of normal recovery.
    if (deletionJournal_ && deletionJournal_->phase != AccountDeletionJournal::Phase::Prepared) {
        co_await resumeDeletion(true);
        if (self.isNull()) {
            co_return;
        }
        // Looked at only after the deletion was resumed, which may have changed both journal and
        // record. A record next to an accepted journal without an owner is carried on by
        // registering the device.
        const bool settledElsewhere = record_ && deletionJournal_ &&
                                      deletionJournal_->phase == AccountDeletionJournal::Phase::Accepted &&
                                      !deletionJournal_->owner;
        if (settledElsewhere) {
            std::exception_ptr failure;
            try {
                co_await registerDevice();
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure && !self.isNull()) {
                handleError(failure);
            }
        }
        co_return;
    }
    // Nothing is stored, so there is nothing to recover and the state is simply signed out.
    if (!record_) {
        setNeedsRecovery(false);
        setMessage(std::nullopt);
        co_return;
    }
    std::exception_ptr failure;
    try {
        if (record_->logoutPending) {
            co_await completePendingLogout();
        } else {
            co_await registerDevice();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !self.isNull()) {
        handleError(failure);
    }
}

// Nothing is awaited here, so the session cannot go away midway and no guard pointer is needed.
QCoro::Task<bool> AccountSession::retrySecureStorage() {
    if (!canRetrySecureStorage() || busy_) {
        co_return false;
    }
    setBusy(true);
    if (retrySecureStorageAccess_) {
        retrySecureStorageAccess_();
    }
    bool stored = false;
    try {
        persistRecord();
        stored = true;
    } catch (const std::exception& error) {
        handleError(error);
    }
    // Only the storage message is taken down; a message about something else stays visible.
    if (stored && message_ == AccountAPIError::sentence(QStringLiteral("storage_unavailable"))) {
        setMessage(std::nullopt);
    }
    setBusy(false);
    co_return stored;
}

}  // namespace brimvale
