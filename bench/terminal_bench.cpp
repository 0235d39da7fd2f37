// Output throughput of the terminal: 100 MB of mixed text and escape sequences in the manner of
// vtebench (plain lines, colours of all three kinds, cursor motion, scrolling regions, erases,
// wide characters), fed to our engine with the offscreen renderer drawing a frame every 64 KiB,
// and, in the same run, `cat` of the same file in a detached tmux pane, timed until the pane's
// command has exited. The "ratio" counter is our time over tmux's: below 1 means faster.
#include "platform/terminal_engine/terminal_engine.h"
#include "terminal/plinket/surface_metrics.h"
#include "terminal/plinket/surface_painter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qint64 kTotalBytes = 100 * 1000 * 1000;
constexpr int kColumns = 120;
constexpr int kRows = 40;
constexpr qsizetype kFrameEvery = 64 * 1024;

QByteArray mixedOutput() {
    std::mt19937 random(1);
    QByteArray out;
    out.reserve(kTotalBytes + 4096);
    const QByteArray words[] = {"alpha ", "build ", "compile ", "δοκιμή ", "漢字 ", "😀 ", "error: ", "warning "};
    while (out.size() < kTotalBytes) {
        switch (random() % 8) {
            case 0:  // a plain line
                for (int i = 0; i < 12; ++i) {
                    out += words[random() % 8];
                }
                out += "\r\n";
                break;
            case 1:  // indexed and true colours
                out += "\x1b[38;5;" + QByteArray::number(static_cast<int>(random() % 256)) + "m" + words[random() % 8];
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

void ensureApplication() {
    static int argc = 1;
    static char name[] = "terminal_bench";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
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
    for (qsizetype offset = 0; offset < bytes.size(); offset += kFrameEvery) {
        const qsizetype length = std::min(kFrameEvery, bytes.size() - offset);
        for (qsizetype slice = 0; slice < length; slice += 4096) {
            engine->feed(bytes.constData() + offset + slice, static_cast<std::size_t>(std::min<qsizetype>(4096, length - slice)));
        }
        QPainter painter(&frame);
        paintTerminal(painter, *engine, metrics, {true, true}, frame.rect());
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double tmuxSeconds(const QString& path, const QTemporaryDir& dir) {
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
    tmux({QStringLiteral("-f"), QStringLiteral("/dev/null"), QStringLiteral("new-session"), QStringLiteral("-d"),
          QStringLiteral("-x"), QString::number(kColumns), QStringLiteral("-y"), QString::number(kRows),
          QStringLiteral("cat '%1'; tmux -S '%2' wait-for -S done").arg(path, socket)});
    tmux({QStringLiteral("wait-for"), QStringLiteral("done")});
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    tmux({QStringLiteral("kill-server")});
    return seconds;
}

void BM_OutputThroughputAgainstTmux(benchmark::State& state) {
    ensureApplication();
    const QByteArray bytes = mixedOutput();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("output"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        ours = engineSeconds(bytes);
        theirs = tmuxSeconds(path, dir);
        state.SetIterationTime(ours);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["engine_s"] = ours;
    state.counters["tmux_s"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_OutputThroughputAgainstTmux)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
