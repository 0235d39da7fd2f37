/*
 * Drives ConnectionStatistics through a fake peer connection and reads the outcome back from a
 * real ConnectionDiagnostics recorder. A typical test sets the report the fake will give, starts a
 * recording, sends a request, lets the reply settle and then inspects the recorded events.
 * Settling before inspecting is essential, because the reply arrives by way of the main thread's
 * event loop. The ordering rule is also tested directly, without a connection.
 */
#include "link/internet/connection_statistics.h"

#include "platform/webrtc/fake_peer_connection.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

const QString kSession = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");

// Holds copies of an event's name and fields, so a test can keep them apart from the recorder.
struct Recorded {
    QString name;
    ConnectionDiagnostics::Fields fields;
};

// The default prefix takes in both "rtc.stats_snapshot" and "rtc.stats" and leaves out other
// events. Without a recording the result is empty, the same as for a recording with no match.
std::vector<Recorded> events(const ConnectionDiagnostics& recorder,
                             const QString& prefix = QStringLiteral("rtc.stats")) {
    std::vector<Recorded> found;
    if (!recorder.recording()) {
        return found;
    }
    for (const auto& event : recorder.recording()->events) {
        if (event.name.startsWith(prefix)) {
            found.push_back({event.name, event.fields});
        }
    }
    return found;
}

RtcStatistics entry(const QString& id, const char* type, std::map<QString, QVariant> values = {}) {
    return RtcStatistics{id, QString::fromLatin1(type), std::move(values)};
}

// Entries are keyed by id, so a repeated id would replace the earlier entry; tests have to give
// distinct ones.
RtcStatisticsReport reportOf(const std::vector<RtcStatistics>& entries) {
    RtcStatisticsReport report;
    for (const auto& statistic : entries) {
        report.statistics[statistic.id] = statistic;
    }
    return report;
}

// Members are initialised in the order written: the factory has to precede the connection it
// makes, and the recorder the statistics that point to it.
struct Fixture {
    ConnectionDiagnostics recorder{std::nullopt};
    FakePeerConnectionFactory factory;
    std::shared_ptr<FakePeerConnection> connection =
        std::static_pointer_cast<FakePeerConnection>(factory.peerConnection({}, {}, {}));
    ConnectionStatistics statistics{recorder, kSession, QStringLiteral("controller")};

    // The reply has hopped to the main thread and been recorded (or dropped).
    void settle() {
        std::atomic<bool> done{false};
        // Sends a marker along the reply's route, through the connection's queue and then the main
        // event loop, so that it arrives behind the reply. The marker refers to the local done,
        // which therefore has to outlive it.
        connection->onQueue([&done] { runOnMainForTest(done); });
        waitUntil([&done] { return done.load(); });
    }

    static void runOnMainForTest(std::atomic<bool>& done);
};

void Fixture::runOnMainForTest(std::atomic<bool>& done) {
    // A queued call runs only when the event loop reaches it, even if this is called on the main
    // thread, so it cannot overtake events already waiting there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&done] { done = true; }, Qt::QueuedConnection);
}

TEST(ConnectionStatistics, AsksForNothingOutsideARecording) {
    Fixture fixture;
    fixture.statistics.request(fixture.connection.get(), QStringLiteral("periodic"));
    EXPECT_EQ(fixture.connection->statisticsRequests(), 0);
    // A refused request uses up no number, which is why the first one inside the recording below
    // is expected to carry 1.
    EXPECT_EQ(fixture.statistics.sequence(), 0);

    fixture.recorder.start();
    fixture.statistics.request(fixture.connection.get(), QStringLiteral("periodic"));
    fixture.settle();
    EXPECT_EQ(fixture.connection->statisticsRequests(), 1);
    const auto recorded = events(fixture.recorder);
    // No report was set on the fake, so there are no entries; the snapshot event is still written,
    // on its own.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, QStringLiteral("rtc.stats_snapshot"));
    EXPECT_EQ(recorded[0].fields.at(QStringLiteral("sequence")), QStringLiteral("1"));
    EXPECT_EQ(recorded[0].fields.at(QStringLiteral("reason")), QStringLiteral("periodic"));
    EXPECT_EQ(recorded[0].fields.at(QStringLiteral("role")), QStringLiteral("controller"));
    EXPECT_EQ(recorded[0].fields.at(QStringLiteral("reports")), QStringLiteral("0"));

    // The recording is still running here, so it is the null connection alone that stops the
    // request.
    fixture.statistics.request(nullptr, QStringLiteral("closing"));
    EXPECT_EQ(fixture.statistics.sequence(), 1) << "no connection, no request";
}

TEST(ConnectionStatistics, DropsAReplyWhoseRecordingEndedOrWasReplaced) {
    // With false, no recording runs when the reply lands; with true, a new one runs under another
    // id. The first checks the empty id against the one in the context, the second checks two
    // different ids.
    for (const bool restart : {false, true}) {
        Fixture fixture;
        fixture.connection->setStatisticsReport(reportOf({entry(QStringLiteral("T1"), "transport")}));
        fixture.recorder.start();
        fixture.statistics.request(fixture.connection.get(), QStringLiteral("ice_state"));
        // Stopping before settle makes the reply meet a recorder whose state has changed since the
        // request.
        fixture.recorder.stop();
        if (restart) {
            fixture.recorder.start();
        }
        fixture.settle();
        EXPECT_TRUE(events(fixture.recorder).empty()) << restart;
    }
}

TEST(ConnectionStatistics, RecordsAtMost256EntriesAndSaysWhenItCut) {
    // 256 sits exactly on the limit and must not be reported as cut, while 300 goes past it.
    for (const int count : {256, 300}) {
        std::vector<RtcStatistics> entries;
        for (int i = 0; i < count; ++i) {
            // Padding to three digits gives C000, C001 and so on, so that text order equals the
            // order of creation.
            entries.push_back(entry(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), "local-candidate",
                                    {{QStringLiteral("candidateType"), QStringLiteral("host")}}));
        }
        // Neither of these two types has a rank, so "reports" must stay at 256 or 300 and not rise
        // by two.
        entries.push_back(entry(QStringLiteral("cert"), "certificate"));
        entries.push_back(entry(QStringLiteral("in"), "inbound-rtp"));
        // A new fixture in both rounds restarts the sequence, so the entries carry "1" each time.
        Fixture fixture;
        fixture.connection->setStatisticsReport(reportOf(entries));
        fixture.recorder.start();
        fixture.statistics.request(fixture.connection.get(), QStringLiteral("periodic"));
        fixture.settle();
        const auto recorded = events(fixture.recorder);
        // One snapshot event plus 256 entries, in both rounds.
        ASSERT_EQ(recorded.size(), 257u) << count;
        EXPECT_EQ(recorded[0].fields.at(QStringLiteral("reports")), QString::number(count));
        EXPECT_EQ(recorded[0].fields.at(QStringLiteral("truncated")),
                  count > 256 ? QStringLiteral("true") : QStringLiteral("false"));
        for (std::size_t i = 1; i < recorded.size(); ++i) {
            EXPECT_EQ(recorded[i].name, QStringLiteral("rtc.stats"));
            EXPECT_EQ(recorded[i].fields.at(QStringLiteral("sequence")), QStringLiteral("1"));
            EXPECT_EQ(recorded[i].fields.at(QStringLiteral("type")), QStringLiteral("local-candidate"));
        }
    }
}

TEST(ConnectionStatistics, PutsTheSelectedPairFirstThenEachTypeByRankAndId) {
    // T1 and T2 both name this pair, yet selectedPairs must be 1.
    const QVariant pairId = QStringLiteral("CP-b");
    Fixture fixture;
    fixture.connection->setStatisticsReport(reportOf({
        entry(QStringLiteral("CP-a"), "candidate-pair"),
        entry(QStringLiteral("CP-b"), "candidate-pair"),
        entry(QStringLiteral("R1"), "remote-candidate"),
        entry(QStringLiteral("L1"), "local-candidate"),
        entry(QStringLiteral("S1"), "sctp-transport"),
        entry(QStringLiteral("D1"), "data-channel"),
        entry(QStringLiteral("T2"), "transport", {{QStringLiteral("selectedCandidatePairId"), pairId}}),
        entry(QStringLiteral("T1"), "transport", {{QStringLiteral("selectedCandidatePairId"), pairId}}),
        // A number under the key names no pair.
        entry(QStringLiteral("T3"), "transport", {{QStringLiteral("selectedCandidatePairId"), 7}}),
    }));
    fixture.recorder.start();
    fixture.statistics.request(fixture.connection.get(), QStringLiteral("selected_pair"));
    fixture.settle();
    const auto recorded = events(fixture.recorder);
    // One snapshot event plus the nine entries, all of which have a recorded type.
    ASSERT_EQ(recorded.size(), 10u);
    EXPECT_EQ(recorded[0].fields.at(QStringLiteral("selectedPairs")), QStringLiteral("1"));
    std::vector<QString> types;
    for (std::size_t i = 1; i < recorded.size(); ++i) {
        types.push_back(recorded[i].fields.at(QStringLiteral("type")));
    }
    // CP-b leads because it is selected. The rest go by type rank, which leaves CP-a at the very
    // end although its id sorts before the others of its type.
    EXPECT_EQ(types,
              (std::vector<QString>{QStringLiteral("candidate-pair"), QStringLiteral("transport"),
                                    QStringLiteral("transport"), QStringLiteral("transport"),
                                    QStringLiteral("data-channel"), QStringLiteral("sctp-transport"),
                                    QStringLiteral("local-candidate"), QStringLiteral("remote-candidate"),
                                    QStringLiteral("candidate-pair")}));
    // Index 1 is CP-b and index 9 is CP-a. Index 2 is a transport, which must not get the field at
    // all, not even as "false".
    EXPECT_EQ(recorded[1].fields.at(QStringLiteral("selectedByTransport")), QStringLiteral("true"));
    EXPECT_EQ(recorded[9].fields.at(QStringLiteral("selectedByTransport")), QStringLiteral("false"));
    EXPECT_EQ(recorded[2].fields.count(QStringLiteral("selectedByTransport")), 0u);
}

TEST(ConnectionStatistics, OrdersBySelectionThenRankThenId) {
    const std::set<QString> selected{QStringLiteral("z")};
    struct Case {
        RtcStatistics a;
        RtcStatistics b;
        bool aFirst;
    };
    // The first two cases swap the same entries: selection beats the better rank of a transport.
    // The fourth shows that an unranked type goes last despite its smaller id. The final one
    // compares equal entries, which must give false because std::sort needs a strict order.
    const Case cases[] = {
        {entry(QStringLiteral("z"), "candidate-pair"), entry(QStringLiteral("a"), "transport"), true},
        {entry(QStringLiteral("a"), "transport"), entry(QStringLiteral("z"), "candidate-pair"), false},
        {entry(QStringLiteral("b"), "transport"), entry(QStringLiteral("a"), "data-channel"), true},
        {entry(QStringLiteral("a"), "codec"), entry(QStringLiteral("b"), "candidate-pair"), false},
        {entry(QStringLiteral("a"), "transport"), entry(QStringLiteral("b"), "transport"), true},
        {entry(QStringLiteral("a"), "transport"), entry(QStringLiteral("a"), "transport"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionStatistics::order(c.a, c.b, selected), c.aFirst)
            << c.a.id.toStdString() << " " << c.b.id.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
