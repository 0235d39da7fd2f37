// The main of the benchmark programs that need a Qt application object. The object lives on
// main's stack, so it is destroyed before the exit handlers run: a function-local static one
// was destroyed among them, after statics of the libraries that its clean-up routines still
// use, and the finished run ended in a segmentation fault.
#ifdef BRIMVALE_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include "platform/process/heap_reuse.h"
#include "platform/web/web_engine_accessibility.h"
#include "platform/web/web_engine_sandbox.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    // As the application's main does, so the figures are the application's.
    brimvale::keepFreedHeapForReuse();
    // The benches that show web pages run where the others do, as root too.
    brimvale::turnOffWebEngineSandboxForRoot();
    brimvale::letWebPagesReachScreenReaders();
#ifdef BRIMVALE_BENCH_WIDGETS
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
