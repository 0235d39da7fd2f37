#include "platform/net/psk_connection.h"

#include "platform/dispatch/network_thread.h"
#include "platform/net/fake_psk_network.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace brimvale {
namespace {

using testing::waitUntil;

struct Destructions {
    std::atomic<int> count{0};
    std::atomic<int> onNetworkThread{0};
};

// A connection that only notes where and how often it is destroyed.
class RecordedConnection : public PskConnection {
public:
    RecordedConnection(PskNetwork& network, Destructions& record) : network_(network), record_(record) {}
    // The count last: the test reads the thread's tally as soon as it sees the count.
    ~RecordedConnection() override {
        if (NetworkThread::isCurrentThread()) {
            ++record_.onNetworkThread;
        }
        ++record_.count;
    }

    void start(Handlers) override {}
    bool isReady() const override { return false; }
    void send(const QByteArray&, std::function<void(bool)>) override {}
    void cancel() override {}
    std::optional<NetEndpoint> remoteEndpoint() const override { return std::nullopt; }
    PskNetwork& network() const override { return network_; }

private:
    PskNetwork& network_;
    Destructions& record_;
};

TEST(NetworkThreadDeleter, DestroysOnTheNetworkThreadAfterTheCallThatDroppedTheConnection) {
    FakePskNetwork network;
    Destructions record;
    std::promise<int> duringCall;
    // Dropped from a call on the network thread, as a handler of the connection would drop it.
    NetworkThread::instance().run([&] {
        PskConnectionPtr connection(new RecordedConnection(network, record));
        connection.reset();
        duringCall.set_value(record.count.load());
    });
    EXPECT_EQ(duringCall.get_future().get(), 0) << "destroyed inside the caller";
    ASSERT_TRUE(waitUntil([&] { return record.count.load() == 1; }));
    EXPECT_EQ(record.onNetworkThread.load(), 1);

    PskConnectionPtr fromHere(new RecordedConnection(network, record));
    fromHere.reset();
    ASSERT_TRUE(waitUntil([&] { return record.count.load() == 2; }));
    EXPECT_EQ(record.onNetworkThread.load(), 2);
}

// Stopping the network thread is for good, so these run in a child process.
TEST(NetworkThreadDeleterDeathTest, ConnectionsDroppedAroundTheNetworkThreadsEndAreStillDestroyedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FakePskNetwork network;
            Destructions record;
            auto& thread = NetworkThread::instance();
            std::promise<void> entered;
            std::promise<void> release;
            thread.run([&] {
                entered.set_value();
                release.get_future().wait();
            });
            entered.get_future().wait();
            // Posted while the loop is busy and told to quit: the call is still pending as it stops.
            PskConnectionPtr(new RecordedConnection(network, record)).reset();
            thread.thread()->quit();
            release.set_value();
            NetworkThread::stopIfStarted();
            const int pendingAtStop = record.count.load();
            const int pendingOnThread = record.onNetworkThread.load();
            // Dropped once the thread is gone.
            PskConnectionPtr(new RecordedConnection(network, record)).reset();
            std::fprintf(stderr, "pending at stop: %d on the thread %d; after stop: %d\n", pendingAtStop,
                         pendingOnThread, record.count.load() - pendingAtStop);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "pending at stop: 1 on the thread 1; after stop: 1");
}

}  // namespace
}  // namespace brimvale
