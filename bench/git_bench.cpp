// The Git service against plain git on a repository of 100,000 commits made with git fast-import:
// each benchmark times the service's request and the plain git command in the same iteration and
// reports the ratio of the two ("ratio" counter).
#include "core/run_sync.h"
#include "git/service/git_repository_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace brimvale {
namespace {

constexpr int kCommits = 100'000;

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "git_bench";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        repository = root.path() + QStringLiteral("/large");
        run({QStringLiteral("init"), QStringLiteral("--quiet"), repository});
        QByteArray stream;
        for (int i = 1; i <= kCommits; ++i) {
            const QByteArray content = QByteArray::number(i) + '\n';
            stream += "commit refs/heads/main\nmark :" + QByteArray::number(i) + "\ncommitter Bench <b@example.invalid> " +
                      QByteArray::number(1'600'000'000 + i) + " +0000\ndata 7\ncommit\n";
            if (i > 1) {
                stream += "from :" + QByteArray::number(i - 1) + '\n';
            }
            stream += "M 644 inline file" + QByteArray::number(i % 100) + "\ndata " + QByteArray::number(content.size()) +
                      '\n' + content + '\n';
        }
        run({QStringLiteral("-C"), repository, QStringLiteral("fast-import"), QStringLiteral("--quiet")}, stream);
        run({QStringLiteral("-C"), repository, QStringLiteral("reset"), QStringLiteral("--hard"), QStringLiteral("--quiet")});

        GitRepositoryService::Options options;
        options.registryPath = root.path() + QStringLiteral("/git-repositories.json");
        options.environment = environment;
        service = std::make_unique<GitRepositoryService>(options);
        GitWire add = GitWire::make(QStringLiteral("add"));
        add.path = repository;
        repositoryID = runSync(service->request(add)).repositoryID.value_or(QString());
    }

    void run(const QStringList& arguments, const QByteArray& input = {}) const {
        QProcess git;
        git.setProcessEnvironment(environment);
        git.start(QStringLiteral("/usr/bin/git"), arguments);
        git.write(input);
        git.closeWriteChannel();
        git.waitForFinished(-1);
        git.readAllStandardOutput();
    }

    std::unique_ptr<QCoreApplication> application;
    QTemporaryDir root;
    QProcessEnvironment environment;
    QString repository;
    std::unique_ptr<GitRepositoryService> service;
    QString repositoryID;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void compare(benchmark::State& state, const GitWire& request, const QStringList& plain) {
    Fixture& f = fixture();
    double serviceSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GitWire copy = request;
        copy.requestID = GitWire::make(request.op).requestID;
        benchmark::DoNotOptimize(runSync(f.service->request(copy)));
        serviceSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        f.run(QStringList{QStringLiteral("-C"), f.repository} + plain);
        plainSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ratio"] = plainSeconds > 0 ? serviceSeconds / plainSeconds : 0;
}

void BM_StatusAgainstPlainGitStatus(benchmark::State& state) {
    GitWire status = GitWire::make(QStringLiteral("status"));
    status.repositoryID = fixture().repositoryID;
    compare(state, status, {QStringLiteral("status"), QStringLiteral("--porcelain=v1"), QStringLiteral("-z")});
}
BENCHMARK(BM_StatusAgainstPlainGitStatus)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GraphHistoryAgainstPlainGitLog(benchmark::State& state) {
    GitWire history = GitWire::make(QStringLiteral("history"));
    history.repositoryID = fixture().repositoryID;
    history.graph = true;
    compare(state, history,
            {QStringLiteral("log"), QStringLiteral("--date-order"), QStringLiteral("-100"), QStringLiteral("-z")});
}
BENCHMARK(BM_GraphHistoryAgainstPlainGitLog)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace brimvale
