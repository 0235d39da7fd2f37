// The main thread's part of loading a 10 MB file on the text compare page, and the part that moved
// off it: making the editor's document (on the read queue), the editor taking that document (on
// the main thread), and the heights of the result's 550,000 rows, known without shaping against
// shaping every line as the list did before. Needs a display (scripts/with-xvfb, or
// QT_QPA_PLATFORM=offscreen).
#include "diff/text_diff_editors.h"
#include "diff/text_diff_prepared_document.h"
#include "diff/text_diff_result.h"
#include "diff/text_diff_row_view.h"
#include "tasks/tasks_font.h"

#include <QApplication>
#include <QFontMetricsF>

#include <benchmark/benchmark.h>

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
        state.PauseTiming();
        if (surface.text().size() != bigText().size()) {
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

}  // namespace
