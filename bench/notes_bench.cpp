// Search over a vault of 10,000 notes beside grep and ripgrep on the same folder. The counter
// "ratio_to_grep" is our time over grep's for the same case-insensitive fixed-string search.
#include "notes/search/note_search.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

constexpr int kNotes = 10000;
// Capitalised unlike the text in the notes ("quarterly harbour"), so only a search that ignores
// case finds it.
const QString kQuery = QStringLiteral("Quarterly Harbour");

// The folder of notes, made once per run: a few paragraphs each, one in fifty holding the query.
const QString& noteFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < kNotes; ++i) {
            // Integer division puts 500 notes in each folder: note 499 goes to group-0, note 500
            // to group-1, and the last, 9999, to group-19.
            const QString folder = dir.path() + QStringLiteral("/group-%1").arg(i / 500);
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/note-%1.md").arg(i));
            file.open(QIODevice::WriteOnly);
            QByteArray text = "# Note " + QByteArray::number(i) + "\n\n";
            for (int line = 0; line < 40; ++line) {
                text += "Some ordinary words about plans, meetings and lists, line " + QByteArray::number(line) + ".\n";
            }
            if (i % 50 == 0) {
                text += "The quarterly harbour report is due.\n";
            }
            file.write(text);
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

// Nanoseconds from before the launch to the tool's exit, so process start-up counts; -1 waits
// without a time limit.
qint64 runTool(const QString& program, const QStringList& arguments) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return timer.nsecsElapsed();
}

// The vault is made anew inside the timed span, so its set-up counts as a tool's launch does in
// runTool.
qint64 runSearch() {
    QElapsedTimer timer;
    timer.start();
    const LocalNoteVault vault = LocalNoteVault::make(noteFolder(), NoteAccessLease::make());
    const NoteSearch::Result result = NoteSearch::search(vault, kQuery, 100000);
    benchmark::DoNotOptimize(result.hits.size());
    return timer.nsecsElapsed();
}

void searchBesideGrep(benchmark::State& state) {
    // Writes the notes before the loop; otherwise the first runSearch, which calls noteFolder with
    // its clock running, would be charged for making them.
    noteFolder();
    double ours = 0;
    double grep = 0;
    double ripgrep = 0;
    for (auto _ : state) {
        ours += static_cast<double>(runSearch());
        // With -l both tools print only file names and can leave a file at its first match; rg
        // descends into folders by itself, so it gets no -r.
        grep += static_cast<double>(runTool(QStringLiteral("grep"), {QStringLiteral("-rilF"), kQuery, noteFolder()}));
        ripgrep += static_cast<double>(runTool(QStringLiteral("rg"), {QStringLiteral("-ilF"), kQuery, noteFolder()}));
    }
    // Sums are in nanoseconds: 250,000,000 over 5 iterations becomes 250 ms, and kAvgIterations
    // reports 50.
    state.counters["ours_ms"] = benchmark::Counter(ours / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["grep_ms"] = benchmark::Counter(grep / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["rg_ms"] = benchmark::Counter(ripgrep / 1e6, benchmark::Counter::kAvgIterations);
    // A quotient of two sums over the same iterations, so it needs no averaging.
    state.counters["ratio_to_grep"] = ours / grep;
}
BENCHMARK(searchBesideGrep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brimvale
