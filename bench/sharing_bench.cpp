// Reading another program's accessibility tree: a walk of the assistant stand-in's tree of about
// 2,000 elements reading the fields the action walk reads for every element (role, children,
// hidden, modal, visible children, position, size, subrole), beside python3-pyatspi walking the
// same tree in the same run. "ratio" is our time over pyatspi's; it must be at most 1.0.
// Runs on a desktop with the accessibility bus:
//   testing/desktop/with-desktop --accessibility build/release/bench/sharing_bench
#include "platform/accessibility/accessibility.h"
#include "sharing/assistant/accessibility_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace brimvale {
namespace {

constexpr int kRows = 1960;

QString checkout() {
    // build/<preset>/bench/sharing_bench
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../..")).canonicalPath();
}

struct StandIn {
    QProcess process;
    std::int64_t pid = 0;

    StandIn() {
        process.start(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/../testing/assistant_app/brimvale-assistant-standin"),
                      {QStringLiteral("--rows"), QString::number(kRows)});
        while (process.waitForReadyRead(20000)) {
            const QByteArray line = process.readLine();
            if (line.startsWith("READY")) {
                pid = line.mid(6).trimmed().toLongLong();
                break;
            }
        }
    }
    ~StandIn() {
        process.kill();
        process.waitForFinished();
    }
};

StandIn& standIn() {
    static StandIn instance;
    return instance;
}

int walk(const AccessibilityHelpers& helpers, const AccessibleElement& element) {
    const auto node = helpers.readActionNode(element, true);
    if (!node) {
        return 1;
    }
    int count = 1;
    for (const AccessibleElement& child : node->children) {
        count += walk(helpers, child);
    }
    return count;
}

// Seconds pyatspi takes for the same walk, as its script measures it.
double pyatspiSeconds(std::int64_t pid, int* elements) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {checkout() + QStringLiteral("/testing/assistant_app/atspi_tree.py"), QString::number(pid),
                  QStringLiteral("--timed")});
    python.waitForFinished(120000);
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2) {
        return 0;
    }
    *elements = fields[0].toInt();
    return fields[1].toDouble();
}

void BM_AccessibilityTreeWalk(benchmark::State& state) {
    static auto accessibility = makeAccessibility();
    const AccessibilityHelpers helpers(*accessibility);
    const std::int64_t pid = standIn().pid;
    // The program's tree is published a moment after it shows its window.
    std::optional<std::vector<AccessibleElement>> windows;
    for (int attempt = 0; attempt < 100 && (!windows || windows->empty()); ++attempt) {
        const AccessibleElement application = accessibility->applicationElement(pid);
        windows = accessibleAs<std::vector<AccessibleElement>>(accessibility->attribute(application, QStringLiteral("AXChildren")));
        if (!windows || windows->empty()) {
            QThread::msleep(100);
        }
    }
    if (pid == 0 || !windows || windows->empty()) {
        state.SkipWithError("the stand-in shows no tree; run under with-desktop --accessibility");
        return;
    }
    int elements = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        elements = walk(helpers, windows->front());
        benchmark::DoNotOptimize(elements);
    }
    const double ours = timer.nsecsElapsed() / 1e9 / static_cast<double>(state.iterations());
    int theirElements = 0;
    const double theirs = pyatspiSeconds(pid, &theirElements);
    state.counters["elements"] = elements;
    state.counters["pyatspi_elements"] = theirElements;
    state.counters["pyatspi_s"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_AccessibilityTreeWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
