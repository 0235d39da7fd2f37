// The file transfer engine beside the tools a user would compare it with:
// - one file between two first-generation sessions in this process (every message through the
//   envelope's encoding, one 32 KiB chunk in flight), beside `cp` on the same disk;
// - staging a tree (the copy made of items sent from an added folder), beside `cp -r`; the
//   counter speed_vs_cp (cp's time / ours) is to stay at 0.9 or above;
// - a batch between two batch sessions over a real link on 127.0.0.1, beside `cp -r`, `rsync`
//   through a daemon this bench starts on 127.0.0.1, and the wire's own floor: bare chunk-sized
//   round trips over the same kind of link, with nothing read, hashed or written; beside them
//   the link's ceiling on one thread (one chunk encoded once, sent again as soon as it is
//   answered) and the same batch to a receiving end in a process of its own;
// - a batch cut half way and sent again: the counter resent_chunks is the chunks sent twice.
// - two threads waking each other in turn: the price of one hand-over between threads here.
// - the file window's local browser reading a folder of 10,000 entries until they are published
//   on the main thread, beside `ls -la` of the same folder in the same locale; the counter
//   ratio_to_ls (our time / ls's) is to stay at 2.0 or below.
// - one full "chunk2" message encoded and decoded, apart from the link: most of a loopback round
//   trip's own work before the JSON passes copied long strings whole.
// - batches of a 32 MiB tree one after another for ten minutes (BRIMVALE_BENCH_SECONDS for a
//   shorter run), each received copy removed before the next: the resident memory of the process
//   holding both ends at the start, every minute and at the end, and its growth after the first
//   minute.
// The tree is 1 GiB; BRIMVALE_FILES_BENCH_MIB sets another size for a quick run.

#include "bench/random_file.h"
#include "bench/resident_memory.h"
#include "files/file_batch_session.h"
#include "files/file_transfer_session.h"
#include "files/receiving_folders.h"
#include "files/window/local_file_browser.h"
#include "link/connection/tolm_connection.h"
#include "platform/crypto/base64.h"
#include "platform/net/psk_network.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTcpServer>
#include <QThread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using brimvale::FileTransferSession;
using brimvale::FileTransferSnapshot;
using brimvale::TolmMessage;
using Clock = std::chrono::steady_clock;

constexpr qint64 kFileBytes = 256LL * 1024 * 1024;

// Two sessions joined back to back; returns when the receiver has placed the file.
double transferSeconds(const QString& source, const QString& receiving) {
    FileTransferSession::Dependencies dependencies;
    dependencies.tick = false;
    auto sender = FileTransferSession::make(QDir::tempPath(), {}, nullptr, dependencies);
    auto receiver = FileTransferSession::make(receiving, {}, nullptr, dependencies);
    std::mutex mutex;
    std::condition_variable done;
    bool received = false;
    receiver->onChange = [&](const FileTransferSnapshot& snapshot) {
        for (const auto& item : snapshot.items) {
            if (item.status == QLatin1String("Received")) {
                std::scoped_lock lock(mutex);
                received = true;
                done.notify_all();
            }
        }
    };
    sender->connect(true, false, [&](const TolmMessage& m) {
        receiver->receive(*TolmMessage::decoded(m.encoded()).file, false);
    });
    receiver->connect(true, false, [&](const TolmMessage& m) {
        sender->receive(*TolmMessage::decoded(m.encoded()).file, false);
    });
    sender->queue().sync([] {});
    receiver->queue().sync([] {});
    const auto start = Clock::now();
    sender->upload({source}, std::nullopt, std::nullopt, std::nullopt, nullptr);
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return received; });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double copySeconds(const QString& source, const QString& target) {
    const auto start = Clock::now();
    QProcess::execute(QStringLiteral("cp"), {source, target});
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FirstGenerationTransferBesideCp(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    brimvale::bench::writeRandomFile(source, kFileBytes, 7);
    for (auto _ : state) {
        const QString receiving = dir.filePath(QStringLiteral("received"));
        QDir(receiving).removeRecursively();
        QDir().mkpath(receiving);
        const double ours = transferSeconds(source, receiving);
        const double cp = copySeconds(source, dir.filePath(QStringLiteral("copy.bin")));
        state.SetIterationTime(ours);
        state.counters["MiB_per_s"] = static_cast<double>(kFileBytes) / (1024.0 * 1024.0) / ours;
        state.counters["cp_MiB_per_s"] = static_cast<double>(kFileBytes) / (1024.0 * 1024.0) / cp;
        state.counters["time_vs_cp"] = ours / cp;
    }
}
BENCHMARK(BM_FirstGenerationTransferBesideCp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

qint64 treeBytes() {
    const qint64 mib = qEnvironmentVariableIntValue("BRIMVALE_FILES_BENCH_MIB");
    return (mib > 0 ? mib : 1024) * 1024 * 1024;
}

// A tree of `bytes`: files of 16 MiB spread over eight folders, and a hundred small ones.
void makeTree(const QString& root, qint64 bytes) {
    std::mt19937_64 random(11);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    const auto fill = [&] {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(block.data() + i, &value, 8);
        }
    };
    constexpr qint64 kFile = 16LL * 1024 * 1024;
    qint64 written = 0;
    for (int n = 0; written < bytes; ++n) {
        const QString folder = root + QStringLiteral("/part%1").arg(n % 8);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/data%1.bin").arg(n));
        file.open(QIODevice::WriteOnly);
        const qint64 size = std::min(kFile, bytes - written);
        for (qint64 at = 0; at < size; at += block.size()) {
            fill();
            file.write(block.constData(), std::min<qint64>(block.size(), size - at));
        }
        written += size;
    }
    QDir().mkpath(root + QStringLiteral("/small"));
    for (int i = 0; i < 100; ++i) {
        QFile file(root + QStringLiteral("/small/note%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(4096, static_cast<char>('a' + i % 26)));
    }
}

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double mibPerSecond(qint64 bytes, double seconds) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds;
}

void BM_StagingATreeBesideCpR(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const qint64 bytes = treeBytes();
    makeTree(tree, bytes);
    // Each copier writes as much as the tree holds; the second of two used to pay the first's
    // write-back (runs of 0.32 and 1.29 × cp). So every copy starts on a synced disk and the two
    // take turns at going first. The medians of three rounds still moved from 0.66 to 1.05 × cp
    // between runs on a machine whose other work reclaims pages and writes back beside them, so
    // each side's best of five rounds is compared: what either copier takes beyond it is the
    // neighbours' doing.
    const auto best = [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    };
    for (auto _ : state) {
        std::vector<double> cpRounds;
        std::vector<double> ourRounds;
        for (int round = 0; round < 5; ++round) {
            QDir(dir.filePath(QStringLiteral("staged"))).removeRecursively();
            QDir(dir.filePath(QStringLiteral("copied"))).removeRecursively();
            const auto cp = [&] {
                ::sync();
                cpRounds.push_back(secondsOf([&] {
                    QProcess::execute(QStringLiteral("cp"),
                                      {QStringLiteral("-r"), tree, dir.filePath(QStringLiteral("copied"))});
                }));
            };
            const auto ours = [&] {
                ::sync();
                ourRounds.push_back(secondsOf([&] {
                    brimvale::FileReceivingFolders::StagingCount count;
                    brimvale::FileReceivingFolders::stageCopy(tree, dir.filePath(QStringLiteral("staged")),
                                                              count, 0);
                }));
            };
            if (round % 2 == 0) {
                cp();
                ours();
            } else {
                ours();
                cp();
            }
        }
        const double cp = best(cpRounds);
        const double ours = best(ourRounds);
        state.SetIterationTime(ours);
        state.counters["MiB_per_s"] = mibPerSecond(bytes, ours);
        state.counters["cp_MiB_per_s"] = mibPerSecond(bytes, cp);
        state.counters["speed_vs_cp"] = cp / ours;
    }
}
BENCHMARK(BM_StagingATreeBesideCpR)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Two linked ends on 127.0.0.1; `onServer` and `onClient` receive each side's messages on the
// network thread.
struct BenchLink {
    std::unique_ptr<brimvale::PskListener> listener;
    std::shared_ptr<brimvale::TolmConnection> server;
    std::shared_ptr<brimvale::TolmConnection> client;
    std::mutex mutex;
    std::condition_variable changed;
    int ready = 0;

    BenchLink(std::function<void(const TolmMessage&)> onServer,
              std::function<void(const TolmMessage&)> onClient) {
        using brimvale::TolmConnection;
        const auto parameters = TolmConnection::makeParameters(QStringLiteral("314159"));
        listener = brimvale::PskNetwork::system().listen(
            QHostAddress::LocalHost, 0, parameters, [this, onServer](brimvale::PskConnectionPtr accepted) {
                auto link = TolmConnection::make(std::move(accepted));
                link->onPacket = [onServer](const brimvale::TolmPacket& packet) {
                    onServer(TolmMessage::decoded(packet.payload));
                };
                link->onReady = [this] { markReady(); };
                std::scoped_lock lock(mutex);
                server = link;
                link->start();
            });
        client = TolmConnection::make(brimvale::PskNetwork::system().connect(QStringLiteral("127.0.0.1"),
                                                                             listener->port(), parameters));
        client->onPacket = [onClient](const brimvale::TolmPacket& packet) {
            onClient(TolmMessage::decoded(packet.payload));
        };
        client->onReady = [this] { markReady(); };
        client->start();
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ready == 2; });
    }
    ~BenchLink() {
        client->cancel();
        std::scoped_lock lock(mutex);
        if (server) {
            server->cancel();
        }
    }
    void markReady() {
        std::scoped_lock lock(mutex);
        ++ready;
        changed.notify_all();
    }
    std::shared_ptr<brimvale::TolmConnection> serverLink() {
        std::scoped_lock lock(mutex);
        return server;
    }
};

// Two batch sessions joined by a loopback link: `sender` sends, `receiver` places in its folder.
struct BatchEnds {
    std::shared_ptr<brimvale::FileBatchSession> sender;
    std::shared_ptr<brimvale::FileBatchSession> receiver;
    std::mutex mutex;
    std::condition_variable changed;
    int received = 0;
    // Runs the sender finished: it takes a tree sent again while its last run is still queued
    // for the same run, so a session waits for the last one's receipt before sending again.
    int sent = 0;
    bool sending = false;
    int chunks = 0;
    int cutAfterChunks = -1;
    std::unique_ptr<BenchLink> link;

    explicit BatchEnds(const QString& receiving) {
        brimvale::FileBatchSession::Dependencies dependencies;
        dependencies.tick = false;
        sender = brimvale::FileBatchSession::make(QDir::tempPath(), {}, nullptr, dependencies);
        receiver = brimvale::FileBatchSession::make(receiving, {}, nullptr, dependencies);
        receiver->onChange = [this](const std::vector<brimvale::FileTransferItem>& items,
                                    const std::optional<QString>&) {
            int count = 0;
            for (const auto& item : items) {
                count += item.status == QLatin1String("Received") ? 1 : 0;
            }
            std::scoped_lock lock(mutex);
            received = count;
            changed.notify_all();
        };
        sender->onChange = [this](const std::vector<brimvale::FileTransferItem>& items,
                                  const std::optional<QString>&) {
            const bool busy = std::any_of(
                items.begin(), items.end(),
                [](const brimvale::FileTransferItem& item) { return item.status != QLatin1String("Sent"); });
            std::scoped_lock lock(mutex);
            sent += sending && !busy ? 1 : 0;
            sending = busy;
            changed.notify_all();
        };
    }

    void connect() {
        link = std::make_unique<BenchLink>([this](const TolmMessage& m) { receiver->receive(*m.file); },
                                           [this](const TolmMessage& m) { sender->receive(*m.file); });
        const QString scope(64, QLatin1Char('e'));
        receiver->attach(scope, [server = link->serverLink()](const TolmMessage& m) { server->send(m); });
        receiver->queue().sync([] {});
        // Chunks come encoded ahead (as the controllers take them), the rest as messages; both
        // count towards the cut.
        const auto cut = [this](bool chunk) {
            if (!chunk) {
                return false;
            }
            std::scoped_lock lock(mutex);
            ++chunks;
            // Only the cut waits for the count: a wake-up of the bench's thread per chunk cost
            // the link's thread as much as a tenth of a round trip.
            if (cutAfterChunks >= 0) {
                changed.notify_all();
                return chunks > cutAfterChunks;  // the link is gone for this chunk and all after it
            }
            return false;
        };
        sender->attach(
            scope,
            [cut, client = link->client](const TolmMessage& m) {
                if (!cut(m.file->op == QLatin1String("chunk2"))) {
                    client->send(m);
                }
            },
            {},
            [cut, client = link->client](const QByteArray& json) {
                if (!cut(true)) {
                    client->sendControl(json);
                }
            });
        sender->queue().sync([] {});
    }
    void disconnect() {
        sender->detach();
        receiver->detach();
        sender->queue().sync([] {});
        receiver->queue().sync([] {});
        link.reset();
    }
    void send(const QString& source) {
        sender->queue().sync([&] { sender->enqueue({source}, std::nullopt, std::nullopt, [] {}); });
    }
    int sentRuns() {
        std::scoped_lock lock(mutex);
        return sent;
    }
    void waitForSent(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return sent >= count; });
    }
    void waitForReceived(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return received >= count; });
    }
};

double rsyncSeconds(const QString& tree, const QString& target, const QString& work) {
    QTcpServer probe;  // a free port for the daemon
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QFile config(work + QStringLiteral("/rsyncd.conf"));
    config.open(QIODevice::WriteOnly);
    config.write(QStringLiteral("use chroot = no\nport = %1\naddress = 127.0.0.1\npid file = %2/rsyncd.pid\n"
                                "uid = %4\ngid = %5\n[bench]\npath = %3\nread only = false\n")
                     .arg(port)
                     .arg(work, target)
                     .arg(::getuid())
                     .arg(::getgid())
                     .toUtf8());
    config.close();
    QDir().mkpath(target);
    QProcess daemon;
    daemon.start(QStringLiteral("rsync"), {QStringLiteral("--daemon"), QStringLiteral("--no-detach"),
                                           QStringLiteral("--config=") + config.fileName()});
    daemon.waitForStarted();
    double seconds = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        int status = 0;
        seconds = secondsOf([&] {
            status = QProcess::execute(QStringLiteral("rsync"),
                                       {QStringLiteral("-a"), QStringLiteral("--whole-file"), tree,
                                        QStringLiteral("rsync://127.0.0.1:%1/bench/").arg(port)});
        });
        if (status == 0) {
            break;
        }
        QThread::msleep(100);
    }
    daemon.kill();
    daemon.waitForFinished();
    return seconds;
}

// The "ack2" a receiver answers a bench chunk with, at once.
TolmMessage acknowledgementOf(const TolmMessage& chunk) {
    TolmMessage ack(QString(brimvale::tolm_types::kFile));
    brimvale::FileWire wire(QStringLiteral("ack2"), chunk.file->id);
    wire.offset = chunk.file->offset.value_or(0) + brimvale::FileBatchSession::kChunkBytes;
    wire.batchID = chunk.file->batchID;
    ack.file = wire;
    return ack;
}

// A chunk of the largest size, at `offset` of one file of one batch.
TolmMessage benchChunk(qint64 offset) {
    TolmMessage chunk(QString(brimvale::tolm_types::kFile));
    brimvale::FileWire wire(QStringLiteral("chunk2"), QString(64, QLatin1Char('1')));
    wire.offset = offset;
    wire.data = QByteArray(brimvale::FileBatchSession::kChunkDataLimit, 'A');
    wire.batchID = QString(64, QLatin1Char('1'));
    chunk.file = wire;
    return chunk;
}

// Chunk-sized messages and their replies, one in flight, over a loopback link.
double wireFloorSeconds(qint64 bytes) {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 acknowledged = 0;
    std::shared_ptr<BenchLink> link;
    link = std::make_shared<BenchLink>(
        [&](const TolmMessage& m) { link->serverLink()->send(acknowledgementOf(m)); },
        [&](const TolmMessage& m) {
            std::scoped_lock lock(mutex);
            acknowledged = m.file->offset.value_or(0);
            changed.notify_all();
        });
    const auto start = Clock::now();
    for (qint64 offset = 0; offset < bytes; offset += brimvale::FileBatchSession::kChunkBytes) {
        link->client->send(benchChunk(offset));
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return acknowledged >= offset + brimvale::FileBatchSession::kChunkBytes; });
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the link itself allows on one thread: one chunk message encoded once and sent again as
// soon as its acknowledgement is in, each end parsing what it gets, nothing decoded further, read,
// hashed or written, no other thread woken. No batch over this wire in this process can pass it.
double wireCeilingSeconds(qint64 bytes) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    qint64 acknowledged = 0;
    const QByteArray json = benchChunk(0).encoded();
    std::shared_ptr<BenchLink> link;
    link = std::make_shared<BenchLink>(
        [&](const TolmMessage& m) { link->serverLink()->send(acknowledgementOf(m)); },
        [&](const TolmMessage&) {
            acknowledged += brimvale::FileBatchSession::kChunkBytes;
            if (acknowledged < bytes) {
                link->client->sendControl(json);
                return;
            }
            std::scoped_lock lock(mutex);
            done = true;
            changed.notify_all();
        });
    const auto start = Clock::now();
    link->client->sendControl(json);
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done; });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The receiving computer in a process of its own (files-receiving-end), as a second instance is:
// each end then has a network thread of its own, where in this process both take turns on one.
class ReceivingEnd {
public:
    explicit ReceivingEnd(const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BRIMVALE_FILES_RECEIVING_END), arguments);
        const QByteArray listening = nextLine();
        if (!listening.startsWith("LISTENING ")) {
            throw std::runtime_error("files-receiving-end did not start listening");
        }
        port_ = static_cast<quint16>(listening.mid(10).toUInt());
    }
    ~ReceivingEnd() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    quint16 port() const { return port_; }
    // Blocks (sleeping in poll, not spinning) until the process prints `line`.
    void waitFor(const QByteArray& line) {
        while (nextLine() != line) {
        }
    }

private:
    QByteArray nextLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(-1)) {
                throw std::runtime_error("files-receiving-end ended");
            }
        }
        return process_.readLine().trimmed();
    }

    QProcess process_;
    quint16 port_ = 0;
};

// A link to the receiving end's port; `onPacket` gets its messages on the network thread.
std::shared_ptr<brimvale::TolmConnection> linkTo(quint16 port,
                                                 std::function<void(const TolmMessage&)> onPacket) {
    using brimvale::TolmConnection;
    auto link = TolmConnection::make(brimvale::PskNetwork::system().connect(
        QStringLiteral("127.0.0.1"), port, TolmConnection::makeParameters(QStringLiteral("314159"))));
    std::promise<void> ready;
    link->onPacket = [onPacket = std::move(onPacket)](const brimvale::TolmPacket& packet) {
        onPacket(TolmMessage::decoded(packet.payload));
    };
    link->onReady = [&ready] { ready.set_value(); };
    link->start();
    ready.get_future().wait();
    return link;
}

// A batch of `tree` sent from a session in this process to one in files-receiving-end, which
// places it in `receiving`; returns when the last item is received.
double batchSecondsToAnotherProcess(const QString& tree, const QString& receiving) {
    ReceivingEnd end({receiving});
    brimvale::FileBatchSession::Dependencies dependencies;
    dependencies.tick = false;
    auto sender = brimvale::FileBatchSession::make(QDir::tempPath(), {}, nullptr, dependencies);
    auto link = linkTo(end.port(), [sender](const TolmMessage& m) { sender->receive(*m.file); });
    sender->attach(
        QString(64, QLatin1Char('e')), [link](const TolmMessage& m) { link->send(m); }, {},
        [link](const QByteArray& json) { link->sendControl(json); });
    sender->queue().sync([] {});
    const auto start = Clock::now();
    sender->queue().sync([&] { sender->enqueue({tree}, std::nullopt, std::nullopt, [] {}); });
    end.waitFor("RECEIVED 1");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sender->detach();
    sender->queue().sync([] {});
    link->cancel();
    return seconds;
}

void BM_BatchOnLoopbackBesideCpRsyncAndTheWire(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const qint64 bytes = treeBytes();
    makeTree(tree, bytes);
    for (auto _ : state) {
        const QString receiving = dir.filePath(QStringLiteral("received"));
        QDir(receiving).removeRecursively();
        QDir().mkpath(receiving);
        BatchEnds ends(receiving);
        ends.connect();
        const double ours = secondsOf([&] {
            ends.send(tree);
            ends.waitForReceived(1);
        });
        ends.disconnect();
        const double cp = secondsOf([&] {
            QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-r"), tree, dir.filePath(QStringLiteral("copied"))});
        });
        const double rsync = rsyncSeconds(tree, dir.filePath(QStringLiteral("rsynced")), dir.path());
        const double floor = wireFloorSeconds(bytes);
        const double ceiling = wireCeilingSeconds(bytes);
        QDir(receiving).removeRecursively();
        QDir().mkpath(receiving);
        const double twoProcesses = batchSecondsToAnotherProcess(tree, receiving);
        state.SetIterationTime(ours);
        state.counters["MiB_per_s"] = mibPerSecond(bytes, ours);
        state.counters["cp_MiB_per_s"] = mibPerSecond(bytes, cp);
        state.counters["rsync_MiB_per_s"] = mibPerSecond(bytes, rsync);
        state.counters["wire_floor_MiB_per_s"] = mibPerSecond(bytes, floor);
        // The goals are ratios: the batch at 0.8 of the wire's floor or better, at 0.4 of rsync.
        state.counters["vs_wire_floor"] = floor / ours;
        state.counters["vs_rsync"] = rsync / ours;
        // Beside them: the ceiling above, and the same batch to a receiving end in a process of
        // its own, as between two instances (slower here: every round trip wakes a thread on the
        // other core, twice).
        state.counters["ceiling_MiB_per_s"] = mibPerSecond(bytes, ceiling);
        state.counters["ceiling_vs_rsync"] = rsync / ceiling;
        state.counters["two_processes_MiB_per_s"] = mibPerSecond(bytes, twoProcesses);
        state.counters["two_processes_vs_rsync"] = rsync / twoProcesses;
    }
}
BENCHMARK(BM_BatchOnLoopbackBesideCpRsyncAndTheWire)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Two threads handing a turn back and forth through a condition variable: what a batch pays
// each time one end's network thread hands a chunk to a pool thread (to write it, or to read
// ahead) or the other way. Pinned to two cores, the two threads wake each other across them.
void BM_TwoThreadsWakingEachOther(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable changed;
    int turn = 0;
    bool stop = false;
    std::thread other([&] {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return turn == 1 || stop; });
            if (stop) {
                return;
            }
            turn = 0;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        turn = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return turn == 0; });
    }
    {
        std::scoped_lock lock(mutex);
        stop = true;
        changed.notify_all();
    }
    other.join();
}
BENCHMARK(BM_TwoThreadsWakingEachOther)->Unit(benchmark::kMicrosecond);

// The floor alone, for profiling the round trip apart from the batch.
void BM_WireFloorOnLoopback(benchmark::State& state) {
    const qint64 bytes = treeBytes();
    for (auto _ : state) {
        const double seconds = wireFloorSeconds(bytes);
        state.SetIterationTime(seconds);
        state.counters["MiB_per_s"] = mibPerSecond(bytes, seconds);
    }
}
BENCHMARK(BM_WireFloorOnLoopback)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResumedBatchResendsAtMostOneChunk(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    const qint64 bytes = treeBytes() / 4;
    makeTree(tree, bytes);
    qint64 totalChunks = 0;
    QDirIterator files(tree, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        totalChunks += (files.fileInfo().size() + brimvale::FileBatchSession::kChunkBytes - 1) /
                       brimvale::FileBatchSession::kChunkBytes;
    }
    for (auto _ : state) {
        const QString receiving = dir.filePath(QStringLiteral("received"));
        QDir(receiving).removeRecursively();
        QDir().mkpath(receiving);
        BatchEnds ends(receiving);
        ends.cutAfterChunks = static_cast<int>(totalChunks / 2);
        ends.connect();
        ends.send(tree);
        {
            std::unique_lock lock(ends.mutex);
            ends.changed.wait_for(lock, std::chrono::minutes(10),
                                  [&] { return ends.chunks > ends.cutAfterChunks; });
        }
        ends.disconnect();
        {
            std::scoped_lock lock(ends.mutex);
            ends.cutAfterChunks = -1;
        }
        const double seconds = secondsOf([&] {
            ends.connect();
            ends.waitForReceived(1);
        });
        state.SetIterationTime(seconds);
        std::scoped_lock lock(ends.mutex);
        state.counters["resent_chunks"] = static_cast<double>(ends.chunks - totalChunks);
    }
}
BENCHMARK(BM_ResumedBatchResendsAtMostOneChunk)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

qint64 bytesBelow(const QString& folder) {
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

void BM_BatchesForAWholeSessionHoldTheirMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("tree"));
    makeTree(tree, std::min<qint64>(treeBytes(), qint64(32) << 20));
    const double seconds = brimvale::bench::sessionSeconds();
    brimvale::bench::MemoryLog log("file batches");
    log.watch("both ends");
    int batches = 0;
    for (auto _ : state) {
        const QString receiving = dir.filePath(QStringLiteral("received"));
        QDir().mkpath(receiving);
        BatchEnds ends(receiving);
        ends.connect();
        log.take("start");
        const qint64 sent = bytesBelow(tree);
        const QString placed = receiving + QStringLiteral("/tree");
        while (log.elapsedSeconds() < seconds) {
            const int runs = ends.sentRuns();
            ends.send(tree);
            // The list keeps the newest items only and a tree sent again keeps its id, so the
            // placed copy on disk says when a batch is in.
            while (!QFileInfo::exists(placed) || bytesBelow(placed) != sent) {
                QThread::msleep(20);
            }
            ends.waitForSent(runs + 1);
            ++batches;
            QDir(placed).removeRecursively();
            log.takeDueMinutes();
        }
        log.take("end");
        ends.disconnect();
    }
    state.counters["batches"] = batches;
    state.counters["start_MiB"] = log.firstMiB("both ends");
    state.counters["end_MiB"] = log.lastMiB("both ends");
    state.counters["growth_after_first_minute_pct"] = log.growthPercent("both ends");
}
BENCHMARK(BM_BatchesForAWholeSessionHoldTheirMemory)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

// The best of several rounds on each side: the first round of either warms the same caches.
void BM_BrowsingTenThousandEntriesBesideLs(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Brimvale"));
    QDir().mkpath(folder);
    for (int i = 0; i < 10'000; ++i) {
        if (i % 10 == 0) {
            QDir().mkpath(folder + QStringLiteral("/folder %1").arg(i));
        } else {
            QFile file(folder + QStringLiteral("/file %1.txt").arg(i));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
    }
    const brimvale::SharedRoots roots{{QStringLiteral("Brimvale"), folder}};
    const auto timeLs = [&] {
        QProcess ls;
        ls.setStandardOutputFile(QProcess::nullDevice());
        const auto start = Clock::now();
        ls.start(QStringLiteral("ls"), {QStringLiteral("-la"), folder});
        ls.waitForFinished(-1);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const auto timeBrowse = [&] {
        brimvale::LocalFileBrowser browser(roots, QString(), nullptr);
        const auto start = Clock::now();
        browser.browse(QStringLiteral("Brimvale"));
        while (browser.loading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (browser.entries().size() != 10'000) {
            std::fprintf(stderr, "listed %zu entries\n", browser.entries().size());
        }
        return seconds;
    };
    for (auto _ : state) {
        double ours = 1e9;
        double ls = 1e9;
        for (int round = 0; round < 5; ++round) {
            ls = std::min(ls, timeLs());
            ours = std::min(ours, timeBrowse());
        }
        state.SetIterationTime(ours);
        state.counters["ls_ms"] = ls * 1000;
        state.counters["ratio_to_ls"] = ours / ls;
    }
}
BENCHMARK(BM_BrowsingTenThousandEntriesBesideLs)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One "chunk2" message of a full chunk, as the batch sends it.
brimvale::TolmMessage fullChunkMessage() {
    QByteArray bytes(brimvale::FileBatchSession::kChunkBytes, Qt::Uninitialized);
    std::mt19937 random(5);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    TolmMessage message(QString(brimvale::tolm_types::kFile));
    brimvale::FileWire wire(QStringLiteral("chunk2"), QString(64, QLatin1Char('1')));
    wire.offset = 123'456'789;
    wire.data = bytes.toBase64();
    wire.batchID = QString(64, QLatin1Char('2'));
    message.file = wire;
    return message;
}

// What one chunk costs to encode and to decode, apart from the link.
void BM_ChunkMessageEncoding(benchmark::State& state) {
    const TolmMessage message = fullChunkMessage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.encoded());
    }
}
BENCHMARK(BM_ChunkMessageEncoding)->Unit(benchmark::kMicrosecond);

void BM_ChunkMessageDecoding(benchmark::State& state) {
    const QByteArray encoded = fullChunkMessage().encoded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TolmMessage::decoded(encoded));
    }
}
BENCHMARK(BM_ChunkMessageDecoding)->Unit(benchmark::kMicrosecond);

// A chunk's Base64 both ways: the sender encodes every chunk, the receiver decodes every one
// before it acknowledges it.
QByteArray randomChunk() {
    QByteArray bytes(brimvale::FileBatchSession::kChunkBytes, Qt::Uninitialized);
    std::mt19937 random(9);
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

void BM_ChunkBase64Encoding(benchmark::State& state) {
    const QByteArray bytes = randomChunk();
    for (auto _ : state) {
        benchmark::DoNotOptimize(brimvale::Base64::encode(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ChunkBase64Encoding)->Unit(benchmark::kMicrosecond);

void BM_ChunkBase64Decoding(benchmark::State& state) {
    const QByteArray text = brimvale::Base64::encodeAscii(randomChunk());
    for (auto _ : state) {
        benchmark::DoNotOptimize(brimvale::Base64::decode(QByteArrayView(text)));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ChunkBase64Decoding)->Unit(benchmark::kMicrosecond);

}  // namespace
