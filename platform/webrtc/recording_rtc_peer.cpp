/*
 * Appends the reports of a connection and its channels to vectors under one mutex, and hands out
 * copies of them. Reports arrive on backend threads while a test or tool polls from its own, so a
 * caller works on a snapshot that later reports do not change. Two getters called in a row may
 * reflect different moments.
 */
#include "platform/webrtc/recording_rtc_peer.h"

namespace brimvale {

void RecordingRtcPeer::didChangeSignalingState(RtcSignalingState) {}

void RecordingRtcPeer::didChangeConnectionState(RtcPeerConnectionState state) {
    const std::scoped_lock guard(lock_);
    connectionStates_.push_back(state);
}

void RecordingRtcPeer::didChangeIceGatheringState(RtcIceGatheringState) {}

void RecordingRtcPeer::didChangeIceConnectionState(RtcIceConnectionState state) {
    const std::scoped_lock guard(lock_);
    iceStates_.push_back(state);
}

// The candidate is stored first, so a hook that calls candidates() finds it there. The hook runs
// after the lock is released, because the mutex is not recursive and such a call would otherwise
// deadlock.
void RecordingRtcPeer::didGenerateIceCandidate(const RtcIceCandidate& candidate) {
    {
        const std::scoped_lock guard(lock_);
        candidates_.push_back(candidate);
    }
    if (onCandidate) {
        onCandidate(candidate);
    }
}

void RecordingRtcPeer::didFailToGatherIceCandidate(const RtcIceCandidateErrorEvent&) {}

// Keeps a strong reference, so an opened channel lives at least as long as this recorder.
void RecordingRtcPeer::didOpenDataChannel(std::shared_ptr<RtcDataChannel> channel) {
    {
        const std::scoped_lock guard(lock_);
        opened_.push_back(channel);
    }
}

void RecordingRtcPeer::didChangeSelectedCandidatePair(const RtcIceCandidate& local,
                                                      const RtcIceCandidate& remote, int, const QString&) {
    const std::scoped_lock guard(lock_);
    selectedPairs_.emplace_back(local, remote);
}

void RecordingRtcPeer::dataChannelDidChangeState(RtcDataChannel& channel) {
    // Read before locking, so the channel is not called while lock_ is held.
    const RtcDataChannelState state = channel.readyState();
    const std::scoped_lock guard(lock_);
    channelStates_.push_back(state);
}

void RecordingRtcPeer::dataChannelDidChangeBufferedAmount(RtcDataChannel&, std::uint64_t amount) {
    const std::scoped_lock guard(lock_);
    bufferedAmounts_.push_back(amount);
}

void RecordingRtcPeer::dataChannelDidReceiveMessage(RtcDataChannel&, const RtcDataBuffer& buffer) {
    const std::scoped_lock guard(lock_);
    // The total and the message list change under the same lock, so once receivedBytes() shows a
    // message's bytes, messages() contains it too.
    receivedBytes_ += static_cast<std::size_t>(buffer.data.size());
    messages_.push_back(buffer);
}

std::vector<RtcIceCandidate> RecordingRtcPeer::candidates() const {
    const std::scoped_lock guard(lock_);
    return candidates_;
}

std::vector<std::shared_ptr<RtcDataChannel>> RecordingRtcPeer::openedChannels() const {
    const std::scoped_lock guard(lock_);
    return opened_;
}

std::vector<RtcIceConnectionState> RecordingRtcPeer::iceStates() const {
    const std::scoped_lock guard(lock_);
    return iceStates_;
}

std::vector<RtcPeerConnectionState> RecordingRtcPeer::connectionStates() const {
    const std::scoped_lock guard(lock_);
    return connectionStates_;
}

std::vector<std::pair<RtcIceCandidate, RtcIceCandidate>> RecordingRtcPeer::selectedPairs() const {
    const std::scoped_lock guard(lock_);
    return selectedPairs_;
}

std::vector<RtcDataChannelState> RecordingRtcPeer::channelStates() const {
    const std::scoped_lock guard(lock_);
    return channelStates_;
}

std::vector<std::uint64_t> RecordingRtcPeer::bufferedAmounts() const {
    const std::scoped_lock guard(lock_);
    return bufferedAmounts_;
}

std::vector<RtcDataBuffer> RecordingRtcPeer::messages() const {
    const std::scoped_lock guard(lock_);
    return messages_;
}

std::size_t RecordingRtcPeer::receivedBytes() const {
    const std::scoped_lock guard(lock_);
    return receivedBytes_;
}

}  // namespace brimvale
