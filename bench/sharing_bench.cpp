// Reading another program's accessibility tree: a walk of the assistant stand-in's tree of about
// 2,000 elements reading the fields the action walk reads for every element (role, children,
// hidden, modal, visible children, position, size, subrole), beside python3-pyatspi walking the
// same tree in the same run. "ratio" is our time over pyatspi's; it must be at most 1.0.
// Runs on a desktop with the accessibility bus:
//   testing/desktop/with-desktop --accessibility build/release/bench/sharing_bench
#include "platform/accessibility/accessibility.h"
#include "sharing/assistant/accessibility_helpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace brimvale {
namespace {

constexpr int kRows = 1960;

// The programs the bench runs, as the build names them.
const QString kStandIn = QStringLiteral(BRIMVALE_ASSISTANT_STANDIN);
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kTreeScript = QStringLiteral(BRIMVALE_ATSPI_TREE);

// Why `program` cannot be run, naming it; empty when it can.
QString missing(const QString& program) {
    const QFileInfo file(program);
    if (!file.exists()) {
        return QStringLiteral("%1 is missing").arg(program);
    }
    if (!file.isExecutable() && file.suffix() != u"py") {
        return QStringLiteral("%1 cannot be run").arg(program);
    }
    return {};
}

struct StandIn {
    QProcess process;
    std::int64_t pid = 0;
    QString problem;  // why there is no stand-in, naming the program

    StandIn() {
        problem = missing(kStandIn);
        if (!problem.isEmpty()) {
            return;
        }
        process.start(kStandIn, {QStringLiteral("--rows"), QString::number(kRows)});
        if (!process.waitForStarted(20000)) {
            problem = QStringLiteral("%1 did not start: %2").arg(kStandIn, process.errorString());
            return;
        }
        while (process.waitForReadyRead(20000)) {
            const QByteArray line = process.readLine();
            if (line.startsWith("READY")) {
                pid = line.mid(6).trimmed().toLongLong();
                break;
            }
        }
        if (pid == 0) {
            problem = QStringLiteral("%1 never said READY: %2")
                          .arg(kStandIn, QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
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

// Seconds pyatspi takes for the same walk, as its script measures it; none, with why in
// `problem`, when it could not walk.
std::optional<double> pyatspiSeconds(std::int64_t pid, int* elements, QString* problem) {
    for (const QString& program : {kPython, kTreeScript}) {
        if (*problem = missing(program); !problem->isEmpty()) {
            return std::nullopt;
        }
    }
    QProcess python;
    python.start(kPython, {kTreeScript, QString::number(pid), QStringLiteral("--timed")});
    python.waitForFinished(120000);
    const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2) {
        *problem = QStringLiteral("%1 %2 gave no timing: %3")
                       .arg(kPython, kTreeScript, QString::fromLocal8Bit(python.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    *elements = fields[0].toInt();
    return fields[1].toDouble();
}

void BM_AccessibilityTreeWalk(benchmark::State& state) {
    static auto accessibility = makeAccessibility();
    const AccessibilityHelpers helpers(*accessibility);
    if (!standIn().problem.isEmpty()) {
        state.SkipWithError(standIn().problem.toStdString().c_str());
        return;
    }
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
    if (!windows || windows->empty()) {
        state.SkipWithError("the stand-in shows no tree on the accessibility bus; run under with-desktop "
                            "--accessibility");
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
    QString problem;
    const std::optional<double> theirs = pyatspiSeconds(pid, &theirElements, &problem);
    if (!theirs || *theirs <= 0) {
        const std::string why =
            (problem.isEmpty() ? QStringLiteral("pyatspi's walk took no time") : problem).toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    state.counters["elements"] = elements;
    state.counters["pyatspi_elements"] = theirElements;
    state.counters["pyatspi_s"] = *theirs;
    state.counters["ratio"] = ours / *theirs;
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
