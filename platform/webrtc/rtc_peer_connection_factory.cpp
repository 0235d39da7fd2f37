#include "platform/webrtc/gstreamer_peer_connection.h"
#include "platform/webrtc/rtc_peer_connection.h"

namespace brimvale {
namespace {

class GStreamerPeerConnectionFactory final : public RtcPeerConnectionFactory {
public:
    // webrtcbin has no constraints at creation; the only one used (an ICE restart) belongs to
    // offers.
    std::shared_ptr<RtcPeerConnection> peerConnection(
        const RtcConfiguration& configuration, const RtcMediaConstraints&,
        std::weak_ptr<RtcPeerConnectionDelegate> delegate) override {
        return GStreamerPeerConnection::make(configuration, std::move(delegate));
    }
};

}  // namespace

std::shared_ptr<RtcPeerConnectionFactory> RtcPeerConnectionFactory::system() {
    static const auto factory = std::make_shared<GStreamerPeerConnectionFactory>();
    return factory;
}

}  // namespace brimvale
