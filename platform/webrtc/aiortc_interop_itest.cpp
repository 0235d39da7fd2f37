// A WebRTC stack nobody here wrote (aiortc, in a second process) and ours open the channel
// "brimvale" from exchanged descriptions and candidates and carry 16 KiB binary messages both
// ways. Only 127.0.0.1 is gathered on either side, and no STUN or TURN server is named.
#include "platform/webrtc/gstreamer_peer_connection.h"
#include "platform/webrtc/recording_rtc_peer.h"
#include "testing/support/wait_until.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

namespace brimvale {
namespace {

using testing::waitUntil;

constexpr int kMessageSize = 16384;
// The peer is given this number as --count and sends that many messages, while the tests send as
// many themselves. Both directions must therefore use the same constant.
constexpr int kCount = 8;

// Message 1 begins with the bytes 31, 38, 45: the index shifts the start and each position adds 7,
// modulo 256. The shift gives each of the eight messages different content, so a swapped pair is
// noticed.
QByteArray theirPattern(int index) {
    QByteArray bytes(kMessageSize, Qt::Uninitialized);
    for (int position = 0; position < kMessageSize; ++position) {
        bytes[position] = static_cast<char>((index * 31 + position * 7) % 256);
    }
    return bytes;
}

// Message 0 begins with 101, 104, 107. Neighbouring bytes differ by 3 here and by 7 in
// theirPattern, so no message of ours can equal one of theirs; exchangeMessages needs that to tell
// them apart.
QByteArray ourPattern(int index) {
    QByteArray bytes(kMessageSize, Qt::Uninitialized);
    for (int position = 0; position < kMessageSize; ++position) {
        bytes[position] = static_cast<char>((index * 13 + position * 3 + 101) % 256);
    }
    return bytes;
}

// The aiortc peer program and its JSON lines.
class AiortcPeer {
public:
    // The peer's error output goes straight to the test's own, which leaves standard output for
    // the records alone. A failed start is only recorded here; next() then returns empty because
    // the process is not running.
    explicit AiortcPeer(const char* mode) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BRIMVALE_SYSTEM_PYTHON),
                       {QStringLiteral(BRIMVALE_AIORTC_PEER), QStringLiteral("--mode"),
                        QString::fromLatin1(mode), QStringLiteral("--address"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--count"), QString::number(kCount)});
        EXPECT_TRUE(process_.waitForStarted()) << "cannot start " << BRIMVALE_SYSTEM_PYTHON;
    }

    // Closing the input asks the peer to end by itself, and it is killed after ten seconds. The
    // second wait keeps QProcess from being destroyed while its child still runs.
    ~AiortcPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // One record is one line. dump() escapes line breaks inside strings, so the many lines of an
    // SDP cannot split a record.
    void send(const nlohmann::json& record) {
        process_.write(QByteArray::fromStdString(record.dump() + "\n"));
    }

    // The next record of this type; other records are kept for later.
    std::optional<nlohmann::json> next(const std::string& type, const std::function<void()>& meanwhile = {}) {
        // This stays empty if the time runs out or the peer ends, so callers must check the result
        // before reading it.
        std::optional<nlohmann::json> found;
        waitUntil(
            [&] {
                // Runs at each poll, so our candidates keep flowing to the peer while the test
                // waits for its answer.
                if (meanwhile) {
                    meanwhile();
                }
                // Only whole lines are taken, so a record that has half arrived waits for a later
                // poll instead of failing to parse.
                while (process_.canReadLine()) {
                    records_.push_back(nlohmann::json::parse(process_.readLine().toStdString()));
                }
                // The oldest match goes first, so several records of one type come out in the
                // order they were written.
                for (auto it = records_.begin(); it != records_.end(); ++it) {
                    if ((*it)["type"] == type) {
                        found = *it;
                        records_.erase(it);
                        return true;
                    }
                }
                // Once the peer has stopped and its output is used up, nothing more can come;
                // ending the wait here spares the rest of the 30 seconds.
                return process_.state() == QProcess::NotRunning && !process_.canReadLine();
            },
            std::chrono::seconds(30));
        return found;
    }

    void closeInput() { process_.closeWriteChannel(); }
    bool finished() { return process_.waitForFinished(20000) && process_.exitCode() == 0; }

private:
    QProcess process_;
    std::vector<nlohmann::json> records_;
};

// Blocks the calling thread until the completion runs. The connection must therefore call it
// within the call itself or from another thread, and only once, since a promise takes one value.
RtcSessionDescription describe(RtcPeerConnection& connection, bool offer) {
    std::promise<std::optional<RtcSessionDescription>> made;
    const auto completion = [&made](std::optional<RtcSessionDescription> description,
                                    std::optional<RtcError>) { made.set_value(description); };
    offer ? connection.offer({}, completion) : connection.answer({}, completion);
    auto description = made.get_future().get();
    EXPECT_TRUE(description.has_value());
    return description.value_or(RtcSessionDescription{});
}

// Waits as describe() does, so the description has been accepted or refused before the next step
// of the negotiation starts.
void apply(RtcPeerConnection& connection, const RtcSessionDescription& description, bool local) {
    std::promise<std::optional<RtcError>> done;
    const auto completion = [&done](std::optional<RtcError> error) { done.set_value(error); };
    local ? connection.setLocalDescription(description, completion)
          : connection.setRemoteDescription(description, completion);
    const auto error = done.get_future().get();
    EXPECT_FALSE(error) << (error ? error->message.toStdString() : std::string());
}

// Hands our gathered candidates to the peer from the test's thread.
struct CandidateForwarder {
    RecordingRtcPeer& events;
    AiortcPeer& peer;
    // The index of the first candidate not yet handed over, kept between calls: with 2 sent and 5
    // gathered, the next call sends those at 2, 3 and 4.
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
    }
};

// Our 16 KiB messages go out and come back; theirs arrive in order. Then the peer is let go.
void exchangeMessages(RtcDataChannel& channel, RecordingRtcPeer& events, AiortcPeer& peer,
                      CandidateForwarder& forward) {
    // Gathering may still be going on, so candidates are forwarded while the channel opens. A
    // failed ASSERT leaves only this helper; the calling test goes on to close its connection.
    ASSERT_TRUE(waitUntil(
        [&] {
            forward();
            return channel.readyState() == RtcDataChannelState::open;
        },
        std::chrono::seconds(30)));
    for (int index = 0; index < kCount; ++index) {
        ASSERT_TRUE(channel.sendData({ourPattern(index), true}));
    }
    // Sixteen messages are due: eight the peer sends of its own accord and eight echoes of ours.
    ASSERT_TRUE(waitUntil([&] { return events.messages().size() == 2 * kCount; }, std::chrono::seconds(30)))
        << events.messages().size() << " messages";

    std::vector<QByteArray> theirs;
    std::vector<QByteArray> echoes;
    // The two series may interleave. After two of theirs, only theirPattern(2) counts as theirs,
    // and whatever else comes goes to the echoes. A message of theirs that is damaged or out of
    // order lands there too and upsets both counts.
    for (const auto& message : events.messages()) {
        EXPECT_TRUE(message.isBinary);
        EXPECT_EQ(message.data.size(), kMessageSize);
        (message.data == theirPattern(static_cast<int>(theirs.size())) ? theirs : echoes)
            .push_back(message.data);
    }
    ASSERT_EQ(theirs.size(), std::size_t{kCount});
    ASSERT_EQ(echoes.size(), std::size_t{kCount});
    for (int index = 0; index < kCount; ++index) {
        EXPECT_EQ(echoes[static_cast<std::size_t>(index)], ourPattern(index)) << "echo " << index;
    }
    // The peer is expected to report "closed" after this text message, and then to exit with code
    // 0 once its input ends.
    ASSERT_TRUE(channel.sendData({QByteArrayLiteral("bye"), false}));
    EXPECT_TRUE(peer.next("closed"));
    peer.closeInput();
    EXPECT_TRUE(peer.finished());
}

RtcConfiguration loopbackOnly() {
    RtcConfiguration configuration;
    configuration.localAddresses = {QStringLiteral("127.0.0.1")};
    return configuration;
}

TEST(AiortcInterop, OurOfferOpensTheChannelAndCarriesMessagesBothWays) {
    AiortcPeer peer("answer");
    auto events = std::make_shared<RecordingRtcPeer>();
    auto connection = GStreamerPeerConnection::make(loopbackOnly(), events);
    ASSERT_TRUE(connection);
    // The channel is made before the offer, because an offer describes a data channel only if one
    // has been asked for by then.
    auto channel = connection->dataChannel(QStringLiteral("brimvale"), {});
    ASSERT_TRUE(channel);
    channel->setDelegate(events);
    CandidateForwarder forward{*events, peer};

    const auto offer = describe(*connection, true);
    apply(*connection, offer, true);
    peer.send({{"type", "offer"}, {"sdp", offer.sdp.toStdString()}});
    // std::ref matters: std::function would otherwise copy the forwarder, and the original, with
    // its count still at 0, would send the same candidates again in exchangeMessages().
    const auto answer = peer.next("answer", std::ref(forward));
    ASSERT_TRUE(answer);
    apply(*connection, {RtcSdpType::answer, QString::fromStdString((*answer)["sdp"].get<std::string>())},
          false);

    exchangeMessages(*channel, *events, peer, forward);
    connection->close();
}

TEST(AiortcInterop, TheirOfferOpensTheChannelAtOurEnd) {
    AiortcPeer peer("offer");
    auto events = std::make_shared<RecordingRtcPeer>();
    auto connection = GStreamerPeerConnection::make(loopbackOnly(), events);
    ASSERT_TRUE(connection);
    CandidateForwarder forward{*events, peer};

    const auto offer = peer.next("offer");
    ASSERT_TRUE(offer);
    apply(*connection, {RtcSdpType::offer, QString::fromStdString((*offer)["sdp"].get<std::string>())},
          false);
    // An answer can be made only once the remote offer has been applied.
    const auto answer = describe(*connection, false);
    apply(*connection, answer, true);
    peer.send({{"type", "answer"}, {"sdp", answer.sdp.toStdString()}});

    // No channel is made at this end; it arrives through the delegate. Forwarding starts only now,
    // after the answer has gone out, so the peer gets our description ahead of our candidates.
    ASSERT_TRUE(waitUntil(
        [&] {
            forward();
            return !events->openedChannels().empty();
        },
        std::chrono::seconds(30)));
    auto channel = events->openedChannels().front();
    EXPECT_EQ(channel->label(), QStringLiteral("brimvale"));
    channel->setDelegate(events);
    exchangeMessages(*channel, *events, peer, forward);
    connection->close();
}

}  // namespace
}  // namespace brimvale
