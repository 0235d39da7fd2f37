// The main thread's part of loading a 10 MB file on the text compare page, and the part that moved
// off it: making the editor's document (on the read queue), the editor taking that document and
// filling it (on the main thread, in slices between turns for a text of this many lines), and the heights of the result's 550,000 rows, known without shaping against
// shaping every line as the list did before; then whole loads of the shapes that once held the
// window, each with the longest turn of the page's thread in the load, a swap and a typed key, and
// the resident memory beside the texts' size. Needs a display (scripts/with-xvfb, or
// QT_QPA_PLATFORM=offscreen).
#include "bench/resident_memory.h"
#include "diff/testing/event_loop_turns.h"
#include "diff/testing/text_diff_load_shapes.h"
#include "diff/text_diff_discard.h"
#include "diff/text_diff_editors.h"
#include "diff/text_diff_model.h"
#include "diff/text_diff_prepared_document.h"
#include "diff/text_diff_result.h"
#include "diff/text_diff_row_view.h"
#include "diff/text_diff_workspace_view.h"
#include "tasks/tasks_font.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace {

constexpr int kLines = 550'001;

const QString& bigText() {
    static const QString text = [] {
        QString built;
        built.reserve(kLines * 19);
        for (int i = 0; i < kLines; ++i) {
            built += QString::number(i).rightJustified(18, QLatin1Char('0')) + QLatin1Char('\n');
        }
        return built;
    }();
    return text;
}

void BM_PrepareDocument(benchmark::State& state) {
    const QFont font = brimvale::tasksMonospacedFont(12.5);
    for (auto _ : state) {
        auto prepared = brimvale::TextDiffPreparedDocument::make(bigText(), font);
        benchmark::DoNotOptimize(prepared.get());
        state.PauseTiming();
        prepared.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrepareDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AdoptPreparedDocument(benchmark::State& state) {
    const QFont font = brimvale::tasksMonospacedFont(12.5);
    for (auto _ : state) {
        state.PauseTiming();
        brimvale::TextDiffEditorSurface surface(QStringLiteral("bench"));
        surface.textView()->resize(500, 400);
        std::shared_ptr<brimvale::TextDiffPreparedDocument> prepared =
            brimvale::TextDiffPreparedDocument::make(bigText(), font);
        surface.takePrepared = [&prepared](const QString&) { return std::exchange(prepared, nullptr); };
        state.ResumeTiming();
        surface.update(bigText());
        // A text of many lines goes in over later turns; all of them count.
        while (surface.filling()) {
            QApplication::processEvents();
        }
        state.PauseTiming();
        if (surface.textView()->blockCount() != kLines + 1 || surface.text().size() != bigText().size()) {
            state.SkipWithError("the editor did not take the document");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdoptPreparedDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument 0: the heights as the list takes them; 1: every line shaped, as before.
void BM_RowHeights(benchmark::State& state) {
    const auto result =
        brimvale::TextDiffResult::compare(QStringLiteral("000000000000000000\n"), bigText(), {});
    const bool shaped = state.range(0) == 1;
    for (auto _ : state) {
        const brimvale::TextDiffRowView::Measure measure;
        qint64 total = 0;
        for (const auto& row : result.rows) {
            if (shaped) {
                const QFontMetricsF metrics(brimvale::tasksMonospacedFont(12));
                total +=
                    static_cast<qint64>(metrics.horizontalAdvance(row.right ? row.right->text : QString()));
            } else {
                total += brimvale::TextDiffRowView::height(row, 1000, 60, measure);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["rows"] = static_cast<double>(result.rows.size());
}
BENCHMARK(BM_RowHeights)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A whole load of one shape (arguments: LoadShape, the loaded file's size in MB) into a shown
// page of the room the window leaves it at 880 x 620: the held text is on the original side, the
// file is dropped on the changed side, until the result is drawn. Then Swap is clicked, until the
// swapped result is drawn; then, in the editors, a key is typed at the end of the loaded text
// (on Original after the swap), until its comparison is drawn. Prints the longest turn of the
// page's thread (processor time) in each of the three, the load's wall time, and the process's
// resident memory beside the two texts' size (once what the page let go of is freed) and its peak
// over the three (the bench's own copies of the texts included); GNU diff on the same two files is the reference
// (its wall time and peak resident memory; `turn_per_diff` is the longest turn over diff's run).
void BM_LoadShape(benchmark::State& state) {
    using brimvale::TextDiffModel;
    using namespace brimvale::text_diff_testing;
    const auto shape = static_cast<LoadShape>(state.range(0));
    state.SetLabel(shapeName(shape) + ", " + std::to_string(state.range(1)) + " MB");
    const qsizetype size = state.range(1) * 1'000'000;
    const ShapeTexts texts = shapeTexts(shape, size);
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("held.txt"));
    const QString loaded = dir.filePath(QStringLiteral("loaded.txt"));
    const QByteArray heldBytes = texts.held.toUtf8();
    for (const auto& [path, bytes] : {std::pair{held, heldBytes}, std::pair{loaded, texts.loaded}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("could not write the files");
            return;
        }
    }
    const auto waitFor = [](const auto& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 600'000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    };
    qint64 longest = 0;
    qint64 swapLongest = 0;
    qint64 keyLongest = 0;
    qint64 wall = 0;
    long resident = 0;
    long peakKiB = 0;
    // What the page frees goes on the discard queue a turn later; the memory it keeps is what is
    // left once that queue has had its turn (twice: a release queues the return of the memory).
    const auto settleReleases = [&waitFor] {
        for (int round = 0; round < 2; ++round) {
            QApplication::processEvents();
            auto drained = std::make_shared<std::atomic<bool>>(false);
            brimvale::textDiffDiscardQueue().async([drained] { *drained = true; });
            waitFor([&drained] { return drained->load(); });
        }
    };
    for (auto _ : state) {
        brimvale::bench::resetPeakResident();
        TextDiffModel model(std::chrono::milliseconds(180));
        brimvale::TextDiffWorkspaceView view(&model);
        view.resize(650, 563);
        view.show();
        int results = 0;
        QObject::connect(&model, &TextDiffModel::resultChanged, [&results] { ++results; });
        model.replaceText(texts.held, std::nullopt, TextDiffModel::Side::original);
        const auto settled = [&] {
            return model.loading().empty() && !model.isComparing() && model.result() != nullptr;
        };
        waitFor(settled);
        QElapsedTimer timer;
        timer.start();
        {
            EventLoopTurns turns;
            view.handleDrop({QUrl::fromLocalFile(loaded)}, TextDiffModel::Side::changed);
            if (!waitFor([&] { return settled() && model.name(TextDiffModel::Side::changed).has_value(); })) {
                state.SkipWithError("the load did not end");
                return;
            }
            QApplication::processEvents();
            view.repaint();
            longest = std::max(longest, turns.longestMs());
            wall = timer.elapsed();
        }
        // Swap, as the button is clicked.
        auto* swap = view.findChild<QPushButton*>(QStringLiteral("textDiffSwap"));
        {
            EventLoopTurns turns;
            swap->click();
            if (!waitFor([&] { return settled() && !model.resultSwapped(); })) {
                state.SkipWithError("the swap did not end");
                return;
            }
            QApplication::processEvents();
            view.repaint();
            swapLongest = std::max(swapLongest, turns.longestMs());
        }
        // A key at the end of the loaded text, in the editors.
        model.setMode(TextDiffModel::Mode::edit);
        QApplication::processEvents();
        auto* editor = view.editors()->original()->textView();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        {
            EventLoopTurns turns;
            const int before = results;
            QTest::keyClick(editor, Qt::Key_X);
            if (!waitFor([&] { return settled() && results > before; })) {
                state.SkipWithError("the typed key was not compared");
                return;
            }
            QApplication::processEvents();
            view.repaint();
            keyLongest = std::max(keyLongest, turns.longestMs());
        }
        if (!model.originalText().endsWith(QLatin1Char('x'))) {
            state.SkipWithError("the typed key did not arrive");
            return;
        }
        peakKiB = brimvale::bench::peakResidentKiB();
        settleReleases();
        resident = brimvale::bench::residentKiB();
    }
    // GNU diff, its output dropped, its peak resident memory as time(1) reads it from the kernel:
    // wait4 here would also count this process's own, taken over by a child until it runs diff.
    const QString peakFile = dir.filePath(QStringLiteral("diff-peak.txt"));
    QProcess diffRun;
    diffRun.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer diffClock;
    diffClock.start();
    diffRun.start(QStringLiteral("/usr/bin/time"),
                  {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile,
                   QStringLiteral("diff"), held, loaded});
    diffRun.waitForFinished(-1);
    const double reference = static_cast<double>(diffClock.nsecsElapsed()) / 1e6;
    QFile peak(peakFile);
    // Its last line; a line before it says diff's exit status (1: the files differ).
    const double diffPeakKiB =
        peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().split('\n').last().toDouble() : 0;
    const double textMiB = static_cast<double>(heldBytes.size() + texts.loaded.size()) / (1024.0 * 1024.0);
    state.counters["longest_turn_ms"] = static_cast<double>(longest);
    state.counters["swap_turn_ms"] = static_cast<double>(swapLongest);
    state.counters["key_turn_ms"] = static_cast<double>(keyLongest);
    state.counters["load_ms"] = static_cast<double>(wall);
    state.counters["resident_MiB"] = static_cast<double>(resident) / 1024.0;
    state.counters["text_MiB"] = textMiB;
    state.counters["resident_per_text"] = static_cast<double>(resident) / 1024.0 / std::max(textMiB, 0.001);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["diff_ms"] = reference;
    state.counters["diff_peak_MiB"] = diffPeakKiB / 1024.0;
    state.counters["turn_per_diff"] = static_cast<double>(longest) / std::max(reference, 0.001);
}
BENCHMARK(BM_LoadShape)
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({2, 1})
    ->Args({2, 10})
    ->Args({3, 10})
    ->Args({4, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
