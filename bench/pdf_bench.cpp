// Rendering every page of a 500-page document at 72 dpi the way the editor's reader does
// (Qt PDF's QPdfDocument loaded from the document's bytes in memory, one render per page at its
// size in points), beside poppler's pdftoppm -r 72 on the same file, in one run. The counters
// give both times and their ratio, which should stay at most 1.5.
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 500;

// Ten cairo pages repeated fifty times by qpdf.
QString fiveHundredPages(const QString& folder) {
    const QString ten = QDir(folder).filePath(QStringLiteral("ten.pdf"));
    QProcess::execute(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_text_pages.py"), ten, QStringLiteral("10")});
    QStringList arguments{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int copy = 0; copy < kPages / 10; ++copy) {
        arguments << ten << QStringLiteral("1-z");
    }
    const QString path = QDir(folder).filePath(QStringLiteral("five-hundred.pdf"));
    arguments << QStringLiteral("--") << path;
    QProcess::execute(QStringLiteral("qpdf"), arguments);
    return path;
}

// The reader's path: the bytes in a buffer, every page rendered at one pixel per point.
qint64 renderLikeTheReader(const QByteArray& bytes) {
    QByteArray held = bytes;
    QBuffer buffer(&held);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    qint64 pixels = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QImage image = document.render(page, document.pagePointSize(page).toSize());
        pixels += qint64{image.width()} * image.height();
    }
    document.close();
    return pixels;
}

void BM_RenderEveryPageBesidePdftoppm(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = fiveHundredPages(folder.path());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the 500-page document was not made");
        return;
    }
    const QByteArray bytes = file.readAll();
    double editorSeconds = 0;
    double popplerSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(renderLikeTheReader(bytes));
        editorSeconds += timer.nsecsElapsed() / 1e9;

        timer.restart();
        const int code = QProcess::execute(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), path, QDir(folder.path()).filePath(QStringLiteral("poppler"))});
        popplerSeconds += timer.nsecsElapsed() / 1e9;
        if (code != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
    }
    state.counters["editor_s"] = editorSeconds / static_cast<double>(state.iterations());
    state.counters["pdftoppm_s"] = popplerSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = editorSeconds / popplerSeconds;
}
BENCHMARK(BM_RenderEveryPageBesidePdftoppm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs a GUI application object, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
