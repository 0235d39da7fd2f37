#pragma once

#include "platform/webrtc/rtc_peer_connection.h"

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

class GStreamerDataChannel;

// A peer connection over GStreamer's webrtcbin and libnice, data channels only. Reports and
// completions arrive on GStreamer's threads or on the backend thread (gstreamer_runtime.h).
class GStreamerPeerConnection final : public RtcPeerConnection,
                                      public std::enable_shared_from_this<GStreamerPeerConnection> {
public:
    // None when webrtcbin or its ICE agent cannot be made.
    static std::shared_ptr<GStreamerPeerConnection> make(const RtcConfiguration& configuration,
                                                         std::weak_ptr<RtcPeerConnectionDelegate> delegate);
    ~GStreamerPeerConnection() override;

    void offer(const RtcMediaConstraints& constraints, DescriptionCompletion completion) override;
    void answer(const RtcMediaConstraints& constraints, DescriptionCompletion completion) override;
    void setLocalDescription(const RtcSessionDescription& description, Completion completion) override;
    void setRemoteDescription(const RtcSessionDescription& description, Completion completion) override;
    void addIceCandidate(const RtcIceCandidate& candidate, Completion completion) override;
    std::shared_ptr<RtcDataChannel> dataChannel(const QString& label,
                                                const RtcDataChannelConfiguration& configuration) override;
    RtcConfiguration configuration() const override;
    bool setConfiguration(const RtcConfiguration& configuration) override;
    void statistics(std::function<void(const RtcStatisticsReport& report)> completion) override;
    void close() override;
    void setDelegate(std::weak_ptr<RtcPeerConnectionDelegate> delegate) override;

    struct Private {};
    GStreamerPeerConnection(Private, const RtcConfiguration& configuration,
                            std::weak_ptr<RtcPeerConnectionDelegate> delegate);

    // The stats of webrtcbin in the names and units WebRTC stacks report (exposed for tests).
    static RtcStatisticsReport convertStatistics(const GstStructure* stats);

private:
    bool build();
    void connect(gpointer instance, const char* signal, GCallback callback);
    void applyIceServers(const std::vector<RtcIceServer>& servers);
    void createDescription(bool offer, DescriptionCompletion completion);
    void setDescription(bool local, const RtcSessionDescription& description, Completion completion);
    std::shared_ptr<RtcPeerConnectionDelegate> delegate() const;
    bool isClosed() const;

    void onLocalCandidate(guint mlineIndex, const gchar* line);
    void onNiceComponentState(guint state);
    void onIceConnectionState(RtcIceConnectionState state);
    void addPathStatistics(RtcStatisticsReport& report) const;
    void onSelectedPair(const gchar* localFoundation, const gchar* remoteFoundation);
    void watchInactivity();
    void onSctpStreamPad(GstPad* pad);

    GstElement* pipeline_ = nullptr;
    GstElement* webrtc_ = nullptr;
    GObject* niceAgent_ = nullptr;

    mutable std::mutex lock_;
    RtcConfiguration configuration_;
    std::weak_ptr<RtcPeerConnectionDelegate> delegate_;
    std::vector<std::pair<gpointer, gulong>> handlers_;
    QStringList turnServersAdded_;
    // Media ids of the latest local description, by m-line.
    std::vector<QString> localMids_;
    // Candidate lines by foundation, to describe the pair ICE selects.
    std::map<QString, RtcIceCandidate> localCandidates_;
    std::map<QString, RtcIceCandidate> remoteCandidates_;
    std::optional<std::pair<RtcIceCandidate, RtcIceCandidate>> selectedPair_;
    std::vector<std::weak_ptr<RtcDataChannel>> channels_;
    // Channels the peer opened, adopted when webrtcbin prepares them and handed to the delegate
    // when it announces them: a peer may send at once, and messages must not find no listener.
    std::map<GstWebRTCDataChannel*, std::shared_ptr<GStreamerDataChannel>> preparedChannels_;
    RtcIceConnectionState iceState_ = RtcIceConnectionState::newState;
    // Bumped on every ICE state change, so a stale inactivity check knows it is stale.
    std::uint64_t iceStateGeneration_ = 0;
    bool closed_ = false;
};

}  // namespace brimvale
