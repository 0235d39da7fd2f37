#pragma once

#include "platform/webrtc/rtc_data_channel.h"
#include "platform/webrtc/rtc_values.h"

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// Told what happens inside a peer connection. Methods may run on any thread.
class RtcPeerConnectionDelegate {
public:
    virtual ~RtcPeerConnectionDelegate() = default;
    virtual void didChangeSignalingState(RtcSignalingState state) = 0;
    virtual void didChangeConnectionState(RtcPeerConnectionState state) = 0;
    virtual void didChangeIceGatheringState(RtcIceGatheringState state) = 0;
    virtual void didChangeIceConnectionState(RtcIceConnectionState state) = 0;
    virtual void didGenerateIceCandidate(const RtcIceCandidate& candidate) = 0;
    virtual void didFailToGatherIceCandidate(const RtcIceCandidateErrorEvent& event) = 0;
    // A channel the peer opened.
    virtual void didOpenDataChannel(std::shared_ptr<RtcDataChannel> channel) = 0;
    // The candidate pair ICE now sends on.
    virtual void didChangeSelectedCandidatePair(const RtcIceCandidate& local, const RtcIceCandidate& remote,
                                                int lastReceivedMs, const QString& reason) = 0;
};

// One peer connection carrying data channels. Every method may be called from any thread;
// completions run on a thread of the backend, never inside the call that started them.
class RtcPeerConnection {
public:
    using DescriptionCompletion =
        std::function<void(std::optional<RtcSessionDescription> description, std::optional<RtcError> error)>;
    using Completion = std::function<void(std::optional<RtcError> error)>;

    virtual ~RtcPeerConnection() = default;

    virtual void offer(const RtcMediaConstraints& constraints, DescriptionCompletion completion) = 0;
    virtual void answer(const RtcMediaConstraints& constraints, DescriptionCompletion completion) = 0;
    virtual void setLocalDescription(const RtcSessionDescription& description, Completion completion) = 0;
    virtual void setRemoteDescription(const RtcSessionDescription& description, Completion completion) = 0;
    virtual void addIceCandidate(const RtcIceCandidate& candidate, Completion completion) = 0;
    // None when no channel can be made (closed, or the label is refused).
    virtual std::shared_ptr<RtcDataChannel> dataChannel(const QString& label,
                                                        const RtcDataChannelConfiguration& configuration) = 0;
    virtual RtcConfiguration configuration() const = 0;
    // False when the change is refused; the old configuration then stays.
    virtual bool setConfiguration(const RtcConfiguration& configuration) = 0;
    virtual void statistics(std::function<void(const RtcStatisticsReport& report)> completion) = 0;
    // Ends the connection and its channels and forgets the delegate; only reports that were
    // already under way may still reach it.
    virtual void close() = 0;
    virtual void setDelegate(std::weak_ptr<RtcPeerConnectionDelegate> delegate) = 0;
};

// Makes peer connections. system() is the GStreamer backend.
class RtcPeerConnectionFactory {
public:
    virtual ~RtcPeerConnectionFactory() = default;

    // None when the backend cannot make one.
    virtual std::shared_ptr<RtcPeerConnection> peerConnection(
        const RtcConfiguration& configuration, const RtcMediaConstraints& constraints,
        std::weak_ptr<RtcPeerConnectionDelegate> delegate) = 0;

    // The process-wide backend, made on first use.
    static std::shared_ptr<RtcPeerConnectionFactory> system();
};

}  // namespace brimvale
