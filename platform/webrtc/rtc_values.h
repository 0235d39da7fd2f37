#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <map>
#include <optional>

namespace brimvale {

// The plain values that pass between the peer-connection layer and its users. Numbers that
// stand for states keep the values WebRTC stacks share, so diagnostics read the same whatever
// backend runs underneath.

struct RtcIceServer {
    QStringList urlStrings;
    std::optional<QString> username;
    std::optional<QString> credential;

    bool operator==(const RtcIceServer&) const = default;
};

enum class RtcContinualGatheringPolicy { gatherOnce = 0, gatherContinually = 1 };

struct RtcConfiguration {
    std::vector<RtcIceServer> iceServers;
    RtcContinualGatheringPolicy continualGatheringPolicy = RtcContinualGatheringPolicy::gatherOnce;
    // How long a connected pair may stay silent before ICE gives up on it; none is the
    // backend's own default.
    std::optional<int> iceInactiveTimeout;
    // The only local addresses candidates are gathered on; empty means every interface but
    // loopback. Tests give 127.0.0.1 here, which is never used unless named.
    QStringList localAddresses;
};

// Only "IceRestart" = "true" is understood among the mandatory entries.
struct RtcMediaConstraints {
    std::map<QString, QString> mandatory;
    std::map<QString, QString> optional;
};

enum class RtcSdpType { offer = 0, prAnswer = 1, answer = 2 };

struct RtcSessionDescription {
    RtcSdpType type = RtcSdpType::offer;
    QString sdp;
};

struct RtcIceCandidate {
    // The candidate line, "candidate:..." without the "a=" prefix.
    QString sdp;
    int sdpMLineIndex = 0;
    std::optional<QString> sdpMid;
};

struct RtcIceCandidateErrorEvent {
    int errorCode = 0;
    QString url;
    QString address;
};

// A failure reported by a completion.
struct RtcError {
    long code = 0;
    QString message;
};

struct RtcDataChannelConfiguration {
    bool ordered = true;
};

struct RtcDataBuffer {
    QByteArray data;
    bool isBinary = true;
};

struct RtcStatistics {
    QString id;
    QString type;
    // Texts or numbers only; nested records are left out.
    std::map<QString, QVariant> values;
};

struct RtcStatisticsReport {
    std::map<QString, RtcStatistics> statistics;
};

enum class RtcDataChannelState { connecting = 0, open = 1, closing = 2, closed = 3 };

enum class RtcSignalingState {
    stable = 0,
    haveLocalOffer = 1,
    haveLocalPrAnswer = 2,
    haveRemoteOffer = 3,
    haveRemotePrAnswer = 4,
    closed = 5
};

enum class RtcPeerConnectionState {
    newState = 0,
    connecting = 1,
    connected = 2,
    disconnected = 3,
    failed = 4,
    closed = 5
};

enum class RtcIceGatheringState { newState = 0, gathering = 1, complete = 2 };

enum class RtcIceConnectionState {
    newState = 0,
    checking = 1,
    connected = 2,
    completed = 3,
    failed = 4,
    disconnected = 5,
    closed = 6
};

}  // namespace brimvale
