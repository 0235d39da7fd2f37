// Output throughput of the terminal: 100 MB of mixed text and escape sequences in the manner of
// vtebench (plain lines, colours of all three kinds, cursor motion, scrolling regions, erases,
// wide characters), fed to our engine with the offscreen renderer drawing a frame whenever 16 ms
// have passed, as the surface does, and, in the same run, `cat` of the same file in a detached
// tmux pane, timed until the pane's command has exited. The "ratio" counter is our time over
// tmux's: below 1 means faster.
//
// Each comparison with tmux runs twice: quiet, and busy, with stress-ng keeping the cores the
// bench is not pinned to busy (all of them, or BRIMVALE_BENCH_BUSY_WORKERS; unpinned, it shares
// every core). Pin the bench with taskset: tmux and the commands inherit the same cores. Every
// figure carries the machine's one-minute load before and after it.
//
// The whole path a user sees, run under scripts/with-xvfb: a command on our pseudo-terminal,
// its output through the I/O thread into the engine and the widget painting on the X server,
// from the command's start until the last paint, beside the same command in a detached tmux
// pane of the same size and in xterm (jump scroll, as it ships) on the same display, ours and
// tmux taking turns and compared by their medians; and the time from Ctrl+C during `yes` to the
// last change on screen, the median of 20.
//
// Last, the terminal holds its memory: the shown terminal fed the mixed output by a command on
// our pty for ten minutes (BRIMVALE_BENCH_SECONDS for a shorter run), its resident memory printed
// at the start, every minute and at the end, and the growth after the first minute.
#include "bench/resident_memory.h"
#include "platform/process/heap_reuse.h"
#include "platform/terminal_engine/terminal_engine.h"
#include "terminal/plinket/local_pty_workspace.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/plinket/surface_metrics.h"
#include "terminal/plinket/surface_painter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include <pty.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kTotalBytes = 100 * 1000 * 1000;
constexpr int kColumns = 120;
constexpr int kRows = 40;
constexpr qsizetype kFeedSize = 4096;
constexpr qint64 kFrameMilliseconds = 16;

QByteArray mixedOutput() {
    std::mt19937 random(1);
    QByteArray out;
    out.reserve(kTotalBytes + 4096);
    const QByteArray words[] = {"alpha ", "build ", "compile ", "δοκιμή ",
                                "漢字 ",  "😀 ",     "error: ",  "warning "};
    while (out.size() < kTotalBytes) {
        switch (random() % 8) {
            case 0:  // a plain line
                for (int i = 0; i < 12; ++i) {
                    out += words[random() % 8];
                }
                out += "\r\n";
                break;
            case 1:  // indexed and true colours
                out += "\x1b[38;5;" + QByteArray::number(static_cast<int>(random() % 256)) + "m" +
                       words[random() % 8];
                out += "\x1b[48;2;" + QByteArray::number(static_cast<int>(random() % 256)) + ";40;60m" +
                       words[random() % 8] + "\x1b[0m\r\n";
                break;
            case 2:  // cursor motion
                out += "\x1b[" + QByteArray::number(static_cast<int>(1 + random() % kRows)) + ";" +
                       QByteArray::number(static_cast<int>(1 + random() % kColumns)) + "H*";
                break;
            case 3:  // a scrolling region
                out += "\x1b[5;30r\x1b[30;1H\n\n\nregion\x1b[r";
                break;
            case 4:  // erases
                out += "\x1b[K\x1b[1K\x1b[2K";
                break;
            case 5:  // insert and delete
                out += "\x1b[2L\x1b[3M\x1b[4@\x1b[2P";
                break;
            case 6:  // bold, underline, reverse
                out += "\x1b[1;4;7m" + words[random() % 8] + "\x1b[0m ";
                break;
            default:  // a long line that wraps
                out += QByteArray(static_cast<qsizetype>(200 + random() % 200), 'x') + "\r\n";
                break;
        }
    }
    return out;
}

double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return file.readAll().split(' ').value(0).toDouble();
}

// stress-ng on the cores this process is not pinned to, for as long as it lives.
class BusyCores {
public:
    BusyCores() {
        cpu_set_t ours;
        CPU_ZERO(&ours);
        sched_getaffinity(0, sizeof(ours), &ours);
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        QStringList others;
        for (int cpu = 0; cpu < online; ++cpu) {
            if (!CPU_ISSET(cpu, &ours)) {
                others << QString::number(cpu);
            }
        }
        int workers = others.isEmpty() ? static_cast<int>(online) : static_cast<int>(others.size());
        if (const int cap = qEnvironmentVariableIntValue("BRIMVALE_BENCH_BUSY_WORKERS"); cap > 0) {
            workers = std::min(workers, cap);
        }
        QStringList arguments;
        if (!others.isEmpty()) {
            arguments << QStringLiteral("-c") << others.join(u',');
        } else {
            arguments << QStringLiteral("-c") << QStringLiteral("0-%1").arg(online - 1);
        }
        arguments << QStringLiteral("stress-ng") << QStringLiteral("--quiet") << QStringLiteral("--cpu")
                  << QString::number(workers);
        stress_.start(QStringLiteral("taskset"), arguments);
        stress_.waitForStarted();
        workers_ = workers;
        // Until the workers run, the machine is not busy yet.
        QElapsedTimer warm;
        warm.start();
        while (warm.elapsed() < 2000) {
            stress_.waitForFinished(100);
        }
    }
    ~BusyCores() {
        stress_.terminate();
        if (!stress_.waitForFinished(10000)) {
            stress_.kill();
            stress_.waitForFinished();
        }
    }
    int workers() const { return workers_; }

private:
    QProcess stress_;
    int workers_ = 0;
};

void ensureApplication() {
    static int argc = 1;
    static char name[] = "terminal_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        // The heap as the application's main sets it, before the first thread of the session.
        brimvale::keepFreedHeapForReuse();
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        new QApplication(argc, argv);
    }
}

double engineSeconds(const QByteArray& bytes) {
    using namespace brimvale;
    auto engine = makeTerminalEngine(kRows, kColumns, {});
    const SurfaceMetrics metrics = SurfaceMetrics::forAppearance({});
    QImage frame(kColumns * metrics.cellWidth + 2 * SurfaceMetrics::kPadding,
                 kRows * metrics.cellHeight + 2 * SurfaceMetrics::kPadding, QImage::Format_RGB32);
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer sincePaint;
    sincePaint.start();
    for (qsizetype offset = 0; offset < bytes.size(); offset += kFeedSize) {
        engine->feed(bytes.constData() + offset,
                     static_cast<std::size_t>(std::min<qsizetype>(kFeedSize, bytes.size() - offset)));
        if (sincePaint.elapsed() >= kFrameMilliseconds || offset + kFeedSize >= bytes.size()) {
            QPainter painter(&frame);
            paintTerminal(painter, *engine, metrics, {true, true}, frame.rect());
            sincePaint.restart();
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The floor: the same command on a pseudo-terminal of the same size read by a loop that does
// nothing else. What ours and tmux take beyond it is theirs; seq's own line-at-a-time writes
// into the terminal driver are most of it.
double bareReaderSeconds(const QString& command) {
    QElapsedTimer timer;
    timer.start();
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    const QByteArray line = command.toLocal8Bit();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", line.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        return 0;
    }
    static char buffer[65536];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
    ::close(master);
    waitpid(pid, nullptr, 0);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double tmuxCommandSeconds(const QString& command, const QTemporaryDir& dir) {
    const QString socket = dir.filePath(QStringLiteral("tmux.sock"));
    const auto tmux = [&](QStringList arguments) {
        arguments.prepend(socket);
        arguments.prepend(QStringLiteral("-S"));
        QProcess process;
        process.start(QStringLiteral("tmux"), arguments);
        process.waitForFinished(-1);
    };
    QElapsedTimer timer;
    timer.start();
    tmux({QStringLiteral("-f"), QStringLiteral("/dev/null"), QStringLiteral("new-session"),
          QStringLiteral("-d"), QStringLiteral("-x"), QString::number(kColumns), QStringLiteral("-y"),
          QString::number(kRows), QStringLiteral("%1; tmux -S '%2' wait-for -S done").arg(command, socket)});
    tmux({QStringLiteral("wait-for"), QStringLiteral("done")});
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    tmux({QStringLiteral("kill-server")});
    return seconds;
}

double tmuxSeconds(const QString& path, const QTemporaryDir& dir) {
    return tmuxCommandSeconds(QStringLiteral("cat '%1'").arg(path), dir);
}

// xterm on the same display, timed until it exits after the command.
double xtermSeconds(const QString& command) {
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(
        QStringLiteral("xterm"),
        {QStringLiteral("-j"), QStringLiteral("-geometry"), QStringLiteral("%1x%2").arg(kColumns).arg(kRows),
         QStringLiteral("-e"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void runEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Our terminal as a user has it: the widget on the display, bound to a shell on our pty. The
// clock notes when output last reached the engine and the first paint after it: the moment the
// last change is on screen (the render ticks that follow repaint nothing new).
struct ShownTerminal {
    explicit ShownTerminal(const QString& command)
        : workspace(brimvale::PlinketProcessSpec{
              QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, {}, QDir::tempPath()}),
          view(workspace.controller()) {
        const brimvale::SurfaceMetrics& m = view.metrics();
        view.resize(kColumns * m.cellWidth + 2 * brimvale::SurfaceMetrics::kPadding,
                    kRows * m.cellHeight + 2 * brimvale::SurfaceMetrics::kPadding);
        view.show();
        view.installEventFilter(&clock);
        auto feed = workspace.controller()->processRemoteOutputImpl;
        workspace.controller()->processRemoteOutputImpl = [this, feed](const QByteArray& bytes) {
            feed(bytes);
            clock.lastOutput = clock.timer.nsecsElapsed();
        };
        runEventsFor(300);
    }
    struct Clock : QObject {
        QElapsedTimer timer;
        qint64 lastOutput = 0;
        qint64 shown = 0;
        Clock() { timer.start(); }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && shown < lastOutput) {
                shown = timer.nsecsElapsed();
            }
            return false;
        }
    };
    // Runs the event loop until the shell has ended and its last output is on screen. The loop
    // sleeps between events, as the application's does: a loop polling for them would take a
    // core from the shell and the I/O thread.
    void waitForEnd() {
        while (!workspace.lastExitCode() || clock.shown < clock.lastOutput) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    brimvale::PlinketLocalPTYWorkspace workspace;
    brimvale::SurfaceContainerView view;
    Clock clock;
};

// From the command's start to its last output on screen.
double shownSeconds(const QString& command) {
    ShownTerminal terminal(command);
    const qint64 start = terminal.clock.timer.nsecsElapsed();
    terminal.workspace.start();
    terminal.waitForEnd();
    return static_cast<double>(terminal.clock.shown - start) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Ours, tmux and the bare reader take turns for `rounds` rounds and their medians are compared,
// since the load of a shared machine changes between runs of a few seconds (seq, a couple of
// seconds a run, moves by a third from one run to the next: nine rounds); xterm, far slower,
// runs once.
void BM_CommandOnScreenAgainstTmuxAndXterm(benchmark::State& state, const char* what, QString command,
                                           int rounds, bool busy) {
    ensureApplication();
    const double loadBefore = loadAverage();
    std::optional<BusyCores> busyCores;
    if (busy) {
        busyCores.emplace();
    }
    QTemporaryDir dir;
    if (command.isEmpty()) {
        const QString path = dir.filePath(QStringLiteral("output"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(mixedOutput());
        file.close();
        command = QStringLiteral("cat '%1'").arg(path);
    }
    std::vector<double> ours;
    std::vector<double> tmux;
    std::vector<double> bare;
    double xterm = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(shownSeconds(command));
            tmux.push_back(tmuxCommandSeconds(command, dir));
            bare.push_back(bareReaderSeconds(command));
        }
        // xterm, far slower, runs in the quiet round only.
        if (!busy) {
            xterm = xtermSeconds(command);
        }
        state.SetIterationTime(median(ours));
    }
    state.SetLabel(what);
    state.counters["ours_s"] = median(ours);
    state.counters["tmux_s"] = median(tmux);
    state.counters["bare_reader_s"] = median(bare);
    if (!busy) {
        state.counters["xterm_s"] = xterm;
    }
    state.counters["ratio_tmux"] = median(tmux) > 0 ? median(ours) / median(tmux) : 0;
    // How far below tmux a reader that does nothing else lands in the same run: the room there is.
    state.counters["bare_ratio_tmux"] = median(tmux) > 0 ? median(bare) / median(tmux) : 0;
    state.counters["rounds"] = rounds;
    state.counters["busy_workers"] = busyCores ? busyCores->workers() : 0;
    busyCores.reset();
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}
BENCHMARK_CAPTURE(BM_CommandOnScreenAgainstTmuxAndXterm, seq_quiet, "seq 1 2000000",
                  QStringLiteral("seq 1 2000000"), 9, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommandOnScreenAgainstTmuxAndXterm, seq_busy, "seq 1 2000000, other cores busy",
                  QStringLiteral("seq 1 2000000"), 9, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommandOnScreenAgainstTmuxAndXterm, mixed_quiet, "cat of the 100 MB mixed file",
                  QString(), 3, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CommandOnScreenAgainstTmuxAndXterm, mixed_busy,
                  "cat of the 100 MB mixed file, other cores busy", QString(), 3, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Ctrl+C one second into `yes`: from the key to the last change on screen, median of 20.
void BM_InterruptDuringYes(benchmark::State& state) {
    ensureApplication();
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int run = 0; run < 20; ++run) {
            ShownTerminal terminal(QStringLiteral("yes"));
            terminal.workspace.start();
            runEventsFor(1000);
            const qint64 key = terminal.clock.timer.nsecsElapsed();
            terminal.workspace.write("\x03");
            terminal.waitForEnd();
            latencies.push_back(static_cast<double>(terminal.clock.shown - key) / 1e6);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const double middle = median(latencies);
    state.SetIterationTime(middle / 1000);
    state.counters["median_ms"] = middle;
    state.counters["max_ms"] = latencies.back();
    state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_InterruptDuringYes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OutputThroughputAgainstTmux(benchmark::State& state, bool busy) {
    ensureApplication();
    const double loadBefore = loadAverage();
    const QByteArray bytes = mixedOutput();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("output"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    std::optional<BusyCores> busyCores;
    if (busy) {
        busyCores.emplace();
    }
    // Turns, as for the commands: the load of a shared machine moves between runs.
    std::vector<double> ours;
    std::vector<double> theirs;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            ours.push_back(engineSeconds(bytes));
            theirs.push_back(tmuxSeconds(path, dir));
        }
        state.SetIterationTime(median(ours));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["engine_s"] = median(ours);
    state.counters["tmux_s"] = median(theirs);
    state.counters["ratio"] = median(theirs) > 0 ? median(ours) / median(theirs) : 0;
    state.counters["busy_workers"] = busyCores ? busyCores->workers() : 0;
    busyCores.reset();
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}
BENCHMARK_CAPTURE(BM_OutputThroughputAgainstTmux, quiet, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_OutputThroughputAgainstTmux, busy, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_HeldMemoryUnderOutput(benchmark::State& state) {
    ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("output"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(mixedOutput().left(4 * 1000 * 1000));
    file.close();
    const int seconds = static_cast<int>(brimvale::bench::sessionSeconds());
    brimvale::bench::MemoryLog log("terminal under output");
    log.watch("application");
    for (auto _ : state) {
        ShownTerminal terminal(
            QStringLiteral("end=$(( $(date +%s) + %1 )); while [ $(date +%s) -lt $end ]; do cat '%2'; done")
                .arg(seconds)
                .arg(path));
        log.take("start");
        terminal.workspace.start();
        while (!terminal.workspace.lastExitCode()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 200);
            log.takeDueMinutes();
        }
        log.take("end");
    }
    state.counters["start_MiB"] = log.firstMiB("application");
    state.counters["end_MiB"] = log.lastMiB("application");
    state.counters["growth_after_first_minute_pct"] = log.growthPercent("application");
}
BENCHMARK(BM_HeldMemoryUnderOutput)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
