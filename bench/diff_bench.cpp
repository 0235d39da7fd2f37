// Compares two generated 100,000-line texts with our engine and with GNU diff --minimal (as a
// child process) in one run, and reports the ratio of their times. Two inputs: source-like text
// with scattered edits, and text with long runs of moved and repeated lines.
#include "diff/text_diff_result.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 100'000;

// A source-like text and a copy with about one line in a hundred changed, inserted or removed.
std::pair<QString, QString> generateTexts() {
    QRandomGenerator random(42);
    QString left;
    QString right;
    for (int i = 0; i < kLines; ++i) {
        const QString line = QStringLiteral("    value_%1 = compute(%2, \"%3\");\n")
                                 .arg(i)
                                 .arg(random.bounded(1000))
                                 .arg(random.bounded(100000));
        left += line;
        const auto roll = random.bounded(300);
        if (roll == 0) {
            right += QStringLiteral("    changed_%1();\n").arg(i);
        } else if (roll == 1) {
            right += line + QStringLiteral("    inserted_%1();\n").arg(i);
        } else if (roll != 2) {
            right += line;
        }
    }
    return {left, right};
}

// Blocks of 50 lines drawn from a small vocabulary (so many lines repeat), about one block in
// twenty moved elsewhere, one in forty repeated and one in forty dropped on the right side.
std::pair<QString, QString> generateMovedAndRepeated() {
    QRandomGenerator random(7);
    const QStringList vocabulary{QStringLiteral("    }"), QString(), QStringLiteral("    return 0;"),
                                 QStringLiteral("    break;"), QStringLiteral("  end"),
                                 QStringLiteral("    i += 1;")};
    constexpr int kBlockLines = 50;
    std::vector<QString> blocks;
    for (int b = 0; b < kLines / kBlockLines; ++b) {
        QString block;
        for (int i = 0; i < kBlockLines; ++i) {
            if (random.bounded(3) == 0) {
                block += QStringLiteral("    call_%1(%2);\n").arg(b).arg(i);
            } else {
                block += vocabulary[random.bounded(static_cast<int>(vocabulary.size()))] + QLatin1Char('\n');
            }
        }
        blocks.push_back(block);
    }
    QString left;
    for (const QString& block : blocks) {
        left += block;
    }
    std::vector<QString> moved;
    QString right;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto roll = random.bounded(40);
        if (roll < 2) {
            moved.push_back(blocks[b]);
        } else if (roll == 2) {
            right += blocks[b] + blocks[b];
        } else if (roll != 3) {
            right += blocks[b];
        }
        if (!moved.empty() && random.bounded(10) == 0) {
            right += moved.back();
            moved.pop_back();
        }
    }
    for (const QString& block : moved) {
        right += block;
    }
    return {left, right};
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::abort();
    }
    file.write(text.toUtf8());
}

double secondsOf(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Processor time, which a loaded machine does not inflate the way it does wall time.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_EngineNextToGnuDiff(benchmark::State& state) {
    const auto [left, right] = state.range(0) == 0 ? generateTexts() : generateMovedAndRepeated();
    QTemporaryDir dir;
    const QString leftPath = dir.filePath(QStringLiteral("left.txt"));
    const QString rightPath = dir.filePath(QStringLiteral("right.txt"));
    writeFile(leftPath, left);
    writeFile(rightPath, right);
    const std::string command =
        "diff --minimal '" + leftPath.toStdString() + "' '" + rightPath.toStdString() + "' > /dev/null";

    double engineSeconds = 0;
    double gnuSeconds = 0;
    double engineCpu = 0;
    double gnuCpu = 0;
    for (auto _ : state) {
        const auto engineStart = Clock::now();
        const double engineCpuStart = threadCpuSeconds();
        const auto result = brimvale::TextDiffResult::compare(left, right, {});
        engineCpu += threadCpuSeconds() - engineCpuStart;
        engineSeconds += secondsOf(Clock::now() - engineStart);
        benchmark::DoNotOptimize(result.rows.size());

        const auto gnuStart = Clock::now();
        const double gnuCpuStart = childrenCpuSeconds();
        const int status = std::system(command.c_str());
        gnuCpu += childrenCpuSeconds() - gnuCpuStart;
        gnuSeconds += secondsOf(Clock::now() - gnuStart);
        benchmark::DoNotOptimize(status);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["engine_s"] = engineSeconds / runs;
    state.counters["gnu_diff_s"] = gnuSeconds / runs;
    state.counters["engine_over_gnu"] = engineSeconds / gnuSeconds;
    state.counters["engine_cpu_s"] = engineCpu / runs;
    state.counters["gnu_diff_cpu_s"] = gnuCpu / runs;
    state.counters["cpu_engine_over_gnu"] = engineCpu / gnuCpu;
}

// 0: scattered edits; 1: moved and repeated runs.
BENCHMARK(BM_EngineNextToGnuDiff)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
