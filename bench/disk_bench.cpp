// The explorer's scan of a million-file tree beside `du -sx` of the same tree in the same run;
// the counter "ours_over_du" is our time over du's (the aim is at most 1.0).
#include "disk/zizuzozar/zizuz_ozar_scanner.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Times the scanner and a spawned du over one tree, in turn within each iteration, and sums the
// seconds of each side apart. The tree is a function-local static, built on the first call of
// tree() and deleted with its QTemporaryDir at process exit. The sums then become two averages per
// iteration and one ratio.
constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 1000;

// 1,000 folders of 1,000 small files each, made once per process.
const QTemporaryDir& tree() {
    static QTemporaryDir dir(QStringLiteral("/var/tmp/disk-bench-XXXXXX"));
    static const bool made = [] {
        const QByteArray root = dir.path().toUtf8();
        const int rootFd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        char name[32];
        for (int f = 0; f < kFolders; ++f) {
            std::snprintf(name, sizeof name, "d%04d", f);
            ::mkdirat(rootFd, name, 0755);
            // Files are created relative to this descriptor, so each openat below resolves one
            // name and not the whole path.
            const int folder = ::openat(rootFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                char file[32];
                std::snprintf(file, sizeof file, "f%04d", i);
                const int fd = ::openat(folder, file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                // Only i = 0, 10, ... 990 get data: each folder holds 100 files of 100 bytes and
                // 900 empty ones.
                if (i % 10 == 0) {
                    const char data[100] = {};
                    [[maybe_unused]] const auto written = ::write(fd, data, sizeof data);
                }
                ::close(fd);
            }
            ::close(folder);
        }
        ::close(rootFd);
        return true;
    }();
    (void)made;
    return dir;
}

double secondsOfDu(const QString& root) {
    const auto start = std::chrono::steady_clock::now();
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-sx"), root});
    // -1 waits without limit; the default of 30 seconds could end the timing before du is done.
    du.waitForFinished(-1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScanMillionFilesBesideDu(benchmark::State& state) {
    const QString root = tree().path();
    secondsOfDu(root);  // both start from a warm cache
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = brimvale::ZizuzOzarScanner::scan(root, [](int) {});
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Keeps the compiler from dropping work whose result nothing else reads.
        benchmark::DoNotOptimize(result.root.bytes());
        theirs += secondsOfDu(root);
    }
    state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
    state.counters["du_s"] = theirs / static_cast<double>(state.iterations());
    // The iteration count cancels out, so totals serve: 3 s against 6 s gives 0.5.
    state.counters["ours_over_du"] = ours / theirs;
}
BENCHMARK(BM_ScanMillionFilesBesideDu)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
