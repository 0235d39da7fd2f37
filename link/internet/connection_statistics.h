#pragma once

#include "foundation/diagnostics/connection_diagnostics.h"
#include "platform/webrtc/rtc_peer_connection.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <set>

namespace brimvale {

// Snapshots of a peer connection's statistics, recorded as diagnostics events while a
// recording runs, and nothing at all otherwise. One per peer session; main thread only.
class ConnectionStatistics {
public:
    static constexpr int kEntryLimit = 256;

    // What a request carries to its reply; the reply needs nothing of the session.
    struct Context {
        QPointer<ConnectionDiagnostics> recorder;
        std::optional<QString> recordingId;
        QString sessionId;
        int sequence = 0;
        QString reason;
        QString role;
    };

    ConnectionStatistics(ConnectionDiagnostics& recorder, QString sessionId, QString role);

    // Asks the connection for a snapshot when a recording runs and the connection exists; the
    // reply is recorded on the main thread under the recording of this moment.
    void request(RtcPeerConnection* connection, const QString& reason);
    // Requests actually sent so far.
    int sequence() const { return sequence_; }

    // "rtc.stats_snapshot", then "rtc.stats" for at most kEntryLimit entries of the six recorded
    // types, selected pairs first. Dropped when another recording (or none) runs now.
    static void recordSnapshot(const RtcStatisticsReport& report, const Context& context);
    // True when `a` goes before `b`: selected pairs, then by type rank, then by id.
    static bool order(const RtcStatistics& a, const RtcStatistics& b, const std::set<QString>& selected);

private:
    QPointer<ConnectionDiagnostics> recorder_;
    const QString sessionId_;
    const QString role_;
    int sequence_ = 0;
};

}  // namespace brimvale
