#pragma once

#include "platform/webrtc/recording_rtc_peer.h"
#include "platform/webrtc/rtc_peer_connection.h"

#include <chrono>
#include <memory>

namespace brimvale {

// Two real peer connections of this process joined over 127.0.0.1, with one data channel the
// first opened, for tests and benchmarks of what runs over a channel. Nothing else is
// gathered and no server is asked. Closes both connections when destroyed.
class LoopbackPeerPair {
public:
    // Negotiates and waits (blocking the caller, up to `timeout`) until the channel is open at
    // both ends; null when it did not open.
    static std::unique_ptr<LoopbackPeerPair> open(
        const QString& label, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~LoopbackPeerPair();

    std::shared_ptr<RecordingRtcPeer> offererEvents = std::make_shared<RecordingRtcPeer>();
    std::shared_ptr<RecordingRtcPeer> answererEvents = std::make_shared<RecordingRtcPeer>();
    std::shared_ptr<RtcPeerConnection> offerer;
    std::shared_ptr<RtcPeerConnection> answerer;
    // No delegate is set on either channel; messages wait for the first one.
    std::shared_ptr<RtcDataChannel> offererChannel;
    std::shared_ptr<RtcDataChannel> answererChannel;
};

}  // namespace brimvale
