/*
 * Drives links inside one process, mostly over a fake PSK network, once over real TLS, and over a
 * scripted byte transport whose events the test fires by hand. connectPair starts a listening and
 * a connecting link and returns once the host end exists, which may be before either is ready.
 * Callbacks arrive on the network thread, so tests poll the Events recorders with waitUntil. To
 * show that something did not happen, they first let the network thread run dry with
 * drainNetworkThread and then check the counts.
 */
#include "link/connection/tolm_connection.h"
#include "link/connection/tolm_connection_events.h"

#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/fake_psk_network.h"
#include "platform/net/tls_psk_network.h"
#include "testing/support/wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

using testing::Events;

// Lets everything already posted to the network thread run.
void drainNetworkThread() {
    // One round runs what was queued before its marker. The further rounds catch work that those
    // tasks queued in their turn, such as a close that posts its own report.
    for (int round = 0; round < 3; ++round) {
        std::atomic<bool> done{false};
        NetworkThread::instance().run([&done] { done = true; });
        ASSERT_TRUE(waitUntil([&done] { return done.load(); }));
    }
}

struct LinkPair {
    // Guards host, which the accept callback sets; client is written by connectPair before it
    // returns.
    std::mutex mutex;
    std::shared_ptr<TolmConnection> client;
    std::shared_ptr<TolmConnection> host;
    Events clientEvents;
    Events hostEvents;
    // Declared last so that it is destroyed first, while the links, recorders and mutex that its
    // callback refers to still exist.
    std::unique_ptr<PskListener> listener;
};

// A host listening with hostCode and a client connecting with clientCode, both started.
void connectPair(PskNetwork& network, LinkPair& pair, const QString& hostCode, const QString& clientCode,
                 TolmConnection::Options options = {}) {
    // The callback keeps a reference to pair, so the pair must stay in place as long as the
    // listener. options is copied, since a later connection could arrive after this function has
    // returned.
    pair.listener = network.listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(hostCode),
                                   [&pair, options](PskConnectionPtr accepted) {
                                       auto link = TolmConnection::make(std::move(accepted), options);
                                       // Recorder first, then start, then publishing: whoever sees
                                       // pair.host under the lock gets a link that is already
                                       // recorded and running.
                                       pair.hostEvents.attach(*link);
                                       link->start();
                                       std::scoped_lock lock(pair.mutex);
                                       pair.host = link;
                                   });
    pair.client = TolmConnection::make(network.connect(QStringLiteral("127.0.0.1"), pair.listener->port(),
                                                       TolmConnection::makeParameters(clientCode)),
                                       options);
    pair.clientEvents.attach(*pair.client);
    pair.client->start();
    // Waits for the accepted link and not for ready, so that tests with stalled handshakes can use
    // this helper too. After this wait the tests read pair.host without the lock, as their single
    // client causes no second assignment. A failed wait returns from this helper but does not stop
    // the calling test.
    ASSERT_TRUE(waitUntil([&] {
        std::scoped_lock lock(pair.mutex);
        return pair.host != nullptr;
    }));
}

TEST(TolmConnection, DerivesTheKeyFromTheLabelAndTheCode) {
    const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("123456"));
    EXPECT_EQ(QByteArray(TolmConnection::kPskLabel).size(), 12);
    EXPECT_EQ(parameters.identity, QByteArray(TolmConnection::kPskLabel));
    // The key is the SHA-256 of the label directly followed by the code's digits. Both ends
    // compute it on their own, so a change to the label or to the order would shut out peers that
    // keep the old rule.
    EXPECT_EQ(parameters.key, Sha256::hash(QByteArray(TolmConnection::kPskLabel) + "123456"));
    // Codes that differ in the last digit must not share a key.
    EXPECT_NE(parameters.key, TolmConnection::makeParameters(QStringLiteral("123457")).key);
}

TEST(TolmConnection, CarriesControlAndVideoPacketsBothWays) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("424242"), QStringLiteral("424242"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady() && pair.hostEvents.isReady(); }));

    pair.client->sendControl(R"({"type":"hello"})");
    pair.client->sendVideo(QByteArray(300000, 'v'));
    pair.host->sendControl(R"({"type":"welcome"})");
    // Waits for the full count in both directions before looking at single packets, since
    // received()[1] on a shorter list would be out of range.
    ASSERT_TRUE(waitUntil(
        [&] { return pair.hostEvents.packetCount() == 2 && pair.clientEvents.packetCount() == 1; }));
    // The small control packet was sent ahead of the large video packet and must arrive ahead of
    // it.
    EXPECT_EQ(pair.hostEvents.received()[0], (TolmPacket{PacketKind::control, R"({"type":"hello"})"}));
    EXPECT_EQ(pair.hostEvents.received()[1], (TolmPacket{PacketKind::video, QByteArray(300000, 'v')}));
    EXPECT_EQ(pair.clientEvents.received()[0], (TolmPacket{PacketKind::control, R"({"type":"welcome"})"}));
    EXPECT_TRUE(waitUntil([&] { return pair.client->pendingVideoCount() == 0; }));
}

// Large payloads leave behind their header without being copied into one frame and arrive
// decrypted straight into their own buffer; small ones travel whole. Mixed, over real TLS,
// every byte must still arrive in order.
TEST(TolmConnection, PacketsOfEverySizeCrossARealTlsLinkIntactAndInOrder) {
    TlsPskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("5150"), QStringLiteral("5150"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady() && pair.hostEvents.isReady(); }));

    std::vector<TolmPacket> sent;
    int seed = 1;
    // The sizes lie on and around 8192 and 16384, the latter being the most plaintext a TLS record
    // holds. Zero covers a packet without payload, and the single byte at the end shows that the
    // stream is still in step after a million bytes.
    for (const qsizetype size : {qsizetype{0}, qsizetype{5}, qsizetype{8191}, qsizetype{8192}, qsizetype{16384},
                                 qsizetype{16385}, qsizetype{262144}, qsizetype{1000003}, qsizetype{1}}) {
        QByteArray payload(size, '\0');
        for (qsizetype i = 0; i < size; ++i) {
            // With seed 2 the five-byte payload is 2, 33, 64, 95, 126. The pattern repeats after
            // 251 bytes, which fits no power-of-two block, so a shifted or swapped block changes
            // the content. The seed grows with the size index, so payloads start differently.
            payload[i] = static_cast<char>((i * 31 + seed) % 251);
        }
        ++seed;
        sent.push_back({PacketKind::video, payload});
        // A small control packet naming the size follows its video packet, so large and small
        // sends alternate: nine sizes make 18 packets.
        sent.push_back({PacketKind::control, QByteArray::number(size)});
    }
    for (const TolmPacket& packet : sent) {
        if (packet.kind == PacketKind::video) {
            pair.client->sendVideo(packet.payload);
        } else {
            pair.client->sendControl(packet.payload);
        }
    }
    ASSERT_TRUE(waitUntil([&] { return pair.hostEvents.packetCount() == sent.size(); },
                          std::chrono::seconds(60)));
    // Compares kind, content and order of the whole list at once.
    EXPECT_EQ(pair.hostEvents.received(), sent);
    EXPECT_EQ(pair.hostEvents.closeCount(), 0);
}

TEST(TolmConnection, CancelClosesOnceWithoutAReasonAndThePeerSeesDisconnected) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady() && pair.hostEvents.isReady(); }));
    pair.client->cancel();
    // The second cancel must be harmless: the close is still reported once.
    pair.client->cancel();
    ASSERT_TRUE(waitUntil([&] { return pair.hostEvents.closeCount() == 1; }));
    // A second close report would come from the network thread, so it gets time to arrive before
    // the count is checked.
    drainNetworkThread();
    EXPECT_EQ(pair.clientEvents.closeCount(), 1);
    // No reason means that the owner ended the link itself; the peer, which did not ask for it,
    // gets the disconnected sentence.
    EXPECT_EQ(pair.clientEvents.closeReason(), std::nullopt);
    EXPECT_EQ(pair.hostEvents.closeReason(), QString::fromUtf8(TolmConnection::kDisconnectedReason));
}

TEST(TolmConnection, AWrongCodeClosesBothEndsWithTheAuthorizationSentence) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("111111"), QStringLiteral("222222"));
    ASSERT_TRUE(
        waitUntil([&] { return pair.clientEvents.closeCount() == 1 && pair.hostEvents.closeCount() == 1; }));
    EXPECT_EQ(pair.clientEvents.closeReason(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    EXPECT_EQ(pair.hostEvents.closeReason(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    // A failed handshake must not be preceded by a ready report, or an owner would start to send
    // on a link that never worked.
    EXPECT_FALSE(pair.clientEvents.isReady());
}

TEST(TolmConnection, NoListenerMeansCouldNotConnect) {
    FakePskNetwork network;
    Events events;
    // Nothing listens on this fresh fake network, so the connect to port 1 has to fail.
    auto link = TolmConnection::make(
        network.connect(QStringLiteral("127.0.0.1"), 1, TolmConnection::makeParameters("1")));
    events.attach(*link);
    link->start();
    ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
    EXPECT_EQ(events.closeReason(), QString::fromUtf8(TolmConnection::kConnectFailedReason));
}

// A running link passed to another owner (a takeover handshake's link the host adopts): what the
// peer sends next reaches the new owner only, and an owner taking a link that has closed already
// is told at once instead of waiting for a close that came before it.
TEST(TolmConnection, AHandedOverLinkGivesWhatFollowsToItsNewOwnerAndTellsItOfAnEarlierClose) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("5"), QStringLiteral("5"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady() && pair.hostEvents.isReady(); }));
    // Atomic because the callbacks count on the network thread while the test reads here.
    std::atomic<int> packets{0};
    std::atomic<int> closes{0};
    // The ready callback may be null: this link was ready before the handover. The recorder
    // attached by connectPair is replaced, which the zero packet count below confirms.
    pair.host->handOver(
        nullptr, [&packets](const TolmPacket&) { ++packets; }, [&closes](const std::optional<QString>&) { ++closes; });
    pair.client->sendControl(R"({"type":"accountChallenge"})");
    ASSERT_TRUE(waitUntil([&] { return packets.load() == 1; }));
    EXPECT_EQ(pair.hostEvents.packetCount(), 0u);
    pair.client->cancel();
    ASSERT_TRUE(waitUntil([&] { return closes.load() == 1; }));

    std::atomic<int> lateCloses{0};
    // The link has closed by now, so the new close callback can be reached by the replayed report
    // alone.
    pair.host->handOver(nullptr, nullptr, [&lateCloses](const std::optional<QString>&) { ++lateCloses; });
    ASSERT_TRUE(waitUntil([&] { return lateCloses.load() == 1; }));
    drainNetworkThread();
    // The replay goes to the new owner once and does not call the earlier owner again.
    EXPECT_EQ(closes.load(), 1);
    EXPECT_EQ(lateCloses.load(), 1);
}

// An owner letting go of the link from its own thread while the link reports its close on the
// network thread: the running callback finishes with what it holds, then the callbacks go.
TEST(TolmConnection, ReleasedCallbacksGoOnlyOnceTheOneRunningHasReturned) {
    FakePskNetwork network;
    auto link = TolmConnection::make(
        network.connect(QStringLiteral("127.0.0.1"), 1, TolmConnection::makeParameters("1")));
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
    // Counts the callback's lifetime: two owners while the closure exists, one when it has been
    // destroyed.
    const auto held = std::make_shared<int>(7);
    // Holds the network thread inside the callback until the test lets go, so that the release is
    // certain to happen while the callback runs.
    link->onClose = [&entered, &released, &finished, held](const std::optional<QString>&) {
        entered = true;
        while (!released) {
            std::this_thread::yield();
        }
        // Reads through the closure after releaseCallbacks was called. Had the release destroyed
        // the running closure, this pointer would be gone.
        finished = *held == 7;
    };
    link->start();
    ASSERT_TRUE(waitUntil([&] { return entered.load(); }));
    // Has to return while the callback is still spinning. If it waited for the callback, released
    // would never be set and both threads would hang.
    link->releaseCallbacks();
    released = true;
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
    // The callbacks are dropped after the running one returns, which can be slightly later than
    // finished turning true.
    drainNetworkThread();
    EXPECT_EQ(held.use_count(), 1) << "the callback, and what it held, went once it had returned";
}

TEST(TolmConnection, ALinkNotReadyAtTheDeadlineTimesOutAndAReadyOneIsLeftAlone) {
    FakePskNetwork network;
    // With handshakes stalled the link never becomes ready, so the deadline alone can end it.
    network.setHandshakesStall(true);
    LinkPair stalled;
    connectPair(network, stalled, QStringLiteral("1"), QStringLiteral("1"), {.connectDeadline = 50ms});
    ASSERT_TRUE(waitUntil([&] { return stalled.clientEvents.closeCount() == 1; }));
    EXPECT_EQ(stalled.clientEvents.closeReason(), QString::fromUtf8(TolmConnection::kTimedOutReason));

    // Applies to the pair made next; the stalled pair stays as it is.
    network.setHandshakesStall(false);
    LinkPair ready;
    connectPair(network, ready, QStringLiteral("1"), QStringLiteral("1"), {.connectDeadline = 200ms});
    ASSERT_TRUE(waitUntil([&] { return ready.clientEvents.isReady(); }));
    // Past the deadline: a marker timer set later than it has fired.
    std::atomic<bool> past{false};
    // The timer needs a thread with an event loop, so it is created on the network thread. It
    // starts after ready was seen and runs 400 ms, while the link's 200 ms deadline began earlier,
    // so the deadline has passed when the marker fires.
    NetworkThread::instance().run([&past] {
        QTimer::singleShot(400ms, NetworkThread::instance().context(), [&past] { past = true; });
    });
    ASSERT_TRUE(waitUntil([&] { return past.load(); }));
    EXPECT_EQ(ready.clientEvents.closeCount(), 0);
}

TEST(TolmConnection, AVideoPacketDroppedOnAClosedLinkReleasesItsCount) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady(); }));
    pair.client->cancel();
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.closeCount() == 1; }));
    // The link will never hand this packet on, yet the count must come back to zero. Otherwise a
    // sender that holds back while packets are pending would wait forever.
    pair.client->sendVideo("late");
    EXPECT_TRUE(waitUntil([&] { return pair.client->pendingVideoCount() == 0; }));
}

TEST(TolmConnection, APacketSentBeforeReadyIsDroppedAndReleased) {
    FakePskNetwork network;
    network.setHandshakesStall(true);
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    // Sent while the handshake is stalled. Packets are not kept for later: the video count is
    // released and the host receives nothing.
    pair.client->sendVideo("early");
    pair.client->sendControl("{}");
    EXPECT_TRUE(waitUntil([&] { return pair.client->pendingVideoCount() == 0; }));
    drainNetworkThread();
    EXPECT_EQ(pair.hostEvents.packetCount(), 0u);
}

TEST(TolmConnection, RefusesAPayloadThePeerWouldRejectBeforeQueueingIt) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    // One byte over the limit, the smallest payload that must be refused.
    const QByteArray oversized(PacketFraming::kMaximumPayloadSize + 1, 'x');
    // Both ways of sending have to throw in the caller's thread, and without the link being ready,
    // as this test does not wait for that.
    for (const bool video : {true, false}) {
        try {
            video ? pair.client->sendVideo(oversized) : pair.client->sendControl(oversized);
            ADD_FAILURE() << "accepted, video " << video;
        } catch (const TolmError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Received an invalid packet length."));
        }
    }
    // Read without polling: the refusal comes before the packet is counted, so there is nothing to
    // release later.
    EXPECT_EQ(pair.client->pendingVideoCount(), 0);
}

// A byte transport standing in for the internet link's data channel.
class ScriptedTransport : public TolmByteTransport {
public:
    // Guards all the fields below, which the link fills from the network thread while tests read
    // them.
    std::mutex mutex;
    bool started = false;
    int closes = 0;
    std::vector<QByteArray> sent;
    // Runs parallel to sent: entry i is the buffer limit passed with packet i, empty if there was
    // none.
    std::vector<std::optional<std::uint64_t>> limits;
    // Completions wait here until a test calls completeOne, which lets it play a transport that is
    // slow to pass bytes on.
    std::deque<std::function<void()>> completions;

    void start() override {
        std::scoped_lock lock(mutex);
        started = true;
    }
    void send(const QByteArray& bytes, std::optional<std::uint64_t> bufferLimit,
              std::function<void()> completion) override {
        std::scoped_lock lock(mutex);
        sent.push_back(bytes);
        limits.push_back(bufferLimit);
        completions.push_back(std::move(completion));
    }
    void close() override {
        std::scoped_lock lock(mutex);
        // Counts the call and reports nothing back; a test that wants a close event fires it
        // itself.
        ++closes;
    }
    // Finishes the oldest outstanding send. The caller must know that one is queued, as front() on
    // an empty deque is undefined.
    void completeOne() {
        std::function<void()> completion;
        {
            std::scoped_lock lock(mutex);
            completion = std::move(completions.front());
            completions.pop_front();
        }
        // Called after the lock is gone, because a completion runs link code that might call send,
        // and that takes this same non-recursive mutex.
        completion();
    }
    std::size_t sentCount() {
        std::scoped_lock lock(mutex);
        return sent.size();
    }
};

TEST(TolmConnection, OverAByteTransportFramesPacketsAndKeepsVideoPendingUntilHandedOn) {
    auto transport = std::make_shared<ScriptedTransport>();
    auto link = TolmConnection::make(transport);
    Events events;
    events.attach(*link);
    link->start();
    ASSERT_TRUE(waitUntil([&] {
        std::scoped_lock lock(transport->mutex);
        return transport->started;
    }));
    // The first pair of parentheses fetches the callback that the link installed, the second calls
    // it as the transport would.
    transport->onReady()();
    ASSERT_TRUE(waitUntil([&] { return events.isReady(); }));

    link->sendVideo("frame1", 65536);
    link->sendVideo("frame2", 65536);
    link->sendControl("{}");
    // Both video packets count from the moment of the call, before the transport has seen them;
    // the control packet is not counted.
    EXPECT_EQ(link->pendingVideoCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return transport->sentCount() == 3; }));
    EXPECT_EQ(transport->sent[0], PacketFraming::encode("frame1", PacketKind::video));
    EXPECT_EQ(transport->sent[2], PacketFraming::encode("{}", PacketKind::control));
    // The caller's limit of 65536 reaches the transport unchanged, while control packets go
    // without one.
    EXPECT_EQ(transport->limits[0], std::optional<std::uint64_t>(65536));
    EXPECT_EQ(transport->limits[2], std::nullopt);
    // Completions come in the order of sending: the first takes the video count from 2 to 1, the
    // second to 0, and the third belongs to the control packet and changes nothing.
    transport->completeOne();
    EXPECT_EQ(link->pendingVideoCount(), 1);
    transport->completeOne();
    transport->completeOne();
    EXPECT_EQ(link->pendingVideoCount(), 0);

    const QByteArray frames =
        PacketFraming::encode("a", PacketKind::control) + PacketFraming::encode("b", PacketKind::video);
    // A frame here is four length bytes, one type byte and one payload byte, so 6 in all. Cutting
    // at 7 delivers the first frame plus one byte of the second one's length, and the link must
    // keep that byte until the rest arrives.
    transport->onBytes()(frames.left(7));
    transport->onBytes()(frames.mid(7));
    ASSERT_TRUE(waitUntil([&] { return events.packetCount() == 2; }));
    EXPECT_EQ(events.received()[1], (TolmPacket{PacketKind::video, "b"}));

    transport->onClose()(QStringLiteral("The data channel closed."));
    ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
    EXPECT_EQ(events.closeReason(), QStringLiteral("The data channel closed."));
    // The transport's close has been reported already, so cancelling now must not add a second
    // one.
    link->cancel();
    drainNetworkThread();
    EXPECT_EQ(events.closeCount(), 1);
}

TEST(TolmConnection, AMicrophoneBlockIsDroppedWhileTwoWaitAndGoesOutOnceOneIsSent) {
    auto transport = std::make_shared<ScriptedTransport>();
    auto link = TolmConnection::make(transport);
    Events events;
    events.attach(*link);
    link->start();
    ASSERT_TRUE(waitUntil([&] {
        std::scoped_lock lock(transport->mutex);
        return transport->started;
    }));
    transport->onReady()();
    ASSERT_TRUE(waitUntil([&] { return events.isReady(); }));

    EXPECT_TRUE(link->sendMicrophoneFrame("block1"));
    EXPECT_TRUE(link->sendMicrophoneFrame("block2"));
    // The limit is two waiting blocks. The return value tells the caller that this one was not
    // queued, so no completion will follow for it.
    EXPECT_FALSE(link->sendMicrophoneFrame("block3")) << "two wait: the newer sound is dropped";
    // Makes sure that the transport holds both completions before the first is fired.
    ASSERT_TRUE(waitUntil([&] { return transport->sentCount() == 2; }));
    transport->completeOne();
    EXPECT_TRUE(link->sendMicrophoneFrame("block4"));
    ASSERT_TRUE(waitUntil([&] { return transport->sentCount() == 3; }));
    // block4 is third because block3 never reached the transport. Sound travels under the video
    // packet kind.
    EXPECT_EQ(transport->sent[2], PacketFraming::encode("block4", PacketKind::video));
    link->cancel();
    drainNetworkThread();
}

TEST(TolmConnection, ABadFrameClosesWithTheFramingSentenceAndDeliversNothingAfter) {
    struct Case {
        QByteArray bytes;
        QString reason;
    };
    // In the second case a good frame precedes the bad one in the same chunk: "ok", then a length
    // of one with the unknown type 09. Not even the good frame is delivered, as the packet count
    // of 0 shows.
    const Case cases[] = {
        {QByteArray::fromHex("00000000"), QStringLiteral("Received an invalid packet length.")},
        {PacketFraming::encode("ok", PacketKind::control) + QByteArray::fromHex("0000000109"),
         QStringLiteral("Received an unknown packet type.")},
    };
    for (const Case& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        auto link = TolmConnection::make(transport);
        Events events;
        events.attach(*link);
        link->start();
        ASSERT_TRUE(waitUntil([&] {
            std::scoped_lock lock(transport->mutex);
            return transport->started;
        }));
        transport->onBytes()(c.bytes);
        // These bytes arrive after the framing error and must be ignored, although the frame
        // itself is well formed.
        transport->onBytes()(PacketFraming::encode("after", PacketKind::control));
        ASSERT_TRUE(waitUntil([&] { return events.closeCount() == 1; }));
        drainNetworkThread();
        EXPECT_EQ(events.closeReason(), c.reason);
        EXPECT_EQ(events.packetCount(), 0u);
        // closes is read directly, so the transport's own lock is needed here.
        std::scoped_lock lock(transport->mutex);
        EXPECT_EQ(transport->closes, 1) << "the link closes its transport";
    }
}

TEST(TolmConnection, AudioConnectionNeedsALocalLinkAPortAndA32ByteToken) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    // 32 bytes are 256 bits, which at 6 bits a character take 43 characters without padding. With
    // the '=' added below it becomes the padded form of the same token.
    const QString token43 = Base64::encodeUrl(QByteArray(32, '\x07'));
    ASSERT_EQ(token43.size(), 43);
    EXPECT_NE(pair.client->audioConnection(7000, token43), nullptr);
    EXPECT_NE(pair.client->audioConnection(7000, token43 + QLatin1Char('=')), nullptr) << "padding is fine";
    EXPECT_EQ(pair.client->audioConnection(0, token43), nullptr) << "port 0";
    // The neighbouring sizes 31 and 33 show that the decoded length must be exactly 32 bytes.
    EXPECT_EQ(pair.client->audioConnection(7000, Base64::encodeUrl(QByteArray(31, 'a'))), nullptr)
        << "31 bytes";
    EXPECT_EQ(pair.client->audioConnection(7000, Base64::encodeUrl(QByteArray(33, 'a'))), nullptr)
        << "33 bytes";
    EXPECT_EQ(pair.client->audioConnection(7000, QStringLiteral("not base64!")), nullptr);
    // A link over a byte transport offers no local peer to connect to, so even a good port and
    // token give null.
    auto overTransport = TolmConnection::make(std::make_shared<ScriptedTransport>());
    EXPECT_EQ(overTransport->audioConnection(7000, token43), nullptr);
}

TEST(TolmConnection, AudioConnectionReachesTheSameHostKeyedByTheToken) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    const QString token = Base64::encodeUrl(QByteArray(32, '\x2a'));
    std::mutex mutex;
    std::shared_ptr<TolmConnection> accepted;
    Events acceptedEvents;
    // The token string takes the place of the code when the key is derived, so the listener and
    // the audio link agree on a key that is independent of the main link's code.
    auto audioListener = network.listen(QHostAddress::LocalHost, 0, TolmConnection::makeParameters(token),
                                        [&](PskConnectionPtr connection) {
                                            auto link = TolmConnection::make(std::move(connection));
                                            acceptedEvents.attach(*link);
                                            link->start();
                                            std::scoped_lock lock(mutex);
                                            accepted = link;
                                        });
    // Passes just a port and a token; the host comes from the existing link. The result is not
    // started yet, so a recorder can still be attached in time.
    auto audio = pair.client->audioConnection(audioListener->port(), token);
    ASSERT_NE(audio, nullptr);
    Events audioEvents;
    audioEvents.attach(*audio);
    audio->start();
    EXPECT_TRUE(waitUntil([&] { return audioEvents.isReady() && acceptedEvents.isReady(); }));
}

TEST(TolmConnection, AdaptiveVideoOnlyOverAByteTransportFromAMacWithTheCapability) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    // Never started: the support flag depends on the kind of link and on the hello, not on a
    // running connection.
    auto internet = TolmConnection::make(std::make_shared<ScriptedTransport>());
    const auto hello = [](std::optional<QString> platform, std::optional<QStringList> capabilities) {
        TolmMessage message(QStringLiteral("hello"));
        message.platform = std::move(platform);
        message.capabilities = std::move(capabilities);
        return message;
    };
    // The capability stands second, so the whole list has to be searched.
    const QStringList adaptive = {QStringLiteral("x"), QStringLiteral("adaptiveDesktopVideoV1")};
    struct Case {
        bool overTransport;
        TolmMessage hello;
        bool expected;
        const char* why;
    };
    // The last case names the capability without its V1 ending, so a match by prefix would wrongly
    // pass.
    const Case cases[] = {
        {true, hello(QStringLiteral("macos"), adaptive), true, "internet link, mac, capability"},
        {false, hello(QStringLiteral("macos"), adaptive), false, "a local link never"},
        {true, hello(QStringLiteral("windows"), adaptive), false, "another platform"},
        {true, hello(std::nullopt, adaptive), false, "no platform"},
        {true, hello(QStringLiteral("macos"), std::nullopt), false, "no capabilities"},
        {true, hello(QStringLiteral("macos"), QStringList{QStringLiteral("adaptiveDesktopVideo")}), false,
         "another capability"},
    };
    for (const Case& c : cases) {
        TolmConnection& link = c.overTransport ? *internet : *pair.host;
        // Begins with a hello that qualifies, which turns support on for the internet link. A
        // false result afterwards proves that the later hello clears the flag and does not just
        // leave it unset.
        link.updateAdaptiveVideoSupport(hello(QStringLiteral("macos"), adaptive));
        link.updateAdaptiveVideoSupport(c.hello);
        EXPECT_EQ(link.supportsAdaptiveDesktopVideo(), c.expected) << c.why;
    }
}

TEST(TolmConnection, SendsMessagesAsTheirJsonAndDropsOnesThatCannotBeEncoded) {
    FakePskNetwork network;
    LinkPair pair;
    connectPair(network, pair, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return pair.clientEvents.isReady() && pair.hostEvents.isReady(); }));
    TolmMessage unencodable(QStringLiteral("pointer"));
    // JSON has no way to write infinity, so this message cannot be encoded.
    unencodable.x = std::numeric_limits<double>::infinity();
    TolmMessage ping(QStringLiteral("ping"));
    // 2^64 - 1 cannot be held exactly by a double, so the comparison at the end fails if the
    // number passes through one on the way.
    ping.pingID = 18446744073709551615ull;
    pair.client->send(unencodable);
    pair.client->send(ping);
    // The unencodable message went first, so the ping being the first packet received shows that
    // it was dropped without sending anything or closing the link.
    ASSERT_TRUE(waitUntil([&] { return pair.hostEvents.packetCount() == 1; }));
    const TolmPacket packet = pair.hostEvents.received()[0];
    EXPECT_EQ(packet.kind, PacketKind::control);
    EXPECT_EQ(TolmMessage::decoded(packet.payload), ping);
}

}  // namespace
}  // namespace brimvale
