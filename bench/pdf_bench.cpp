// Opening a 500-page document and rendering every page at 72 dpi the way the editor does (the
// model opened from the file's bytes, the reader's shown document made from its snapshot, one
// render per page at its size in points, annotations included), beside poppler's pdftoppm -r 72
// on the same file, in one run. The counters give both times and their ratio, which should stay
// at most 1.5.
//
// Showing the page grid of the same document until the tiles on screen are drawn, with the
// longest time the main thread did not get to its event loop (goal: at most 50 ms), beside
// pdftoppm drawing the same pages at the thumbnails' size.
//
// Reading the text of a page whose form draws itself twice at each level (4,096 drawings within
// the engine's budget) with our text engine, beside pdftotext on the same file.
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/editor/window/pdf_shown_document.h"
#include "pdf/text/pdf_text_engine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

constexpr int kPages = 500;

// Ten cairo pages repeated fifty times by qpdf.
QString fiveHundredPages(const QString& folder) {
    const QString ten = QDir(folder).filePath(QStringLiteral("ten.pdf"));
    QProcess::execute(
        QStringLiteral("/usr/bin/python3"),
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

// The editor's path: the model opened on the file's bytes, the reader's shown document over its
// snapshot, every page rendered at one pixel per point as the reader does at 100 %.
qint64 renderLikeTheEditor(const QByteArray& bytes, const QString& path) {
    brimvale::PDFEditorModel model(bytes, path);
    brimvale::PDFShownDocument shown;
    shown.show(model.snapshot().data);
    const QPdfDocument& document = shown.document();
    qint64 pixels = 0;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        const QImage image = shown.render(page, QSize(static_cast<int>(std::lround(points.width())),
                                                      static_cast<int>(std::lround(points.height()))));
        pixels += qint64{image.width()} * image.height();
    }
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
        const qint64 pixels = renderLikeTheEditor(bytes, path);
        editorSeconds += timer.nsecsElapsed() / 1e9;
        if (pixels != qint64{kPages} * 612 * 792) {
            state.SkipWithError("the editor did not render every page");
            return;
        }

        timer.restart();
        const int code = QProcess::execute(QStringLiteral("pdftoppm"),
                                           {QStringLiteral("-r"), QStringLiteral("72"), path,
                                            QDir(folder.path()).filePath(QStringLiteral("poppler"))});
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
// A page whose form draws itself twice, in resources written into the page (as a generator
// may write them).
void writeSelfDrawingForm(const QString& path) {
    QPDF pdf;
    pdf.emptyPDF();
    const std::string content = "/Fm0 Do /Fm0 Do BT /F1 12 Tf 10 10 Td (xy) Tj ET";
    auto resources = QPDFObjectHandle::parse(
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    auto form = QPDFObjectHandle::newStream(&pdf, content);
    form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Fm0", form);
    resources.replaceKey("/XObject", xobjects);
    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    QPDFWriter writer(pdf, path.toLocal8Bit().constData());
    writer.write();
}

void BM_TextOfASelfDrawingFormBesidePdftotext(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("self.pdf"));
    writeSelfDrawingForm(path);
    double ours = 0;
    double theirs = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        QElapsedTimer timer;
        timer.start();
        const brimvale::PdfTextEngine engine(
            pdf, QPDFPageDocumentHelper(pdf).getAllPages().front().getObjectHandle());
        ours = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        objects = engine.objects().size();
        timer.restart();
        QProcess::execute(QStringLiteral("pdftotext"), {path, folder.filePath(QStringLiteral("self.txt"))});
        theirs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ours / 1000);
    }
    state.counters["ours_ms"] = ours;
    state.counters["pdftotext_ms"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["text_objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_TextOfASelfDrawingFormBesidePdftotext)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderEveryPageBesidePdftoppm)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The longest gap between two turns of the main thread's event loop while it runs.
class StallWatch {
public:
    StallWatch() {
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.nsecsElapsed());
            since_.restart();
        });
        since_.start();
        ticker_.start();
    }
    double longestMs() const { return std::max(longest_, since_.nsecsElapsed()) / 1e6; }

private:
    QTimer ticker_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

void BM_ShowThePageGridUntilTheTilesOnScreenAreDrawn(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = fiveHundredPages(folder.path());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the 500-page document was not made");
        return;
    }
    const QByteArray bytes = file.readAll();
    double gridSeconds = 0;
    double popplerSeconds = 0;
    double longestStall = 0;
    for (auto _ : state) {
        brimvale::PDFEditorModel model(bytes, path);
        brimvale::PDFEditorView view(
            model, {.save = [](bool) {},
                    .open = [] {},
                    .chooseSavePath = [](const QString&) { return std::optional<QString>(); }});
        view.resize(1040, 900);
        view.show();
        QCoreApplication::processEvents();
        model.selectPage(kPages / 2, false, false);
        brimvale::PDFPageGrid& grid = view.pageGrid();
        QElapsedTimer timer;
        StallWatch watch;
        timer.start();
        view.findChild<QToolButton*>(QStringLiteral("pagesButton"))->click();
        std::vector<int> visible;
        while (visible.empty() || grid.drawnCount() < static_cast<int>(visible.size())) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (visible.empty() && grid.drawnCount() > 0) {
                visible = grid.visibleRows();
            }
            if (timer.elapsed() > 60000) {
                state.SkipWithError("the tiles on screen were not drawn within a minute");
                return;
            }
        }
        gridSeconds += timer.nsecsElapsed() / 1e9;
        longestStall = std::max(longestStall, watch.longestMs());

        // The same pages, drawn by poppler at the thumbnails' height.
        const auto [first, last] = std::minmax_element(visible.begin(), visible.end());
        timer.restart();
        const int code =
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-f"), QString::number(*first + 1), QStringLiteral("-l"),
                               QString::number(*last + 1), QStringLiteral("-scale-to"),
                               QString::number(brimvale::PDFPageGrid::kThumbnailPixels.height()), path,
                               QDir(folder.path()).filePath(QStringLiteral("tiles"))});
        popplerSeconds += timer.nsecsElapsed() / 1e9;
        if (code != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
        state.counters["tiles"] = static_cast<double>(visible.size());
    }
    state.counters["grid_s"] = gridSeconds / static_cast<double>(state.iterations());
    state.counters["pdftoppm_s"] = popplerSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = gridSeconds / popplerSeconds;
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["stall_goal_ms"] = 50;
}
BENCHMARK(BM_ShowThePageGridUntilTheTilesOnScreenAreDrawn)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The editor's views need an application object, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
