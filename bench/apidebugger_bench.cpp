// The API debugger's executor against curl itself: 1,000 small sequential GETs from the same
// loopback server, through the executor (one exchange after another, as a user's sends are) and
// through one curl process fetching the same 1,000 addresses from a -K list. Prints the time per
// request of each and the ratio executor/curl.
//
// Second pair: a 20 MiB JSON response from its bytes to the pretty text shown in the response's
// body pane (formatted on the thread pool as the request session does, then loaded into the
// text viewer and laid out), beside jq formatting the same file in the same run. Prints both
// times and the ratio pane/jq. Above 400,000 UTF-16 units the viewer leaves text uncoloured and
// the pane shows the first 2,000,000, so the pane's part is the formatting and the cut text.
#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/engine/http/http_executor.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/session/background_work.h"
#include "core/run_sync.h"
#include "testing/support/api_test_servers.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace brimvale {
namespace {

constexpr int kRequests = 1000;

std::unique_ptr<testing::ApiTestServers> servers;
double executorSeconds = 0;
double curlSeconds = 0;

QString addressOf(int i) {
    return servers->url("http", QStringLiteral("/echo/item/%1").arg(i));
}

void BM_ExecutorThousandGets(benchmark::State& state) {
    const ApiSessionConfiguration configuration{makeHttpClient()};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kRequests; ++i) {
            ApiPreparedRequest request;
            request.url = addressOf(i);
            request.method = QStringLiteral("GET");
            ApiHTTPExecutor executor(ApiRequestOptions{}, configuration, {});
            const ApiHTTPResponse response = runSync(executor.run(request));
            benchmark::DoNotOptimize(response.body.size());
        }
        executorSeconds = clock.nsecsElapsed() / 1e9;
    }
    state.counters["per_request_ms"] = executorSeconds * 1000 / kRequests;
}

void BM_CurlThousandGets(benchmark::State& state) {
    QTemporaryDir folder;
    QFile list(folder.filePath("urls.txt"));
    list.open(QIODevice::WriteOnly);
    for (int i = 0; i < kRequests; ++i) {
        list.write("url = \"" + addressOf(i).toUtf8() + "\"\noutput = \"/dev/null\"\n");
    }
    list.close();
    for (auto _ : state) {
        QProcess curl;
        QElapsedTimer clock;
        clock.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                            QStringLiteral("-K"), list.fileName()});
        curl.waitForFinished(-1);
        curlSeconds = clock.nsecsElapsed() / 1e9;
    }
    state.counters["per_request_ms"] = curlSeconds * 1000 / kRequests;
}

// About 20 MiB of JSON (just under the pretty-printing limit): an array of objects with strings,
// numbers, nested arrays and escapes, written compactly as a server would send it.
QByteArray twentyMebibytesOfJson() {
    QByteArray json = "[";
    int i = 0;
    while (json.size() < kApiPrettyPrintLimit - 4096) {
        if (i > 0) {
            json += ',';
        }
        json += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"item \\\"" + QByteArray::number(i) +
                "\\\"\",\"price\":" + QByteArray::number(i * 1.25, 'f', 2) +
                ",\"tags\":[\"a\",\"b\",{\"deep\":[1,2,3]}],\"ok\":true,\"none\":null}";
        ++i;
    }
    json += "]";
    return json;
}

QByteArray bigJson;
QString bigJsonFile;
double paneSeconds = 0;
double jqSeconds = 0;

void BM_BodyPaneTwentyMebibyteJson(benchmark::State& state) {
    for (auto _ : state) {
        ApiTextViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        QElapsedTimer clock;
        clock.start();
        QFuture<ApiFormattedBody> formatting =
            apiInBackground([body = bigJson] { return formatBody(body, QStringLiteral("application/json")); });
        QFutureWatcher<ApiFormattedBody> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(formatting);
        if (!formatting.isFinished()) {
            loop.exec();
        }
        const ApiFormattedBody formatted = formatting.result();
        viewer.setContent(formatted.id.toString(), formatted.pretty, GitSyntaxHighlighter::Language::json);
        // The text is shown once its layout is done and the pending paints are handled.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(viewer.document()->blockCount());
        paneSeconds = clock.nsecsElapsed() / 1e9;
    }
    state.counters["seconds"] = paneSeconds;
}

void BM_JqTwentyMebibyteJson(benchmark::State& state) {
    for (auto _ : state) {
        QProcess jq;
        jq.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        jq.start(QStringLiteral("jq"), {QStringLiteral("."), bigJsonFile});
        jq.waitForFinished(-1);
        jqSeconds = clock.nsecsElapsed() / 1e9;
        if (jq.exitStatus() != QProcess::NormalExit || jq.exitCode() != 0) {
            state.SkipWithError("jq failed");
        }
    }
    state.counters["seconds"] = jqSeconds;
}

BENCHMARK(BM_BodyPaneTwentyMebibyteJson)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JqTwentyMebibyteJson)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ExecutorThousandGets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlThousandGets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    // The body pane needs a display; without one Qt draws off screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    brimvale::servers = std::make_unique<brimvale::testing::ApiTestServers>();
    QTemporaryDir folder;
    brimvale::bigJson = brimvale::twentyMebibytesOfJson();
    brimvale::bigJsonFile = folder.filePath(QStringLiteral("big.json"));
    {
        QFile file(brimvale::bigJsonFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(brimvale::bigJson) != brimvale::bigJson.size()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(brimvale::bigJsonFile));
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (brimvale::executorSeconds > 0 && brimvale::curlSeconds > 0) {
        std::printf("\nper request: executor %.3f ms, curl %.3f ms, ratio executor/curl %.2f\n",
                    brimvale::executorSeconds * 1000 / brimvale::kRequests,
                    brimvale::curlSeconds * 1000 / brimvale::kRequests,
                    brimvale::executorSeconds / brimvale::curlSeconds);
    }
    if (brimvale::paneSeconds > 0 && brimvale::jqSeconds > 0) {
        std::printf("20 MiB JSON: body pane %.3f s, jq . %.3f s, ratio pane/jq %.2f\n", brimvale::paneSeconds,
                    brimvale::jqSeconds, brimvale::paneSeconds / brimvale::jqSeconds);
    }
    brimvale::servers.reset();
    return 0;
}
