// WebRTC stacks nobody here wrote (aiortc, and Chromium's own, each in a second process) and
// ours open the channel "brimvale" from exchanged descriptions and candidates and carry 16 KiB
// binary messages both ways. Only 127.0.0.1 is used on either side, and no STUN or TURN server
// is named.
#include "platform/webrtc/gstreamer_peer_connection.h"
#include "platform/webrtc/recording_rtc_peer.h"
#include "testing/support/wait_until.h"
#include "testing/webrtc/outside_webrtc_peers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

namespace brimvale {
namespace {

using testing::waitUntil;

// Runs one script against two outside WebRTC peers, once with our side offering and once
// answering. The calls that make and set descriptions complete through callbacks, so two helpers
// block on a future and let each test read as a straight sequence. Candidates move only when the
// test's thread calls the exchange object, which it does from inside its polling waits. Both tests
// end in the same message exchange, where byte patterns computed from an index tell the peer's own
// messages from echoes of ours.
constexpr int kMessageSize = 16384;
constexpr int kCount = 8;

// The bytes the outside peer is expected to send as message `index`, so the formula has to agree
// with the peer's. For index 1, position 2 it gives 31 + 14 = 45. The first bytes for indexes 0 to
// 7 are 0, 31, 62 and so on to 217, so no two of these messages are equal.
QByteArray theirPattern(int index) {
    QByteArray bytes(kMessageSize, Qt::Uninitialized);
    for (int position = 0; position < kMessageSize; ++position) {
        bytes[position] = static_cast<char>((index * 31 + position * 7) % 256);
    }
    return bytes;
}

// Differs from theirPattern for every pair of indexes below kCount: the first bytes here run 101,
// 114, 127 and so on to 192, and none of them starts a message of theirs. Index 2, position 1
// gives 26 + 3 + 101 = 130.
QByteArray ourPattern(int index) {
    QByteArray bytes(kMessageSize, Qt::Uninitialized);
    for (int position = 0; position < kMessageSize; ++position) {
        bytes[position] = static_cast<char>((index * 13 + position * 3 + 101) % 256);
    }
    return bytes;
}

using webrtc_interop::OutsidePeer;

// Blocks until the completion has run, so the completion must come during the call or from another
// thread. A failure is recorded with EXPECT, because ASSERT cannot be used in a function that
// returns a value; the caller then goes on with an empty description.
RtcSessionDescription describe(RtcPeerConnection& connection, bool offer) {
    std::promise<std::optional<RtcSessionDescription>> made;
    const auto completion = [&made](std::optional<RtcSessionDescription> description,
                                    std::optional<RtcError>) { made.set_value(description); };
    offer ? connection.offer({}, completion) : connection.answer({}, completion);
    auto description = made.get_future().get();
    EXPECT_TRUE(description.has_value());
    return description.value_or(RtcSessionDescription{});
}

// Returns only once the description has been accepted or refused, so the caller can rely on that
// order for its next step. `done` is captured by reference and outlives the callback because get()
// waits for it.
void apply(RtcPeerConnection& connection, const RtcSessionDescription& description, bool local) {
    std::promise<std::optional<RtcError>> done;
    const auto completion = [&done](std::optional<RtcError> error) { done.set_value(error); };
    local ? connection.setLocalDescription(description, completion)
          : connection.setRemoteDescription(description, completion);
    const auto error = done.get_future().get();
    EXPECT_FALSE(error) << (error ? error->message.toStdString() : std::string());
}

// Hands our gathered candidates to the peer, and the peer's to our connection once it has the
// peer's description, from the test's thread.
struct CandidateExchange {
    RecordingRtcPeer& events;
    OutsidePeer& peer;
    RtcPeerConnection& connection;
    // Set by the test after the peer's description has been applied; a candidate cannot be added
    // to a connection that has no remote description.
    bool described = false;
    // How many of our candidates have gone out. With 2 sent and 3 gathered, the next call sends
    // only the third, which relies on the recorded list growing at its end.
    std::size_t sent = 0;

    void operator()() {
        const auto candidates = events.candidates();
        for (; sent < candidates.size(); ++sent) {
            const auto& candidate = candidates[sent];
            peer.send({{"type", "candidate"},
                       {"candidate", candidate.sdp.toStdString()},
                       {"sdpMLineIndex", candidate.sdpMLineIndex},
                       {"sdpMid", candidate.sdpMid ? nlohmann::json(candidate.sdpMid->toStdString())
                                                   : nlohmann::json(nullptr)}});
        }
        // The peer's candidates are not taken yet, so those that come early are left for a later
        // call.
        if (!described) {
            return;
        }
        for (const nlohmann::json& record : peer.take("candidate")) {
            RtcIceCandidate candidate;
            candidate.sdp = QString::fromStdString(record["candidate"].get<std::string>());
            candidate.sdpMLineIndex = record.value("sdpMLineIndex", 0);
            if (record.contains("sdpMid") && record["sdpMid"].is_string()) {
                candidate.sdpMid = QString::fromStdString(record["sdpMid"].get<std::string>());
            }
            // A refused candidate does not fail the test here; if no usable one remains, the wait
            // for the channel runs out instead.
            connection.addIceCandidate(candidate, [](std::optional<RtcError>) {});
        }
    }
};

// Which messages came, for a failure: a missing echo and a missing message of theirs are
// different faults.
std::string arrivals(const std::vector<RtcDataBuffer>& messages) {
    // One message of theirs and one echo, both of index 0, give "2 messages; theirs: 0; echoes of
    // ours: 0; others: 0". Arrival order shows within each group but not between them.
    std::string theirs;
    std::string echoes;
    int other = 0;
    for (const auto& message : messages) {
        bool known = false;
        for (int index = 0; index < kCount && !known; ++index) {
            if (message.data == theirPattern(index)) {
                theirs += ' ' + std::to_string(index);
                known = true;
            } else if (message.data == ourPattern(index)) {
                echoes += ' ' + std::to_string(index);
                known = true;
            }
        }
        other += known ? 0 : 1;
    }
    return std::to_string(messages.size()) + " messages; theirs:" + theirs + "; echoes of ours:" + echoes +
           "; others: " + std::to_string(other);
}

std::string reportedErrors(OutsidePeer& peer) {
    std::string text;
    for (const nlohmann::json& record : peer.take("error")) {
        text += "\nthe outside peer reported " + record.dump();
    }
    return text;
}

// Our 16 KiB messages go out and come back; theirs arrive in order. Then the peer is let go.
void exchangeMessages(RtcDataChannel& channel, RecordingRtcPeer& events, OutsidePeer& peer,
                      CandidateExchange& forward) {
    // The wait itself moves the candidates: each poll runs `forward` before looking at the
    // channel's state. A failed ASSERT leaves only this helper, so the calling test still goes on
    // to close its connection.
    ASSERT_TRUE(waitUntil(
        [&] {
            forward();
            return channel.readyState() == RtcDataChannelState::open;
        },
        std::chrono::seconds(30)))
        << peer.output().toStdString();
    for (int index = 0; index < kCount; ++index) {
        ASSERT_TRUE(channel.sendData({ourPattern(index), true}));
    }
    // In a sanitizer build on a loaded machine the last of them have taken over half a minute; a
    // channel that loses them still fails here.
    ASSERT_TRUE(waitUntil([&] { return events.messages().size() == 2 * kCount; }, std::chrono::seconds(90)))
        << arrivals(events.messages()) << reportedErrors(peer) << "\nthe outside peer's output:\n"
        << peer.output().toStdString();

    std::vector<QByteArray> theirs;
    std::vector<QByteArray> echoes;
    // Each message is compared only with the next one expected from the peer, and anything else
    // counts as an echo. If their message 3 came before 2 it would land in `echoes` and both
    // counts below would be wrong, so this checks order as well as content.
    for (const auto& message : events.messages()) {
        EXPECT_TRUE(message.isBinary);
        EXPECT_EQ(message.data.size(), kMessageSize);
        (message.data == theirPattern(static_cast<int>(theirs.size())) ? theirs : echoes)
            .push_back(message.data);
    }
    ASSERT_EQ(theirs.size(), std::size_t{kCount});
    ASSERT_EQ(echoes.size(), std::size_t{kCount});
    // Echoes must also come back in the order sent, since position and index are compared
    // directly.
    for (int index = 0; index < kCount; ++index) {
        EXPECT_EQ(echoes[static_cast<std::size_t>(index)], ourPattern(index)) << "echo " << index;
    }
    // The one text message of the exchange; the peer's "closed" record and its exit are expected
    // after it.
    ASSERT_TRUE(channel.sendData({QByteArrayLiteral("bye"), false}));
    EXPECT_TRUE(peer.next("closed"));
    EXPECT_TRUE(peer.finish()) << peer.output().toStdString();
}

RtcConfiguration loopbackOnly() {
    RtcConfiguration configuration;
    configuration.localAddresses = {QStringLiteral("127.0.0.1")};
    return configuration;
}

// Both places that read this value test only for aiortc, so a third peer added here would be
// started and named as Chromium until they change.
enum class Outside { aiortc, chromium };

class WebRtcInterop : public ::testing::TestWithParam<Outside> {
protected:
    // `mode` is the part the outside peer plays, the opposite of ours. It also gets kCount, the
    // number of messages this end counts on.
    std::unique_ptr<OutsidePeer> start(const QString& mode) const {
        return GetParam() == Outside::aiortc ? webrtc_interop::startAiortcPeer(mode, kCount)
                                             : webrtc_interop::startChromiumPeer(mode, kCount);
    }
};

TEST_P(WebRtcInterop, OurOfferOpensTheChannelAndCarriesMessagesBothWays) {
    const auto peer = start(QStringLiteral("answer"));
    auto events = std::make_shared<RecordingRtcPeer>();
    auto connection = GStreamerPeerConnection::make(loopbackOnly(), events);
    ASSERT_TRUE(connection);
    // The channel has to exist before the offer is made; otherwise the offer would have no data
    // section to negotiate.
    auto channel = connection->dataChannel(QStringLiteral("brimvale"), {});
    ASSERT_TRUE(channel);
    channel->setDelegate(events);
    CandidateExchange forward{*events, *peer, *connection};

    const auto offer = describe(*connection, true);
    apply(*connection, offer, true);
    peer->send({{"type", "offer"}, {"sdp", offer.sdp.toStdString()}});
    // Passed by reference so that the count of sent candidates stays in this one object; a copy
    // would make later calls send them again.
    const auto answer = peer->next("answer", std::ref(forward));
    ASSERT_TRUE(answer) << peer->output().toStdString();
    apply(*connection, {RtcSdpType::answer, QString::fromStdString((*answer)["sdp"].get<std::string>())},
          false);
    // From here on the exchange also takes the peer's candidates; until now it has only sent ours.
    forward.described = true;

    exchangeMessages(*channel, *events, *peer, forward);
    connection->close();
}

TEST_P(WebRtcInterop, TheirOfferOpensTheChannelAtOurEnd) {
    const auto peer = start(QStringLiteral("offer"));
    auto events = std::make_shared<RecordingRtcPeer>();
    auto connection = GStreamerPeerConnection::make(loopbackOnly(), events);
    ASSERT_TRUE(connection);
    CandidateExchange forward{*events, *peer, *connection};

    const auto offer = peer->next("offer");
    ASSERT_TRUE(offer) << peer->output().toStdString();
    apply(*connection, {RtcSdpType::offer, QString::fromStdString((*offer)["sdp"].get<std::string>())},
          false);
    forward.described = true;
    const auto answer = describe(*connection, false);
    apply(*connection, answer, true);
    // `forward` first runs in the wait below, so none of our candidates reaches the peer before
    // this answer.
    peer->send({{"type", "answer"}, {"sdp", answer.sdp.toStdString()}});

    ASSERT_TRUE(waitUntil(
        [&] {
            forward();
            return !events->openedChannels().empty();
        },
        std::chrono::seconds(30)))
        << peer->output().toStdString();
    // This end creates no channel of its own; the one used here is the one the connection
    // announced through `events`.
    auto channel = events->openedChannels().front();
    EXPECT_EQ(channel->label(), QStringLiteral("brimvale"));
    channel->setDelegate(events);
    exchangeMessages(*channel, *events, *peer, forward);
    connection->close();
}

// The generator's result ends each test's name, as in
// OutsidePeers/WebRtcInterop.TheirOfferOpensTheChannelAtOurEnd/Aiortc.
INSTANTIATE_TEST_SUITE_P(OutsidePeers, WebRtcInterop, ::testing::Values(Outside::aiortc, Outside::chromium),
                         [](const ::testing::TestParamInfo<Outside>& peer) {
                             return peer.param == Outside::aiortc ? "Aiortc" : "Chromium";
                         });

}  // namespace
}  // namespace brimvale
