// Sign-in with a provider or an e-mail code, and the registration of this device.
#include "account/api/account_api_error.h"
#include "account/identity/device_identity.h"
#include "account/identity/signed_payload.h"
#include "account/session/account_reply.h"
#include "account/session/account_session.h"
#include "account/session/email_address_syntax.h"

namespace brimvale {

namespace {
using account_reply::utf8;

// Checks the UTF-8 bytes, so only 0 to 9 pass. Three Arabic-Indic digits also make six bytes, but
// they fail the range test. Nothing is trimmed: a space before five digits has the right length
// and is still refused.
bool isSixAsciiDigits(const QString& code) {
    const QByteArray bytes = code.toUtf8();
    if (bytes.size() != 6) {
        return false;
    }
    for (const char c : bytes) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}
}  // namespace

// ---- Preflight and attempts ----

bool AccountSession::prepareSignIn() {
    // The deletion state is loaded before anything else, because a sign-in must not begin while it
    // is unknown. If it cannot be read, the sign-in is refused and recovery is asked for.
    try {
        loadDeletionState();
    } catch (const std::exception&) {
        setNeedsRecovery(true);
        setMessage(AccountAPIError::sentence(QStringLiteral("storage_unavailable")));
        return false;
    }
    // A deletion that is still to be confirmed or already accepted blocks a new sign-in. Only the
    // recovery flag is set here, not a message.
    if (deletionAwaitingConfirmation_ || deletionAccepted()) {
        setNeedsRecovery(true);
        return false;
    }
    return true;
}

// Clears the flags only for the attempt that still owns them. If A was cancelled and B has begun,
// a late return of A finds B's id in the field and leaves B's busy state alone. An empty field
// also counts as a different attempt.
void AccountSession::finishSignInAttempt(const QUuid& attempt, bool apple) {
    std::optional<QUuid>& field = apple ? appleAttempt_ : googleAttempt_;
    if (field != attempt) {
        return;
    }
    field.reset();
    setCanCancelSignIn(false);
    setBusy(false);
}

void AccountSession::cancelSignIn() {
    if (!canCancelSignIn_) {
        return;
    }
    // Both are noted before the fields are reset, as they decide below which authorization is
    // cancelled.
    const bool apple = appleAttempt_.has_value();
    const bool google = googleAttempt_.has_value();
    if (!apple && !google) {
        return;
    }
    // The ids and flags are cleared before the callbacks run. A callback may resume the waiting
    // coroutine, which must then find its attempt no longer current and stop without a message.
    appleAttempt_.reset();
    setCanCancelSignIn(false);
    setBusy(false);
    setMessage(std::nullopt);
    googleAttempt_.reset();
    if (apple && cancelAppleAuthorization_) {
        cancelAppleAuthorization_();
    }
    if (google && cancelGoogleAuthorization_) {
        cancelGoogleAuthorization_();
    }
}

QCoro::Task<> AccountSession::signInWithApple() {
    co_await signInWithProvider(true);
}

QCoro::Task<> AccountSession::signInWithGoogle() {
    co_await signInWithProvider(false);
}

QCoro::Task<> AccountSession::signInWithProvider(bool apple) {
    // prepareSignIn comes last because it loads state and can set the recovery flag and a message;
    // a call that is refused anyway must not cause that.
    if (busy_ || record_ || needsRecovery_ || !prepareSignIn()) {
        co_return;
    }
    // The session can be destroyed during any co_await. This pointer then turns null, so it is
    // checked after each wait before a member is touched.
    const QPointer<AccountSession> self(this);
    const QUuid attempt = QUuid::createUuid();
    (apple ? appleAttempt_ : googleAttempt_) = attempt;
    setBusy(true);
    setCanCancelSignIn(true);
    setMessage(std::nullopt);
    // Uses this, so it may be called only after the session is known to be alive. A cancel empties
    // the field, and a newer attempt puts another id there; both make this false.
    const auto isCurrent = [this, apple, attempt] {
        return (apple ? appleAttempt_ : googleAttempt_) == attempt;
    };
    const QString provider = apple ? QStringLiteral("apple") : QStringLiteral("google");
    // The same nonce goes into the challenge request and the completing one, which ties the two
    // together.
    const QString nonce = makeAccountNonce();
    std::exception_ptr failure;
    try {
        const nlohmann::json challengeBody = {{"mode", "browser"}, {"client_nonce", utf8(nonce)}};
        const nlohmann::json challengeData = co_await account_reply::requestData(
            api_, QStringLiteral("v1/auth/%1/challenge").arg(provider), challengeBody, std::nullopt);
        ensureAlive(self);
        // Returning here skips finishSignInAttempt, which is fine: whatever made the attempt
        // outdated has already dealt with the flags.
        if (!isCurrent()) {
            co_return;
        }
        QString path;
        nlohmann::json body;
        if (apple) {
            const auto challenge = account_reply::read<AccountAppleChallenge>(challengeData);
            if (!appleAuthorization_) {
                throw AccountAPIError(QStringLiteral("apple_unavailable"));
            }
            const AccountAppleProof proof = co_await appleAuthorization_(challenge);
            ensureAlive(self);
            if (!isCurrent()) {
                co_return;
            }
            body = {{"challenge_id", utf8(challenge.challengeId)}, {"client_nonce", utf8(nonce)}};
            // The kind of proof decides both the path and the fields: a native one sends the
            // identity token and the authorization code, the other a ticket.
            if (proof.kind == AccountAppleProof::Kind::Native) {
                path = QStringLiteral("v1/auth/apple");
                body["id_token"] = utf8(proof.identityToken);
                body["authorization_code"] = utf8(proof.authorizationCode);
            } else {
                path = QStringLiteral("v1/auth/apple/complete");
                body["ticket"] = utf8(proof.ticket);
            }
        } else {
            const auto challenge = account_reply::read<AccountGoogleChallenge>(challengeData);
            if (!googleAuthorization_) {
                throw AccountAPIError(QStringLiteral("google_unavailable"));
            }
            const AccountGoogleProof proof = co_await googleAuthorization_(challenge);
            ensureAlive(self);
            if (!isCurrent()) {
                co_return;
            }
            body = {{"challenge_id", utf8(challenge.challengeId)}, {"client_nonce", utf8(nonce)}};
            if (proof.kind == AccountGoogleProof::Kind::IdentityToken) {
                path = QStringLiteral("v1/auth/google");
                body["id_token"] = utf8(proof.value);
            } else {
                path = QStringLiteral("v1/auth/google/complete");
                body["ticket"] = utf8(proof.value);
            }
        }
        // No cancelling from here on. The next request can create a login at the service, and its
        // tokens must be kept and not dropped halfway.
        setCanCancelSignIn(false);
        const auto tokens = account_reply::read<AccountTokens>(
            co_await account_reply::requestData(api_, path, body, std::nullopt));
        ensureAlive(self);
        co_await completeSignIn(tokens, QString(), provider);
        ensureAlive(self);
    } catch (...) {
        // The error is only kept here, because handling it touches members, and the session must
        // first be known to exist.
        failure = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    // An attempt that was cancelled fails silently; its error would only confuse the user.
    if (failure && isCurrent()) {
        handleError(failure);
    }
    finishSignInAttempt(attempt, apple);
}

QCoro::Task<> AccountSession::completeSignIn(AccountTokens tokens, QString email,
                                             std::optional<QString> loginMethod) {
    Record record;
    // Must come before the move on the next line, which leaves the tokens in an unspecified state.
    // The service gives a lifetime in seconds, which is added to the local clock.
    record.accessExpiresAt = account_reply::addServiceSeconds(now_(), tokens.expiresIn);
    record.tokens = std::move(tokens);
    record.email = std::move(email);
    record.logoutPending = false;
    record.loginMethod = std::move(loginMethod);
    setRecord(std::move(record));
    setChallenge(std::nullopt);
    // Set before the registration and cleared only at its end. If a step in between fails, the
    // record stays and the registration can be tried again without another sign-in.
    setNeedsRecovery(true);
    // Stored before the device is registered, so a restart in the middle still finds the tokens.
    persistRecord();
    co_await registerDevice();
}

// ---- E-mail code ----

QCoro::Task<> AccountSession::requestEmailCode(QString email, QString verificationToken) {
    if (busy_ || record_ || needsRecovery_ || !prepareSignIn()) {
        co_return;
    }
    if (!isValidEmail(email)) {
        setMessage(AccountAPIError::sentence(QStringLiteral("invalid_email")));
        co_return;
    }
    if (verificationToken.isEmpty()) {
        setMessage(AccountAPIError::sentence(QStringLiteral("verification_required")));
        co_return;
    }
    const QPointer<AccountSession> self(this);
    // Set before the first wait, so a second call made meanwhile returns at the top.
    setBusy(true);
    const QString normalized = email.trimmed().toLower();
    const QString nonce = makeAccountNonce();
    const nlohmann::json body = {{"email", utf8(normalized)},
                                 {"client_nonce", utf8(nonce)},
                                 {"turnstile_token", utf8(verificationToken)}};
    std::exception_ptr failure;
    std::optional<Reply> reply;
    try {
        reply = account_reply::read<Reply>(co_await account_reply::requestData(
            api_, QStringLiteral("v1/auth/email/request"), body, std::nullopt));
    } catch (...) {
        failure = std::current_exception();
    }
    // Outside the try block, so that a destroyed session is not mistaken for a failed request and
    // handled as one.
    ensureAlive(self);
    if (failure) {
        handleError(failure);
        setBusy(false);
        co_return;
    }
    setEmail(normalized);
    // Built only after the service has answered; a failed request does not reach this point.
    EmailChallenge pending;
    pending.id = reply->challengeId;
    // verifyEmailCode has to send this very nonce again with the code.
    pending.nonce = nonce;
    pending.email = normalized;
    // The service sends spans of seconds, not points in time, so its clock and this one need not
    // agree.
    pending.resendAt = account_reply::addServiceSeconds(now_(), reply->resendAfter);
    pending.expiresAt = account_reply::addServiceSeconds(now_(), reply->expiresIn);
    setChallenge(std::move(pending));
    setMessage(std::nullopt);
    setBusy(false);
}

void AccountSession::cancelEmailChallenge() {
    // While busy, a verification may be under way for this very challenge, so it is left alone.
    if (busy_) {
        return;
    }
    setChallenge(std::nullopt);
    setMessage(std::nullopt);
}

QCoro::Task<> AccountSession::verifyEmailCode(QString code) {
    if (busy_ || !challenge_ || !isSixAsciiDigits(code)) {
        co_return;
    }
    const QPointer<AccountSession> self(this);
    setBusy(true);
    // A copy, because completeSignIn clears the challenge while the address from it is still
    // needed.
    const EmailChallenge pending = *challenge_;
    const nlohmann::json body = {
        {"challenge_id", utf8(pending.id)}, {"client_nonce", utf8(pending.nonce)}, {"code", utf8(code)}};
    std::exception_ptr failure;
    std::optional<AccountTokens> tokens;
    try {
        tokens = account_reply::read<AccountTokens>(co_await account_reply::requestData(
            api_, QStringLiteral("v1/auth/email/verify"), body, std::nullopt));
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    if (!failure) {
        try {
            co_await completeSignIn(*tokens, pending.email, std::nullopt);
        } catch (...) {
            failure = std::current_exception();
        }
        ensureAlive(self);
    }
    // The failure may have come after completeSignIn stored the record. The record is not taken
    // back, so the registration can be repeated without a new code.
    if (failure) {
        handleError(failure);
    }
    setBusy(false);
}

// ---- This device ----

void AccountSession::cacheSigningKey(const Ed25519::PrivateKey& key, const QString& device) {
    // Without a record there is no user or login to tie the key to, so nothing is cached.
    if (!record_) {
        cachedSigningKey_.reset();
        return;
    }
    // The key is kept with the environment, user, login and device it was loaded for, so that
    // deviceSigningKey notices when any of them has changed.
    cachedSigningKey_.emplace(CachedSigningKey{key, api_.environment(), record_->tokens.user.id,
                                               record_->tokens.sessionId, device});
}

Ed25519::PrivateKey AccountSession::deviceSigningKey() {
    if (!record_) {
        cachedSigningKey_.reset();
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    // The cached key is used only if all it was stored with still matches. A device id that is not
    // yet known, or is empty, does not count as a mismatch.
    if (cachedSigningKey_ && cachedSigningKey_->environment == api_.environment() &&
        cachedSigningKey_->owner == record_->tokens.user.id &&
        cachedSigningKey_->loginSession == record_->tokens.sessionId &&
        (!localDeviceID_ || localDeviceID_->isEmpty() || *localDeviceID_ == cachedSigningKey_->device)) {
        return cachedSigningKey_->key;
    }
    cachedSigningKey_.reset();
    // Only loads and never creates: a new key would be one that the service has not registered.
    // Creating one is left to registerDevice.
    const std::optional<Ed25519::PrivateKey> key = DeviceIdentity::load(*keyStorage_);
    if (!key) {
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
    const QString device = DeviceIdentity::deviceID(key->publicKey());
    // A stored key that belongs to another device id is refused, so nothing is signed under an
    // identity other than the registered one.
    if (localDeviceID_ && !localDeviceID_->isEmpty() && *localDeviceID_ != device) {
        throw AccountAPIError(QStringLiteral("peer_mismatch"));
    }
    cacheSigningKey(*key, device);
    return *key;
}

QCoro::Task<> AccountSession::registerDevice() {
    const QPointer<AccountSession> self(this);
    // Compared again after the later waits. If it has changed, the replies belong to a state that
    // is over, and the registration ends as a cancellation without marking anyone signed in.
    const QUuid started = revision_;

    const auto profile = account_reply::read<Profile>(co_await authorizedRequest(QStringLiteral("v1/me")));
    ensureAlive(self);
    applyAccountUser(profile.user);

    // A key that already exists is used again, so a repeated registration is for the same device
    // and not for a new one.
    const Ed25519::PrivateKey key = DeviceIdentity::loadOrCreate(*keyStorage_);
    const QString deviceID = DeviceIdentity::deviceID(key.publicKey());
    const nlohmann::json challengeBody = {
        {"public_key", utf8(DeviceIdentity::publicKeyText(key.publicKey()))}};
    const auto challenge = account_reply::read<Challenge>(
        co_await authorizedRequest(QStringLiteral("v1/devices/challenge"), challengeBody));
    ensureAlive(self);
    if (!record_ || revision_ != started) {
        throw CancellationError();
    }
    // The service's text is not signed as it came. It is passed along with the environment, login
    // and device id known here, and only the result is signed.
    const QByteArray signingText = SignedPayload::checkedDeviceSigningText(
        api_.environment(), record_->tokens.sessionId, challenge.challengeId, challenge.deviceId,
        challenge.signingText, deviceID);
    const QString name = deviceName_ ? deviceName_() : DeviceIdentity::registrationName();
    const nlohmann::json registerBody = {{"challenge_id", utf8(challenge.challengeId)},
                                         {"signature", utf8(DeviceIdentity::signatureText(key, signingText))},
                                         {"name", utf8(name)},
                                         {"platform", utf8(DeviceIdentity::platform())}};
    co_await authorizedRequest(QStringLiteral("v1/devices/register"), registerBody);
    ensureAlive(self);
    if (!record_ || revision_ != started) {
        throw CancellationError();
    }
    const QStringList contextFields = {DeviceIdentity::platform(), DeviceIdentity::capabilities()};
    // The same two values go into the signed payload and the body below, so they must be changed
    // together. The environment and the session id tie the signature to this login.
    const QByteArray context = SignedPayload::remotePayload(api_.environment(), record_->tokens.sessionId,
                                                            QStringLiteral("context"), contextFields);
    const nlohmann::json contextBody = {{"declared_platform", utf8(DeviceIdentity::platform())},
                                        {"capabilities", utf8(DeviceIdentity::capabilities())},
                                        {"signature", utf8(DeviceIdentity::signatureText(key, context))}};
    co_await authorizedRequest(QStringLiteral("v1/devices/context"), contextBody);
    ensureAlive(self);
    if (revision_ != started) {
        throw CancellationError();
    }
    // Local state changes only after the service has accepted every step above. An exception
    // before this point leaves the recovery flag set and the session not signed in.
    persistRecord();
    setLocalDeviceID(deviceID);
    cacheSigningKey(key, deviceID);
    setEmail(record_ ? record_->email : QString());
    setIsSignedIn(true);
    setNeedsRecovery(false);
    setMessage(std::nullopt);
    // Comes last, when the session already counts as signed in and knows its own device id.
    co_await refreshDevices();
}

}  // namespace brimvale
