// The API debugger's executor against curl itself: 1,000 small sequential GETs from the same
// loopback server, through the executor (one exchange after another, as a user's sends are) and
// through one curl process fetching the same 1,000 addresses from a -K list. Prints the time per
// request of each and the ratio executor/curl.
#include "apidebugger/engine/http/http_executor.h"
#include "core/run_sync.h"
#include "testing/support/api_test_servers.h"

#include <QCoreApplication>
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

BENCHMARK(BM_ExecutorThousandGets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlThousandGets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    brimvale::servers = std::make_unique<brimvale::testing::ApiTestServers>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (brimvale::executorSeconds > 0 && brimvale::curlSeconds > 0) {
        std::printf("\nper request: executor %.3f ms, curl %.3f ms, ratio executor/curl %.2f\n",
                    brimvale::executorSeconds * 1000 / brimvale::kRequests,
                    brimvale::curlSeconds * 1000 / brimvale::kRequests,
                    brimvale::executorSeconds / brimvale::curlSeconds);
    }
    brimvale::servers.reset();
    return 0;
}
