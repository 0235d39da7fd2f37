// A fresh tasks store pulls a board of 10,000 tasks (50 pages of 200) from the stand-in service
// over HTTPS and saves it after every page, beside curl fetching the same 50 pages in one process.
// Prints the time of each and the ratio store/curl; the target is at most 3. Each side runs five
// times and keeps its fastest run: one run of either is a fraction of a second, and on a shared
// machine a single run mostly measures what else was scheduled at that moment.
#include "account/api/account_api.h"
#include "account/api/service_http_session.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "tasks/store/tasks_store.h"
#include "testing/standin/standin_server.h"
#include "testing/standin/standin_service.h"
#include "testing/support/temporary_home.h"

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

// The run pulls kTasks / kPage = 10,000 / 200 = 50 pages. The summary line in main and the
// limit=200 in curl's URLs spell these numbers out, so a change here must be made there too.
constexpr int kTasks = 10'000;
constexpr int kPage = 200;

// Members are destroyed in reverse order: the service, which is built on *server, goes first, then
// the server, then the folder whose path the server was given. Keep the declarations in this
// order.
struct Service {
    QTemporaryDir folder;
    std::unique_ptr<testing::StandInServer> server;
    std::unique_ptr<testing::StandInService> service;
    QString user;
    QString token;
};

// Filled by startService before the benchmarks run and emptied at the end of main. Both benchmarks
// dereference it without a check.
std::unique_ptr<Service> service;
constexpr int kRuns = 5;

// Zero means that nothing has been measured yet, both for keepFastest and for the summary in main.
double storeSeconds = 0;
double curlSeconds = 0;

// The first time replaces the zero and later ones only lower it: 0.42, 0.39, 0.45 leaves 0.39.
void keepFastest(double& fastest, double seconds) {
    if (fastest == 0 || seconds < fastest) {
        fastest = seconds;
    }
}

void startService() {
    service = std::make_unique<Service>();
    service->server = std::make_unique<testing::StandInServer>(service->folder.path());
    testing::StandInService::Options options;
    options.printCodes = false;
    service->service = std::make_unique<testing::StandInService>(*service->server, options);
    // The server's own authority has to be registered before the first HTTPS request to it, which
    // is the warm-up in the store benchmark.
    ServiceHttpSession::addTrustedAuthorities({service->server->certificate().caCertificate()});
    service->user = service->service->createUser(QStringLiteral("bench@example.com"));
    service->token = service->service->signIn(service->user).accessToken;
    // Ids run from task-0 to task-9999, and created_at grows by one per task, so no two tasks
    // share either value.
    for (int i = 0; i < kTasks; ++i) {
        const std::string id = "task-" + std::to_string(i);
        service->service->changeTaskRecord(service->user, QStringLiteral("task"), QString::fromStdString(id),
                                           nlohmann::json{{"id", id},
                                                          {"title", "Task number " + std::to_string(i)},
                                                          {"notes", "Some notes for the task."},
                                                          {"status_id", "todo"},
                                                          {"project_id", nullptr},
                                                          {"priority", "medium"},
                                                          {"created_at", 1'700'000'000'000LL + i}});
    }
}

// The parameters are taken by value because a coroutine may still be suspended when its caller's
// temporaries are gone; its frame keeps its own copies.
QCoro::Task<nlohmann::json> request(AccountAPI api, QString token, QString path, std::optional<nlohmann::json> body,
                                QList<AccountQueryItem> query) {
    nlohmann::json document =
        co_await api.requestDocument(std::move(path), std::move(body), std::move(token), std::move(query), false, {});
    // Moves the page's records out of the local document; without the move the whole subtree would
    // be copied inside the measured time.
    co_return std::move(document.at("data"));
}

void BM_StorePullsTenThousandTasks(benchmark::State& state) {
    const AccountAPI api(AccountEnvironment{QStringLiteral("local"), QUrl(service->server->origin())});
    // The process reads the system's certificate authorities on its first HTTPS request, once;
    // curl reads only the stand-in's. That one-time cost stays out of the measure.
    runSync(request(api, service->token, QStringLiteral("v1/me"), std::nullopt, {}));
    for (auto _ : state) {
        // Each run gets a new home and a new store, so it can't start from tasks that an earlier
        // run saved.
        testing::TemporaryHome home;
        TasksStore::Dependencies d;
        d.directory = home.path() + QStringLiteral("/Tasks");
        d.environmentName = QStringLiteral("local");
        d.ownerProvider = [] { return std::optional<QString>(service->user); };
        d.transport = [api](QString path, std::optional<nlohmann::json> body, QList<AccountQueryItem> query, QString) {
            return request(api, service->token, std::move(path), std::move(body), std::move(query));
        };
        d.automaticUpload = false;
        TasksStore store(std::move(d));
        store.reload();
        QElapsedTimer clock;
        // The clock starts after the store is built and reloaded. The library's own figure for an
        // iteration includes that setup, so the printed ratio uses this clock instead.
        clock.start();
        runSync(store.refresh());
        keepFastest(storeSeconds, clock.nsecsElapsed() / 1e9);
        // Counted after the clock is read, so the check adds nothing to the measured time.
        if (store.records(QStringLiteral("task")).size() != kTasks) {
            state.SkipWithError("the store did not pull every task");
        }
    }
}

void BM_CurlFetchesTheSamePages(benchmark::State& state) {
    QTemporaryDir folder;
    QFile list(folder.filePath("pages.txt"));
    list.open(QIODevice::WriteOnly);
    // The cursor runs 0, 200, ... 9,800, which gives 50 entries. Each URL has its own output line,
    // since curl would write a body without one to standard output.
    for (int after = 0; after < kTasks; after += kPage) {
        list.write("url = \"" + service->server->origin().toUtf8() + "/v1/tasks/pull?after=" +
                   QByteArray::number(after) + "&limit=200&recovery=1\"\noutput = \"/dev/null\"\n");
    }
    // Closing flushes the list, which curl opens by name.
    list.close();
    for (auto _ : state) {
        QProcess curl;
        QElapsedTimer clock;
        // Started before the process, so curl's launch and its reading of the certificate file
        // count towards its time.
        clock.start();
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                    QStringLiteral("--cacert"), service->server->caFilePath(), QStringLiteral("-H"),
                    QStringLiteral("Authorization: Bearer ") + service->token, QStringLiteral("-H"),
                    QStringLiteral("X-Brimvale-Environment: local"), QStringLiteral("-K"), list.fileName()});
        // -1 waits without a limit, in place of QProcess's default of 30 seconds.
        curl.waitForFinished(-1);
        keepFastest(curlSeconds, clock.nsecsElapsed() / 1e9);
        if (curl.exitCode() != 0) {
            state.SkipWithError("curl failed");
        }
    }
}

// A fixed iteration count keeps the library from choosing its own, so the summary's kRuns is true.
// Real time matters for curl, whose work is done in another process.
BENCHMARK(BM_StorePullsTenThousandTasks)->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlFetchesTheSamePages)->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    brimvale::startService();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter leaves out either benchmark, its time stays zero and no ratio is printed, which
    // also avoids dividing by zero.
    if (brimvale::storeSeconds > 0 && brimvale::curlSeconds > 0) {
        std::printf("\n50 pages of 200 tasks, fastest of %d runs each: store %.0f ms, curl %.0f ms, ratio store/curl %.2f (target at most 3)\n",
                    brimvale::kRuns, brimvale::storeSeconds * 1000, brimvale::curlSeconds * 1000,
                    brimvale::storeSeconds / brimvale::curlSeconds);
    }
    // Torn down here while app still exists; left to static destruction, the server would outlive
    // it.
    brimvale::service.reset();
    return 0;
}
