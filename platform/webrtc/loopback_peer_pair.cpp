/*
 * Builds a connected pair of peer connections and returns it only once the data channel is open at
 * both ends. open() wires the candidates across, makes the channel, exchanges offer and answer
 * through the blocking helpers, then polls the channel states. A failure on the way returns null,
 * and destroying the partly built pair closes the connections it has.
 */
#include "platform/webrtc/loopback_peer_pair.h"

#include <future>
#include <thread>

namespace brimvale {
namespace {

// The completion shares ownership of the promise, so the promise outlives this call if set_value()
// is still returning when get() wakes the caller.
std::optional<RtcSessionDescription> describe(RtcPeerConnection& connection, bool offer) {
    auto made = std::make_shared<std::promise<std::optional<RtcSessionDescription>>>();
    const auto completion = [made](std::optional<RtcSessionDescription> description,
                                   std::optional<RtcError>) { made->set_value(description); };
    offer ? connection.offer({}, completion) : connection.answer({}, completion);
    return made->get_future().get();
}

// True means the completion carried no error.
bool apply(RtcPeerConnection& connection, const RtcSessionDescription& description, bool local) {
    auto done = std::make_shared<std::promise<bool>>();
    const auto completion = [done](std::optional<RtcError> error) { done->set_value(!error); };
    local ? connection.setLocalDescription(description, completion)
          : connection.setRemoteDescription(description, completion);
    return done->get_future().get();
}

void forwardCandidates(RecordingRtcPeer& from, const std::shared_ptr<RtcPeerConnection>& to) {
    from.onCandidate = [weak = std::weak_ptr(to)](const RtcIceCandidate& candidate) {
        if (auto peer = weak.lock()) {
            peer->addIceCandidate(candidate, [](std::optional<RtcError>) {});
        }
    };
}

}  // namespace

std::unique_ptr<LoopbackPeerPair> LoopbackPeerPair::open(const QString& label,
                                                         std::chrono::milliseconds timeout) {
    RtcConfiguration configuration;
    configuration.localAddresses = {QStringLiteral("127.0.0.1")};
    const auto factory = RtcPeerConnectionFactory::system();
    auto pair = std::make_unique<LoopbackPeerPair>();
    pair->offerer = factory->peerConnection(configuration, {}, pair->offererEvents);
    pair->answerer = factory->peerConnection(configuration, {}, pair->answererEvents);
    if (!pair->offerer || !pair->answerer) {
        return nullptr;
    }
    // Forwarding has to be set up before a local description is applied, because gathering starts
    // there and earlier candidates would not reach the other end.
    forwardCandidates(*pair->offererEvents, pair->answerer);
    forwardCandidates(*pair->answererEvents, pair->offerer);
    pair->offererChannel = pair->offerer->dataChannel(label, {});
    if (!pair->offererChannel) {
        return nullptr;
    }
    const auto offer = describe(*pair->offerer, true);
    if (!offer || !apply(*pair->offerer, *offer, true) || !apply(*pair->answerer, *offer, false)) {
        return nullptr;
    }
    const auto answer = describe(*pair->answerer, false);
    if (!answer || !apply(*pair->answerer, *answer, true) || !apply(*pair->offerer, *answer, false)) {
        return nullptr;
    }
    // The timeout counts from here, after both descriptions are applied. With a timeout of zero
    // the loop body does not run and the result is null.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto opened = pair->answererEvents->openedChannels();
        // The answerer can report the channel before it is open, so both states are checked. One
        // channel was made, hence front().
        if (!opened.empty() && opened.front()->readyState() == RtcDataChannelState::open &&
            pair->offererChannel->readyState() == RtcDataChannelState::open) {
            pair->answererChannel = opened.front();
            return pair;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

LoopbackPeerPair::~LoopbackPeerPair() {
    if (offerer) {
        offerer->close();
    }
    if (answerer) {
        answerer->close();
    }
}

}  // namespace brimvale
