// What the session does with each report of its peer connection. Reports arrive on the
// connection's threads; each one holds the session and moves to the main thread.
#include "link/internet/peer_connection_events.h"
#include "link/internet/webrtc_session.h"

#include "link/connection/tolm_connection.h"

namespace brimvale {

void WebRTCSession::didChangeSignalingState(RtcSignalingState state) {
    onMain([state](WebRTCSession& self) {
        self.recordEvent(QStringLiteral("rtc.signaling_state"),
                         {{QStringLiteral("value"), QString::number(static_cast<int>(state))}});
    });
}

void WebRTCSession::didChangeConnectionState(RtcPeerConnectionState state) {
    onMain([state](WebRTCSession& self) {
        self.recordEvent(QStringLiteral("rtc.peer_state"),
                         {{QStringLiteral("value"), QString::number(static_cast<int>(state))}});
        self.statistics_.request(self.pc_.get(), QStringLiteral("peer_state"));
    });
}

void WebRTCSession::didChangeIceGatheringState(RtcIceGatheringState state) {
    onMain([state](WebRTCSession& self) {
        if (self.closed_) {
            return;
        }
        qCInfo(lcInternetIce).noquote() << QStringLiteral("ICE gathering state=%1; %2")
                                               .arg(static_cast<int>(state))
                                               .arg(self.candidateSummary());
        self.recordEvent(QStringLiteral("rtc.gathering_state"),
                         {{QStringLiteral("value"), QString::number(static_cast<int>(state))}});
    });
}

void WebRTCSession::didChangeIceConnectionState(RtcIceConnectionState state) {
    onMain([state](WebRTCSession& self) {
        if (self.closed_) {
            return;
        }
        const int value = static_cast<int>(state);
        qCInfo(lcInternetIce).noquote()
            << QStringLiteral("ICE connection state=%1; %2").arg(value).arg(self.candidateSummary());
        self.recordEvent(QStringLiteral("rtc.ice_state"),
                         {{QStringLiteral("value"), QString::number(value)},
                          {QStringLiteral("candidates"), self.candidateSummary()}});
        self.statistics_.request(self.pc_.get(), QStringLiteral("ice_state"));
        if (state == RtcIceConnectionState::failed) {
            self.close(
                self.established_
                    ? QStringLiteral("The network connection was interrupted. Choose this computer from your "
                                     "account to reconnect.")
                    : self.connectFailureMessage());
        }
    });
}

void WebRTCSession::didGenerateIceCandidate(const RtcIceCandidate& candidate) {
    onMain([candidate](WebRTCSession& self) {
        if (self.closed_) {
            return;
        }
        const QString type = peer_connection_events::candidateType(candidate.sdp);
        ++self.localCandidateCounts_[type];
        qCInfo(lcInternetIce).noquote() << "Local candidate: type=" + type;
        self.recordEvent(QStringLiteral("rtc.local_candidate"), self.candidateFields(candidate.sdp));
        if (self.descriptionSent_) {
            self.sendLocalCandidate(candidate);
        } else if (self.localCandidates_.size() >= kHeldCandidateLimit) {
            self.recordEvent(QStringLiteral("rtc.local_candidate_buffer_full"));
        } else {
            self.localCandidates_.push_back(candidate);
        }
    });
}

void WebRTCSession::didFailToGatherIceCandidate(const RtcIceCandidateErrorEvent& event) {
    const QString server = ConnectionDiagnostics::serverDescription(event.url);
    onMain([event, server](WebRTCSession& self) {
        if (self.closed_) {
            return;
        }
        ++self.gatheringFailures_;
        qCCritical(lcInternetIce).noquote()
            << QStringLiteral("STUN/TURN address discovery failed: code=%1; %2")
                   .arg(event.errorCode)
                   .arg(self.candidateSummary());
        auto fields =
            ConnectionDiagnostics::addressFields(event.address, self.diagnosticID_, self.redactionKey());
        fields[QStringLiteral("server")] = server;
        fields[QStringLiteral("code")] = QString::number(event.errorCode);
        self.recordEvent(QStringLiteral("rtc.discovery_error"), fields);
    });
}

void WebRTCSession::didOpenDataChannel(std::shared_ptr<RtcDataChannel> channel) {
    onMain([channel](WebRTCSession& self) {
        if (self.closed_) {
            channel->close();
            return;
        }
        const QString label = channel->label();
        if (label == QLatin1String(kMainLabel) && !self.offerer_) {
            self.pipe_->attach(channel);
        } else if (label == QLatin1String(kAudioLabel) && !self.offerer_ &&
                   self.audioPipes_.size() < kAudioPipeLimit) {
            auto audioPipe = RTCDataPipe::make();
            audioPipe->attach(channel);
            self.addAudioPipe(audioPipe);
            if (self.onAudio) {
                self.onAudio(TolmConnection::make(audioPipe));
            }
        } else {
            channel->close();
        }
    });
}

void WebRTCSession::didChangeSelectedCandidatePair(const RtcIceCandidate& local,
                                                   const RtcIceCandidate& remote, int, const QString&) {
    onMain([local, remote](WebRTCSession& self) {
        if (self.closed_) {
            return;
        }
        qCInfo(lcInternetIce).noquote()
            << QStringLiteral("Selected candidate pair: %1/%2").arg(local.sdp, remote.sdp);
        self.recordEvent(QStringLiteral("rtc.selected_local_candidate"), self.candidateFields(local.sdp));
        self.recordEvent(QStringLiteral("rtc.selected_remote_candidate"), self.candidateFields(remote.sdp));
        self.statistics_.request(self.pc_.get(), QStringLiteral("selected_pair"));
        if (self.onRoute) {
            self.onRoute(peer_connection_events::routeText(local.sdp, remote.sdp));
        }
    });
}

}  // namespace brimvale
