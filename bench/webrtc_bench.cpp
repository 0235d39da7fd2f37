// Data-channel throughput between two peer connections of this process over 127.0.0.1: 16 KiB
// binary messages, held back while the channel buffers 256 KiB, as the internet link's pipe
// sends them. bench/link_bench.cpp measures the local TLS link on the same loopback beside it.
#include "platform/webrtc/loopback_peer_pair.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brimvale {
namespace {

constexpr std::size_t kMessageSize = 16384;
constexpr std::uint64_t kBufferLimit = 262144;

// Counts what arrives and wakes the sender when the buffered amount falls.
class Counter final : public RtcDataChannelDelegate {
public:
    void dataChannelDidChangeState(RtcDataChannel&) override {}
    void dataChannelDidChangeBufferedAmount(RtcDataChannel&, std::uint64_t) override {
        const std::scoped_lock guard(lock);
        changed.notify_all();
    }
    void dataChannelDidReceiveMessage(RtcDataChannel&, const RtcDataBuffer& buffer) override {
        received += static_cast<std::size_t>(buffer.data.size());
        const std::scoped_lock guard(lock);
        changed.notify_all();
    }

    std::atomic<std::size_t> received{0};
    std::mutex lock;
    std::condition_variable changed;
};

void BM_DataChannelThroughput(benchmark::State& state) {
    auto pair = LoopbackPeerPair::open(QStringLiteral("brimvale"));
    if (!pair) {
        state.SkipWithError("the loopback channel did not open");
        return;
    }
    auto sender = std::make_shared<Counter>();
    auto receiver = std::make_shared<Counter>();
    pair->offererChannel->setDelegate(sender);
    pair->answererChannel->setDelegate(receiver);
    const std::size_t total = static_cast<std::size_t>(state.range(0));
    const QByteArray message(static_cast<qsizetype>(kMessageSize), 'b');
    std::size_t expected = 0;
    for (auto _ : state) {
        for (std::size_t sent = 0; sent < total; sent += kMessageSize) {
            std::unique_lock wait(sender->lock);
            sender->changed.wait_for(wait, std::chrono::milliseconds(5),
                                     [&] { return pair->offererChannel->bufferedAmount() < kBufferLimit; });
            wait.unlock();
            if (!pair->offererChannel->sendData({message, true})) {
                state.SkipWithError("the channel refused a message");
                return;
            }
        }
        expected += total;
        std::unique_lock wait(receiver->lock);
        receiver->changed.wait(wait, [&] { return receiver->received.load() >= expected; });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(total));
}
BENCHMARK(BM_DataChannelThroughput)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace brimvale
