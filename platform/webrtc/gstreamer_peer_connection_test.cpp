/*
 * Runs GStreamer peer connections end to end: two of them in the test process negotiate over
 * loopback, then the tests check messages, candidates, statistics and closing. LoopbackPair
 * negotiates in its constructor through describe() and apply(), which turn asynchronous
 * completions into blocking calls. RecordingRtcPeer delegates collect what the backend reports,
 * and the tests poll those records with waitUntil before asserting. A failed setup can leave
 * answererChannel null, so tests that use the pair assert it first.
 */
#include "platform/webrtc/gstreamer_peer_connection.h"

#include "platform/webrtc/recording_rtc_peer.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <future>

namespace brimvale {
namespace {

using testing::waitUntil;

RtcConfiguration loopbackOnly() {
    RtcConfiguration configuration;
    configuration.localAddresses = {QStringLiteral("127.0.0.1")};
    return configuration;
}

// Blocks until the completion has run, so it must not be called on the thread that runs
// completions. A failure is recorded and an empty description returned, which lets the caller go
// on without a null check.
RtcSessionDescription describe(RtcPeerConnection& connection, bool offer) {
    std::promise<std::optional<RtcSessionDescription>> made;
    const auto completion = [&made](std::optional<RtcSessionDescription> description,
                                    std::optional<RtcError>) { made.set_value(description); };
    if (offer) {
        connection.offer({}, completion);
    } else {
        connection.answer({}, completion);
    }
    auto description = made.get_future().get();
    EXPECT_TRUE(description.has_value());
    return description.value_or(RtcSessionDescription{});
}

// Returns the error itself, so an empty result means success: callers use EXPECT_FALSE for a
// description that should be accepted and EXPECT_TRUE for one that should be refused.
std::optional<RtcError> apply(RtcPeerConnection& connection, const RtcSessionDescription& description,
                              bool local) {
    std::promise<std::optional<RtcError>> done;
    const auto completion = [&done](std::optional<RtcError> error) { done.set_value(error); };
    if (local) {
        connection.setLocalDescription(description, completion);
    } else {
        connection.setRemoteDescription(description, completion);
    }
    return done.get_future().get();
}

// Two connections in this process joined over 127.0.0.1, with a channel "brimvale" the first
// one opened.
struct LoopbackPair {
    std::shared_ptr<RecordingRtcPeer> offererEvents = std::make_shared<RecordingRtcPeer>();
    std::shared_ptr<RecordingRtcPeer> answererEvents = std::make_shared<RecordingRtcPeer>();
    std::shared_ptr<GStreamerPeerConnection> offerer;
    std::shared_ptr<GStreamerPeerConnection> answerer;
    std::shared_ptr<RtcDataChannel> offererChannel;
    std::shared_ptr<RtcDataChannel> answererChannel;

    // Failures are recorded with ADD_FAILURE and EXPECT because gtest's ASSERT macros cannot be
    // used in a constructor. After an early return the object still counts as constructed, so its
    // destructor runs and closes what was made.
    LoopbackPair() {
        offerer = GStreamerPeerConnection::make(loopbackOnly(), offererEvents);
        answerer = GStreamerPeerConnection::make(loopbackOnly(), answererEvents);
        if (!offerer || !answerer) {
            ADD_FAILURE() << "no peer connection";
            return;
        }
        // Candidates go across as they come; webrtcbin keeps those that precede the
        // description.
        offererEvents->onCandidate = [weak = std::weak_ptr(answerer)](const RtcIceCandidate& candidate) {
            // The lock fails once the connection is gone, and a late candidate is then dropped. A
            // strong capture would let the recorder keep the peer alive.
            if (auto peer = weak.lock()) {
                peer->addIceCandidate(candidate, [](std::optional<RtcError>) {});
            }
        };
        // Both hooks are in place before a local description is applied, because that step starts
        // gathering and a candidate reported without a hook would be recorded but not passed on.
        answererEvents->onCandidate = [weak = std::weak_ptr(offerer)](const RtcIceCandidate& candidate) {
            if (auto peer = weak.lock()) {
                peer->addIceCandidate(candidate, [](std::optional<RtcError>) {});
            }
        };
        // The channel has to exist before the offer is made: no media is added, so the channel is
        // what gives the offer something to negotiate.
        offererChannel = offerer->dataChannel(QStringLiteral("brimvale"), {});
        offererChannel->setDelegate(offererEvents);
        const auto offer = describe(*offerer, true);
        // The offer is local at its maker and remote at the other end. Only after that can the
        // answerer make its answer, which is applied the same way in the opposite direction.
        EXPECT_FALSE(apply(*offerer, offer, true));
        EXPECT_FALSE(apply(*answerer, offer, false));
        const auto answer = describe(*answerer, false);
        EXPECT_FALSE(apply(*answerer, answer, true));
        EXPECT_FALSE(apply(*offerer, answer, false));
        EXPECT_TRUE(
            waitUntil([&] { return !answererEvents->openedChannels().empty(); }, std::chrono::seconds(20)));
        if (answererEvents->openedChannels().empty()) {
            return;
        }
        answererChannel = answererEvents->openedChannels().front();
        answererChannel->setDelegate(answererEvents);
        // A reported channel need not be open yet. Both ends have to be, since sendData() refuses
        // messages before that.
        EXPECT_TRUE(waitUntil([&] {
            return offererChannel->readyState() == RtcDataChannelState::open &&
                   answererChannel->readyState() == RtcDataChannelState::open;
        }));
    }

    // Either connection can be null after a failed setup, for example when the offerer was made
    // and the answerer was not.
    ~LoopbackPair() {
        if (offerer) {
            offerer->close();
        }
        if (answerer) {
            answerer->close();
        }
    }
};

// Steps of 7 wrap modulo 256: seed 'a' (97) gives 97, 104, 111 and so on, and index 256 is back at
// 97. Another seed shifts the sequence, so the payloads of the two directions differ from the
// first byte on.
QByteArray pattern(int size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7);
    }
    return bytes;
}

TEST(GStreamerPeerConnection, CarriesWholeMessagesBothWaysOverLoopback) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.answererChannel);
    EXPECT_EQ(pair.answererChannel->label(), QStringLiteral("brimvale"));

    const QByteArray there = pattern(16384, 'a');
    const QByteArray back = pattern(16384, 'z');
    ASSERT_TRUE(pair.offererChannel->sendData({there, true}));
    ASSERT_TRUE(pair.offererChannel->sendData({QByteArrayLiteral("hello"), false}));
    ASSERT_TRUE(pair.answererChannel->sendData({back, true}));

    ASSERT_TRUE(waitUntil([&] { return pair.answererEvents->messages().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return pair.offererEvents->messages().size() == 1; }));
    const auto received = pair.answererEvents->messages();
    // Shows that messages arrive whole and in order: had the 16384-byte block come in pieces, this
    // entry would be shorter than what was sent.
    EXPECT_EQ(received[0].data, there);
    EXPECT_TRUE(received[0].isBinary);
    EXPECT_EQ(received[1].data, QByteArrayLiteral("hello"));
    EXPECT_FALSE(received[1].isBinary);
    EXPECT_EQ(pair.offererEvents->messages()[0].data, back);
}

TEST(GStreamerPeerConnection, GathersOnlyTheGivenAddressAndReportsTheSelectedPair) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.answererChannel);
    const auto candidates = pair.offererEvents->candidates();
    ASSERT_FALSE(candidates.empty());
    for (const auto& candidate : candidates) {
        EXPECT_TRUE(candidate.sdp.startsWith(QLatin1String("candidate:"))) << candidate.sdp.toStdString();
        EXPECT_TRUE(candidate.sdp.contains(QLatin1String(" 127.0.0.1 "))) << candidate.sdp.toStdString();
        EXPECT_TRUE(candidate.sdpMid.has_value());
    }
    ASSERT_TRUE(waitUntil([&] { return !pair.offererEvents->selectedPairs().empty(); }));
    const auto [local, remote] = pair.offererEvents->selectedPairs().back();
    EXPECT_TRUE(local.sdp.contains(QLatin1String(" 127.0.0.1 "))) << local.sdp.toStdString();
    EXPECT_TRUE(remote.sdp.contains(QLatin1String(" typ host"))) << remote.sdp.toStdString();
    EXPECT_TRUE(waitUntil([&] {
        // The recorder keeps a history, so connected is found even when a later state has already
        // followed it.
        const auto states = pair.offererEvents->iceStates();
        return std::find(states.begin(), states.end(), RtcIceConnectionState::connected) != states.end();
    }));
    const auto states = pair.offererEvents->iceStates();
    EXPECT_EQ(states.front(), RtcIceConnectionState::checking);
}

TEST(GStreamerPeerConnection, ReportsTheBufferedAmountFallingToZero) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.answererChannel);
    const QByteArray block = pattern(16384, 'b');
    // 64 blocks of 16384 bytes make 1048576 bytes, sent without waiting in between so that data
    // can queue up.
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(pair.offererChannel->sendData({block, true}));
    }
    ASSERT_TRUE(waitUntil([&] { return pair.answererEvents->receivedBytes() == 64u * 16384u; }));
    ASSERT_TRUE(waitUntil([&] {
        // The latest report has to be zero, not just some report: the amount may touch zero
        // between two sends and rise again.
        const auto amounts = pair.offererEvents->bufferedAmounts();
        return !amounts.empty() && amounts.back() == 0;
    }));
    EXPECT_EQ(pair.offererChannel->bufferedAmount(), 0u);
}

TEST(GStreamerPeerConnection, StatisticsNameTheTransportAndItsSelectedPair) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.answererChannel);
    std::promise<RtcStatisticsReport> answered;
    pair.offerer->statistics([&answered](const RtcStatisticsReport& report) { answered.set_value(report); });
    const auto report = answered.get_future().get();
    const auto& entries = report.statistics;
    // Entries refer to one another by id, so the checks follow the ids through the map: from the
    // transport to its selected pair, then to that pair's local candidate.
    const auto find = [&entries](const QString& id) { return entries.find(id); };

    const auto transport = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.second.type == QLatin1String("transport");
    });
    ASSERT_NE(transport, entries.end());
    // at() throws when the key is absent, which gtest reports as a failure of this test.
    const QString pairId = transport->second.values.at(QStringLiteral("selectedCandidatePairId")).toString();
    const auto pairEntry = find(pairId);
    ASSERT_NE(pairEntry, entries.end());
    EXPECT_EQ(pairEntry->second.type, QStringLiteral("candidate-pair"));
    const auto local = find(pairEntry->second.values.at(QStringLiteral("localCandidateId")).toString());
    ASSERT_NE(local, entries.end());
    EXPECT_EQ(local->second.type, QStringLiteral("local-candidate"));
    EXPECT_EQ(local->second.values.at(QStringLiteral("address")).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(local->second.values.at(QStringLiteral("candidateType")).toString(), QStringLiteral("host"));

    const auto channel = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.second.type == QLatin1String("data-channel");
    });
    ASSERT_NE(channel, entries.end());
    EXPECT_EQ(channel->second.values.at(QStringLiteral("label")).toString(), QStringLiteral("brimvale"));
    EXPECT_EQ(channel->second.values.at(QStringLiteral("state")).toString(), QStringLiteral("open"));

    // webrtcbin's own entries come with WebRTC's type names and camel-case keys.
    const auto connection = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.second.type == QLatin1String("peer-connection");
    });
    ASSERT_NE(connection, entries.end());
    EXPECT_TRUE(connection->second.values.count(QStringLiteral("dataChannelsOpened")));
    // The id is held twice, as the map key and inside the entry. They must agree, or an id read
    // from an entry could not be used to look it up.
    for (const auto& [id, entry] : entries) {
        EXPECT_EQ(id, entry.id);
    }
}

TEST(GStreamerPeerConnection, ClosingOneEndClosesTheChannelAtTheOther) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.answererChannel);
    pair.offererChannel->close();
    // The close has to travel to the other end, so the state there is polled rather than read
    // once.
    EXPECT_TRUE(waitUntil([&] { return pair.answererChannel->readyState() == RtcDataChannelState::closed; }));
    EXPECT_FALSE(pair.offererChannel->sendData({QByteArrayLiteral("late"), true}));
}

// Bad input must come back as an error through the completion. If a completion did not run, get()
// would block and the test would hang instead of failing.
TEST(GStreamerPeerConnection, RefusesUnreadableDescriptionsAndCandidates) {
    auto events = std::make_shared<RecordingRtcPeer>();
    auto connection = GStreamerPeerConnection::make(loopbackOnly(), events);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(apply(*connection,
                      RtcSessionDescription{RtcSdpType::offer, QStringLiteral("not a description")}, false));

    // The first line lacks the typ keyword before host, and the second lacks the candidate: prefix
    // and the address fields.
    const QString lines[] = {QStringLiteral("candidate:1 1 udp 1 127.0.0.1 5000 host"),
                             QStringLiteral("typ host"), QString()};
    for (const QString& line : lines) {
        std::promise<std::optional<RtcError>> done;
        connection->addIceCandidate(RtcIceCandidate{line, 0, std::nullopt},
                                    [&done](std::optional<RtcError> error) { done.set_value(error); });
        EXPECT_TRUE(done.get_future().get().has_value()) << line.toStdString();
    }
    connection->close();
}

}  // namespace
}  // namespace brimvale
