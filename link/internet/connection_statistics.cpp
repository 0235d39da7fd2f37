/*
 * Turns a peer connection's statistics report into diagnostics events. A request stamps a context
 * with the current recording and a sequence number, the connection replies through a callback, and
 * the reply hops to the main thread, where it is checked against the recording, filtered, sorted,
 * capped and written. The context carries all that the reply needs, so the requesting object may
 * be gone by then.
 */
#include "link/internet/connection_statistics.h"

#include "platform/dispatch/main_thread.h"

#include <algorithm>

namespace brimvale {
namespace {

// Must equal the number of strings in rankOf's table, because the loop there uses it as its bound.
constexpr int kUnranked = 6;

int rankOf(const QString& type) {
    static const char* const ranked[] = {"transport",       "data-channel",     "sctp-transport",
                                         "local-candidate", "remote-candidate", "candidate-pair"};
    for (int rank = 0; rank < kUnranked; ++rank) {
        if (type == QLatin1String(ranked[rank])) {
            return rank;
        }
    }
    return kUnranked;
}

std::optional<QString> currentRecordingId(const ConnectionDiagnostics& recorder) {
    if (!recorder.isRecording() || !recorder.recording()) {
        return std::nullopt;
    }
    return recorder.recording()->id;
}

}  // namespace

ConnectionStatistics::ConnectionStatistics(ConnectionDiagnostics& recorder, QString sessionId, QString role)
    : recorder_(&recorder), sessionId_(std::move(sessionId)), role_(std::move(role)) {}

void ConnectionStatistics::request(RtcPeerConnection* connection, const QString& reason) {
    if (!recorder_ || !recorder_->isRecording() || !connection) {
        return;
    }
    // Counted only after the guards, so the first request sent carries 1 and skipped ones leave no
    // gap.
    ++sequence_;
    Context context{recorder_, currentRecordingId(*recorder_), sessionId_, sequence_, reason, role_};
    // The lambdas copy the context and the report instead of capturing this or a reference, since
    // both must last until the main thread runs the inner one.
    connection->statistics([context](const RtcStatisticsReport& report) {
        runOnMain([context, report] { recordSnapshot(report, context); });
    });
}

bool ConnectionStatistics::order(const RtcStatistics& a, const RtcStatistics& b,
                                 const std::set<QString>& selected) {
    const bool aSelected = selected.count(a.id) > 0;
    const bool bSelected = selected.count(b.id) > 0;
    if (aSelected != bSelected) {
        return aSelected;
    }
    // recordSnapshot leaves out unranked types before sorting, so there two different types have
    // different ranks.
    if (a.type != b.type) {
        return rankOf(a.type) < rankOf(b.type);
    }
    return a.id < b.id;
}

void ConnectionStatistics::recordSnapshot(const RtcStatisticsReport& report, const Context& context) {
    // The QPointer turns null if the recorder was destroyed while the request was under way.
    if (!context.recorder) {
        return;
    }
    ConnectionDiagnostics& recorder = *context.recorder;
    if (currentRecordingId(recorder) != context.recordingId) {
        return;
    }
    // A set, because several transports may name the same pair, which then counts once.
    std::set<QString> selected;
    std::vector<const RtcStatistics*> entries;
    for (const auto& [key, entry] : report.statistics) {
        if (entry.type == QLatin1String("transport")) {
            const auto found = entry.values.find(QStringLiteral("selectedCandidatePairId"));
            // toString would also turn a number such as 7 into text, so the type is checked first.
            if (found != entry.values.end() && found->second.typeId() == QMetaType::QString) {
                selected.insert(found->second.toString());
            }
        }
        if (rankOf(entry.type) < kUnranked) {
            entries.push_back(&entry);
        }
    }
    std::sort(entries.begin(), entries.end(), [&selected](const RtcStatistics* a, const RtcStatistics* b) {
        return order(*a, *b, selected);
    });

    const QString sequence = QString::number(context.sequence);
    recorder.record(QStringLiteral("rtc.stats_snapshot"), context.sessionId,
                    {{QStringLiteral("sequence"), sequence},
                     {QStringLiteral("reason"), context.reason},
                     {QStringLiteral("role"), context.role},
                     {QStringLiteral("reports"), QString::number(entries.size())},
                     {QStringLiteral("truncated"),
                      entries.size() > kEntryLimit ? QStringLiteral("true") : QStringLiteral("false")},
                     {QStringLiteral("selectedPairs"), QString::number(selected.size())}});

    const RedactionKey key = recorder.redactionKey();
    // With 300 entries the snapshot says 300 and truncated, and at most 256 are written. Sorting
    // beforehand keeps the selected pair inside the cut, although candidate pairs rank last.
    const std::size_t count = std::min(entries.size(), std::size_t{kEntryLimit});
    for (std::size_t index = 0; index < count; ++index) {
        const RtcStatistics& entry = *entries[index];
        QVariantMap values;
        for (const auto& [name, value] : entry.values) {
            values.insert(name, value);
        }
        auto fields =
            ConnectionDiagnostics::statisticsFields(entry.id, entry.type, values, context.sessionId, key);
        // An entry without fields is skipped, yet it still counts in "reports" and towards the
        // limit.
        if (!fields) {
            continue;
        }
        (*fields)[QStringLiteral("sequence")] = sequence;
        (*fields)[QStringLiteral("role")] = context.role;
        if (entry.type == QLatin1String("candidate-pair")) {
            (*fields)[QStringLiteral("selectedByTransport")] =
                selected.count(entry.id) ? QStringLiteral("true") : QStringLiteral("false");
        }
        recorder.record(QStringLiteral("rtc.stats"), context.sessionId, *fields);
    }
}

}  // namespace brimvale
