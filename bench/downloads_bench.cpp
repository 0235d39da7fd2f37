// The HTTP download engine against curl and aria2c: one 1 GB file from nginx on loopback, fetched
// by the engine over six connections, by `curl -o` and by `aria2c -x6 -s6`, each into the same
// folder in the same run. Prints each rate and the ratios engine/curl and engine/aria2c. Then the
// page scanner on a 5 MiB page of unclosed tags and quotes, beside `xmllint --html --huge` on it. Then
// 100 files of 1 MiB through the downloads queue (eight at a time) beside `aria2c -j8 -i list`.
// Last, 500 MB through the queue model, from the added link to the final file, beside `curl -o`.
// And the queue holds its memory over 1,000 small downloads (16 KiB each, eight at a time, in lists
// of a hundred, each cleared from the list once done): the process's resident memory at the
// start, after every hundred, every minute and at the end, and its growth after the first hundred.
// And the engine's bounds: its peak resident memory above the idle process while 1 GiB goes to a
// disk slowed to 128 MiB/s, beside curl's own peak; a gzip body that inflates 1,000-fold, with a
// size announced (it stops there) and without (into a 256 MiB volume, where it stops at the
// reserve while `curl --compressed` fills the volume); and engine and curl in turns, five
// rounds, each ratio printed (run pinned: taskset -c a,b).
#include "bench/measured_child.h"
#include "bench/resident_memory.h"
#include "core/run_sync.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/http_download_engine.h"
#include "downloads/queue/downloads_model.h"
#include "downloads/web/web_page_link_scanner.h"
#include "platform/process/heap_reuse.h"
#include "testing/support/download_test_servers.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/mount.h>

namespace brimvale {
namespace {

// Each benchmark runs once, keeps its clock and memory readings in the globals below, and main
// turns them into rates and ratios after the last one. The benchmarks share two objects, the local
// servers and one temporary folder, which main creates before the run and releases before it
// returns. Served files are generated on first need, ahead of the timed part. Any benchmark may be
// filtered out, so a time of 0 stands for no result, and the printing code checks for it before it
// divides.
constexpr qint64 kFileBytes = qint64(1) << 30;

std::unique_ptr<testing::DownloadTestServers> servers;
std::unique_ptr<QTemporaryDir> into;
double engineSeconds = 0;
double curlSeconds = 0;
double aria2Seconds = 0;
double scannerSeconds = 0;
double xmllintSeconds = 0;
double xmllintShallowSeconds = 0;
std::size_t scannerResources = 0;
double queueSeconds = 0;
double aria2ListSeconds = 0;
constexpr int kSmallFiles = 100;

double scannerSecondsAt[3] = {};  // 1, 2 and 4 MiB
double appSeconds = 0;
double appCurlSeconds = 0;
constexpr qint64 kAppFileBytes = 500000000;

// Set once by main before any benchmark runs; BM_EngineBombSmallVolume skips itself while this is
// false.
bool privateMounts = false;  // the bench runs in a mount namespace of its own (see main)
double slowSeconds = 0;
long slowIdleKiB = 0;
long slowPeakKiB = 0;
// The highest peak over the curl runs of BM_EngineAndCurlInterleaved. The slow-disk benchmark
// itself starts no curl.
long curlPeakKiB = 0;
constexpr double kSlowDiskBytesPerSecond = 128.0 * 1024 * 1024;
// Filled in step with roundCurl: the same index is the same round, and printBounds divides one by
// the other on that basis.
std::vector<double> roundEngine;
std::vector<double> roundCurl;

// What one download of an inflating body left behind. The defaults carry meaning: `ran` false
// prints as "not run", and a negative freeAfter makes printBomb leave out the whole part about the
// volume and curl.
struct BombOutcome {
    bool ran = false;
    QString message;
    QString detail;
    long idleKiB = 0;
    long peakKiB = 0;
    qint64 onDisk = 0;      // bytes the download left on the volume
    qint64 freeAfter = -1;  // the volume's free bytes afterwards (the small volume only)
    qint64 volume = 0;
    int curlExit = -1;
    qint64 curlFreeAfter = -1;
};
BombOutcome announcedBomb;
BombOutcome volumeBomb;
constexpr qint64 kBombBytes = qint64(10) << 30;      // 10 GiB decoded
// Sent to the server as the `announce` value. 10 GiB over 10 MiB is 1,024, the roughly 1,000-fold
// growth named in the printed lines.
constexpr qint64 kBombAnnounced = qint64(10) << 20;  // what the HEAD says: 10 MiB, the wire's size

// Markup that never closes: unterminated tags, quotes and comments among real links.
QByteArray hostilePage(qsizetype bytes = 5 * 1024 * 1024) {
    // The page depends on `bytes` alone, so every caller asking for one size gets the same text.
    // The size is checked between groups, so the result runs past `bytes` by up to the length of
    // its last group.
    QByteArray page = "<html><head><title>unclosed";
    int i = 0;
    while (page.size() < bytes) {
        // The quotes are crossed on purpose of the test: src opens with ' and closes only at the '
        // after x=", so its value swallows the alt text. The class value opens with " and runs on
        // until the quote of the next group's href.
        page += "<a href=\"/f" + QByteArray::number(i) + ".zip\">file " + QByteArray::number(i) +
                " <img src='/i" + QByteArray::number(i) + ".png\" alt=\"<b x=\"'><div class=\"open <p>text ";
        // 0 % 97 and 0 % 211 are both 0, so the very first group already carries an unclosed href
        // and an open comment; after that they recur at i = 97, 194 and at i = 211, 422.
        if (i % 97 == 0) {
            page += "<a href=\"/never-closed";
        }
        if (i % 211 == 0) {
            page += "<!-- dangling ";
        }
        ++i;
    }
    return page;
}

QString address() {
    return servers->url(QStringLiteral("nginx"), QStringLiteral("/large.bin"));
}

// Writes the file in blocks of 1 MiB, so making 1 GiB needs only one block of memory. The body
// repeats every 251 bytes, a length that does not divide the block size.
void makeServedFile() {
    QFile file(QDir(servers->htmlFolder()).filePath(QStringLiteral("large.bin")));
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, '\0');
    for (qsizetype i = 0; i < block.size(); ++i) {
        block[i] = char((i * 31) % 251);
    }
    // 1 GiB is exactly 1,024 blocks, so the last write needs no shortening; makeAppFile, with its
    // uneven size, does.
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        // The first byte takes the block's number modulo 256, so neighbouring blocks differ: block
        // 3 starts with 3, and block 256 starts with 0 again.
        block[0] = char(written >> 20);
        file.write(block);
    }
}

// Holds only for runs that moved kFileBytes. 2 s gives 1,024 / 2 = 512 MiB/s, and 0 s, the mark of
// a missing result, gives 0 instead of a division by zero.
double rateMiBps(double seconds) {
    return seconds > 0 ? double(kFileBytes) / (1 << 20) / seconds : 0;
}

// The served files are made when a benchmark first needs them, so a run filtered to the scanner
// writes none of them.
void needServedFile() {
    // The comma expression runs makeServedFile while the static is initialised, which the language
    // does once per process; later calls find it done. Call this before starting a clock, or the
    // first benchmark would be charged for writing 1 GiB.
    static const bool made = (makeServedFile(), true);
    Q_UNUSED(made);
}

void BM_EngineSixConnections(benchmark::State& state) {
    needServedFile();
    HTTPDownloadEngine engine;
    for (auto _ : state) {
        HTTPDownloadEngine::Job job;
        job.url = QUrl(address());
        job.directory = into->path();
        job.name = QStringLiteral("engine.bin");
        job.statePath = into->filePath(QStringLiteral("engine.json"));
        job.connections = 6;
        QElapsedTimer clock;
        // The clock starts after the job is filled in and is read before the file is deleted. The
        // framework's own time for the iteration includes both, so the counter uses this reading.
        clock.start();
        const QString path = runSync(engine.download(job, {}, {}));
        engineSeconds = clock.nsecsElapsed() / 1e9;
        QFile::remove(path);
    }
    state.counters["MiB_per_s"] = rateMiBps(engineSeconds);
}

// Wall time from before the program starts until it has ended, so its startup counts. A crash or a
// nonzero exit code returns 0, which the callers and main treat as no result.
double timeProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : 0;
}

void BM_CurlOneConnection(benchmark::State& state) {
    needServedFile();
    for (auto _ : state) {
        const QString output = into->filePath(QStringLiteral("curl.bin"));
        // -f makes curl exit nonzero on an HTTP error, so timeProgram returns 0 instead of the
        // time of an error page. --noproxy * keeps a proxy from the environment out of the
        // loopback transfer.
        curlSeconds = timeProgram(QStringLiteral("curl"),
                                  {QStringLiteral("-sf"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                   QStringLiteral("-o"), output, address()});
        QFile::remove(output);
    }
    state.counters["MiB_per_s"] = rateMiBps(curlSeconds);
}

void BM_Aria2cSixConnections(benchmark::State& state) {
    needServedFile();
    for (auto _ : state) {
        // -x6 and -s6 match the engine's six connections. --no-conf leaves out the user's own
        // aria2 settings, and --file-allocation=none spares it from reserving the file's space
        // before the transfer. The -o name is taken relative to the -d folder.
        aria2Seconds =
            timeProgram(QStringLiteral("aria2c"),
                        {QStringLiteral("-x6"), QStringLiteral("-s6"), QStringLiteral("-q"),
                         QStringLiteral("--allow-overwrite=true"), QStringLiteral("--file-allocation=none"),
                         QStringLiteral("--no-conf"), QStringLiteral("-d"), into->path(),
                         QStringLiteral("-o"), QStringLiteral("aria2.bin"), address()});
        QFile::remove(into->filePath(QStringLiteral("aria2.bin")));
    }
    state.counters["MiB_per_s"] = rateMiBps(aria2Seconds);
}

void BM_ScannerUnclosedPage(benchmark::State& state) {
    // Building and decoding the page happens once, outside the loop, so the clock sees the
    // extraction alone.
    const QString page = QString::fromUtf8(hostilePage());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto links =
            WebPageLinkExtractor::extractLinks(page, QUrl(QStringLiteral("https://site.test/")));
        scannerSeconds = clock.nsecsElapsed() / 1e9;
        scannerResources = links.resources.size();
    }
    state.counters["resources"] = double(scannerResources);
}

// The same page at 1, 2 and 4 MiB: the time should grow with the size, not faster.
void BM_ScannerGrowth(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            // The shift gives 1, 2 and 4 MiB for i = 0, 1, 2. Times near 1 : 2 : 4 mean linear
            // growth; a quadratic scan would show about 1 : 4 : 16.
            const QString page = QString::fromUtf8(hostilePage(qsizetype(1024 * 1024) << i));
            QElapsedTimer clock;
            clock.start();
            WebPageLinkExtractor::extractLinks(page, QUrl(QStringLiteral("https://site.test/")));
            scannerSecondsAt[i] = clock.nsecsElapsed() / 1e9;
        }
    }
}

// Unlike timeProgram this ignores the exit status: the page is malformed by design, and the time
// is wanted even for the run that gives up early.
double xmllintSecondsOn(const QString& path, const QStringList& options) {
    QProcess xmllint;
    // Messages about a broken page can be many. Sent to the null device, they cost this process no
    // pipe reading or buffering while the clock runs.
    xmllint.setStandardOutputFile(QProcess::nullDevice());
    xmllint.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    xmllint.start(QStringLiteral("xmllint"), options + QStringList{path});
    xmllint.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

// Without --huge libxml2 gives up at a nesting depth of 256, which the page's unclosed <div>s
// reach after some 27 KB of its 5 MiB: that run reads almost nothing, so the peer is the run
// with --huge, which reads the whole page. The other is printed beside it.
void BM_XmllintUnclosedPage(benchmark::State& state) {
    const QString path = into->filePath(QStringLiteral("hostile.html"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(hostilePage());
    // QFile buffers its writes, so the file is closed before xmllint opens it; otherwise the end
    // of the page could be missing.
    file.close();
    for (auto _ : state) {
        xmllintSeconds = xmllintSecondsOn(
            path, {QStringLiteral("--html"), QStringLiteral("--huge"), QStringLiteral("--noout")});
        xmllintShallowSeconds = xmllintSecondsOn(path, {QStringLiteral("--html"), QStringLiteral("--noout")});
    }
}

// A disk that takes at most `rate` bytes a second: each write waits until its bytes are due.
class SlowDisk {
public:
    explicit SlowDisk(double rate) : rate_(rate) {}
    // The wait is computed from the total so far, not from this write, so a late wake-up is not
    // added to the next one. At 128 MiB/s, the write that brings the total to 64 MiB returns no
    // earlier than 0.5 s after the start; if that moment has passed, it returns at once.
    void take(qsizetype bytes) {
        // Time runs from the first write, not from construction, so the wait for the server's
        // first bytes earns no credit.
        if (written_ == 0) {
            start_ = std::chrono::steady_clock::now();
        }
        written_ += bytes;
        std::this_thread::sleep_until(start_ +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(double(written_) / rate_)));
    }

private:
    double rate_;
    std::chrono::steady_clock::time_point start_;
    // Neither this total nor start_ is guarded by a lock, so calls to take() on one disk must not
    // overlap.
    qint64 written_ = 0;
};

void BM_EngineSlowDisk(benchmark::State& state) {
    needServedFile();
    for (auto _ : state) {
        HTTPDownloadEngine::Configuration configuration;
        auto disk = std::make_shared<SlowDisk>(kSlowDiskBytesPerSecond);
        // The lambda holds a share of the disk, which therefore lives as long as any copy of the
        // callback. The sleep takes place on the thread that makes the call, and the second
        // argument is not needed.
        configuration.writer.beforeWrite = [disk](qsizetype bytes, qsizetype) { disk->take(bytes); };
        HTTPDownloadEngine engine(configuration);
        HTTPDownloadEngine::Job job;
        job.url = QUrl(address());
        job.directory = into->path();
        job.name = QStringLiteral("slow.bin");
        job.statePath = into->filePath(QStringLiteral("slow.json"));
        job.connections = 6;
        // The idle figure is read once the engine exists and the served file is written, so
        // neither counts as growth. The peak is reset right after it, or a higher peak from
        // earlier work would be reported as this download's.
        slowIdleKiB = bench::residentKiB();
        bench::resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        const QString path = runSync(engine.download(job, {}, {}));
        slowSeconds = clock.nsecsElapsed() / 1e9;
        slowPeakKiB = bench::peakResidentKiB();
        QFile::remove(path);
    }
    // KiB to MiB: an idle 40,960 KiB and a peak of 81,920 KiB give 40.
    state.counters["peak_above_idle_MiB"] = double(slowPeakKiB - slowIdleKiB) / 1024;
}

// Engine and curl in turns, the order swapped each round, so that a neighbour's load falls on both.
void BM_EngineAndCurlInterleaved(benchmark::State& state) {
    needServedFile();
    // One engine serves all five rounds, while each curl run is a new process whose startup is
    // part of its time.
    HTTPDownloadEngine engine;
    const auto runEngine = [&engine] {
        HTTPDownloadEngine::Job job;
        job.url = QUrl(address());
        job.directory = into->path();
        job.name = QStringLiteral("round.bin");
        job.statePath = into->filePath(QStringLiteral("round.json"));
        job.connections = 6;
        QElapsedTimer clock;
        clock.start();
        const QString path = runSync(engine.download(job, {}, {}));
        const double seconds = clock.nsecsElapsed() / 1e9;
        QFile::remove(path);
        return seconds;
    };
    const auto runCurl = [] {
        const QString output = into->filePath(QStringLiteral("round-curl.bin"));
        const bench::ChildCost cost = bench::runMeasured(
            QStringLiteral("curl"), {QStringLiteral("-sf"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                     QStringLiteral("-o"), output, address()});
        QFile::remove(output);
        // Kept as a maximum over the rounds, and taken before the exit code is looked at, so a
        // failed run's memory counts too.
        curlPeakKiB = std::max(curlPeakKiB, cost.peakKiB);
        // A failed run is recorded as 0 s and still takes its place in roundCurl, which keeps the
        // two vectors aligned.
        return cost.exitCode == 0 ? cost.seconds : 0.0;
    };
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            double e = 0;
            double c = 0;
            // The engine goes first in rounds 0, 2 and 4, curl in rounds 1 and 3.
            if (round % 2 == 0) {
                e = runEngine();
                c = runCurl();
            } else {
                c = runCurl();
                e = runEngine();
            }
            roundEngine.push_back(e);
            roundCurl.push_back(c);
            // Curl's time over the engine's, so above 1 the engine is faster: 1.0 s against curl's
            // 1.5 s prints 1.50.
            std::fprintf(stderr, "round %d: engine %.3f s, curl %.3f s, ratio %.2f\n", round + 1, e, c,
                         e > 0 ? c / e : 0.0);
        }
    }
}

// Takes a copy, since sorting the caller's vector would break the pairing of rounds. With five
// values it returns the one at index 2; with an even count it returns the upper of the two middle
// ones. An empty vector, from a benchmark that was filtered out, gives 0.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Adds up the lengths of the files directly in the folder. Subfolders and hidden files are not
// listed by this filter, and a folder that does not exist gives 0.
qint64 bytesIn(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        total += file.size();
    }
    return total;
}

// Runs one download that may well end in an error and records the error as a result instead of
// passing it on. Memory and disk are read after the try block, so both endings are measured, and
// the folder is left for the caller to remove.
BombOutcome downloadBomb(HTTPDownloadEngine& engine, const QString& path, const QString& folder) {
    BombOutcome outcome;
    outcome.ran = true;
    HTTPDownloadEngine::Job job;
    job.url = QUrl(servers->url(QStringLiteral("raw"), path));
    job.directory = folder;
    // The state file lies in the shared folder, outside the download's own, so it does not enter
    // bytesIn or take space on the small volume.
    job.statePath = into->filePath(QStringLiteral("bomb.json"));
    outcome.idleKiB = bench::residentKiB();
    bench::resetPeakResident();
    try {
        runSync(engine.download(job, {}, {}));
        outcome.message = QStringLiteral("completed");
    } catch (...) {
        // Whatever was thrown is turned into a DownloadFailure, so message is filled in for every
        // kind of error. The detail is optional and becomes an empty string when absent.
        const DownloadFailure failure = DownloadError::wrapping(std::current_exception()).failure();
        outcome.message = failure.message;
        outcome.detail = failure.detail.value_or(QString());
    }
    outcome.peakKiB = bench::peakResidentKiB();
    outcome.onDisk = bytesIn(folder);
    return outcome;
}

void BM_EngineBombAnnounced(benchmark::State& state) {
    for (auto _ : state) {
        const QString folder = into->filePath(QStringLiteral("bomb"));
        HTTPDownloadEngine engine;
        // The request becomes /bomb?n=10737418240&announce=10485760. The folder can go afterwards,
        // because downloadBomb has already counted what was in it.
        announcedBomb = downloadBomb(
            engine, QStringLiteral("/bomb?n=%1&announce=%2").arg(kBombBytes).arg(kBombAnnounced), folder);
        QDir(folder).removeRecursively();
    }
}

// Into a 256 MiB volume (a tmpfs in the bench's own mount namespace), with nothing announced:
// the engine stops once the body has unpacked far past what arrived, before its reserve; curl
// --compressed is then given the same body and volume.
void BM_EngineBombSmallVolume(benchmark::State& state) {
    for (auto _ : state) {
        // Mounting without a private namespace would put the tmpfs among the mounts of the whole
        // machine, so the benchmark is skipped instead.
        if (!privateMounts) {
            state.SkipWithError("no mount namespace of its own (run as root)");
            return;
        }
        const QString volume = into->filePath(QStringLiteral("volume"));
        QDir().mkpath(volume);
        const qint64 size = qint64(256) << 20;
        // The kernel is given the size in plain bytes: size=268435456.
        const QByteArray options = "size=" + QByteArray::number(size);
        if (::mount("tmpfs", QFile::encodeName(volume).constData(), "tmpfs", 0, options.constData()) != 0) {
            state.SkipWithError("tmpfs could not be mounted");
            return;
        }
        HTTPDownloadEngine engine;
        const QString folder = QDir(volume).filePath(QStringLiteral("engine"));
        const QString bomb = QStringLiteral("/bomb?n=%1").arg(kBombBytes);
        volumeBomb = downloadBomb(engine, bomb, folder);
        volumeBomb.volume = size;
        // Read before the engine's folder is removed, so it shows the room left beside whatever
        // the download wrote. Removing the folder next gives curl the volume empty.
        volumeBomb.freeAfter = DownloadPartFile::availableBytes(volume).value_or(-1);
        QDir(folder).removeRecursively();
        const bench::ChildCost curl = bench::runMeasured(
            QStringLiteral("curl"),
            {QStringLiteral("-s"), QStringLiteral("--compressed"), QStringLiteral("--noproxy"),
             QStringLiteral("*"), QStringLiteral("-o"), QDir(volume).filePath(QStringLiteral("curl.bin")),
             servers->url(QStringLiteral("raw"), bomb)});
        // Here a nonzero code is a finding and not a failed benchmark: a full volume is the ending
        // to be shown, and printBomb prints the code as it is.
        volumeBomb.curlExit = curl.exitCode;
        // This has to come before the unmount; afterwards the same path belongs to the file system
        // underneath and would report that one's free space.
        volumeBomb.curlFreeAfter = DownloadPartFile::availableBytes(volume).value_or(-1);
        ::umount2(QFile::encodeName(volume).constData(), MNT_DETACH);
    }
}

// The framework runs benchmarks in the order of registration. Real time is used because the work
// is done largely by servers, child processes and other threads, which the main thread's CPU time
// would miss. One iteration is enough, as the globals keep only the last reading.
BENCHMARK(BM_EngineSlowDisk)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineAndCurlInterleaved)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBombAnnounced)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBombSmallVolume)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerUnclosedPage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerGrowth)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintUnclosedPage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSixConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlOneConnection)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aria2cSixConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void makeSmallFiles() {
    const QDir html(servers->htmlFolder());
    html.mkpath(QStringLiteral("many"));
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < kSmallFiles; ++i) {
        // File i consists of the byte i alone, so with 100 files no two are alike.
        block.fill(char(i));
        QFile file(html.filePath(QStringLiteral("many/f%1.bin").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write(block);
    }
}

// A queue of its own, its store under `home`, with no outside tools.
DownloadsModel::Dependencies queueIn(const QTemporaryDir& home) {
    DownloadsModel::Dependencies dependencies;
    dependencies.accountsRoot = home.filePath(QStringLiteral("store"));
    dependencies.owner = QStringLiteral("bench");
    dependencies.locateTools = [] { return DownloadTools{}; };
    return dependencies;
}

// BM_QueueHundredFiles and BM_Aria2cListHundredFiles both call this ahead of their clocks;
// whichever runs first makes the files for both.
void needSmallFiles() {
    static const bool made = (makeSmallFiles(), true);
    Q_UNUSED(made);
}

QStringList smallFileAddresses() {
    QStringList addresses;
    for (int i = 0; i < kSmallFiles; ++i) {
        addresses << servers->url(QStringLiteral("nginx"), QStringLiteral("/many/f%1.bin").arg(i));
    }
    return addresses;
}

void BM_QueueHundredFiles(benchmark::State& state) {
    needSmallFiles();
    for (auto _ : state) {
        // Declared before the model, and so destroyed after it: the queue's store and the
        // downloaded files both lie in this folder.
        QTemporaryDir home;
        DownloadsModel model(queueIn(home));
        model.setDestination(QUrl::fromLocalFile(home.filePath(QStringLiteral("out"))));
        model.setMaxConcurrent(8);
        QElapsedTimer clock;
        clock.start();
        // One string with a link on each line. The clock is already running, so taking in the
        // links is part of the measured time.
        model.addLinks(smallFileAddresses().join(u'\n'));
        // A failed entry counts as finished; otherwise a single failure would hold the wait for
        // the full five minutes. all_of is also true for an empty list, so the wait relies on
        // addLinks having put the entries into items() by the time it returns.
        const bool done = testing::waitUntil(
            [&] {
                return std::all_of(model.items().begin(), model.items().end(), [](const DownloadItem& entry) {
                    return entry.status == DownloadStatus::completed ||
                           entry.status == DownloadStatus::failed;
                });
            },
            std::chrono::minutes(5));
        const bool allCompleted =
            std::all_of(model.items().begin(), model.items().end(),
                        [](const DownloadItem& entry) { return entry.status == DownloadStatus::completed; });
        // A timeout or a single failed file voids the measurement: the result is 0 and not the
        // time of a partial run.
        queueSeconds = done && allCompleted ? clock.nsecsElapsed() / 1e9 : 0;
        // Stopping is followed by a wait until no entry has a job left, so that the model and its
        // folder are not torn down at the end of the scope under running downloads.
        model.stopForQuit();
        testing::waitUntil([&] {
            return std::none_of(model.items().begin(), model.items().end(),
                                [&](const DownloadItem& entry) { return model.hasJob(entry.id); });
        });
    }
    // 100 files in 4 s give 25 per second.
    state.counters["files_per_s"] = queueSeconds > 0 ? kSmallFiles / queueSeconds : 0;
}

void BM_Aria2cListHundredFiles(benchmark::State& state) {
    needSmallFiles();
    for (auto _ : state) {
        QTemporaryDir out;
        const QString list = out.filePath(QStringLiteral("list.txt"));
        QFile file(list);
        file.open(QIODevice::WriteOnly);
        // The final newline ends the last address like the others, and the close below flushes the
        // list before aria2c reads it.
        file.write(smallFileAddresses().join(u'\n').toUtf8() + "\n");
        file.close();
        // -j8 matches setMaxConcurrent(8) on the queue's side. The files go into a folder that is
        // deleted with `out`.
        aria2ListSeconds =
            timeProgram(QStringLiteral("aria2c"),
                        {QStringLiteral("-j8"), QStringLiteral("-q"), QStringLiteral("--no-conf"),
                         QStringLiteral("--file-allocation=none"), QStringLiteral("-d"),
                         out.filePath(QStringLiteral("out")), QStringLiteral("-i"), list});
    }
    state.counters["files_per_s"] = aria2ListSeconds > 0 ? kSmallFiles / aria2ListSeconds : 0;
}

void makeAppFile() {
    QFile file(QDir(servers->htmlFolder()).filePath(QStringLiteral("app.bin")));
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, '\0');
    for (qsizetype i = 0; i < block.size(); ++i) {
        block[i] = char((i * 17) % 253);
    }
    for (qint64 written = 0; written < kAppFileBytes; written += block.size()) {
        // 500,000,000 is not a multiple of 1 MiB: after 476 whole blocks, 499,122,176 bytes, the
        // last write is cut to 877,824.
        file.write(block.constData(), qsizetype(std::min<qint64>(block.size(), kAppFileBytes - written)));
    }
}

// What the application does for a pasted link: inspection, the queue, the engine, the final
// move, the queue written; timed from the added link to the completed entry.
void needAppFile() {
    static const bool made = (makeAppFile(), true);
    Q_UNUSED(made);
}

void BM_AppFiveHundredMegabytes(benchmark::State& state) {
    needAppFile();
    for (auto _ : state) {
        QTemporaryDir home;
        DownloadsModel model(queueIn(home));
        model.setDestination(QUrl::fromLocalFile(into->filePath(QStringLiteral("app"))));
        QElapsedTimer clock;
        clock.start();
        // One link is added, so the first id is the one to follow. An empty result ends the
        // measurement without waiting.
        const std::vector<QUuid> added =
            model.addLinks(servers->url(QStringLiteral("nginx"), QStringLiteral("/app.bin")));
        const bool done =
            !added.empty() && testing::waitUntil(
                                  [&] {
                                      // The entry is looked up again by id on each poll, since its
                                      // status changes while the download runs. An entry not found
                                      // counts as not yet finished.
                                      const std::optional<DownloadItem> entry = model.item(added[0]);
                                      return entry && (entry->status == DownloadStatus::completed ||
                                                       entry->status == DownloadStatus::failed);
                                  },
                                  std::chrono::minutes(5));
        const std::optional<DownloadItem> entry = done ? model.item(added[0]) : std::nullopt;
        // Only a completed download yields a time; a failed entry or a timeout leaves 0, and main
        // then prints no ratio.
        appSeconds = entry && entry->status == DownloadStatus::completed ? clock.nsecsElapsed() / 1e9 : 0;
        model.stopForQuit();
        // The file lies in the shared folder, which lasts for the whole run, so its 500 MB must be
        // removed here. In BM_QueueHundredFiles the files vanish with `home`.
        if (entry && entry->outputURL) {
            QFile::remove(entry->outputURL->toLocalFile());
        }
    }
}

void BM_AppCurlFiveHundredMegabytes(benchmark::State& state) {
    needAppFile();
    for (auto _ : state) {
        const QString output = into->filePath(QStringLiteral("app-curl.bin"));
        appCurlSeconds = timeProgram(
            QStringLiteral("curl"),
            {QStringLiteral("-sf"), QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("-o"),
             output, servers->url(QStringLiteral("nginx"), QStringLiteral("/app.bin"))});
        QFile::remove(output);
    }
}

constexpr int kTinyFiles = 1000;

QStringList tinyFileAddresses() {
    // The files are written once per process, 16 KiB each, while the address list is built anew on
    // each call.
    static const bool made = [] {
        const QDir html(servers->htmlFolder());
        html.mkpath(QStringLiteral("tiny"));
        for (int i = 0; i < kTinyFiles; ++i) {
            QFile file(html.filePath(QStringLiteral("tiny/t%1.bin").arg(i)));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(16 * 1024, char(i)));
        }
        return true;
    }();
    Q_UNUSED(made);
    QStringList addresses;
    for (int i = 0; i < kTinyFiles; ++i) {
        addresses << servers->url(QStringLiteral("nginx"), QStringLiteral("/tiny/t%1.bin").arg(i));
    }
    return addresses;
}

void BM_QueueHoldsItsMemoryOverAThousandDownloads(benchmark::State& state) {
    const QStringList addresses = tinyFileAddresses();
    bench::MemoryLog log("downloads queue");
    log.watch("application");
    int completed = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        DownloadsModel model(queueIn(home));
        model.setDestination(QUrl::fromLocalFile(home.filePath(QStringLiteral("out"))));
        model.setMaxConcurrent(8);
        // Taken with the model in place but no link added, so the later readings compare with an
        // idle queue.
        log.take("start");
        // A hundred at a time, as a user pastes lists of links, each list after the last is done.
        for (int first = 0; first < kTinyFiles; first += 100) {
            // The last list starts at 900 and takes addresses 900 to 999.
            model.addLinks(addresses.mid(first, 100).join(u'\n'));
            testing::waitUntil(
                [&] {
                    // The readings by the minute are taken from inside the polled condition, so a
                    // long wait still leaves a trace.
                    log.takeDueMinutes();
                    return std::all_of(model.items().begin(), model.items().end(),
                                       [](const DownloadItem& entry) {
                                           return entry.status == DownloadStatus::completed ||
                                                  entry.status == DownloadStatus::failed;
                                       });
                },
                std::chrono::minutes(5));
            // Counted before clearCompleted takes these entries out of the list. Failed ones are
            // left out, so a final "completed" below 1,000 shows that downloads failed.
            completed += static_cast<int>(std::count_if(
                model.items().begin(), model.items().end(),
                [](const DownloadItem& entry) { return entry.status == DownloadStatus::completed; }));
            // The finished hundred leave the list, as a user clears it: what stays is what the
            // queue keeps of downloads it no longer shows.
            model.clearCompleted();
            // The condition never holds, so this is simply a pause of 50 ms between the clearing
            // and the reading of memory.
            testing::waitUntil([] { return false; }, std::chrono::milliseconds(50));
            // The base is set after the first hundred, so what the queue allocates once, on first
            // use, does not appear as growth.
            if (first == 0) {
                log.markBase();
            }
            log.take("after " + std::to_string(first + 100));
        }
        model.stopForQuit();
        testing::waitUntil([&] {
            return std::none_of(model.items().begin(), model.items().end(),
                                [&](const DownloadItem& entry) { return model.hasJob(entry.id); });
        });
        // Read while the model still exists but its jobs have been stopped, so it shows what an
        // idle queue retains.
        log.take("end");
    }
    state.counters["completed"] = completed;
    state.counters["start_MiB"] = log.firstMiB("application");
    state.counters["end_MiB"] = log.lastMiB("application");
    state.counters["growth_after_first_hundred_pct"] = log.growthPercent("application");
}

BENCHMARK(BM_QueueHundredFiles)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aria2cListHundredFiles)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppFiveHundredMegabytes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppCurlFiveHundredMegabytes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueHoldsItsMemoryOverAThousandDownloads)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Works for both outcomes: the announced download never sets freeAfter, so its line ends after the
// bytes left on disk.
void printBomb(const char* what, const BombOutcome& bomb) {
    if (!bomb.ran) {
        std::printf("%s: not run\n", what);
        return;
    }
    // Memory is in KiB and the disk figure in bytes, hence the two divisors: 51,200 KiB idle and
    // 61,440 KiB at the peak print as 10.0 MiB.
    std::printf("%s: %s (%s); peak %.1f MiB above the idle process; %.1f MiB left on disk", what,
                bomb.message.toUtf8().constData(), bomb.detail.toUtf8().constData(),
                double(bomb.peakKiB - bomb.idleKiB) / 1024, double(bomb.onDisk) / (1 << 20));
    if (bomb.freeAfter >= 0) {
        std::printf(
            "; the %lld MiB volume kept %.1f MiB free. curl --compressed exited %d and left %.1f MiB free",
            static_cast<long long>(bomb.volume >> 20), double(bomb.freeAfter) / (1 << 20), bomb.curlExit,
            double(bomb.curlFreeAfter) / (1 << 20));
    }
    std::printf("\n");
}

// Prints its lines even when the benchmarks behind them were filtered out; the figures are then 0,
// the round count is 0 and the bomb lines say "not run".
void printBounds() {
    std::printf(
        "1 GiB to a disk slowed to %.0f MiB/s: engine %.1f s, peak %.1f MiB above the idle process "
        "(%.1f MiB idle, goal at most 64 MiB above); curl's own peak %.1f MiB\n",
        kSlowDiskBytesPerSecond / (1 << 20), slowSeconds, double(slowPeakKiB - slowIdleKiB) / 1024,
        double(slowIdleKiB) / 1024, double(curlPeakKiB) / 1024);
    // The headline ratio is taken between the two medians, which may come from different rounds.
    // Both sides moved the same 1 GiB, so the ratio of rates is the inverse ratio of times: 0.8 s
    // against curl's 1.0 s prints 1.25.
    const double engine = median(roundEngine);
    const double curl = median(roundCurl);
    std::printf(
        "engine and curl in turns (%zu rounds): medians engine %.3f s (%.0f MiB/s), curl %.3f s (%.0f "
        "MiB/s), "
        "ratio engine/curl %.2f (rates; above 1 is faster); per round:",
        roundEngine.size(), engine, rateMiBps(engine), curl, rateMiBps(curl),
        engine > 0 ? curl / engine : 0.0);
    // Within a round the two runs were neighbours in time, so these ratios show how far the load
    // on the machine moved the result.
    for (std::size_t i = 0; i < roundEngine.size(); ++i) {
        std::printf(" %.2f", roundEngine[i] > 0 ? roundCurl[i] / roundEngine[i] : 0.0);
    }
    std::printf("\n");
    printBomb("10 GiB gzip body (1,000-fold), 10 MiB announced", announcedBomb);
    printBomb("10 GiB gzip body (1,000-fold), nothing announced, into a small volume", volumeBomb);
}

}  // namespace
}  // namespace brimvale

// The mount call matters as much as the unshare: a new namespace can still share mount events with
// the old one, and MS_PRIVATE, applied recursively, stops that. If either call fails, as without
// root, only the small-volume benchmark is lost.
int main(int argc, char** argv) {
    // A mount namespace of the bench's own, made while it is still one thread, so that the small
    // volume it mounts is nobody else's and goes with it.
    brimvale::privateMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // As the application's main does, so the figures are the application's.
    brimvale::keepFreedHeapForReuse();
    QCoreApplication app(argc, argv);
    // Initialize takes the framework's own flags out of argv. Anything it leaves is an unknown
    // argument, and the program ends before any server has been started.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Both must exist before the benchmarks run, as these dereference the pointers without a
    // check.
    brimvale::servers = std::make_unique<brimvale::testing::DownloadTestServers>();
    brimvale::into = std::make_unique<QTemporaryDir>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using brimvale::rateMiBps;
    std::printf("\n1 GiB from loopback nginx: engine %.0f MiB/s, curl %.0f MiB/s, aria2c %.0f MiB/s\n",
                rateMiBps(brimvale::engineSeconds), rateMiBps(brimvale::curlSeconds),
                rateMiBps(brimvale::aria2Seconds));
    // All three times are needed, because a program that failed or was filtered out left 0 and the
    // division would print infinity or nothing useful.
    if (brimvale::engineSeconds > 0 && brimvale::curlSeconds > 0 && brimvale::aria2Seconds > 0) {
        std::printf("ratio engine/curl %.2f, engine/aria2c %.2f (rates; above 1 is faster)\n",
                    brimvale::curlSeconds / brimvale::engineSeconds,
                    brimvale::aria2Seconds / brimvale::engineSeconds);
    }
    std::printf("5 MiB page of unclosed tags: scanner %.0f ms (%zu resources), xmllint --html --huge %.0f ms",
                brimvale::scannerSeconds * 1000, brimvale::scannerResources, brimvale::xmllintSeconds * 1000);
    if (brimvale::scannerSeconds > 0 && brimvale::xmllintSeconds > 0) {
        std::printf(", ratio scanner/xmllint %.2f", brimvale::scannerSeconds / brimvale::xmllintSeconds);
    }
    std::printf("\n(xmllint --html without --huge stops at a depth of 256, near the page's start: %.0f ms)",
                brimvale::xmllintShallowSeconds * 1000);
    std::printf("\nscanner at 1, 2, 4 MiB: %.0f, %.0f, %.0f ms\n", brimvale::scannerSecondsAt[0] * 1000,
                brimvale::scannerSecondsAt[1] * 1000, brimvale::scannerSecondsAt[2] * 1000);
    std::printf("100 files of 1 MiB: queue (8 at a time) %.2f s, aria2c -j8 -i %.2f s",
                brimvale::queueSeconds, brimvale::aria2ListSeconds);
    // This ratio is our time over the peer's, the reverse of the rates above: 3 s against 4 s
    // prints 0.75 and means the queue was faster.
    if (brimvale::queueSeconds > 0 && brimvale::aria2ListSeconds > 0) {
        std::printf(", ratio queue/aria2c %.2f (wall times; below 1 is faster)",
                    brimvale::queueSeconds / brimvale::aria2ListSeconds);
    }
    std::printf("\n500 MB in the application (link added to final file): queue %.2f s, curl -o %.2f s",
                brimvale::appSeconds, brimvale::appCurlSeconds);
    if (brimvale::appSeconds > 0 && brimvale::appCurlSeconds > 0) {
        std::printf(", ratio application/curl %.2f (wall times; below 1 is faster)",
                    brimvale::appSeconds / brimvale::appCurlSeconds);
    }
    std::printf("\n");
    brimvale::printBounds();
    // Released by hand while `app` still exists: as globals they would otherwise outlive it and be
    // destroyed after main returns. This also deletes the temporary folder with whatever is left
    // in it.
    brimvale::into.reset();
    brimvale::servers.reset();
    return 0;
}
