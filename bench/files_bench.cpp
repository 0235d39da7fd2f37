// One file moved between two first-generation transfer sessions in this process (every message
// through the envelope's encoding, one 32 KiB chunk in flight, as on a link), next to `cp` on the
// same disk. The ratio (ours / cp, in time) is printed as a counter. The resumable batch transfer
// and its comparison with rsync come with the batch session.

#include "files/file_transfer_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

namespace {

using brimvale::FileTransferSession;
using brimvale::FileTransferSnapshot;
using brimvale::TolmMessage;
using Clock = std::chrono::steady_clock;

constexpr qint64 kFileBytes = 256LL * 1024 * 1024;

void makeFile(const QString& path) {
    std::mt19937_64 random(7);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(block.data() + i, &value, 8);
        }
        file.write(block);
    }
}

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
    makeFile(source);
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

}  // namespace
