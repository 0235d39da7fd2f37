// Filing a capture: copyItemSafely copies a 1 GiB file into a folder beside `cp` copying the same
// file on the same file system, alternating in one run, fastest of five each. The printed ratio
// (our time / cp's) is to stay at 1.2 or below. BRIMVALE_PLACEMENT_BENCH_MIB sets another size.

#include "bench/random_file.h"
#include "core/run_sync.h"
#include "platform/files/safe_placement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace brimvale {
namespace {

// Times copyItemSafely and the cp program in turn on one file of random bytes and keeps the lowest
// time of each. The benchmark body leaves these in two namespace variables, which main reads for
// its summary once the benchmarks have run.
constexpr int kRuns = 5;
// Starts at the largest double, so the first measured run replaces it whatever it took.
double oursSeconds = std::numeric_limits<double>::max();
double cpSeconds = std::numeric_limits<double>::max();

qint64 fileBytes() {
    const char* mib = std::getenv("BRIMVALE_PLACEMENT_BENCH_MIB");
    // Unset means 1024 MiB, or 1073741824 bytes. Text that is no number makes atoi return 0, which
    // is raised to 1 MiB. The LL factor carries the product in 64 bits.
    return (mib != nullptr ? std::max(1, std::atoi(mib)) : 1024) * 1024LL * 1024;
}

void BM_CopyBesideCp(benchmark::State& state) {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/placement-bench-XXXXXX"));
    const QString source = folder.filePath(QStringLiteral("recording.mov"));
    bench::writeRandomFile(source, fileBytes(), 11);
    const QString ours = folder.filePath(QStringLiteral("ours.mov"));
    const QString theirs = folder.filePath(QStringLiteral("cp.mov"));
    for (auto _ : state) {
        // Both targets are removed before the clock starts, so neither copy meets a file from the
        // previous run and the removal isn't timed.
        QFile::remove(ours);
        QFile::remove(theirs);
        QElapsedTimer clock;
        clock.start();
        runSync(copyItemSafely(source, ours, false));
        oursSeconds = std::min(oursSeconds, clock.nsecsElapsed() / 1e9);

        QProcess cp;
        // The time for cp includes starting its process and waiting for its end, with no time
        // limit.
        clock.restart();
        cp.start(QStringLiteral("cp"), {source, theirs});
        cp.waitForFinished(-1);
        cpSeconds = std::min(cpSeconds, clock.nsecsElapsed() / 1e9);
        if (cp.exitCode() != 0 || QFile(ours).size() != QFile(source).size()) {
            state.SkipWithError("a copy failed");
        }
    }
    // Each iteration copies the file twice, once by each side, hence the factor of two.
    state.SetBytesProcessed(state.iterations() * fileBytes() * 2);
}

BENCHMARK(BM_CopyBesideCp)->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Leftover arguments the library doesn't know end the run before anything is copied.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%lld MiB, fastest of %d runs each: copyItemSafely %.0f ms, cp %.0f ms, ratio ours/cp %.2f (target at most 1.2)\n",
                static_cast<long long>(brimvale::fileBytes() / (1024 * 1024)), brimvale::kRuns,
                brimvale::oursSeconds * 1000, brimvale::cpSeconds * 1000, brimvale::oursSeconds / brimvale::cpSeconds);
    return 0;
}
