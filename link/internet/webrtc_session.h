#pragma once

#include "foundation/diagnostics/connection_diagnostics.h"
#include "link/internet/connection_statistics.h"
#include "link/internet/internet_peer_session.h"
#include "link/internet/rtc_data_pipe.h"
#include "platform/webrtc/rtc_peer_connection.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcInternetIce)

// One peer-to-peer connection for one internet session: ICE configured from the service's
// servers (STUN always, TURN only when relay is allowed), the offer/answer exchange over the
// signalling callbacks, candidates held until their descriptions are in place, the pipe of the
// main data channel "brimvale" and of the audio channels "brimvale-audio", a connect deadline
// and a diagnostics event for every step.
//
// Threads: main thread only. The connection's reports and completions arrive on its threads and
// move to the main thread before they touch the session; they hold the session, so it lives
// until they have run.
class WebRTCSession final : public InternetPeerSession,
                            public RtcPeerConnectionDelegate,
                            public std::enable_shared_from_this<WebRTCSession> {
public:
    static constexpr const char* kMainLabel = "brimvale";
    static constexpr const char* kAudioLabel = "brimvale-audio";
    static constexpr int kIceInactiveTimeoutWhileConnecting = 60000;
    static constexpr std::size_t kHeldCandidateLimit = 128;
    static constexpr std::size_t kAudioPipeLimit = 4;

    struct Options {
        std::shared_ptr<RtcPeerConnectionFactory> factory;
        // The addresses to gather on; empty is every interface but loopback.
        QStringList localAddresses;
        std::chrono::milliseconds connectDeadline{std::chrono::seconds(60)};
        std::chrono::milliseconds statisticsPeriod{std::chrono::seconds(5)};
    };

    static std::shared_ptr<WebRTCSession> make(const Configuration& configuration,
                                               ConnectionDiagnostics& diagnostics, Options options);
    // Makes the internet service's peer sessions: each one recorded by `diagnostics`, which must
    // outlive every session made (the process's shared recorder does).
    static InternetPeerSessionFactory factory(ConnectionDiagnostics& diagnostics, Options options);
    // Whether sessions made with these options have an address of this computer to offer the
    // peer: one of the addresses given, or, gathering everywhere, an interface that is up and has
    // an address other than loopback. Without one no candidate could ever reach the peer. Read
    // at each call, since networks come and go.
    static std::function<bool()> addressCheck(Options options);
    ~WebRTCSession() override;

    // InternetPeerSession.
    std::shared_ptr<TolmByteTransport> mainPipe() override { return pipe_; }
    void start() override;
    void handleRemoteSignal(const QString& kind, const nlohmann::json& payload) override;
    void updateIceServers(const nlohmann::json& iceServers) override;
    void close(const std::optional<QString>& reason) override;
    bool closed() const override { return closed_; }
    bool established() const override { return established_; }
    std::shared_ptr<TolmByteTransport> openAudioPipe() override;

    void addAudioPipe(const std::shared_ptr<RTCDataPipe>& audioPipe);
    QString candidateSummary() const;
    QString connectFailureMessage() const;
    int statisticsSequence() const { return statistics_.sequence(); }
    std::size_t audioPipeCount() const { return audioPipes_.size(); }
    RtcPeerConnection* peerConnection() const { return pc_.get(); }

    // Peer-connection reports; any thread.
    void didChangeSignalingState(RtcSignalingState state) override;
    void didChangeConnectionState(RtcPeerConnectionState state) override;
    void didChangeIceGatheringState(RtcIceGatheringState state) override;
    void didChangeIceConnectionState(RtcIceConnectionState state) override;
    void didGenerateIceCandidate(const RtcIceCandidate& candidate) override;
    void didFailToGatherIceCandidate(const RtcIceCandidateErrorEvent& event) override;
    void didOpenDataChannel(std::shared_ptr<RtcDataChannel> channel) override;
    void didChangeSelectedCandidatePair(const RtcIceCandidate& local, const RtcIceCandidate& remote,
                                        int lastReceivedMs, const QString& reason) override;

    struct Private {};
    WebRTCSession(Private, const Configuration& configuration, ConnectionDiagnostics& diagnostics,
                  Options options);

private:
    void create(const nlohmann::json& iceServers);
    void hookMainPipe();
    void makeDescription(bool offer, bool iceRestart);
    void sendLocalCandidate(const RtcIceCandidate& candidate);
    void applyRemoteCandidate(const RtcIceCandidate& candidate);
    void remoteCandidateAdded(const std::optional<RtcError>& error,
                              const ConnectionDiagnostics::Fields& fields);
    void mainChannelOpened();
    void deadlinePassed();
    void recordEvent(const QString& name, ConnectionDiagnostics::Fields fields = {});
    void recordIceServers(const std::vector<RtcIceServer>& servers);
    ConnectionDiagnostics::Fields candidateFields(const QString& line) const;
    RedactionKey redactionKey() const;
    ConnectionDiagnostics::Fields errorFields(const std::optional<RtcError>& error) const;
    std::vector<RtcIceServer> makeIceServers(const nlohmann::json& entries, bool relay) const;
    // Runs fn on the main thread with the session held.
    void onMain(std::function<void(WebRTCSession&)> fn);

    QPointer<ConnectionDiagnostics> diagnostics_;
    const Options options_;
    const bool offerer_;
    const bool allowRelay_;
    const QString diagnosticID_;

    std::map<QString, int> localCandidateCounts_;
    std::map<QString, int> remoteCandidateCounts_;
    int gatheringFailures_ = 0;
    const std::shared_ptr<RTCDataPipe> pipe_ = RTCDataPipe::make();
    std::shared_ptr<RtcPeerConnection> pc_;
    std::vector<std::shared_ptr<RTCDataPipe>> audioPipes_;
    bool remoteSet_ = false;
    bool closed_ = false;
    bool established_ = false;
    std::vector<RtcIceCandidate> candidates_;
    std::vector<RtcIceCandidate> localCandidates_;
    bool descriptionSent_ = false;
    std::unique_ptr<QTimer> deadline_;
    std::unique_ptr<QTimer> statisticsTimer_;
    std::optional<int> connectedIceInactiveTimeout_;
    ConnectionStatistics statistics_;
};

}  // namespace brimvale
