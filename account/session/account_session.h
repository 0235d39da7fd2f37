#pragma once

#include "account/api/account_api.h"
#include "account/models/account_deletion.h"
#include "account/models/account_device.h"
#include "account/models/account_tokens.h"
#include "account/session/account_provider_sign_in.h"
#include "account/session/account_refresh_flight.h"
#include "account/session/account_session_types.h"
#include "foundation/secure_storage/secure_data_store.h"
#include "link/wire/account_signaling_ticket.h"
#include "link/wire/remote_authorization_wire.h"
#include "link/wire/remote_permit.h"
#include "platform/crypto/ed25519.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcAccountSession)

class Keychain;
class CredentialVault;

// The one account session of the process: whether this computer is signed in to the account
// service, as whom and with which devices. Lives on the main thread; its state is published as
// properties, and its asynchronous operations are coroutines that resume on the main thread.
//
// Two guards keep operations apart: `busy` (user-started operations refuse to start while it is
// set; they are never queued) and `revision` (renewed whenever the session ends or is replaced;
// work that awaited compares it before writing and ends as cancelled when it changed).
class AccountSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canCancelSignIn READ canCancelSignIn NOTIFY canCancelSignInChanged)
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString localDeviceID READ localDeviceIDText NOTIFY localDeviceIDChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    Q_PROPERTY(bool serviceAvailable READ serviceAvailable NOTIFY serviceAvailableChanged)
    Q_PROPERTY(bool needsRecovery READ needsRecovery NOTIFY needsRecoveryChanged)
    Q_PROPERTY(bool recordNeedsPersistence READ recordNeedsPersistence NOTIFY recordNeedsPersistenceChanged)
    Q_PROPERTY(
        bool deletionAwaitingConfirmation READ deletionAwaitingConfirmation NOTIFY deletionStateChanged)
    Q_PROPERTY(
        bool deletionNeedsReauthentication READ deletionNeedsReauthentication NOTIFY deletionStateChanged)
    Q_PROPERTY(QString deletionMessage READ deletionMessageText NOTIFY deletionStateChanged)
    Q_PROPERTY(int deletedHostCredentialVersion READ deletedHostCredentialVersion NOTIFY
                   deletedHostCredentialVersionChanged)
    Q_PROPERTY(QUuid revision READ revision NOTIFY revisionChanged)

public:
    using Record = AccountSessionRecord;
    using EmailChallenge = AccountEmailChallenge;
    using Challenge = AccountDeviceChallenge;
    using Profile = AccountProfile;
    using DeviceList = AccountDeviceList;
    using Empty = AccountEmpty;
    using Reply = AccountEmailCodeReply;
    using Receipt = AccountFeedbackReceipt;

    // The device key of a finished registration, valid while environment, user, login session
    // and device all still match the session.
    struct CachedSigningKey {
        Ed25519::PrivateKey key;
        AccountEnvironment environment;
        QString owner;
        QString loginSession;
        QString device;
    };

    using AppleAuthorization = std::function<QCoro::Task<AccountAppleProof>(AccountAppleChallenge)>;
    using GoogleAuthorization = std::function<QCoro::Task<AccountGoogleProof>(AccountGoogleChallenge)>;
    using DeletionCleanup = std::function<void(const QString& userID, const QString& environmentName,
                                               bool includingHostPairingCode)>;
    using LogoutPreparation = std::function<QCoro::Task<>()>;

    // Everything the session talks to, so tests can hand in their own.
    struct Dependencies {
        AccountAPI api;
        std::shared_ptr<SecureDataStore> storage;
        std::shared_ptr<SecureDataStore> keyStorage;
        std::shared_ptr<SecureDataStore> deletionStorage;
        std::shared_ptr<SecureDataStore> deletionReceiptStorage;
        std::function<void()> retrySecureStorageAccess;
        std::function<QDateTime()> now;
        AppleAuthorization appleAuthorization;
        GoogleAuthorization googleAuthorization;
        std::function<void()> cancelAppleAuthorization;
        std::function<void()> cancelGoogleAuthorization;
        DeletionCleanup deletionCleanup;
        // The name this computer registers under.
        std::function<QString()> deviceName;
        // The period of the session's tick; tests shorten it.
        std::chrono::milliseconds tickInterval{20'000};
    };

    // The items of the credentials service for `environment`, the vault's retry, the system
    // clock, the browser logins and the local account data clean-up.
    static Dependencies standardDependencies(const AccountEnvironment& environment);
    // The same with the items in `vault` and `keychain` instead of the process-wide ones, as a
    // new process over that store would have them.
    static Dependencies standardDependencies(const AccountEnvironment& environment, CredentialVault& vault,
                                             const std::shared_ptr<Keychain>& keychain);
    static QString storageItemName(const AccountEnvironment& environment);
    static QString deletionItemName(const AccountEnvironment& environment);
    static QString deletionReceiptsItemName(const AccountEnvironment& environment);

    // The shared instance for AccountEnvironment::current(), made on first use (main thread).
    static AccountSession& shared();

    explicit AccountSession(Dependencies dependencies, QObject* parent = nullptr);
    ~AccountSession() override;

    // ---- Published state ----
    bool isSignedIn() const { return isSignedIn_; }
    bool busy() const { return busy_; }
    bool canCancelSignIn() const { return canCancelSignIn_; }
    const std::vector<AccountDevice>& devices() const { return devices_; }
    const QString& email() const { return email_; }
    const std::optional<QString>& localDeviceID() const { return localDeviceID_; }
    QString localDeviceIDText() const { return localDeviceID_.value_or(QString()); }
    const std::optional<QString>& message() const { return message_; }
    QString messageText() const { return message_.value_or(QString()); }
    bool serviceAvailable() const { return serviceAvailable_; }
    const std::optional<EmailChallenge>& challenge() const { return challenge_; }
    bool needsRecovery() const { return needsRecovery_; }
    bool recordNeedsPersistence() const { return recordNeedsPersistence_; }
    const std::optional<AccountDeletionPreview>& deletionPreview() const { return deletionPreview_; }
    const std::optional<AccountDeletionReceipt>& deletionReceipt() const { return deletionReceipt_; }
    bool deletionAwaitingConfirmation() const { return deletionAwaitingConfirmation_; }
    bool deletionNeedsReauthentication() const { return deletionNeedsReauthentication_; }
    const std::optional<QString>& deletionMessage() const { return deletionMessage_; }
    QString deletionMessageText() const { return deletionMessage_.value_or(QString()); }
    int deletedHostCredentialVersion() const { return deletedHostCredentialVersion_; }
    QUuid revision() const { return revision_; }
    // Bumped whenever the feedback draft must start over (sign-out, another account); the
    // composer cancels a running submission and empties itself.
    int feedbackDraftGeneration() const { return feedbackDraftGeneration_; }

    // ---- Other state ----
    const std::optional<Record>& record() const { return record_; }
    const AccountAPI& api() const { return api_; }
    const AccountEnvironment& environment() const { return api_.environment(); }
    const std::optional<QString>& connectionFailureMessage() const { return connectionFailureMessage_; }
    const QString& hostServiceName() const { return hostServiceName_; }
    const std::optional<QString>& hostStatus() const { return hostStatus_; }
    bool restored() const { return restored_; }
    bool hasCachedSigningKey() const { return cachedSigningKey_.has_value(); }
    const std::optional<AccountDeletionJournal>& deletionJournal() const { return deletionJournal_; }
    const std::vector<AccountDeletionJournal>& deletionReceipts() const { return deletionReceipts_; }
    bool deletionLoaded() const { return deletionLoaded_; }
    void setPrepareLocalEditsForLogout(LogoutPreparation hook) {
        prepareLocalEditsForLogout_ = std::move(hook);
    }
    void setDeletionPreview(std::optional<AccountDeletionPreview> preview);

    // ---- Questions ----
    QString accountDisplayName() const;
    // The signed-in user (the record's user id) while signed in.
    std::optional<QString> currentUserID() const;
    bool canRetrySecureStorage() const;
    bool canRestoreSession() const;
    bool deletionAccepted() const;
    bool isPrivateRelayEmail() const;
    bool isSameSession(const QUuid& revision, const QString& owner, const QString& login) const;
    // Signed in, with a record of this user, and nothing left to recover.
    bool isOwnedBy(const QString& owner) const;

    // ---- Set-up, record and tick ----
    QCoro::Task<> restore();
    // One pass of the 20-second tick: restore, recover or send the heartbeat.
    QCoro::Task<> activate();
    void persistRecord();
    void setIsSignedIn(bool value);
    void resetFeedbackDraft();

    // ---- Authorised calls ----
    // The session's access token: the stored one while it has more than 30 seconds left and is
    // not `rejecting`, else one from a renewal that every concurrent caller shares.
    QCoro::Task<QString> accessToken(std::optional<QString> rejecting = std::nullopt);
    // Runs `operation` with a token; after an ("unauthorized", 401) runs it once more with a
    // renewed token.
    using TokenOperation = std::function<QCoro::Task<nlohmann::json>(QString accessToken)>;
    QCoro::Task<nlohmann::json> authorized(TokenOperation operation);
    // A token-bearing request to `path` (a POST when `body` is given) under the service guard;
    // returns the reply's "data" member with its keys in camelCase.
    QCoro::Task<nlohmann::json> authorizedRequest(QString path,
                                                  std::optional<nlohmann::json> body = std::nullopt);
    // The same with query items, and with the reply's keys as the service wrote them when
    // `convertKeys` is false (the tasks board keeps its snake_case keys).
    QCoro::Task<nlohmann::json> authorizedRequest(QString path, std::optional<nlohmann::json> body,
                                                  QList<AccountQueryItem> query, bool convertKeys);
    void markServiceReachable();
    void clearLocalSession();
    // Shows a failure in `message`; cancellations are never shown.
    void handleError(std::exception_ptr error);
    void handleError(const std::exception& error);

    // ---- Devices, sign-out, heartbeat, recovery ----
    QCoro::Task<> refreshDevices();
    QCoro::Task<> signOut();
    QCoro::Task<> signOutDevice(AccountDevice device);
    QCoro::Task<bool> renameDevice(QString id, QString name);
    QCoro::Task<> sendHeartbeat();
    void updateHostService(std::optional<QString> name, std::optional<QString> status);
    QCoro::Task<> verifySession();
    QCoro::Task<> requireAvailableHost(QString deviceID);
    QCoro::Task<> recoverSession(bool retryStorage);
    QCoro::Task<> completePendingLogout();
    QCoro::Task<bool> retrySecureStorage();

    // ---- Sign-in and this device ----
    bool prepareSignIn();
    QCoro::Task<> signInWithApple();
    QCoro::Task<> signInWithGoogle();
    void cancelSignIn();
    QCoro::Task<> requestEmailCode(QString email, QString verificationToken);
    void cancelEmailChallenge();
    QCoro::Task<> verifyEmailCode(QString code);
    QCoro::Task<> registerDevice();
    Ed25519::PrivateKey deviceSigningKey();

    // ---- Remote permits and other token-bearing calls ----
    RemoteAuthorizationWire makeHostChallenge(const QString& connectionNonce, std::int64_t codeVersion);
    QCoro::Task<RemotePermit> prepareRemoteConnection(QString hostDeviceID, QString route,
                                                      QString connectionNonce);
    QCoro::Task<RemotePermit> redeemRemoteTicket(QString ticket, QString connectionNonce,
                                                 QString controllerDeviceID);
    QCoro::Task<RemotePermit> renewRemotePermit(QString sessionID);
    // Nothing to tell the service yet: it has no operation that ends a permit.
    void endRemotePermit(const RemotePermit& permit);
    QCoro::Task<AccountSignalingTicket> signalingTicket(QString audience);
    // The signed remote call: signs the operation's fields, posts them with the signature.
    QCoro::Task<nlohmann::json> remoteRequest(QString operation, QStringList signedFields,
                                              nlohmann::json body,
                                              std::optional<QString> path = std::nullopt);
    struct WebSocketRequest {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds timeout{60000};
    };
    QCoro::Task<WebSocketRequest> tasksEventsRequest(QString userID);
    QCoro::Task<> submitFeedback(QUuid submissionID, QString message, QStringList images, QString owner,
                                 QString login);

    // ---- Deletion ----
    void loadDeletionState();
    // Carries an unfinished deletion on: the local clean-up of an accepted one, else the status
    // request, or with `retrySame` the same submission again (request id and proof unchanged).
    QCoro::Task<> resumeDeletion(bool callerHoldsBusy, bool retrySame = false);
    // Starts a deletion of the signed-in account from the preview the user reviewed: a
    // "prepared" journal bound to this user and login session, stored before anything is sent.
    // Returns false, changing nothing, while an earlier deletion still waits for the service's
    // answer or for its local clean-up. Throws "unauthorized" when not signed in,
    // "invalid_response" for a preview of another account, and storage errors.
    bool prepareDeletion(const AccountDeletionPreview& preview);
    // Sends the prepared deletion the user confirmed: the journal is stored as "submitted" first,
    // so a restart or a lost reply is settled later with the same request.
    QCoro::Task<> submitDeletion();
    // The deletion went back to "prepared" for a new sign-in: signs out, so the user signs in
    // again and reviews a new preview.
    QCoro::Task<> restartDeletionWithSignIn();
    void saveDeletionJournal(const AccountDeletionJournal& journal);
    void saveDeletionReceipts();
    void storeDeletionReceipt(const AccountDeletionJournal& journal);
    void validateDeletionReceipt(const AccountDeletionReceipt& receipt, const QUuid& requestID) const;
    void acceptDeletionReceipt(const AccountDeletionReceipt& receipt, const QUuid& requestID);
    bool handleDeletionSubmitFailure(std::exception_ptr error);
    void finishLocalDeletionCleanup();
    void forgetSignedInState();
    QCoro::Task<> refreshDeletionStatus();
    static nlohmann::json deletionSubmitBody(const AccountDeletionJournal& journal);

Q_SIGNALS:
    void isSignedInChanged(bool value);
    void busyChanged(bool value);
    void canCancelSignInChanged(bool value);
    void devicesChanged();
    void emailChanged(const QString& value);
    void localDeviceIDChanged();
    void messageChanged();
    void serviceAvailableChanged(bool value);
    void challengeChanged();
    void needsRecoveryChanged(bool value);
    void recordNeedsPersistenceChanged(bool value);
    void deletionStateChanged();
    void deletedHostCredentialVersionChanged(int value);
    void revisionChanged();
    void feedbackDraftReset();

private:
    static void ensureAlive(const QPointer<AccountSession>& self);
    void setBusy(bool value);
    void setCanCancelSignIn(bool value);
    void setDevices(std::vector<AccountDevice> devices);
    void setEmail(const QString& value);
    void setLocalDeviceID(std::optional<QString> value);
    void setMessage(std::optional<QString> value);
    void setServiceAvailable(bool value);
    void setChallenge(std::optional<EmailChallenge> value);
    void setNeedsRecovery(bool value);
    void setRecordNeedsPersistence(bool value);
    void setDeletionMessage(std::optional<QString> value);
    void renewRevision();
    void setRecord(std::optional<Record> record);
    void applyAccountUser(const std::optional<AccountTokens::User>& user);
    void cacheSigningKey(const Ed25519::PrivateKey& key, const QString& device);
    void startTimer();
    std::optional<Record> readStoredRecord();

    QCoro::Task<AccountTokens> performRefresh(QUuid revision);
    QCoro::Task<> runRefresh(std::shared_ptr<AccountRefreshFlight> flight, QUuid revision);
    QCoro::Task<nlohmann::json> serviceGuarded(TokenOperation operation);
    QCoro::Task<> completeSignIn(AccountTokens tokens, QString email, std::optional<QString> loginMethod);
    QCoro::Task<> signInWithProvider(bool apple);
    void finishSignInAttempt(const QUuid& attempt, bool apple);
    QCoro::Task<> recoverSessionHoldingBusy(bool retryStorage);
    QCoro::Task<nlohmann::json> sendDeletionSubmission(AccountDeletionJournal journal);
    void reportDeletionFailure(std::exception_ptr error);

    AccountAPI api_;
    std::shared_ptr<SecureDataStore> storage_;
    std::shared_ptr<SecureDataStore> keyStorage_;
    std::shared_ptr<SecureDataStore> deletionStorage_;
    std::shared_ptr<SecureDataStore> deletionReceiptStorage_;
    std::function<void()> retrySecureStorageAccess_;
    std::function<QDateTime()> now_;
    AppleAuthorization appleAuthorization_;
    GoogleAuthorization googleAuthorization_;
    std::function<void()> cancelAppleAuthorization_;
    std::function<void()> cancelGoogleAuthorization_;
    DeletionCleanup deletionCleanup_;
    std::function<QString()> deviceName_;
    LogoutPreparation prepareLocalEditsForLogout_;

    bool isSignedIn_ = false;
    bool busy_ = false;
    bool canCancelSignIn_ = false;
    std::vector<AccountDevice> devices_;
    QString email_;
    std::optional<QString> localDeviceID_;
    std::optional<QString> message_;
    bool serviceAvailable_ = false;
    std::optional<EmailChallenge> challenge_;
    bool needsRecovery_ = false;
    bool recordNeedsPersistence_ = false;
    std::optional<AccountDeletionPreview> deletionPreview_;
    std::optional<AccountDeletionReceipt> deletionReceipt_;
    bool deletionAwaitingConfirmation_ = false;
    bool deletionNeedsReauthentication_ = false;
    std::optional<QString> deletionMessage_;
    int deletedHostCredentialVersion_ = 0;
    int feedbackDraftGeneration_ = 0;

    std::optional<QString> connectionFailureMessage_;
    std::optional<QUuid> appleAttempt_;
    std::optional<QUuid> googleAttempt_;
    std::optional<Record> record_;
    std::optional<CachedSigningKey> cachedSigningKey_;
    QUuid revision_;
    std::shared_ptr<AccountRefreshFlight> refreshTask_;
    bool restored_ = false;
    bool checking_ = false;
    std::chrono::milliseconds tickInterval_;
    QTimer* heartbeatTimer_ = nullptr;
    QString hostServiceName_;
    std::optional<QString> hostStatus_;
    std::optional<AccountDeletionJournal> deletionJournal_;
    bool deletionLoaded_ = false;
    std::vector<AccountDeletionJournal> deletionReceipts_;
};

}  // namespace brimvale
