#pragma once

#include "core/json_qt.h"
#include "link/connection/tolm_byte_transport.h"
#include "link/connection/tolm_connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// What the internet service needs of the peer connection of one session (the WebRTC peer
// session implements it): the main data channel's pipe, the offer/answer exchange fed from
// signalling, ICE server updates, audio side channels and one close. Main thread only; the
// callbacks run there too.
class InternetPeerSession {
public:
    struct Configuration {
        // This side opens the main channel and makes the offer (the controlling device).
        bool offerer = false;
        // Server objects: "urls" (array of texts), optional "username" and "credential".
        nlohmann::json iceServers = nlohmann::json::array();
        bool allowRelay = false;
        // The session identifier; also the diagnostics session.
        QString sessionId;
    };

    virtual ~InternetPeerSession() = default;

    // One description or candidate for the peer: kind "offer", "answer" or "candidate".
    std::function<void(const QString& kind, const nlohmann::json& payload)> sendSignal;
    // How the data travels, once a candidate pair is selected.
    std::function<void(const QString& route)> onRoute;
    // An audio side channel the peer opened, as an unstarted link.
    std::function<void(std::shared_ptr<TolmConnection> link)> onAudio;
    // Called once, when the session has closed for any reason.
    std::function<void()> onClosed;

    // The pipe of the main data channel; bytes that arrive before its link starts are held.
    virtual std::shared_ptr<TolmByteTransport> mainPipe() = 0;
    virtual void start() = 0;
    virtual void handleRemoteSignal(const QString& kind, const nlohmann::json& payload) = 0;
    virtual void updateIceServers(const nlohmann::json& iceServers) = 0;
    // Ends the session once; the reason reaches the main pipe's link and every audio pipe.
    virtual void close(const std::optional<QString>& reason) = 0;
    virtual bool closed() const = 0;
    // The main data channel has opened.
    virtual bool established() const = 0;
    // A pipe over a new "brimvale-audio" channel, kept by the session so that closing the
    // session closes it; null when the peer connection refuses the channel.
    virtual std::shared_ptr<TolmByteTransport> openAudioPipe() = 0;
};

using InternetPeerSessionFactory =
    std::function<std::shared_ptr<InternetPeerSession>(const InternetPeerSession::Configuration&)>;

}  // namespace brimvale
