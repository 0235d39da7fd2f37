/*
 * Declares a delegate that serves both a peer connection and its data channels, so one object
 * holds the whole story of one end. Overrides write the records from the reporting threads, and
 * the const getters copy them out. Connections and channels hold delegates weakly, so the owner
 * must keep the recorder alive for as long as it wants reports.
 */
#pragma once

#include "platform/webrtc/rtc_peer_connection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

// Keeps what a peer connection and its data channels report, for tests and tools that drive a
// connection by hand. Every method is thread-safe; the hooks run on the reporting thread.
class RecordingRtcPeer final : public RtcPeerConnectionDelegate, public RtcDataChannelDelegate {
public:
    // Each gathered local candidate, as it comes.
    std::function<void(const RtcIceCandidate&)> onCandidate;

    // Signalling, gathering-state and candidate-error reports are accepted but not kept; the
    // overrides exist because the base declares them pure virtual.
    void didChangeSignalingState(RtcSignalingState state) override;
    void didChangeConnectionState(RtcPeerConnectionState state) override;
    void didChangeIceGatheringState(RtcIceGatheringState state) override;
    void didChangeIceConnectionState(RtcIceConnectionState state) override;
    void didGenerateIceCandidate(const RtcIceCandidate& candidate) override;
    void didFailToGatherIceCandidate(const RtcIceCandidateErrorEvent& event) override;
    void didOpenDataChannel(std::shared_ptr<RtcDataChannel> channel) override;
    void didChangeSelectedCandidatePair(const RtcIceCandidate& local, const RtcIceCandidate& remote,
                                        int lastReceivedMs, const QString& reason) override;

    // Reports from several channels go into the same lists without the channel they came from, so
    // use one recorder per channel when that matters.
    void dataChannelDidChangeState(RtcDataChannel& channel) override;
    void dataChannelDidChangeBufferedAmount(RtcDataChannel& channel, std::uint64_t amount) override;
    void dataChannelDidReceiveMessage(RtcDataChannel& channel, const RtcDataBuffer& buffer) override;

    // Records are in order of arrival and are never cleared, so back() is the latest report and an
    // empty vector means none has come.
    std::vector<RtcIceCandidate> candidates() const;
    std::vector<std::shared_ptr<RtcDataChannel>> openedChannels() const;
    std::vector<RtcIceConnectionState> iceStates() const;
    std::vector<RtcPeerConnectionState> connectionStates() const;
    std::vector<std::pair<RtcIceCandidate, RtcIceCandidate>> selectedPairs() const;
    std::vector<RtcDataChannelState> channelStates() const;
    std::vector<std::uint64_t> bufferedAmounts() const;
    std::vector<RtcDataBuffer> messages() const;
    std::size_t receivedBytes() const;

private:
    // Mutable because the const getters lock it too. It does not cover onCandidate, which
    // therefore has to be set before gathering starts.
    mutable std::mutex lock_;
    std::vector<RtcIceCandidate> candidates_;
    std::vector<std::shared_ptr<RtcDataChannel>> opened_;
    std::vector<RtcIceConnectionState> iceStates_;
    std::vector<RtcPeerConnectionState> connectionStates_;
    std::vector<std::pair<RtcIceCandidate, RtcIceCandidate>> selectedPairs_;
    std::vector<RtcDataChannelState> channelStates_;
    std::vector<std::uint64_t> bufferedAmounts_;
    std::vector<RtcDataBuffer> messages_;
    std::size_t receivedBytes_ = 0;
};

}  // namespace brimvale
