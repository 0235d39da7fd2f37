#pragma once

#include "testing/standin/standin_service.h"

#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class QWebSocket;

namespace brimvale::testing {

// The signalling service beside a StandInService, on the WebSocket path "/ws" of the same
// server: each socket gets a "challenge", must answer with a "hello" signed by the device its
// ticket was issued to, and is then "welcome"d. A "connect" of a permit's controller pairs it
// with the permit's host (both devices of one account, the host online here) through one
// "session" message to each; "signal" and "ice" are relayed and "disconnect" ends a session for
// both. The ICE server lists it hands out are empty: nothing ever leaves loopback.
//
// Handlers run on the server's thread; controls and records may be used from any thread.
class StandInSignaling {
public:
    // The first line of the bytes a device signs in "hello"; the client's constant.
    static constexpr char kHelloHeader[] = "BRIMVALE-HELLO\n";
    static constexpr int kVersion = 3;
    // How long the ICE servers of a session are valid, in seconds.
    static constexpr double kIceLifetime = 600;

    explicit StandInSignaling(StandInService& service);
    ~StandInSignaling();
    StandInSignaling(const StandInSignaling&) = delete;
    StandInSignaling& operator=(const StandInSignaling&) = delete;

    // ---- Controls ----
    // "session-ended" with the reason to both devices of the session; the session is over.
    void endSession(const QString& sessionId, const QString& reason);
    // An "error" with these members (besides "type") to every socket of the device.
    void sendError(const QString& deviceId, const nlohmann::json& members);
    // Any message, as it is, to every socket of the device.
    void sendToDevice(const QString& deviceId, const nlohmann::json& message);
    // Closes every socket of the device, as a service restart would.
    void dropDevice(const QString& deviceId);

    // ---- Records ----
    // Every message the device's sockets sent, in order (a hello before its welcome is counted
    // under the ticket's device).
    std::vector<nlohmann::json> received(const QString& deviceId) const;
    std::vector<nlohmann::json> received(const QString& deviceId, const QString& type) const;
    // The device has a socket that completed the handshake.
    bool isOnline(const QString& deviceId) const;
    // Sessions paired and not ended.
    std::vector<QString> activeSessions() const;
    // Sockets opened so far.
    int socketsOpened() const;

private:
    struct Peer {
        QPointer<QWebSocket> socket;
        QString nonce;
        QString deviceId;
        QString userId;
        QByteArray publicKey;
        bool welcomed = false;
    };
    struct Match {
        QString controller;
        QString host;
        bool ended = false;
    };

    void accept(QWebSocket* socket);
    void receive(QWebSocket* socket, const QString& text);
    void closed(QWebSocket* socket);

    // Under the lock.
    void hello(Peer& peer, const nlohmann::json& message);
    void connectSession(Peer& peer, const nlohmann::json& message);
    void relaySignal(Peer& peer, const nlohmann::json& message);
    void disconnect(Peer& peer, const nlohmann::json& message);
    void sendToDeviceLocked(const QString& deviceId, const nlohmann::json& message);
    static void sendTo(QWebSocket* socket, const nlohmann::json& message);
    std::optional<QString> activeSessionOfHost(const QString& hostId) const;
    QString audience() const;

    // Handlers on the server's thread enter through the gate, which the destructor closes.
    struct Gate {
        std::mutex mutex;
        StandInSignaling* signaling = nullptr;
    };

    StandInService& service_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    mutable std::mutex mutex_;
    std::map<QWebSocket*, Peer> peers_;
    std::map<QString, Match> matches_;
    std::map<QString, std::vector<nlohmann::json>> received_;
    int socketsOpened_ = 0;
};

}  // namespace brimvale::testing
