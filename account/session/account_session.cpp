/*
 * Keeps the account's login state: the record with its tokens, the properties published around it,
 * and the steps that load, store and clear them. restore() does its work once: it starts the timer
 * and loads the stored record, and from then on activate() runs on timer ticks and picks recovery
 * or a heartbeat. needsRecovery_ steers that choice and also makes the session checks answer no.
 * Code that waits on a coroutine compares revision_, user and login through isSameSession(),
 * because the session may have changed meanwhile.
 */
#include "account/session/account_session.h"

#include "account/api/account_api_error.h"
#include "account/identity/device_identity.h"
#include "account/session/account_browser_login.h"
#include "core/json.h"
#include "core/launch.h"
#include "foundation/account_data/clear_local_account_data.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "foundation/secure_storage/credential_vault.h"
#include "foundation/secure_storage/secure_storage_error.h"

#include <QCoreApplication>
#include <QPointer>

namespace brimvale {

Q_LOGGING_CATEGORY(lcAccountSession, "brimvale.AccountSession")

namespace {
QString storageUnavailableText() {
    return AccountAPIError::sentence(QStringLiteral("storage_unavailable"));
}
}  // namespace

// The environment name is part of the item name, so an environment called "test" uses
// "account-session-v1-test" and never overwrites the login of another. Changing the prefix would
// leave existing logins unread.
QString AccountSession::storageItemName(const AccountEnvironment& environment) {
    return QStringLiteral("account-session-v1-") + environment.name;
}

QString AccountSession::deletionItemName(const AccountEnvironment& environment) {
    return QStringLiteral("account-deletion-v1-") + environment.name;
}

QString AccountSession::deletionReceiptsItemName(const AccountEnvironment& environment) {
    return QStringLiteral("account-deletion-receipts-v1-") + environment.name;
}

AccountSession::Dependencies AccountSession::standardDependencies(const AccountEnvironment& environment) {
    const QString service = credentialsKeychainService();
    // Only the API is given here; the other members start empty and are assigned by name below.
    // tickInterval is not assigned in this function.
    Dependencies d{AccountAPI(environment), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    d.storage = std::make_shared<KeychainDataStore>(service, storageItemName(environment));
    // Unlike the three items around it, the device key's name takes no environment, so all
    // environments use the same item.
    d.keyStorage = std::make_shared<KeychainDataStore>(service, DeviceIdentity::itemName());
    d.deletionStorage = std::make_shared<KeychainDataStore>(service, deletionItemName(environment));
    d.deletionReceiptStorage =
        std::make_shared<KeychainDataStore>(service, deletionReceiptsItemName(environment));
    d.retrySecureStorageAccess = [] { CredentialVault::shared().resetAccessFailure(); };
    d.now = [] { return QDateTime::currentDateTimeUtc(); };
    d.appleAuthorization = [](AccountAppleChallenge challenge) {
        return AccountBrowserLogin::apple().authorizeApple(std::move(challenge));
    };
    d.googleAuthorization = [](AccountGoogleChallenge challenge) {
        return AccountBrowserLogin::google().authorizeGoogle(std::move(challenge));
    };
    d.cancelAppleAuthorization = [] { AccountBrowserLogin::apple().cancel(); };
    d.cancelGoogleAuthorization = [] { AccountBrowserLogin::google().cancel(); };
    d.deletionCleanup = [](const QString& userID, const QString& environmentName,
                           bool includingHostPairingCode) {
        clearLocalAccountData(userID, environmentName, includingHostPairingCode);
    };
    d.deviceName = [] { return DeviceIdentity::registrationName(); };
    return d;
}

// Builds the standard set first, then replaces the four stores and the retry hook so that they all
// work on the given vault. A store added to the other overload must be replaced here too, or it
// would bypass this vault.
AccountSession::Dependencies AccountSession::standardDependencies(const AccountEnvironment& environment,
                                                                  CredentialVault& vault,
                                                                  const std::shared_ptr<Keychain>& keychain) {
    Dependencies d = standardDependencies(environment);
    const QString service = credentialsKeychainService();
    const auto item = [&](const QString& name) {
        return std::make_shared<KeychainDataStore>(service, name, vault, keychain);
    };
    d.storage = item(storageItemName(environment));
    d.keyStorage = item(DeviceIdentity::itemName());
    d.deletionStorage = item(deletionItemName(environment));
    d.deletionReceiptStorage = item(deletionReceiptsItemName(environment));
    // The vault is captured by reference, so it must outlive the session that holds this callback.
    d.retrySecureStorageAccess = [&vault] { vault.resetAccessFailure(); };
    return d;
}

AccountSession& AccountSession::shared() {
    // The session is a child of the application object and is deleted with it. QPointer then turns
    // null, so a later call builds a new session instead of returning a dangling reference.
    static QPointer<AccountSession> instance;
    if (instance.isNull()) {
        instance = new AccountSession(standardDependencies(AccountEnvironment::current()),
                                      QCoreApplication::instance());
    }
    return *instance;
}

AccountSession::AccountSession(Dependencies d, QObject* parent)
    : QObject(parent),
      api_(std::move(d.api)),
      storage_(std::move(d.storage)),
      keyStorage_(std::move(d.keyStorage)),
      deletionStorage_(std::move(d.deletionStorage)),
      deletionReceiptStorage_(std::move(d.deletionReceiptStorage)),
      retrySecureStorageAccess_(std::move(d.retrySecureStorageAccess)),
      now_(std::move(d.now)),
      appleAuthorization_(std::move(d.appleAuthorization)),
      googleAuthorization_(std::move(d.googleAuthorization)),
      cancelAppleAuthorization_(std::move(d.cancelAppleAuthorization)),
      cancelGoogleAuthorization_(std::move(d.cancelGoogleAuthorization)),
      deletionCleanup_(std::move(d.deletionCleanup)),
      deviceName_(std::move(d.deviceName)),
      revision_(QUuid::createUuid()),
      tickInterval_(d.tickInterval) {
    // Guarantees that now_ can be called even when the dependencies bring no clock. The other
    // callbacks get no such fallback.
    if (!now_) {
        now_ = [] { return QDateTime::currentDateTimeUtc(); };
    }
}

AccountSession::~AccountSession() = default;

// Static and given a QPointer so that it can be called after a co_await, when the session may
// already be destroyed. It throws before the coroutine touches a member.
void AccountSession::ensureAlive(const QPointer<AccountSession>& self) {
    if (self.isNull()) {
        throw CancellationError();
    }
}

// ---- Setters ----

void AccountSession::setIsSignedIn(bool value) {
    if (isSignedIn_ == value) {
        return;
    }
    const bool wasSignedIn = isSignedIn_;
    isSignedIn_ = value;
    // Only the step from signed in to signed out drops the draft. It comes before
    // isSignedInChanged, so listeners of that signal already find the new draft generation.
    if (wasSignedIn && !value) {
        resetFeedbackDraft();
    }
    Q_EMIT isSignedInChanged(value);
}

void AccountSession::resetFeedbackDraft() {
    ++feedbackDraftGeneration_;
    Q_EMIT feedbackDraftReset();
}

void AccountSession::setBusy(bool value) {
    if (busy_ != value) {
        busy_ = value;
        Q_EMIT busyChanged(value);
    }
}

void AccountSession::setCanCancelSignIn(bool value) {
    if (canCancelSignIn_ != value) {
        canCancelSignIn_ = value;
        Q_EMIT canCancelSignInChanged(value);
    }
}

void AccountSession::setDevices(std::vector<AccountDevice> devices) {
    if (devices_ != devices) {
        devices_ = std::move(devices);
        Q_EMIT devicesChanged();
    }
}

void AccountSession::setEmail(const QString& value) {
    if (email_ != value) {
        email_ = value;
        Q_EMIT emailChanged(value);
    }
}

void AccountSession::setLocalDeviceID(std::optional<QString> value) {
    if (localDeviceID_ != value) {
        localDeviceID_ = std::move(value);
        Q_EMIT localDeviceIDChanged();
    }
}

void AccountSession::setMessage(std::optional<QString> value) {
    if (message_ != value) {
        message_ = std::move(value);
        Q_EMIT messageChanged();
    }
}

void AccountSession::setServiceAvailable(bool value) {
    if (serviceAvailable_ != value) {
        serviceAvailable_ = value;
        Q_EMIT serviceAvailableChanged(value);
    }
}

void AccountSession::setChallenge(std::optional<EmailChallenge> value) {
    if (challenge_ != value) {
        challenge_ = std::move(value);
        Q_EMIT challengeChanged();
    }
}

void AccountSession::setNeedsRecovery(bool value) {
    if (needsRecovery_ != value) {
        needsRecovery_ = value;
        Q_EMIT needsRecoveryChanged(value);
    }
}

void AccountSession::setRecordNeedsPersistence(bool value) {
    if (recordNeedsPersistence_ != value) {
        recordNeedsPersistence_ = value;
        Q_EMIT recordNeedsPersistenceChanged(value);
    }
}

void AccountSession::setDeletionMessage(std::optional<QString> value) {
    if (deletionMessage_ != value) {
        deletionMessage_ = std::move(value);
        Q_EMIT deletionStateChanged();
    }
}

// Emits even when the preview is unchanged, unlike the setters that compare first. It shares its
// signal with setDeletionMessage().
void AccountSession::setDeletionPreview(std::optional<AccountDeletionPreview> preview) {
    deletionPreview_ = std::move(preview);
    Q_EMIT deletionStateChanged();
}

// A new random value makes isSameSession() fail for every holder of the old one, even if the same
// user and login come back.
void AccountSession::renewRevision() {
    revision_ = QUuid::createUuid();
    Q_EMIT revisionChanged();
}

void AccountSession::setRecord(std::optional<Record> record) {
    // A login is identified by user id and session id together. Renewed tokens that keep both, say
    // "u1" and "s1", leave the cached key and the draft alone, while a change to "u1" and "s2"
    // drops them.
    const auto identity = [](const std::optional<Record>& r) -> std::optional<std::pair<QString, QString>> {
        if (!r) {
            return std::nullopt;
        }
        return std::make_pair(r->tokens.user.id, r->tokens.sessionId);
    };
    const auto before = identity(record_);
    const auto after = identity(record);
    record_ = std::move(record);
    // A missing record on either side counts as a change, so the first record and a removed one
    // both drop the cached signing key.
    if (!before || !after || *before != *after) {
        cachedSigningKey_.reset();
        // During clearLocalSession() isSignedIn_ is already false here, and the draft was reset by
        // setIsSignedIn(), so it is not reset twice.
        if (isSignedIn_) {
            resetFeedbackDraft();
        }
    }
}

// ---- Record ----

void AccountSession::persistRecord() {
    // The flag goes up before the write, so a failed write leaves it set and
    // canRetrySecureStorage() can report that a record is still unsaved. Without a record there is
    // nothing to save and it is lowered again.
    setRecordNeedsPersistence(true);
    if (!record_) {
        setRecordNeedsPersistence(false);
        return;
    }
    try {
        storage_->write(json::dump(nlohmann::json(*record_)));
    } catch (const std::exception& error) {
        qCWarning(lcAccountSession) << "Could not store the session record:" << error.what();
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
    setRecordNeedsPersistence(false);
}

// An absent or empty item means no login and gives nullopt. An item that cannot be read or parsed
// throws storage_unavailable instead, so the caller never mistakes a storage failure for a
// signed-out user.
std::optional<AccountSession::Record> AccountSession::readStoredRecord() {
    std::optional<QByteArray> data;
    try {
        data = storage_->read();
    } catch (const std::exception& error) {
        qCWarning(lcAccountSession) << "The session record cannot be read:" << error.what();
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
    if (!data || data->isEmpty()) {
        return std::nullopt;
    }
    try {
        return json::parse(*data).get<Record>();
    } catch (const std::exception& error) {
        // The item is left as it is: a later build may read it, and nothing here may lose it.
        qCWarning(lcAccountSession) << "The stored session record does not read:" << error.what();
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
}

// ---- Start-up and tick ----

void AccountSession::startTimer() {
    // Removing the earlier timer keeps a single tick running if this is called again; deleting a
    // null pointer does nothing.
    delete heartbeatTimer_;
    heartbeatTimer_ = new QTimer(this);
    heartbeatTimer_->setInterval(tickInterval_);
    connect(heartbeatTimer_, &QTimer::timeout, this, [self = QPointer<AccountSession>(this)] {
        if (self.isNull()) {
            return;
        }
        launch(self->activate(), [](std::exception_ptr error) {
            qCWarning(lcAccountSession) << "The session tick failed:" << AccountAPI::userMessage(error);
        });
    });
    heartbeatTimer_->start();
}

QCoro::Task<> AccountSession::restore() {
    if (restored_) {
        co_return;
    }
    // Set before the first co_await, so a second call made while this one is suspended returns at
    // once and activate() no longer comes here.
    restored_ = true;
    // The timer starts before storage is read. If the read fails, needsRecovery_ is set below and
    // the next tick goes to recoverSession().
    startTimer();
    std::optional<Record> stored;
    try {
        loadDeletionState();
        stored = readStoredRecord();
    } catch (const std::exception&) {
        setMessage(storageUnavailableText());
        setNeedsRecovery(true);
        co_return;
    }
    if (stored) {
        // The email is copied out first because the record is moved away on the next line.
        const QString storedEmail = stored->email;
        setRecord(std::move(stored));
        setEmail(storedEmail);
        // Set before recovery begins, so isSameSession() and isOwnedBy() stay false for the
        // restored record, and later ticks try again for as long as the flag remains.
        setNeedsRecovery(true);
        co_await recoverSession(false);
        co_return;
    }
    // Reached only when no login is stored. A deletion that was merely prepared is not resumed
    // here; one in any other phase is.
    if (deletionJournal_ && deletionJournal_->phase != AccountDeletionJournal::Phase::Prepared) {
        co_await resumeDeletion(false);
    }
}

// The timer exists only once restore() has run, so the first call has to come from somewhere other
// than the tick. After that, recovery takes precedence and no heartbeat is sent from here while it
// is needed.
QCoro::Task<> AccountSession::activate() {
    if (!restored_) {
        co_await restore();
    } else if (needsRecovery_) {
        co_await recoverSession(false);
    } else {
        co_await sendHeartbeat();
    }
}

// ---- Questions ----

QString AccountSession::accountDisplayName() const {
    // The email wins whenever there is one. Otherwise the login method picks the text, and a
    // missing record or an unknown method falls through to the neutral wording.
    if (!email_.isEmpty()) {
        return email_;
    }
    const std::optional<QString> method = record_ ? record_->loginMethod : std::nullopt;
    if (method == QStringLiteral("google")) {
        return QStringLiteral("Google account");
    }
    if (method == QStringLiteral("apple")) {
        return QStringLiteral("Apple account");
    }
    return QStringLiteral("Your account");
}

std::optional<QString> AccountSession::currentUserID() const {
    if (isSignedIn_ && record_) {
        return record_->tokens.user.id;
    }
    return std::nullopt;
}

bool AccountSession::canRetrySecureStorage() const {
    // True for a working login whose record has not reached storage. A pending logout rules it
    // out.
    return isSignedIn_ && recordNeedsPersistence_ && !needsRecovery_ && record_ && !record_->logoutPending;
}

bool AccountSession::canRestoreSession() const {
    // needsRecovery_ alone is not enough: when the start-up read failed there is no record, so
    // this stays false. A pending logout or an unsettled deletion also blocks it.
    return needsRecovery_ && record_ && !record_->logoutPending && !deletionAwaitingConfirmation_ &&
           !deletionAccepted() && !deletionNeedsReauthentication_;
}

bool AccountSession::deletionAccepted() const {
    return deletionJournal_ && deletionJournal_->phase == AccountDeletionJournal::Phase::Accepted &&
           deletionJournal_->owner.has_value();
}

bool AccountSession::isPrivateRelayEmail() const {
    const QStringList pieces = email_.toLower().split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return false;
    }
    const QString& domain = pieces.last();
    return domain == QStringLiteral("privaterelay.appleid.com") || domain == QStringLiteral("icloud.com");
}

// The strict check for work begun under one particular login: revision, user and login must all
// still match, and no recovery may be pending.
bool AccountSession::isSameSession(const QUuid& revision, const QString& owner, const QString& login) const {
    return revision_ == revision && isSignedIn_ && record_ && record_->tokens.user.id == owner &&
           record_->tokens.sessionId == login && !needsRecovery_;
}

// Weaker than isSameSession(): it still holds after the same user signs in again with a new login
// or revision.
bool AccountSession::isOwnedBy(const QString& owner) const {
    return isSignedIn_ && record_ && record_->tokens.user.id == owner && !needsRecovery_;
}

// ---- Errors and reachability ----

void AccountSession::handleError(std::exception_ptr error) {
    // Rethrowing recovers the concrete type behind the pointer. Standard exceptions go to the
    // other overload; anything else is shown and remembered like a connection failure.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        handleError(e);
    } catch (...) {
        setMessage(AccountAPI::userMessage(error));
        connectionFailureMessage_ = message_;
    }
}

void AccountSession::handleError(const std::exception& error) {
    // A cancelled operation leaves the current message and the remembered failure as they were.
    if (AccountAPI::isCancellation(error)) {
        return;
    }
    // The desktop's secret store failed, not the service: say so, and count no outage.
    if (dynamic_cast<const SecureStorageError*>(&error) != nullptr) {
        setMessage(storageUnavailableText());
        connectionFailureMessage_.reset();
        return;
    }
    const QString text = AccountAPI::userMessage(error);
    setMessage(text);
    const auto* apiError = dynamic_cast<const AccountAPIError*>(&error);
    // Errors that are not API errors count as an outage, as do the service_unavailable code and
    // any status from 500 up. A 503 is therefore remembered, while a 400 with another code is only
    // shown.
    const bool outage = apiError == nullptr || apiError->code() == QStringLiteral("service_unavailable") ||
                        (apiError->status() && *apiError->status() >= 500);
    if (outage) {
        // The text is kept so that markServiceReachable() can later withdraw exactly this message.
        connectionFailureMessage_ = text;
    } else {
        connectionFailureMessage_.reset();
    }
}

void AccountSession::markServiceReachable() {
    setServiceAvailable(true);
    if (connectionFailureMessage_) {
        // The message is cleared only if it is still the one the outage set. A different message
        // shown since then stays, and just the remembered text is dropped.
        if (message_ == connectionFailureMessage_) {
            setMessage(std::nullopt);
        }
        connectionFailureMessage_.reset();
    }
}

// Ends the login on this device. The order matters: signed-in state and revision change first, so
// running work sees the session as gone, and the record is given up only after its stored copy.
void AccountSession::clearLocalSession() {
    cachedSigningKey_.reset();
    setIsSignedIn(false);
    setDevices({});
    setChallenge(std::nullopt);
    renewRevision();
    setLocalDeviceID(std::nullopt);
    hostServiceName_.clear();
    hostStatus_.reset();
    // Raised before the stored item is removed. If remove() throws, the flag, the record and the
    // email all remain, so the next tick enters recovery instead of treating the logout as
    // complete.
    setNeedsRecovery(true);
    storage_->remove();
    setRecord(std::nullopt);
    setRecordNeedsPersistence(false);
    setNeedsRecovery(false);
    setEmail(QString());
    // Clears any message too, so a caller that wants to explain the sign-out must set its text
    // after this call.
    setMessage(std::nullopt);
}

void AccountSession::updateHostService(std::optional<QString> name, std::optional<QString> status) {
    hostServiceName_ = name.value_or(QString());
    // An explicit status is taken as given, even without a name. Otherwise a name yields "ready"
    // and no name yields "off".
    if (status) {
        hostStatus_ = std::move(status);
    } else {
        hostStatus_ = name ? QStringLiteral("ready") : QStringLiteral("off");
    }
    // Sends a heartbeat now instead of waiting for the next tick. Its failure is ignored, as ticks
    // go on sending heartbeats while no recovery is needed.
    launch(sendHeartbeat(), [](std::exception_ptr) {});
}

}  // namespace brimvale
