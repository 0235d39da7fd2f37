// Two measures beside `jq . file > /dev/null` in the same run.
// - The engine: parses and formats a generated 100 MB document as the formatter's model does
//   (from the text, two spaces, tokens recorded, the output text built). Target: at most 1.0 of
//   jq's time.
// - The page: opens a generated 30 MB file through the model and the page until the tree and then
//   the Text view are shown. Targets: at most 1.5 of jq's time, no stall of the main thread longer
//   than 100 ms meanwhile, and for a 32 MB file (the largest the page opens) a peak memory of at
//   most 16 times the file's size, measured in a child run of this program.
#include "json/engine/json_document.h"
#include "json/engine/json_formatted_output.h"
#include "json/model/json_formatter_model.h"
#include "json/views/json_formatter_view.h"
#include "json/views/json_output_pane.h"
#include "json/views/json_output_view.h"
#include "json/views/json_tree_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <sys/resource.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kDocumentBytes = 100 * 1000 * 1000;

// Records of an API-like log: nested objects, arrays, strings with escapes and non-ASCII text,
// integers, decimals, booleans and nulls.
std::string generateDocument(std::size_t bytes = kDocumentBytes) {
    std::mt19937 random(41);
    std::string out = "[";
    out.reserve(bytes + 4096);
    for (int i = 0; out.size() < bytes; ++i) {
        if (i > 0) {
            out += ",\n";
        }
        out += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(random() % 100000) +
               " caf\xC3\xA9\",\"price\":" + std::to_string(random() % 10000) + "." +
               std::to_string(random() % 100) + ",\"active\":" + (random() % 2 == 0 ? "true" : "false") +
               ",\"tags\":[\"alpha\",\"beta\",\"line\\nbreak\"],\"owner\":{\"email\":\"user" +
               std::to_string(random() % 1000) + "@example.org\",\"manager\":null,\"score\":" +
               std::to_string(static_cast<int>(random() % 2000) - 1000) + "}}";
    }
    out += "]";
    return out;
}

double secondsOf(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_ParseAndFormatNextToJq(benchmark::State& state) {
    const std::string document = generateDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::abort();
        }
        file.write(document.data(), static_cast<qint64>(document.size()));
    }
    const QString text = QString::fromStdString(document);
    const std::string command = "jq . '" + path.toStdString() + "' > /dev/null";

    double oursSeconds = 0;
    double jqSeconds = 0;
    double oursCpu = 0;
    double jqCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        const auto parsed = brimvale::JSONDocument::parse(text);
        const auto& parsedDocument = std::get<brimvale::JSONDocument>(parsed);
        const auto output = brimvale::JSONFormattedOutput::make(parsedDocument, {});
        oursCpu += threadCpuSeconds() - cpuStart;
        oursSeconds += secondsOf(Clock::now() - start);
        benchmark::DoNotOptimize(output->formatted().text.size());

        const auto jqStart = Clock::now();
        const double jqCpuStart = childrenCpuSeconds();
        const int status = std::system(command.c_str());
        jqCpu += childrenCpuSeconds() - jqCpuStart;
        jqSeconds += secondsOf(Clock::now() - jqStart);
        if (status != 0) {
            state.SkipWithError("jq failed");
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = oursSeconds / runs;
    state.counters["jq_s"] = jqSeconds / runs;
    state.counters["ours_over_jq"] = oursSeconds / jqSeconds;
    state.counters["cpu_ours_over_jq"] = oursCpu / jqCpu;
}

BENCHMARK(BM_ParseAndFormatNextToJq)->Unit(benchmark::kMillisecond)->Iterations(2);

QString writeDocument(const QTemporaryDir& dir, std::size_t bytes) {
    const std::string document = generateDocument(bytes);
    const QString path = dir.filePath(QStringLiteral("page-%1.json").arg(bytes));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    file.write(document.data(), static_cast<qint64>(document.size()));
    return path;
}

// The longest time the main thread's event loop went without running a 1 ms timer.
class StallWatch {
public:
    StallWatch() {
        tick_.setTimerType(Qt::PreciseTimer);
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        last_ = clock_.nsecsElapsed();
        tick_.start();
    }
    double longestSeconds() const { return static_cast<double>(longest_) / 1e9; }

private:
    QElapsedTimer clock_;
    QTimer tick_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Runs the event loop until `done`; false after two minutes.
template <typename Done>
bool spinUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 120'000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Opens `path` in a page of the application's size and waits until its tree and then its Text
// view are shown. Returns false when they never were.
bool openInPage(const QString& path) {
    brimvale::JSONFormatterModel model(std::chrono::milliseconds(220));
    brimvale::JSONFormatterView view(&model);
    view.resize(1024, 700);
    view.show();
    QCoreApplication::processEvents();
    model.loadFile(path);
    auto* pane = view.outputPane();
    const bool tree = spinUntil([&] {
        return !model.isLoadingFile() && !model.isValidating() && model.status().isValid() && model.output() &&
               pane->tree()->isVisible() && pane->tree()->model()->rowCount() > 0;
    });
    view.grab();
    model.setMode(brimvale::JSONFormatterModel::Mode::text);
    const bool text = spinUntil([&] {
        return pane->textOutput()->isVisible() && pane->textOutput()->output() == model.output();
    });
    view.grab();
    QCoreApplication::processEvents();
    return tree && text;
}

void BM_OpenFileInPageNextToJq(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeDocument(dir, 30 * 1000 * 1000);
    const std::string command = "jq . '" + path.toStdString() + "' > /dev/null";
    double oursSeconds = 0;
    double jqSeconds = 0;
    double longestStall = 0;
    for (auto _ : state) {
        StallWatch watch;
        const auto start = Clock::now();
        if (!openInPage(path)) {
            state.SkipWithError("the page never showed the document");
        }
        oursSeconds += secondsOf(Clock::now() - start);
        longestStall = std::max(longestStall, watch.longestSeconds());

        const auto jqStart = Clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("jq failed");
        }
        jqSeconds += secondsOf(Clock::now() - jqStart);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = oursSeconds / runs;
    state.counters["jq_s"] = jqSeconds / runs;
    state.counters["ours_over_jq"] = oursSeconds / jqSeconds;
    state.counters["longest_stall_ms"] = longestStall * 1000;

    // The peak memory of a child run that opens a 32 MB file and does nothing else.
    const QString largest = writeDocument(dir, 32 * 1024 * 1024 - 4096);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory"), largest});
    if (!child.waitForFinished(300'000) || child.exitCode() != 0) {
        state.SkipWithError("the peak memory run failed");
        return;
    }
    const double peakBytes = child.readAllStandardOutput().trimmed().toDouble() * 1024;
    state.counters["peak_mb_32mb_file"] = peakBytes / 1e6;
    state.counters["peak_over_file"] = peakBytes / static_cast<double>(QFile(largest).size());
}

BENCHMARK(BM_OpenFileInPageNextToJq)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) {
        const bool shown = openInPage(QString::fromLocal8Bit(argv[2]));
        // The peak of this program's own memory (VmHWM, in KiB). Not getrusage: its maximum
        // carries over an exec, so it would report the parent's size at the fork, which after
        // the engine benchmark's 100 MB document is far larger than anything the page uses.
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) {
            return 1;
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                std::printf("%s\n", line.mid(6).trimmed().split(' ').front().constData());
            }
        }
        return shown ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
