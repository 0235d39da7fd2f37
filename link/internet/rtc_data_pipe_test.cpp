/*
 * Drives RTCDataPipe over an in-memory channel and compares, in order, what it reports: opening,
 * completed sends, received bytes and its end. Harness turns the pipe's callbacks into log lines
 * under a mutex, and since the pipe works on a queue of its own, a test settles that queue before
 * it judges the log or the channel. Two tests put a TolmConnection on top: one races the link's
 * start against the pipe's close, the other joins two links over a WebRTC loopback pair. Their
 * callbacks come at times the test does not control, so they poll shared state under a lock.
 */
#include "link/internet/rtc_data_pipe.h"

#include "link/connection/tolm_connection.h"
#include "platform/dispatch/network_thread.h"
#include "platform/webrtc/fake_data_channel.h"
#include "platform/webrtc/loopback_peer_pair.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace brimvale {
namespace {

// A pipe over an in-memory channel, with everything it reports written to one log in order.
struct Harness {
    std::shared_ptr<RTCDataPipe> pipe = RTCDataPipe::make();
    std::shared_ptr<FakeDataChannel> channel;
    mutable std::mutex lock;
    std::vector<std::string> log;
    std::vector<QByteArray> received;

    // The callbacks are installed here, before a test can attach or start, so the log holds the
    // pipe's first event too.
    explicit Harness(RtcDataChannelState state = RtcDataChannelState::open)
        : channel(FakeDataChannel::make(QStringLiteral("brimvale"), state)) {
        pipe->setOnReady([this] { note("ready"); });
        // Bytes go to `received` and not to the log, so a test that compares events sees no line
        // for a message that was accepted.
        pipe->setOnBytes([this](const QByteArray& bytes) {
            const std::scoped_lock guard(lock);
            received.push_back(bytes);
        });
        pipe->setOnClose([this](const std::optional<QString>& reason) {
            // A close without a reason is logged as "close:none", which keeps it apart from an
            // empty reason, logged as "close:".
            note("close:" + (reason ? reason->toStdString() : std::string("none")));
        });
        pipe->setOnOpened([this] { note("opened"); });
        pipe->setOnLocalClose([this] { note("localClose"); });
        pipe->setOnState([this](int raw) { note("state:" + std::to_string(raw)); });
    }

    void note(const std::string& line) {
        const std::scoped_lock guard(lock);
        log.push_back(line);
    }

    // Everything enqueued so far has run.
    void settle() {
        pipe->sync([] {});
    }

    std::vector<std::string> events() {
        // Settling has to come before the lock is taken: a callback still queued needs the same
        // mutex in note(), so waiting for the queue while holding it would deadlock.
        settle();
        const std::scoped_lock guard(lock);
        return log;
    }

    void startReady() {
        pipe->attach(channel);
        pipe->start();
        settle();
    }

    void send(const QByteArray& bytes, std::optional<std::uint64_t> limit = std::nullopt,
              std::string name = {}) {
        // The name is copied into the completion because a held-back send completes long after
        // this call has returned.
        pipe->send(bytes, limit, [this, name] { note("done:" + name); });
    }

    // Reads the channel as it is now, without waiting for the pipe's queue, so callers settle
    // first, either directly or through events(). It also checks that what went out was binary.
    std::vector<int> sentSizes() const {
        std::vector<int> sizes;
        for (const auto& message : channel->sentMessages()) {
            EXPECT_TRUE(message.isBinary);
            sizes.push_back(static_cast<int>(message.data.size()));
        }
        return sizes;
    }
};

using Events = std::vector<std::string>;

TEST(RTCDataPipe, OpensOnceWhenStartedOnAnOpenChannel) {
    Harness harness;
    // A channel that is open already brings no state change, so the log starts with "opened" and
    // has no "state:1".
    harness.startReady();
    EXPECT_EQ(harness.events(), (Events{"opened", "ready"}));

    // Opened late: the state change is reported raw, then the pipe opens.
    Harness late(RtcDataChannelState::connecting);
    late.startReady();
    EXPECT_EQ(late.events(), Events{});
    late.channel->setState(RtcDataChannelState::open);
    EXPECT_EQ(late.events(), (Events{"state:1", "opened", "ready"}));
}

TEST(RTCDataPipe, SendsBeforeReadyOrAfterCloseCompleteAtOnceWithoutSending) {
    Harness notStarted;
    // Attached but not started: the open channel alone does not make the pipe ready. The
    // completion still runs, so a caller that counts its sends in flight is not left waiting.
    notStarted.pipe->attach(notStarted.channel);
    notStarted.send(QByteArrayLiteral("early"), std::nullopt, "early");
    EXPECT_EQ(notStarted.events(), (Events{"done:early"}));

    Harness closed;
    closed.startReady();
    // close() without a reason reports both close callbacks before the later send is looked at,
    // hence "done:late" at the very end.
    closed.pipe->close();
    closed.send(QByteArrayLiteral("late"), std::nullopt, "late");
    EXPECT_EQ(closed.events(), (Events{"opened", "ready", "close:none", "localClose", "done:late"}));

    EXPECT_TRUE(notStarted.channel->sentMessages().empty());
    EXPECT_TRUE(closed.channel->sentMessages().empty());
}

TEST(RTCDataPipe, CutsASendIntoMessagesOfAtMost16KiBAndCompletesAfterTheLast) {
    struct Case {
        int size;
        std::vector<int> messages;
    };
    // 40000 is 2 × 16384 + 7232, so three messages. 16384 fits exactly and must not be followed by
    // an empty one, while 16385 leaves one byte over. An empty send still goes out as one empty
    // message.
    const Case cases[] = {
        {40000, {16384, 16384, 7232}},
        {16384, {16384}},
        {16385, {16384, 1}},
        {0, {0}},
    };
    for (const auto& c : cases) {
        Harness harness;
        harness.startReady();
        harness.send(QByteArray(c.size, 'x'), std::nullopt, "all");
        // One send gives one "done", however many messages it was cut into.
        EXPECT_EQ(harness.events(), (Events{"opened", "ready", "done:all"})) << c.size;
        EXPECT_EQ(harness.sentSizes(), c.messages) << c.size;
    }
}

TEST(RTCDataPipe, WaitsWhileTheChannelHoldsTheItemsLimit) {
    Harness harness;
    harness.startReady();
    // With draining off, the channel keeps counting what it was sent as buffered, so the test
    // decides when there is room again.
    harness.channel->setDrainsAtOnce(false);
    // An item waits while the buffered amount is at or above its limit, so exactly the default
    // limit is already too much.
    harness.channel->setBufferedAmount(RTCDataPipe::kDefaultBufferLimit);
    harness.send(QByteArray(100, 'a'), std::nullopt, "a");
    // A smaller limit of its own holds a later item back even when the first could go.
    harness.send(QByteArray(100, 'b'), 1000, "b");
    harness.settle();
    EXPECT_TRUE(harness.channel->sentMessages().empty());

    // One byte under the limit lets "a" go. Its 100 bytes then count as buffered, and "b", whose
    // own limit is 1000, has to stay.
    harness.channel->setBufferedAmount(RTCDataPipe::kDefaultBufferLimit - 1);
    harness.settle();
    EXPECT_EQ(harness.sentSizes(), std::vector<int>{100});
    // Now 262,243 bytes are buffered: far above b's limit.
    harness.channel->setBufferedAmount(999);
    harness.settle();
    EXPECT_EQ(harness.sentSizes(), (std::vector<int>{100, 100}));
    EXPECT_EQ(harness.events(), (Events{"opened", "ready", "done:a", "done:b"}));
}

// Covers the cap on bytes waiting inside the pipe, which is separate from the limit on what the
// channel itself buffers.
TEST(RTCDataPipe, ClosesWhenQueuedBytesWouldPassTheCap) {
    Harness harness;
    harness.startReady();
    harness.channel->setDrainsAtOnce(false);
    // The channel is full from the start, so no block leaves the queue and the queued total is
    // exactly what was sent: 3 × 8 MiB = 24 MiB, or 25,165,824 bytes.
    harness.channel->setBufferedAmount(RTCDataPipe::kDefaultBufferLimit);
    const std::size_t block = 8 * 1024 * 1024;
    for (int i = 0; i < 3; ++i) {
        harness.send(QByteArray(static_cast<qsizetype>(block), 'q'), std::nullopt, std::to_string(i));
    }
    EXPECT_EQ(harness.events(), (Events{"opened", "ready"})) << "exactly 24 MiB is accepted";

    harness.send(QByteArray(1, 'z'), std::nullopt, "over");
    // The item that goes over the cap completes first, then the queued ones in the order they were
    // sent, and the close callbacks come last. None of the blocks is lost without its completion.
    EXPECT_EQ(harness.events(),
              (Events{"opened", "ready", "done:over", "done:0", "done:1", "done:2",
                      std::string("close:") + RTCDataPipe::kCannotKeepUpReason, "localClose"}));
    EXPECT_EQ(harness.channel->readyState(), RtcDataChannelState::closed);
}

// A refused message ends the whole pipe instead of being tried again, and its completion runs
// before the close is reported.
TEST(RTCDataPipe, ClosesWhenTheChannelRefusesAMessage) {
    Harness harness;
    harness.startReady();
    harness.channel->setRefusesSends(true);
    harness.send(QByteArray(10, 'r'), std::nullopt, "refused");
    EXPECT_EQ(harness.events(),
              (Events{"opened", "ready", "done:refused",
                      std::string("close:") + RTCDataPipe::kSendFailedReason, "localClose"}));
}

TEST(RTCDataPipe, AcceptsBinaryMessagesUpTo64KiBAndNothingElse) {
    struct Case {
        RtcDataBuffer buffer;
        bool accepted;
    };
    // 65536 bytes is the last accepted size and 65537 the first refused. The text case is tiny, so
    // it is the missing binary flag that decides.
    const Case cases[] = {
        {{QByteArray(65536, 'm'), true}, true},
        {{QByteArray(1, 'm'), true}, true},
        {{QByteArray(65537, 'm'), true}, false},
        {{QByteArrayLiteral("text"), false}, false},
    };
    for (const auto& c : cases) {
        // A new harness for each case, since a refused message closes the pipe.
        Harness harness;
        harness.startReady();
        harness.channel->receive(c.buffer);
        // events() also waits for the pipe's queue, so it has to run before `received` is examined
        // below.
        const auto events = harness.events();
        if (c.accepted) {
            EXPECT_EQ(events, (Events{"opened", "ready"})) << c.buffer.data.size();
            ASSERT_EQ(harness.received.size(), 1u);
            EXPECT_EQ(harness.received[0], c.buffer.data);
        } else {
            EXPECT_EQ(events, (Events{"opened", "ready",
                                      std::string("close:") + RTCDataPipe::kInvalidDataReason, "localClose"}))
                << c.buffer.data.size();
            EXPECT_TRUE(harness.received.empty());
        }
    }
}

TEST(RTCDataPipe, HoldsUpTo256KiBBeforeStartAndDeliversItInOrderAfterOpening) {
    Harness harness;
    harness.pipe->attach(harness.channel);
    // Lets the attach take effect first, so that the pipe is listening when the messages arrive.
    harness.settle();
    // Four messages of 65536 bytes make 262,144, exactly the 256 KiB that may be held. The first
    // byte, '0' to '3', tells them apart.
    for (int i = 0; i < 4; ++i) {
        harness.channel->receive({QByteArray(65536, static_cast<char>('0' + i)), true});
    }
    harness.settle();
    // Replaces the harness's callback so that the bytes land in the same log as "opened" and
    // "ready"; in `received` their place relative to those events would be lost.
    harness.pipe->setOnBytes([&harness](const QByteArray& bytes) {
        harness.note("bytes:" + std::string(1, bytes.at(0)) + ":" + std::to_string(bytes.size()));
    });
    harness.pipe->start();
    EXPECT_EQ(harness.events(), (Events{"opened", "ready", "bytes:0:65536", "bytes:1:65536", "bytes:2:65536",
                                        "bytes:3:65536"}));

    Harness over;
    over.pipe->attach(over.channel);
    over.settle();
    for (int i = 0; i < 4; ++i) {
        over.channel->receive({QByteArray(65536, 'o'), true});
    }
    // The single byte that takes the held total past 256 KiB. The pipe ends at once, without
    // waiting for start, because close callbacks are already installed here.
    over.channel->receive({QByteArray(1, 'o'), true});
    EXPECT_EQ(over.events(), (Events{std::string("close:") + RTCDataPipe::kTooMuchDataReason, "localClose"}));
    over.pipe->start();
    // Still the two events of the close: start() adds neither an opening nor a second report of
    // the end.
    EXPECT_EQ(over.events().size(), 2u) << "a closed pipe delivers nothing at start";
    EXPECT_TRUE(over.received.empty());
}

TEST(RTCDataPipe, TellsAnEndThatCameBeforeAnyoneListenedWhenItStarts) {
    auto pipe = RTCDataPipe::make();
    pipe->close(QStringLiteral("Could not initialize the internet connection."));
    // Makes sure the end has been handled while no callback was there to hear it.
    pipe->sync([] {});
    std::vector<std::optional<QString>> reasons;
    pipe->setOnClose([&reasons](const std::optional<QString>& reason) { reasons.push_back(reason); });
    // Ready writes to the same list, so an opening of the ended pipe would show up in the
    // comparison.
    pipe->setOnReady([&reasons] { reasons.emplace_back(QStringLiteral("ready")); });
    pipe->start();
    // A second start must not repeat the reason.
    pipe->start();
    pipe->sync([] {});
    EXPECT_EQ(reasons, (std::vector<std::optional<QString>>{
                           QStringLiteral("Could not initialize the internet connection.")}));
}

// The link installs its callbacks on its own thread while the session may be ending the pipe on
// the pipe's queue at that very moment; whichever comes first, the link hears the reason once.
TEST(RTCDataPipe, ALinkStartedWhileThePipeEndsHearsTheEndOnce) {
    const QString reason = QStringLiteral("Peer authentication failed.");
    // Which side comes first varies with thread timing, so the race is run many times to meet both
    // orders.
    for (int round = 0; round < 200; ++round) {
        auto pipe = RTCDataPipe::make();
        auto link = TolmConnection::make(pipe);
        std::mutex lock;
        std::vector<std::optional<QString>> reasons;
        link->onClose = [&lock, &reasons](const std::optional<QString>& why) {
            const std::scoped_lock guard(lock);
            reasons.push_back(why);
        };
        std::thread closer([&pipe, &reason] { pipe->close(reason); });
        link->start();
        // Joined before the first ASSERT, because a failing ASSERT returns from the test and
        // destroying a thread that is still joinable ends the process.
        closer.join();
        ASSERT_TRUE(testing::waitUntil([&] {
            const std::scoped_lock guard(lock);
            return !reasons.empty();
        })) << "round "
            << round;
        // The wait above stops at the first report. Running the pipe's queue and then the network
        // thread dry gives a second report the chance to arrive before the count is compared. It
        // also keeps late callbacks from reaching `lock` and `reasons` after this round has
        // destroyed them.
        pipe->sync([] {});
        std::atomic<bool> drained{false};
        NetworkThread::instance().run([&drained] { drained = true; });
        ASSERT_TRUE(testing::waitUntil([&drained] { return drained.load(); }));
        const std::scoped_lock guard(lock);
        ASSERT_EQ(reasons, std::vector<std::optional<QString>>{reason}) << "round " << round;
    }
}

TEST(RTCDataPipe, KeepsItsFirstChannelAndClosesAnyOther) {
    Harness harness;
    harness.startReady();
    auto second = FakeDataChannel::make(QStringLiteral("brimvale"), RtcDataChannelState::open);
    // The pipe is already running on its first channel. The newcomer is closed once and left
    // without a delegate, so it cannot feed events into the pipe.
    harness.pipe->attach(second);
    harness.settle();
    EXPECT_EQ(second->closeCalls(), 1);
    EXPECT_FALSE(second->hasDelegate());
    harness.send(QByteArrayLiteral("still"), std::nullopt, "s");
    harness.settle();
    // The five bytes of "still" went out on the first channel, which shows that the second attach
    // did not disturb it.
    EXPECT_EQ(harness.sentSizes(), std::vector<int>{5});
    EXPECT_EQ(harness.channel->closeCalls(), 0);
}

TEST(RTCDataPipe, FinishesOnceRunningPendingCompletionsThenTheCloseCallbacks) {
    Harness harness;
    harness.startReady();
    harness.channel->setDrainsAtOnce(false);
    // A full channel keeps both sends queued, so there are completions left to run when the pipe
    // closes.
    harness.channel->setBufferedAmount(RTCDataPipe::kDefaultBufferLimit);
    harness.send(QByteArrayLiteral("one"), std::nullopt, "1");
    harness.send(QByteArrayLiteral("two"), std::nullopt, "2");
    harness.pipe->close(QStringLiteral("The session ended."));
    // The first close decides the reason. The two after it add no events and do not close the
    // channel again.
    harness.pipe->close();
    harness.pipe->close(QStringLiteral("again"));
    EXPECT_EQ(harness.events(),
              (Events{"opened", "ready", "done:1", "done:2", "close:The session ended.", "localClose"}));
    EXPECT_EQ(harness.channel->closeCalls(), 1);
    // With the delegate gone, later changes of the channel no longer reach the pipe.
    EXPECT_FALSE(harness.channel->hasDelegate());
}

TEST(RTCDataPipe, EndsWhenTheStartedChannelClosesButNotWhileItIsClosing) {
    Harness harness;
    harness.startReady();
    // Closing is passed on as a raw state and nothing more; the pipe ends when the channel is
    // fully closed.
    harness.channel->setState(RtcDataChannelState::closing);
    EXPECT_EQ(harness.events(), (Events{"opened", "ready", "state:2"}));
    harness.channel->setState(RtcDataChannelState::closed);
    EXPECT_EQ(harness.events(),
              (Events{"opened", "ready", "state:2", "state:3",
                      std::string("close:") + RTCDataPipe::kInterruptedReason, "localClose"}));

    // Closed before start: noticed at start.
    Harness early(RtcDataChannelState::closed);
    early.startReady();
    // No "state:3" here, because the channel did not change while attached, and no "opened"
    // either.
    EXPECT_EQ(early.events(),
              (Events{std::string("close:") + RTCDataPipe::kInterruptedReason, "localClose"}));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

using testing::waitUntil;

// One end of a real link over a data channel: the pipe under a TolmConnection.
struct LinkEnd {
    std::shared_ptr<RTCDataPipe> pipe = RTCDataPipe::make();
    std::shared_ptr<TolmConnection> link = TolmConnection::make(pipe);
    std::mutex lock;
    std::vector<TolmPacket> packets;
    // The outer optional tells whether onClose has run, the inner one whether it gave a reason. A
    // close without a reason is thus a set value holding nullopt.
    std::optional<std::optional<QString>> closeReason;
    bool ready = false;

    explicit LinkEnd(std::shared_ptr<RtcDataChannel> channel) {
        link->onReady = [this] {
            const std::scoped_lock guard(lock);
            ready = true;
        };
        link->onPacket = [this](const TolmPacket& packet) {
            const std::scoped_lock guard(lock);
            packets.push_back(packet);
        };
        link->onClose = [this](const std::optional<QString>& reason) {
            const std::scoped_lock guard(lock);
            closeReason = reason;
        };
        // Attached and started after the callbacks are in place, since ready may come from another
        // thread at any moment after that.
        pipe->attach(std::move(channel));
        link->start();
    }

    // The cancel closes on the network thread and calls onClose, which uses this object.
    ~LinkEnd() {
        link->cancel();
        // Waiting inside the destructor body keeps the mutex and the other members alive until the
        // posted callback has run.
        NetworkThread::instance().waitForPosted();
    }

    // Runs `fn` under the lock and returns its result by value, so nothing guarded leaks out as a
    // reference. `fn` must not call read() on the same end, as the mutex is not recursive.
    template <typename F>
    auto read(F fn) {
        const std::scoped_lock guard(lock);
        return fn();
    }
};

// The bytes follow from size and seed alone, so the expected payload can be built again for
// comparison. With seed 'v' (0x76), byte 0 is 0x76 and byte 1 is 0x76 ^ 0x0b = 0x7d.
QByteArray videoPayload(int size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed ^ (i * 11));
    }
    return bytes;
}

TEST(RTCDataPipeOverWebRtc, CarriesControlAndVideoPacketsBothWaysAndReportsThePeersClose) {
    auto pair = LoopbackPeerPair::open(QStringLiteral("brimvale"));
    ASSERT_TRUE(pair);
    // Declared after the pair, so both ends are destroyed, and their links cancelled, before the
    // pair goes.
    LinkEnd controller(pair->offererChannel);
    LinkEnd host(pair->answererChannel);
    // Both ends must be ready first: a pipe completes an earlier send without sending it.
    ASSERT_TRUE(waitUntil([&] {
        return controller.read([&] { return controller.ready; }) && host.read([&] { return host.ready; });
    }));

    const QByteArray hello = QByteArrayLiteral(R"({"type":"hello","version":1})");
    // 100,000 bytes need at least seven messages of 16 KiB, so the frame arrives whole only if the
    // receiving link joins the pieces again.
    const QByteArray frame = videoPayload(100000, 'v');
    controller.link->sendControl(hello);
    controller.link->sendVideo(frame);
    host.link->sendControl(QByteArrayLiteral(R"({"type":"welcome"})"));
    host.link->sendVideo(videoPayload(40000, 'w'), 65536);

    ASSERT_TRUE(waitUntil([&] { return host.read([&] { return host.packets.size(); }) == 2u; }));
    ASSERT_TRUE(waitUntil([&] { return controller.read([&] { return controller.packets.size(); }) == 2u; }));
    // Control was sent before video and must arrive in that order.
    EXPECT_EQ(host.packets[0], (TolmPacket{PacketKind::control, hello}));
    EXPECT_EQ(host.packets[1], (TolmPacket{PacketKind::video, frame}));
    EXPECT_EQ(controller.packets[0],
              (TolmPacket{PacketKind::control, QByteArrayLiteral(R"({"type":"welcome"})")}));
    EXPECT_EQ(controller.packets[1], (TolmPacket{PacketKind::video, videoPayload(40000, 'w')}));
    // Polled, because the host having its packets does not mean that the controller has finished
    // its own accounting.
    EXPECT_TRUE(waitUntil([&] { return controller.link->pendingVideoCount() == 0; }));

    controller.link->cancel();
    ASSERT_TRUE(waitUntil([&] { return host.read([&] { return host.closeReason.has_value(); }); }));
    // The two ends learn different things: the peer sees its channel close and reports an
    // interruption, while the end that cancelled gets a close without a reason.
    EXPECT_EQ(*host.closeReason, QString::fromLatin1(RTCDataPipe::kInterruptedReason));
    ASSERT_TRUE(
        waitUntil([&] { return controller.read([&] { return controller.closeReason.has_value(); }); }));
    EXPECT_EQ(*controller.closeReason, std::nullopt);
}

}  // namespace
}  // namespace brimvale
