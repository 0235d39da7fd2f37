#pragma once

#include "testing/standin/http_message.h"
#include "testing/standin/standin_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QWebSocket;

namespace brimvale::testing {

struct StandInState;
struct StandInLoginSession;
struct StandInDeletion;

// The account service as the client sees it, served on a StandInServer: accounts, login
// sessions and devices in memory, e-mail code and Apple/Google sign-in (the provider's side is
// played by the test through the calls below), device registration with its Ed25519 signatures
// verified, token renewal with single-use refresh tokens, the device calls, feedback, remote
// permits, signalling tickets, the task-events socket, account deletion and the
// human-verification page "v1/auth/turnstile", which passes at once.
//
// Every "v1/" request must carry "X-Brimvale-Environment" with the environment's name, else it is
// answered 400 "environment_mismatch". Replies use the envelope {"data": ...} or
// {"error": {"code": ...}}. docs/standin.md lists paths, bodies and the codes of each refusal.
//
// Thread-safe: handlers run on the server's thread, controls on the test's; one lock guards the
// state. Routes of later services (signalling, tasks) can be added beside these on server().
class StandInService {
public:
    struct Options {
        // The environment clients must name; "local" is what BRIMVALE_SERVICE_ORIGIN selects.
        QString environmentName = QStringLiteral("local");
        // The origin clients sign in their payloads; empty means the server's own origin.
        QString origin;
        std::chrono::seconds accessLifetime{3600};
        std::chrono::seconds refreshLifetime{30 * 24 * 3600};
        // A device counts as online this long after its last heartbeat or registration.
        std::chrono::seconds onlineWindow{90};
        // Written to stdout when an e-mail code is "sent", so people and scripts can sign in.
        bool printCodes = true;
        // Where accounts, sessions, devices and tasks boards are kept across restarts
        // (standin_state_file.h), read at start and written after every request that may change
        // them; empty keeps everything in memory.
        QString stateFile;
        // The version the update feed "v1/app-updates" offers (standin_release.h); the default is
        // older than every build, so a local run checks for updates and is offered none.
        QString releaseVersion = QStringLiteral("0.0.1");
    };

    struct SentCode {
        QString email;
        QString code;
        QString challengeId;
    };

    struct Tokens {
        QString accessToken;
        QString refreshToken;
        QString sessionId;
        QString userId;
        double expiresIn = 0;
        double refreshExpiresAt = 0;
    };

    struct Device {
        QString id;
        QString userId;
        QString name;
        QString platform;
        QByteArray publicKey;  // raw 32 bytes
        QString declaredPlatform;
        QString capabilities;
        QString hostServiceName;
        std::optional<QString> hostStatus;
        double lastSeenAt = 0;
        bool online = false;
        int authVersion = 1;
    };

    struct ProviderIdentity {
        QString subject;
        QString email;  // empty: the provider vouches for no address
    };

    struct NativeProof {
        QString identityToken;
        QString authorizationCode;
    };

    struct DeletionPreview {
        QString requestId;
        QString summaryHash;
        QString operationProof;
        double proofExpiresAt = 0;
        double receiptExpiresAt = 0;
    };

    struct Feedback {
        QString userId;
        QString submissionId;
        QString platform;
        QString message;
        QStringList images;
    };

    // The texts signed payloads start with, agreed with the client: 16 ASCII characters each.
    static constexpr char kDeviceHeader[] = "BRIMVALE-DEVICE1";
    static constexpr char kRemoteHeader[] = "BRIMVALE-REMOTE1";

    explicit StandInService(StandInServer& server) : StandInService(server, Options{}) {}
    StandInService(StandInServer& server, Options options);
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    StandInServer& server() { return server_; }
    const QString& environmentName() const { return options_.environmentName; }
    // What clients sign as the origin, e.g. "https://127.0.0.1:4433".
    const QString& originText() const { return origin_; }

    // ---- What it recorded ----
    std::vector<SentCode> sentCodes() const;
    // The newest code sent to that (normalised) address.
    std::optional<QString> lastCode(const QString& email) const;
    std::optional<QString> userIdForEmail(const QString& email) const;
    std::vector<Device> devices(const QString& userId) const;
    std::optional<Device> device(const QString& userId, const QString& deviceId) const;
    // Login sessions that are still accepted.
    QStringList liveSessions(const QString& userId) const;
    std::vector<Feedback> feedback() const;
    // Refresh requests seen, in order: the "request_id" of each.
    QStringList refreshRequestIds() const;

    // ---- Controls ----
    // The next `times` requests to `path` (e.g. "/v1/devices") are answered with this failure
    // before anything else happens.
    void failPath(const QString& path, int status, const QString& code, int times = 1);
    // The next `times` requests to `path` find their connection closed without a reply.
    void cutPath(const QString& path, int times = 1);
    // The next `times` requests to `path` are handled at once but answered after `delay`.
    void delayPath(const QString& path, std::chrono::milliseconds delay, int times = 1);
    // Moves the service's clock forward: tokens, challenges, codes and permits expire by it.
    void advanceClock(std::chrono::seconds by);
    double now() const;
    void setAccessLifetime(std::chrono::seconds lifetime);
    // The access tokens of a login session (all when empty) are expired from now on.
    void expireAccessTokens(const QString& sessionId = {});
    void expireRefreshTokens(const QString& sessionId = {});
    void revokeSession(const QString& sessionId);
    // Ends every login session of that device and removes it from its account.
    void revokeDevice(const QString& userId, const QString& deviceId);
    void revokeRemoteSession(const QString& remoteSessionId);
    // Overrides whether a device counts as online; nullopt goes back to the heartbeat rule.
    void setDeviceOnline(const QString& userId, const QString& deviceId, std::optional<bool> online);

    // ---- Acting as others ----
    // A token the human-verification page would have produced (single use).
    QString issueVerificationToken();
    // The provider's side of a browser sign-in: the address the service's callback sends the
    // browser to, "com.brimvale.brimvale.auth:/apple?state=...&ticket=..." (or "/google").
    QString completeProviderSignIn(const QString& provider, const QString& state,
                                   const ProviderIdentity& identity);
    // The provider's side of a native sign-in for the challenge (Apple gives both parts; Google
    // only the identity token).
    NativeProof providerProof(const QString& provider, const QString& challengeId,
                              const ProviderIdentity& identity);
    // A user with that address, made when missing; returns its id.
    QString createUser(const QString& email);
    // A new login session of the user, as a sign-in would make.
    Tokens signIn(const QString& userId);
    // Registers a device under a login session without the challenge round (for a second
    // computer in a test), as if its signatures had been checked.
    Device addDevice(const QString& sessionId, const QByteArray& rawPublicKey, const QString& name,
                     const QString& platform = QStringLiteral("macos"));
    // What the account screens would obtain before a deletion: a preview bound to the user.
    DeletionPreview prepareDeletion(const QString& userId);
    // The service accepts the deletion of that proof as if its submission (with `requestId`) had
    // arrived and its reply been lost. False when the proof is unknown or already used.
    bool acceptDeletion(const QString& operationProof, const QString& requestId);
    // Sends a text message to every open task-events socket of the user.
    void sendTaskEvent(const QString& userId, const QString& text);
    int taskEventSocketCount(const QString& userId) const;

    // ---- The tasks board (docs/standin.md) ----
    // The user's board as the service holds it: records by "kind/id" with their seq, version
    // and data (absent when deleted), in the wire form.
    std::map<QString, nlohmann::json> taskRecords(const QString& userId) const;
    std::int64_t lastTaskSeq(const QString& userId) const;
    // Closes every task-events socket of the user, as a dropped connection would.
    void dropTaskEventSockets(const QString& userId);
    // The next pull of the user answers "reset_required".
    void requireTasksReset(const QString& userId);
    // The next `count` operations pushed by the user are refused with `text`.
    void refuseTaskOperations(const QString& userId, int count, const QString& text);
    // Another device changes (or with no data, deletes) a record: a new version and sequence
    // number, and an "updated" event on every task-events socket of the user.
    nlohmann::json changeTaskRecord(const QString& userId, const QString& kind, const QString& id,
                                    std::optional<nlohmann::json> data);

    // Whether the signalling service should admit that ticket (issued, not expired).
    bool isValidSignalingTicket(const QString& ticket) const;

    // Whom a signalling ticket was issued to.
    struct SignalingIdentity {
        QString deviceId;
        QString userId;
        QByteArray publicKey;  // raw 32 bytes
    };
    // The holder of a live signalling ticket; nothing for an unknown or expired one.
    std::optional<SignalingIdentity> signalingTicketHolder(const QString& ticket) const;
    // The permit of a remote session as issued (snake_case keys); nothing when the session is
    // unknown or revoked.
    std::optional<nlohmann::json> remotePermit(const QString& remoteSessionId) const;

private:
    using Handler = std::function<HttpResponse(const HttpRequest&, const nlohmann::json& body)>;
    void serve(const QByteArray& method, const QString& path, Handler handler, bool authorised);
    HttpResponse dispatch(const HttpRequest& request, const Handler& handler, bool authorised);
    void routeAll();
    void routeReleaseFeed();
    StandInServer::Handler guarded(StandInServer::Handler handler);

    // Under the lock.
    StandInLoginSession* sessionOf(const HttpRequest& request);
    double clock() const;
    bool isOnline(const Device& device) const;
    nlohmann::json tokensJson(const StandInLoginSession& session) const;
    StandInLoginSession& startSession(const QString& userId);
    QString userFor(const QString& email);
    void endSession(StandInLoginSession& session);
    nlohmann::json deviceJson(const Device& device, const StandInLoginSession& asking) const;
    void acceptDeletionLocked(StandInDeletion& deletion, const QString& requestId);

    HttpResponse emailRequest(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse emailVerify(const nlohmann::json& body);
    HttpResponse providerChallenge(const QString& provider, const nlohmann::json& body);
    HttpResponse providerNative(const QString& provider, const nlohmann::json& body);
    HttpResponse providerComplete(const QString& provider, const nlohmann::json& body);
    HttpResponse refresh(const nlohmann::json& body);
    HttpResponse logout(const HttpRequest& request);
    HttpResponse turnstilePage();
    HttpResponse me(const HttpRequest& request);
    HttpResponse deviceList(const HttpRequest& request);
    HttpResponse deviceChallenge(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deviceRegister(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deviceContext(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse heartbeat(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deviceSignOut(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deviceRename(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse feedbackUpload(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse remotePrepare(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse remoteRedeem(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse remoteRenew(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse signalingTicket(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deletionSubmit(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse deletionStatus(const nlohmann::json& body);
    std::optional<HttpResponse> admitTaskEvents(const HttpRequest& request);
    HttpResponse tasksPull(const HttpRequest& request);
    HttpResponse tasksPush(const HttpRequest& request, const nlohmann::json& body);
    HttpResponse tasksImport(const HttpRequest& request, const nlohmann::json& body);
    // Under the lock: tells every task-events socket of the user but those of `exceptSession`.
    void announceTaskChange(const QString& userId, const QString& exceptSession);
    void acceptTaskEvents(QWebSocket* socket, const HttpRequest& request);

    // Routes hold this; a request that arrives after the service is gone is refused.
    struct Liveness {
        std::mutex mutex;
        bool alive = true;
    };

    StandInServer& server_;
    Options options_;
    std::chrono::seconds accessLifetime_;
    std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
    QString origin_;
    mutable std::mutex mutex_;
    std::unique_ptr<StandInState> state_;
};

}  // namespace brimvale::testing
