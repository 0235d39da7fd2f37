// Throughput of the device link: cutting a received byte stream into packets, and video
// packets through two TLS-PSK links on loopback with the senders' two-packet limit. Printed
// beside `openssl speed -evp aes-128-gcm` on the same machine, the cipher's own ceiling.
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"
#include "platform/net/psk_network.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace brimvale {
namespace {

constexpr qsizetype kReceiveChunk = 262144;

QByteArray streamOf(qsizetype payloadSize, int count) {
    QByteArray stream;
    const QByteArray frame = PacketFraming::encode(QByteArray(payloadSize, 'p'), PacketKind::video);
    for (int i = 0; i < count; ++i) {
        stream += frame;
    }
    return stream;
}

void BM_FramingDecode(benchmark::State& state) {
    const qsizetype payloadSize = state.range(0);
    const QByteArray stream =
        streamOf(payloadSize, static_cast<int>(std::max<qsizetype>(1, (8 << 20) / payloadSize)));
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < stream.size(); at += kReceiveChunk) {
        chunks.push_back(stream.mid(at, kReceiveChunk));
    }
    for (auto _ : state) {
        PacketFraming framing;
        std::size_t packets = 0;
        for (const QByteArray& chunk : chunks) {
            packets += framing.append(chunk).size();
        }
        benchmark::DoNotOptimize(packets);
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_FramingDecode)->Arg(200)->Arg(16 * 1024)->Arg(256 * 1024);

// Two linked ends on 127.0.0.1, made once for all iterations.
struct Loopback {
    std::unique_ptr<PskListener> listener;
    std::shared_ptr<TolmConnection> sender;
    std::shared_ptr<TolmConnection> receiver;
    std::mutex mutex;
    std::condition_variable changed;
    qint64 receivedBytes = 0;
    bool ready = false;

    Loopback() {
        const PskParameters parameters = TolmConnection::makeParameters(QStringLiteral("271828"));
        listener = PskNetwork::system().listen(QHostAddress::LocalHost, 0, parameters,
                                               [this](PskConnectionPtr accepted) {
                                                   auto link = TolmConnection::make(std::move(accepted));
                                                   link->onPacket = [this](const TolmPacket& packet) {
                                                       std::scoped_lock lock(mutex);
                                                       receivedBytes += packet.payload.size();
                                                       changed.notify_all();
                                                   };
                                                   link->start();
                                                   std::scoped_lock lock(mutex);
                                                   receiver = link;
                                               });
        sender = TolmConnection::make(
            PskNetwork::system().connect(QStringLiteral("127.0.0.1"), listener->port(), parameters));
        sender->onReady = [this] {
            std::scoped_lock lock(mutex);
            ready = true;
            changed.notify_all();
        };
        sender->start();
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ready; });
    }
};

void BM_LinkLoopback(benchmark::State& state) {
    // Left for the process's end: closing it while statics go down gains nothing.
    static Loopback& loopback = *new Loopback;
    const qsizetype packetSize = state.range(0);
    constexpr int kPackets = 64;
    const QByteArray payload(packetSize, 'v');
    for (auto _ : state) {
        qint64 target = 0;
        {
            std::scoped_lock lock(loopback.mutex);
            target = loopback.receivedBytes + kPackets * packetSize;
        }
        for (int sent = 0; sent < kPackets;) {
            if (loopback.sender->pendingVideoCount() >= 2) {
                std::this_thread::yield();
                continue;
            }
            loopback.sender->sendVideo(payload);
            ++sent;
        }
        std::unique_lock lock(loopback.mutex);
        loopback.changed.wait(lock, [&] { return loopback.receivedBytes >= target; });
    }
    state.SetBytesProcessed(state.iterations() * kPackets * packetSize);
}
BENCHMARK(BM_LinkLoopback)->Arg(16 * 1024)->Arg(256 * 1024)->UseRealTime();

void printOpenSslSpeed() {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("speed"), QStringLiteral("-seconds"), QStringLiteral("1"),
                   QStringLiteral("-evp"), QStringLiteral("aes-128-gcm")});
    if (!openssl.waitForFinished(120000)) {
        std::fputs("openssl speed could not be run\n", stdout);
        return;
    }
    std::fputs("\n-- openssl speed -evp aes-128-gcm (the cipher alone, one core) --\n", stdout);
    const QByteArray output = openssl.readAll();
    std::fwrite(output.constData(), 1, static_cast<std::size_t>(output.size()), stdout);
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    // Qt's TLS backend is a plugin, found through the application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    brimvale::printOpenSslSpeed();
    return 0;
}
