// Listing 2,000 unchanged whiteboard documents beside `find -printf '%i %s %T@\n'` of the same
// folder, in one run. Once the store has read each document, a listing takes one lstat per
// document and its small metadata card; "ratio_to_find" is our time over find's (target: at
// most 3). "read_kib" is what the process read during one listing, beside "documents_kib", the
// size of the documents themselves: the listing reads no document bytes.
#include "canvas/canvas_document_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

constexpr int kDocuments = 2000;

struct Library {
    QTemporaryDir root;
    QTemporaryDir cache;
    std::unique_ptr<CanvasDocumentStore> store;
};

Library& library() {
    static Library made = [] {
        Library result;
        result.store = std::make_unique<CanvasDocumentStore>(result.root.path(), CanvasToolKind::whiteboard,
                                                             result.cache.path());
        // Documents of a realistic size: the elements are most of a board.
        QString elements;
        for (int i = 0; i < 200; ++i) {
            elements += QStringLiteral(R"({"type":"rect","x":%1,"y":%1,"w":40,"h":30,"stroke":"#223344"},)").arg(i);
        }
        elements.chop(1);
        for (int i = 0; i < kDocuments; ++i) {
            const QString document =
                QStringLiteral(R"({"format":"brimvale.whiteboard","title":"Board %1","elements":[%2]})").arg(i).arg(elements);
            result.store->write(QStringLiteral("board-%1").arg(i), document,
                                {{"title", "Board"}, {"thumbnail", "data:image/png;base64,iVBORw0KGgo="}}, std::nullopt);
        }
        // The first listing reads every document once.
        result.store->list();
        return result;
    }();
    return made;
}

// Bytes this process has read through system calls so far.
qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: ")) {
            return line.mid(7).toLongLong();
        }
    }
    return -1;
}

void listBesideFind(benchmark::State& state) {
    Library& documents = library();
    double ours = 0;
    double find = 0;
    double read = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        const qint64 readBefore = bytesRead();
        timer.start();
        const auto listed = documents.store->list();
        ours += static_cast<double>(timer.nsecsElapsed());
        read += static_cast<double>(bytesRead() - readBefore);
        if (listed.size() != kDocuments) {
            state.SkipWithError("the listing lost documents");
            return;
        }
        timer.restart();
        QProcess process;
        process.start(QStringLiteral("find"), {documents.store->directory(), QStringLiteral("-printf"),
                                               QStringLiteral("%i %s %T@\\n")});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
        find += static_cast<double>(timer.nsecsElapsed());
    }
    state.counters["ours_ms"] = benchmark::Counter(ours / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["find_ms"] = benchmark::Counter(find / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio_to_find"] = ours / find;
    state.counters["read_kib"] = benchmark::Counter(read / 1024, benchmark::Counter::kAvgIterations);
    qint64 documentBytes = 0;
    for (const QFileInfo& file :
         QDir(documents.store->directory()).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        documentBytes += file.size();
    }
    state.counters["documents_kib"] = static_cast<double>(documentBytes) / 1024;
}
BENCHMARK(listBesideFind)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brimvale
