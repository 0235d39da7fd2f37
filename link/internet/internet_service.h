#pragma once

#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/diagnostics_clock.h"
#include "foundation/secure_storage/secure_data_store.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_pair.h"
#include "link/internet/internet_peer_session.h"
#include "link/internet/signaling_messages.h"
#include "link/internet/signaling_socket.h"
#include "link/wire/remote_permit.h"
#include "platform/crypto/ed25519.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace brimvale {

class AccountSession;
class UserDefaults;

Q_DECLARE_LOGGING_CATEGORY(lcInternetService)

// The one client of the service's signalling WebSocket: while switched on it keeps one socket
// open (handshake within 60 seconds, reconnection after 2, 4, 8, 16 then 32 seconds), proves
// this device's identity on it, asks for and accepts internet sessions, relays their
// authenticated signals, and hands each session's link to the host or the controlling side.
// Sessions this device ended are kept in a journal (user defaults) until the service confirms
// them.
//
// Main thread only: state, signals, timers and every callback.
class InternetService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    Q_PROPERTY(bool relayEnabled READ relayEnabled NOTIFY relayEnabledChanged)
    Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY serverAddressChanged)

public:
    static constexpr const char* kOffStatus = "Internet P2P is off";
    static constexpr const char* kConnectingStatus = "Connecting to the coordination service…";
    static constexpr const char* kUnavailableStatus =
        "Coordination service unavailable · Current connection continues";
    static constexpr const char* kOnlineStatus = "Online · Internet P2P";
    static constexpr const char* kEstablishingRoute = "Establishing a direct connection…";
    static constexpr const char* kJournalPrefix = "internet-ended-v3-";
    // How many ended sessions the journal keeps per key; older ones are forgotten, so a service
    // that never confirms cannot make it grow without limit.
    static constexpr int kJournalLimit = 512;

    struct Dependencies {
        QPointer<AccountSession> account;
        // The device's signing key, the item the account session registered ("internet-identity-v2").
        std::shared_ptr<SecureDataStore> keyStorage;
        UserDefaults* defaults = nullptr;
        ConnectionDiagnostics* diagnostics = nullptr;
        std::shared_ptr<DiagnosticsClock> clock;
        SignalingSocketFactory makeSocket;
        InternetPeerSessionFactory makePeerSession;
        // The service's base address ("https://…"); the first serverAddress.
        QString baseAddress;
        // Added to the ICE servers of sessions our own service announces.
        QStringList builtInStunServers;
        // Ended sessions kept per journal key; tests lower it.
        int journalLimit = kJournalLimit;
        // Whether the peer sessions have an address of this computer to offer
        // (WebRTCSession::addressCheck); none: taken as yes.
        std::function<bool()> hasAddressToOffer;
    };

    // The account's key item, standard defaults, the shared recorder, the system clock, real
    // WebSockets, the account environment's origin as base address and the STUN setting (none
    // for the "local" environment, so nothing reaches outside).
    static Dependencies standardDependencies(AccountSession& account,
                                             InternetPeerSessionFactory makePeerSession,
                                             std::function<bool()> hasAddressToOffer = {});

    explicit InternetService(Dependencies dependencies, QObject* parent = nullptr);
    ~InternetService() override;

    // ---- Published state ----
    bool online() const { return online_; }
    const QString& status() const { return status_; }
    const std::optional<QString>& error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    const QString& route() const { return route_; }
    bool relayEnabled() const { return relayEnabled_; }
    const QString& serverAddress() const { return serverAddress_; }

    // Set by the host controller: each session this device hosts (true when taken), and each
    // audio side link the controlling device opens in the current session.
    std::function<bool(std::shared_ptr<TolmConnection>)> onIncoming;
    std::function<void(std::shared_ptr<TolmConnection>)> onIncomingAudio;

    // ---- Switching ----
    void enable(const QString& address);
    void disable();
    void endAllSessions();
    void recordStatus();
    // SHA-256 hex of the identity key's public key; empty without a key.
    QString deviceIdentifier() const;

    // ---- Controlling another computer ----
    using ConnectedCallback = std::function<void(std::shared_ptr<TolmConnection>)>;
    using TextCallback = std::function<void(const QString&)>;
    // Exactly one callback reports the outcome, unless endAllSessions() forgets the request.
    void requestConnection(const RemotePermit& permit, const std::optional<QString>& replacingSessionId,
                           ConnectedCallback onConnected, TextCallback onBusy, TextCallback onError);

    // ---- Inspection (tests and diagnostics) ----
    const std::optional<QString>& sessionId() const { return sessionId_; }
    const std::optional<InternetPair>& sessionPair() const { return sessionPair_; }
    std::shared_ptr<InternetPeerSession> currentPeerSession() const { return rtc_; }
    QStringList candidateSessionIds() const;
    QStringList endedSessions() const { return QStringList(endedSessions_.begin(), endedSessions_.end()); }
    const std::optional<QString>& endJournalKey() const { return endJournalKey_; }
    bool enabled() const { return enabled_; }
    int attempt() const { return attempt_; }
    bool hasPendingRequest() const { return requestedPermit_.has_value(); }
    QString baseHost() const;

    // The diagnostics fields of one signalling message.
    ConnectionDiagnostics::Fields diagnosticFields(const nlohmann::json& message) const;

Q_SIGNALS:
    void onlineChanged(bool value);
    void statusChanged(const QString& value);
    void errorChanged();
    void routeChanged(const QString& value);
    void relayEnabledChanged(bool value);
    void serverAddressChanged(const QString& value);

private:
    struct Candidate {
        std::shared_ptr<InternetPeerSession> rtc;
        InternetPair pair;
        std::unique_ptr<DiagnosticsClock::Timer> deadline;
    };

    // Socket.
    void openSocket();
    void handleSocketLoss();
    void receiveText(quint64 generation, const QString& text);
    void receiveFailure(quint64 generation, const QString& reason);
    QCoro::Task<> pumpMessages(quint64 generation);
    void failReceive(quint64 generation, const std::exception& error);
    void send(const nlohmann::json& message);

    // Messages from the service.
    QCoro::Task<> handleServerMessage(nlohmann::json message, quint64 generation);
    QCoro::Task<> handleChallenge(const nlohmann::json& message, quint64 generation);
    void handleWelcome(const nlohmann::json& message);
    void handleSession(const nlohmann::json& message);
    void handleSignal(const nlohmann::json& message);
    void handleIce(const nlohmann::json& message);
    void handleSessionEnded(const nlohmann::json& message);
    void handleError(const nlohmann::json& message);

    // Sessions.
    void sendSignal(const QString& kind, const nlohmann::json& payload, const QString& sessionId,
                    const InternetPair& pair);
    void sendConnect(const RemotePermit& permit);
    void startSession(signaling_messages::SessionAnnouncement announcement);
    void endSession(const QString& sessionId);
    void dropCandidate(const QString& sessionId);
    void adoptCandidate(const QString& sessionId);
    void failConnection(const QString& text);
    void scheduleIceRefresh(std::optional<double> expiresAt);
    void handleRoute(const std::shared_ptr<InternetPeerSession>& session, const QString& route);
    void handleIncomingAudio(const std::shared_ptr<InternetPeerSession>& session,
                             std::shared_ptr<TolmConnection> link);
    void handleSessionClosed(const std::shared_ptr<InternetPeerSession>& session, const QString& sessionId);
    std::shared_ptr<TolmConnection> openAudioChannel(const std::weak_ptr<InternetPeerSession>& session);
    void installCallbacks(const std::shared_ptr<InternetPeerSession>& session, const QString& sessionId,
                          const InternetPair& pair);

    // Journal.
    void addEnded(const QString& sessionId);
    void persistEndedSessions();
    QString journalKey() const;

    void setOnline(bool value);
    void setStatus(const QString& value);
    void setError(std::optional<QString> value);
    void setRoute(const QString& value);
    void setRelayEnabled(bool value);
    void setServerAddress(const QString& value);
    void record(const QString& name, const std::optional<QString>& session,
                const ConnectionDiagnostics::Fields& fields = {});
    std::optional<QString> lossSession() const;
    std::optional<QString> serverHost() const;

    Dependencies d_;

    bool online_ = false;
    QString status_;
    std::optional<QString> error_;
    QString route_;
    bool relayEnabled_ = false;
    QString serverAddress_;

    std::optional<Ed25519::PrivateKey> key_;
    std::unique_ptr<SignalingSocket> socket_;
    // Identifies the socket that work belongs to: late work of an older socket is ignored.
    quint64 socketGeneration_ = 0;
    std::deque<QString> incoming_;
    bool pumping_ = false;
    std::unique_ptr<DiagnosticsClock::Timer> reconnectTask_;
    std::unique_ptr<DiagnosticsClock::Timer> watchdog_;
    std::unique_ptr<DiagnosticsClock::Timer> signalingDeadline_;
    std::unique_ptr<DiagnosticsClock::Timer> iceRefresh_;
    // Replaced sessions waiting to be ended, by a running number.
    std::map<quint64, std::unique_ptr<DiagnosticsClock::Timer>> retirements_;
    quint64 retirementCounter_ = 0;
    bool enabled_ = false;
    int attempt_ = 0;

    std::optional<RemotePermit> requestedPermit_;
    ConnectedCallback onConnected_;
    TextCallback onConnectionError_;
    TextCallback onConnectionBusy_;
    std::optional<QString> replacingSessionID_;

    std::shared_ptr<InternetPeerSession> rtc_;
    std::optional<QString> sessionId_;
    std::optional<InternetPair> sessionPair_;
    std::map<QString, Candidate> candidates_;

    // Oldest first.
    std::deque<QString> endedSessions_;
    std::optional<QString> endJournalKey_;
};

}  // namespace brimvale
