#pragma once

#include "platform/webrtc/fake_data_channel.h"
#include "platform/webrtc/rtc_peer_connection.h"

#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

class SerialQueue;

// A peer connection in memory. Connections made by one FakePeerConnectionFactory are paired in
// the order they are made (first with second, third with fourth, ...). Once both of a pair
// have their local and remote descriptions, they connect: ICE and the connection report
// connected, the pair is selected, the offerer's channels appear on the answerer through
// didOpenDataChannel and both ends open. Completions and reports run on the fake's own queue.
class FakePeerConnection final : public RtcPeerConnection,
                                 public std::enable_shared_from_this<FakePeerConnection> {
public:
    struct Private {};
    FakePeerConnection(Private, const RtcConfiguration& configuration,
                       std::weak_ptr<RtcPeerConnectionDelegate> delegate, std::shared_ptr<SerialQueue> queue);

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

    // Test controls and observations.
    std::shared_ptr<RtcPeerConnectionDelegate> delegate() const;
    void failNextDescription(bool fail);
    void failNextLocalDescription(bool fail);
    void failNextRemoteDescription(bool fail);
    void refuseConfiguration(bool refuse);
    void setStatisticsReport(const RtcStatisticsReport& report);
    int statisticsRequests() const;
    bool isClosed() const;
    std::vector<RtcMediaConstraints> offerConstraints() const;
    std::vector<RtcIceCandidate> addedCandidates() const;
    std::vector<std::shared_ptr<FakeDataChannel>> channels() const;
    // Runs fn on the fake's queue, where its reports run.
    void onQueue(std::function<void()> fn) const;

    void pairWith(const std::shared_ptr<FakePeerConnection>& peer);

private:
    void connectIfReady();
    void openRemoteChannel(const std::shared_ptr<FakeDataChannel>& local);

    const std::shared_ptr<SerialQueue> queue_;
    mutable std::mutex lock_;
    RtcConfiguration configuration_;
    std::weak_ptr<RtcPeerConnectionDelegate> delegate_;
    std::weak_ptr<FakePeerConnection> peer_;
    std::vector<std::shared_ptr<FakeDataChannel>> channels_;
    std::vector<RtcMediaConstraints> offerConstraints_;
    std::vector<RtcIceCandidate> addedCandidates_;
    RtcStatisticsReport statisticsReport_;
    int statisticsRequests_ = 0;
    int descriptionsMade_ = 0;
    bool localSet_ = false;
    bool remoteSet_ = false;
    bool offerer_ = false;
    bool connected_ = false;
    bool closed_ = false;
    bool failDescription_ = false;
    bool failLocal_ = false;
    bool failRemote_ = false;
    bool refuseConfiguration_ = false;
};

class FakePeerConnectionFactory final : public RtcPeerConnectionFactory {
public:
    FakePeerConnectionFactory();

    std::shared_ptr<RtcPeerConnection> peerConnection(
        const RtcConfiguration& configuration, const RtcMediaConstraints& constraints,
        std::weak_ptr<RtcPeerConnectionDelegate> delegate) override;

    // The next peerConnection() call gives none.
    void failNextCreation();
    std::vector<std::shared_ptr<FakePeerConnection>> connections() const;

private:
    const std::shared_ptr<SerialQueue> queue_;
    mutable std::mutex lock_;
    bool failNext_ = false;
    std::vector<std::shared_ptr<FakePeerConnection>> connections_;
};

}  // namespace brimvale
