// Throughput of the device link: cutting a received byte stream into packets, and video
// packets over a TLS-PSK link on loopback to a second process, with the senders' two-packet
// limit. `vs_cipher` is that rate over `openssl speed -evp aes-128-gcm`'s 16 KiB rate (the cipher's
// own single-core ceiling) measured just before and after it; the tool's full output is printed at
// the end.
#include "link/connection/tolm_connection.h"
#include "link/wire/packet_framing.h"
#include "platform/dispatch/network_thread.h"
#include "platform/net/psk_network.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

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

// The cipher's own single-core rate at 16 KiB blocks (a full TLS record), in bytes per second,
// measured by `openssl speed` on the cores this program runs on; 0 when it cannot be run.
double measureCipherRate() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("speed"), QStringLiteral("-seconds"), QStringLiteral("1"),
                   QStringLiteral("-bytes"), QStringLiteral("16384"), QStringLiteral("-evp"),
                   QStringLiteral("aes-128-gcm")});
    if (!openssl.waitForFinished(60000)) {
        return 0.0;
    }
    // The last line reads "AES-128-GCM  2804021.70k": thousands of bytes per second.
    const QList<QByteArray> lines = openssl.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> fields = lines.isEmpty() ? QList<QByteArray>{} : lines.last().simplified().split(' ');
    if (fields.size() < 2 || !fields.last().endsWith('k')) {
        return 0.0;
    }
    return fields.last().chopped(1).toDouble() * 1000.0;
}

constexpr char kReceiverArgument[] = "--link-receiver";
constexpr char kBenchCode[] = "271828";

// The receiving end runs in a process of its own, as the peer device would: with both ends on
// this process's one network thread, that thread would encrypt and decrypt every byte and the
// link could never pass half the cipher's single-core rate. It echoes each control packet, so
// the sender knows when everything before it has arrived.
int runReceiver(QCoreApplication& app) {
    const PskParameters parameters = TolmConnection::makeParameters(QString::fromLatin1(kBenchCode));
    std::shared_ptr<TolmConnection> receiver;
    const auto listener = PskNetwork::system().listen(
        QHostAddress::LocalHost, 0, parameters, [&app, &receiver](PskConnectionPtr accepted) {
            auto link = TolmConnection::make(std::move(accepted));
            TolmConnection* raw = link.get();
            link->onPacket = [raw](const TolmPacket& packet) {
                if (packet.kind == PacketKind::control) {
                    raw->sendControl(packet.payload);
                }
            };
            // The sender is gone (its process ended): so is this one.
            link->onClose = [&app](const std::optional<QString>&) {
                QMetaObject::invokeMethod(
                    &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
            };
            link->start();
            receiver = std::move(link);
        });
    std::fprintf(stdout, "%u\n", listener->port());
    std::fflush(stdout);
    return app.exec();
}

// Sends `count` video packets from the link's own thread, as fast as the senders' limit lets
// it: at most two video packets waiting for the network, the next one sent as soon as one
// completes. Fed from another thread, every packet would also wait for that thread to be
// scheduled again, which on a busy machine measures the scheduler rather than the link; polled,
// the poll would take a core from the link.
struct Feeder {
    std::shared_ptr<TolmConnection> sender;
    QByteArray payload;
    int left = 0;
    qint64 mark = 0;

    // On the network thread.
    void pump() {
        while (left > 0 && sender->pendingVideoCount() < 2) {
            --left;
            sender->sendVideo(payload);
        }
        if (left == 0 && mark != 0) {
            sender->sendControl(QByteArray::number(std::exchange(mark, 0)));
        }
    }
};

// A sender linked to a receiver in a child process on 127.0.0.1, made once for all iterations.
struct Loopback {
    QProcess receiverProcess;
    std::shared_ptr<TolmConnection> sender;
    std::shared_ptr<Feeder> feeder = std::make_shared<Feeder>();
    std::mutex mutex;
    std::condition_variable changed;
    qint64 echoed = 0;
    // Marks go up across every run over this link, so an echo of an earlier run never ends a
    // later run's wait.
    qint64 lastMark = 0;
    bool ready = false;

    Loopback() {
        receiverProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        receiverProcess.start(QCoreApplication::applicationFilePath(),
                              {QString::fromLatin1(kReceiverArgument)});
        if (!receiverProcess.waitForReadyRead(60000)) {
            throw std::runtime_error("the receiving process did not start");
        }
        const auto port = static_cast<quint16>(receiverProcess.readLine().trimmed().toUInt());
        const PskParameters parameters = TolmConnection::makeParameters(QString::fromLatin1(kBenchCode));
        sender =
            TolmConnection::make(PskNetwork::system().connect(QStringLiteral("127.0.0.1"), port, parameters));
        sender->onReady = [this] {
            std::scoped_lock lock(mutex);
            ready = true;
            changed.notify_all();
        };
        sender->onPacket = [this](const TolmPacket& packet) {
            std::scoped_lock lock(mutex);
            echoed = packet.payload.toLongLong();
            changed.notify_all();
        };
        feeder->sender = sender;
        sender->onVideoSent = [raw = feeder.get()] { raw->pump(); };
        sender->start();
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ready; });
    }
};

void sendFromLinkThread(const std::shared_ptr<Feeder>& feeder, const QByteArray& payload, int count, qint64 mark) {
    NetworkThread::instance().run([feeder, payload, count, mark] {
        feeder->payload = payload;
        feeder->left = count;
        feeder->mark = mark;
        feeder->pump();
    });
}

void BM_LinkLoopback(benchmark::State& state) {
    // The machine's speed drifts (it is shared, and so is its host): the cipher is measured
    // right before and right after the run, and the link compared with their mean.
    const double cipherBefore = measureCipherRate();
    // Left for the process's end: closing it while statics go down gains nothing.
    static Loopback& loopback = *new Loopback;
    const qsizetype packetSize = state.range(0);
    constexpr int kPackets = 64;
    const QByteArray payload(packetSize, 'v');
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const qint64 mark = ++loopback.lastMark;
        sendFromLinkThread(loopback.feeder, payload, kPackets, mark);
        std::unique_lock lock(loopback.mutex);
        loopback.changed.wait(lock, [&] { return loopback.echoed >= mark; });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double bytes = static_cast<double>(state.iterations()) * kPackets * static_cast<double>(packetSize);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    const double cipherAfter = measureCipherRate();
    const double cipherRate = cipherBefore > 0 && cipherAfter > 0 ? (cipherBefore + cipherAfter) / 2 : 0.0;
    state.counters["cipher_MBps"] = cipherRate / 1e6;
    if (cipherRate > 0 && seconds > 0) {
        // The link's payload rate as a share of the cipher's single-core rate.
        state.counters["vs_cipher"] = bytes / seconds / cipherRate;
    }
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
    std::fputs("vs_cipher above: the link's rate / cipher_MBps, the 16384-byte rate of `openssl speed` run just\n"
               "before and just after that benchmark (their mean)\n",
               stdout);
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    // Qt's TLS backend is a plugin, found through the application.
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], brimvale::kReceiverArgument) == 0) {
        return brimvale::runReceiver(app);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    brimvale::printOpenSslSpeed();
    return 0;
}
