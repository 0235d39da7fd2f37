// Compressing and extracting a generated 200 MB tree, next to bsdtar doing the same: one
// compression each and the median of five extractions each. The ratios (ours / bsdtar) are
// printed as counters.

#include "archives/archive_service.h"
#include "archives/scoped_utf8_locale.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

using brimvale::ArchiveFormat;
using brimvale::ArchiveLimits;
using brimvale::ArchiveService;
using brimvale::ArchiveZIPEncoding;
using Clock = std::chrono::steady_clock;

// 209,715,200 bytes. makeTree reaches this total exactly, because the last file is cut to what
// remains.
constexpr qint64 kTreeBytes = 200LL * 1024 * 1024;

// 200 MB in 50 folders of 1 MB to 7 MB files: half random (incompressible), half text-like.
void makeTree(const QString& root) {
    // The fixed seed gives the same bytes on every run, so figures from different runs describe
    // the same input.
    std::mt19937_64 random(42);
    qint64 written = 0;
    // The loop ends on bytes, not on a file count. Sizes cycle through 1 to 7 MB, 28 MB a cycle,
    // so files 0 to 48 make 196 MB, files 49 and 50 add 1 and 2 MB, and file 51 is cut from 3 MB
    // to 1 MB. Files 50 and 51 go back into dir0 and dir1.
    for (int i = 0; written < kTreeBytes; ++i) {
        const QString folder = root + QStringLiteral("/dir%1").arg(i % 50);
        QDir().mkpath(folder);
        const qint64 size = std::min<qint64>(kTreeBytes - written, (1 + i % 7) * 1024 * 1024);
        // Left unfilled because both branches below write every byte. The random one steps by 8,
        // which leaves no tail only while sizes are multiples of 8, as whole megabytes are.
        QByteArray data(size, Qt::Uninitialized);
        if (i % 2 == 0) {
            for (qint64 j = 0; j + 8 <= size; j += 8) {
                const auto value = random();
                std::memcpy(data.data() + j, &value, 8);
            }
        } else {
            for (qint64 j = 0; j < size; ++j) {
                // The j / 64 term shifts the letters by one every 64 bytes, so the text is not a
                // plain 26-byte cycle: j = 0 gives 'a', j = 1 gives 'h', and j = 64 gives 'h'
                // where j * 7 alone would give 'g'.
                data[j] = static_cast<char>('a' + (j * 7 + j / 64) % 26);
            }
        }
        QFile file(folder + QStringLiteral("/file%1.bin").arg(i));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(data);
        }
        written += size;
    }
}

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Blocks without a time limit until the process ends, so a caller's timing includes starting it.
// Relative names in the arguments, and the files it extracts, resolve against `folder`.
void runBsdtar(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("bsdtar"), arguments);
    process.waitForFinished(-1);
}

constexpr int kExtractRuns = 5;

// Sorts its own copy, so the caller's order stays. `values` must not be empty; five values give
// index 2, the middle one, and an even count would give the upper of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void CompressAndExtractTarGzip(benchmark::State& state) {
    QTemporaryDir scratch;
    // Built before the measuring loop, so generating the tree is in no figure. Its parent, src, is
    // the folder bsdtar runs in, which makes its entries start at "tree".
    makeTree(scratch.filePath(QStringLiteral("src/tree")));
    QDir().mkpath(scratch.filePath(QStringLiteral("ours")));
    QDir().mkpath(scratch.filePath(QStringLiteral("theirs")));
    const ArchiveService service(ArchiveLimits::standard());
    for (auto _ : state) {
        QString archive;
        const double oursCompress = secondsOf([&] {
            // Kept outside the lambda because the extractions below need the path.
            archive =
                service.compress({scratch.filePath(QStringLiteral("src/tree"))}, ArchiveFormat::tarGzip,
                                 QStringLiteral("tree"), scratch.filePath(QStringLiteral("ours")), false, {});
        });
        const double theirsCompress = secondsOf([&] {
            runBsdtar({QStringLiteral("-czf"), scratch.filePath(QStringLiteral("theirs/tree.tar.gz")),
                       QStringLiteral("tree")},
                      scratch.filePath(QStringLiteral("src")));
        });
        // Extraction takes a fifth of a second, which one run on a shared machine cannot time:
        // both extract kExtractRuns times, taking turns at going first (the second writes while
        // the first one's pages are still being written back), and the medians are compared.
        std::vector<double> ours;
        std::vector<double> theirs;
        for (int run = 0; run < kExtractRuns; ++run) {
            const QString oursOut = scratch.filePath(QStringLiteral("ours-out%1").arg(run));
            const QString theirsOut = scratch.filePath(QStringLiteral("theirs-out%1").arg(run));
            QDir().mkpath(oursOut);
            QDir().mkpath(theirsOut);
            const auto extractOurs = [&] {
                ours.push_back(secondsOf([&] {
                    // Created inside the timed work, so its cost counts towards our time, and it
                    // lives until the extraction returns.
                    const brimvale::ScopedUtf8Locale locale;
                    service.extract(archive, oursOut, ArchiveZIPEncoding::automatic, false, {});
                }));
            };
            const auto extractTheirs = [&] {
                theirs.push_back(secondsOf([&] {
                    runBsdtar(
                        {QStringLiteral("-xzf"), scratch.filePath(QStringLiteral("theirs/tree.tar.gz"))},
                        theirsOut);
                }));
            };
            // With five runs, ours goes first in runs 0, 2 and 4 and bsdtar in runs 1 and 3.
            if (run % 2 == 0) {
                extractOurs();
                extractTheirs();
            } else {
                extractTheirs();
                extractOurs();
            }
            // Removed outside the timed work, so at most two extracted trees exist at once.
            QDir(oursOut).removeRecursively();
            QDir(theirsOut).removeRecursively();
        }
        const double oursExtract = median(ours);
        const double theirsExtract = median(theirs);
        // Only our own times make up the benchmark's reported time; bsdtar's appear in the
        // counters alone.
        state.SetIterationTime(oursCompress + oursExtract);
        state.counters["compress_s"] = oursCompress;
        state.counters["bsdtar_compress_s"] = theirsCompress;
        // Below 1 means ours was faster: 3 s against 4 s gives 0.75.
        state.counters["compress_ratio"] = oursCompress / theirsCompress;
        state.counters["extract_s"] = oursExtract;
        state.counters["bsdtar_extract_s"] = theirsExtract;
        state.counters["extract_ratio"] = oursExtract / theirsExtract;
    }
}

}  // namespace

// UseManualTime makes the library report the value given to SetIterationTime instead of the loop's
// whole duration, which would include bsdtar and the clean-up.
BENCHMARK(CompressAndExtractTarGzip)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
