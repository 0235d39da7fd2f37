// The Git workspace's history against plain git on a repository of 100,000 commits with 20
// branches, made with git fast-import: each iteration asks the service for the graph history of
// 100 commits, lays the graph out and paints its rows as the History tab does, then runs
// `git log --graph --date-order -100`; the "ratio" counter is the first time over the second. A
// second benchmark times one wheel step in the history list on the main thread.
#include "core/run_sync.h"
#include "git/model/commit_graph_layout.h"
#include "git/service/git_repository_service.h"
#include "git/views/git_history_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

namespace brimvale {
namespace {

constexpr int kBenchCommits = 100'000;
constexpr int kBenchBranches = 20;
constexpr int kBranchCommits = 5;

// The history view is painted off screen: set before main makes the application
// (bench/application_main.cpp).
[[maybe_unused]] const bool kOffscreen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return true;
}();

struct WorkspaceFixture {
    WorkspaceFixture() {
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        repository = root.path() + QStringLiteral("/large");
        run({QStringLiteral("init"), QStringLiteral("--quiet"), QStringLiteral("--initial-branch=main"), repository});
        QByteArray stream;
        const auto commit = [&stream](const QByteArray& ref, int mark, int parent, int time, int file) {
            const QByteArray content = QByteArray::number(mark) + '\n';
            stream += "commit " + ref + "\nmark :" + QByteArray::number(mark) + "\ncommitter Bench <b@example.invalid> " +
                      QByteArray::number(1'600'000'000 + time) + " +0000\ndata 7\ncommit\n";
            if (parent > 0) {
                stream += "from :" + QByteArray::number(parent) + '\n';
            }
            stream += "M 644 inline file" + QByteArray::number(file % 100) + "\ndata " +
                      QByteArray::number(content.size()) + '\n' + content + '\n';
        };
        for (int i = 1; i <= kBenchCommits; ++i) {
            commit("refs/heads/main", i, i - 1, i, i);
        }
        // Twenty branches leaving main among its last commits, so the newest 100 hold many lanes.
        int mark = kBenchCommits;
        for (int branch = 0; branch < kBenchBranches; ++branch) {
            int parent = kBenchCommits - 60 + branch * 3;
            for (int step = 0; step < kBranchCommits; ++step) {
                ++mark;
                commit("refs/heads/topic" + QByteArray::number(branch), mark, parent, kBenchCommits - 50 + branch * 3 + step,
                       mark);
                parent = mark;
            }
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

    QTemporaryDir root;
    QProcessEnvironment environment;
    QString repository;
    std::unique_ptr<GitRepositoryService> service;
    QString repositoryID;
};

WorkspaceFixture& workspaceFixture() {
    // Made on first use and gone with the application, before the exit handlers: the service's
    // objects need the application to end.
    static std::unique_ptr<WorkspaceFixture> instance;
    if (instance == nullptr) {
        instance = std::make_unique<WorkspaceFixture>();
        qAddPostRoutine([] { instance.reset(); });
    }
    return *instance;
}

void BM_HistoryGraphRequestLayoutAndPaint(benchmark::State& state) {
    WorkspaceFixture& f = workspaceFixture();
    GitHistoryView view;
    view.resize(1000, 100 * 54 + 120);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    QImage canvas(view.list()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double workspaceSeconds = 0;
    double plainSeconds = 0;
    std::size_t lanes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GitWire history = GitWire::make(QStringLiteral("history"));
        history.repositoryID = f.repositoryID;
        history.graph = true;
        history.allBranches = true;
        const GitWire reply = runSync(f.service->request(history));
        std::vector<GitCommit> commits = reply.commits.value_or(std::vector<GitCommit>{});
        lanes = static_cast<std::size_t>(layoutCommitGraph(commits).laneCount);
        // setState lays the graph out again, as the tab does on every change.
        view.setState(std::move(commits), false, false);
        QPainter painter(&canvas);
        view.list()->viewport()->render(&painter);
        painter.end();
        workspaceSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        f.run({QStringLiteral("-C"), f.repository, QStringLiteral("log"), QStringLiteral("--graph"),
               QStringLiteral("--date-order"), QStringLiteral("-100")});
        plainSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ratio"] = plainSeconds > 0 ? workspaceSeconds / plainSeconds : 0;
    state.counters["lanes"] = static_cast<double>(lanes);
}
BENCHMARK(BM_HistoryGraphRequestLayoutAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One wheel step in the history list of that repository: the main thread's CPU time to take the
// wheel event and paint the list again (offscreen). The goal is at most 4 ms ("goal_ms").
void BM_HistoryWheelStep(benchmark::State& state) {
    WorkspaceFixture& f = workspaceFixture();
    GitWire history = GitWire::make(QStringLiteral("history"));
    history.repositoryID = f.repositoryID;
    history.graph = true;
    history.allBranches = true;
    const GitWire reply = runSync(f.service->request(history));
    GitHistoryView view;
    view.resize(1000, 700);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.setState(reply.commits.value_or(std::vector<GitCommit>{}), false, false);
    QCoreApplication::processEvents();
    QWidget* viewport = view.list()->viewport();
    QImage canvas(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    double cpuSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        // Twenty steps down, twenty up: the list never sits at an end.
        const int delta = (step++ / 20) % 2 == 0 ? -120 : 120;
        const double start = threadCpuSeconds();
        QWheelEvent wheel(QPointF(200, 200), viewport->mapToGlobal(QPointF(200, 200)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
        QCoreApplication::processEvents();
        QPainter painter(&canvas);
        viewport->render(&painter);
        painter.end();
        cpuSeconds += threadCpuSeconds() - start;
    }
    state.counters["main_thread_ms"] = cpuSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_HistoryWheelStep)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace brimvale
