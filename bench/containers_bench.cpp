// The command runner feeding a log session: a stand-in tool whose "logs" prints
// `seq 1 1000000`, read through the runner into a session (batches, the 6,000/5,000 cut), beside
// `seq 1 1000000 | wc -l` in the same run. Prints ours over theirs and how many times per second
// the session published on the main thread.
#include "containers/backends/container_tool.h"
#include "containers/model/container_log_session.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace brimvale {
namespace {

double oursSeconds = 0;
double theirsSeconds = 0;
double updatesPerSecond = 0;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "containers_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// A stand-in `container` tool in `dir` whose every command runs the shell text `body`.
QString writeStandInTool(const QTemporaryDir& dir, const char* body) {
    const QString tool = dir.filePath(QStringLiteral("container"));
    QFile script(tool);
    script.open(QIODevice::WriteOnly);
    script.write(QByteArray("#!/bin/sh\n") + body + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return tool;
}

void BM_LogSessionReadsAMillionLines(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString tool = writeStandInTool(dir, "exec seq 1 1000000");
    auto runner = std::make_shared<ContainerProcessRunner>(std::make_shared<ContainerProcessRegistry>());
    for (auto _ : state) {
        ContainerLogSession session(QStringLiteral("bench"), makeContainerCommandTool(tool), runner);
        // Publications of new text; the start and the end of the stream are not updates.
        int updates = 0;
        qsizetype shownLines = 0;
        qint64 shownTrimmed = 0;
        QObject::connect(&session, &ContainerLogSession::changed, [&] {
            if (session.lineCount() != shownLines || session.trimmed() != shownTrimmed) {
                shownLines = session.lineCount();
                shownTrimmed = session.trimmed();
                // The publication that brings the last line is the end of the stream, not the
                // throttle at work; over a run this short it would count as a whole tenth.
                if (!session.text().endsWith(QStringLiteral("1000000"))) {
                    ++updates;
                }
            }
        });
        QElapsedTimer timer;
        timer.start();
        session.setFollow(false);
        testing::waitUntil([&] { return !session.running(); }, std::chrono::minutes(5));
        oursSeconds = double(timer.nsecsElapsed()) / 1e9;
        updatesPerSecond = updates / oursSeconds;
        if (!session.text().endsWith(QStringLiteral("1000000")) || session.lineCount() > 6000) {
            state.SkipWithError("the session did not end with the last line");
        }

        timer.restart();
        QProcess theirs;
        theirs.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("seq 1 1000000 | wc -l")});
        theirs.waitForFinished(-1);
        theirsSeconds = double(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ours_s"] = oursSeconds;
    state.counters["theirs_s"] = theirsSeconds;
    state.counters["ratio"] = oursSeconds / theirsSeconds;
    state.counters["updates_per_s"] = updatesPerSecond;
    std::printf("log session %.3f s, seq | wc -l %.3f s, ours/theirs %.1f, main-thread updates %.1f/s\n", oursSeconds,
                theirsSeconds, oursSeconds / theirsSeconds, updatesPerSecond);
}

BENCHMARK(BM_LogSessionReadsAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

// The million lines end before the first publication is due, so the figure above says little of
// the throttle. Here the tool keeps writing for about two seconds (5,000 lines every 10 ms), as
// a busy container's log does, and every publication counts.
void BM_LogSessionUpdatesWhileAToolKeepsWriting(benchmark::State& state) {
    application();
    QTemporaryDir dir;
    const QString tool =
        writeStandInTool(dir, "i=0\nwhile [ $i -lt 200 ]; do seq 1 5000; sleep 0.01; i=$((i+1)); done");
    auto runner = std::make_shared<ContainerProcessRunner>(std::make_shared<ContainerProcessRegistry>());
    for (auto _ : state) {
        ContainerLogSession session(QStringLiteral("bench"), makeContainerCommandTool(tool), runner);
        int updates = 0;
        qint64 shownTrimmed = -1;
        qsizetype shownLines = -1;
        QObject::connect(&session, &ContainerLogSession::changed, [&] {
            if (session.lineCount() != shownLines || session.trimmed() != shownTrimmed) {
                shownLines = session.lineCount();
                shownTrimmed = session.trimmed();
                ++updates;
            }
        });
        QElapsedTimer timer;
        timer.start();
        session.setFollow(false);
        testing::waitUntil([&] { return !session.running(); }, std::chrono::minutes(5));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!session.text().endsWith(QStringLiteral("\n5000")) || session.lineCount() != 5000) {
            state.SkipWithError("the session did not end with the last lines");
        }
        state.counters["stream_s"] = seconds;
        state.counters["updates_per_s"] = updates / seconds;
        std::printf("steady stream %.2f s, %d main-thread updates, %.1f/s\n", seconds, updates,
                    updates / seconds);
    }
}

BENCHMARK(BM_LogSessionUpdatesWhileAToolKeepsWriting)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The runner alone, every read's lines handed to a callback that only counts them: the floor
// under the session's figure.
void BM_RunnerStreamsAMillionLines(benchmark::State& state) {
    application();
    ContainerProcessRunner runner(std::make_shared<ContainerProcessRegistry>());
    for (auto _ : state) {
        qsizetype lines = 0;
        QElapsedTimer timer;
        timer.start();
        const int status = runSync(runner.streamLines(QStringLiteral("/usr/bin/seq"),
                                                      {QStringLiteral("1"), QStringLiteral("1000000")},
                                                      [&lines](const ContainerLines& batch) { lines += batch.count; }));
        std::printf("runner alone %.3f s, %lld lines, status %d\n", double(timer.nsecsElapsed()) / 1e9,
                    static_cast<long long>(lines), status);
    }
}

BENCHMARK(BM_RunnerStreamsAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale
