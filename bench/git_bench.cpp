// The Git service against plain git, each benchmark timing the service's request and the plain
// git command in the same iteration and reporting the ratio of the two ("ratio" counter):
// "status" on a working tree of 50,000 files with 500 changed, and the graph "history" of a
// repository of 100,000 commits with 20 branches, both made with git fast-import.
#include "core/run_sync.h"
#include "git/service/git_repository_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace brimvale {
namespace {

constexpr int kCommits = 100'000;
constexpr int kBranches = 20;
// Branch b leaves main at commit kCommits - 60 + 3b, so kBranches can be at most 21 before a
// parent mark would pass the end of main.
constexpr int kBranchCommits = 5;
constexpr int kFiles = 50'000;
constexpr int kChangedFiles = 500;

// Builds both repositories once and registers them with one service. The constructor's order
// matters: run() reads environment, so that is filled before the repositories are made, and
// addToService() needs the service.
struct Fixture {
    Fixture() {
        // QCoreApplication keeps references to argc and argv, so they are static to outlive the
        // constructor. If an application already exists, it is used and the member stays null.
        static int argc = 1;
        static char name[] = "git_bench";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            application = std::make_unique<QCoreApplication>(argc, argv);
        }
        environment = QProcessEnvironment::systemEnvironment();
        // A HOME inside the temporary folder and no system config keep the machine's own git
        // settings out of the plain commands. The service is handed the same environment.
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        history = makeHistoryRepository();
        files = makeFilesRepository();

        GitRepositoryService::Options options;
        options.registryPath = root.path() + QStringLiteral("/git-repositories.json");
        options.environment = environment;
        service = std::make_unique<GitRepositoryService>(options);
        historyID = addToService(history);
        filesID = addToService(files);
    }

    // 100,000 commits on main and 20 branches of 5 commits leaving it among its last 60.
    QString makeHistoryRepository() const {
        const QString repository = root.path() + QStringLiteral("/history");
        run({QStringLiteral("init"), QStringLiteral("--quiet"), QStringLiteral("--initial-branch=main"),
             repository});
        QByteArray stream;
        // Appends one commit in fast-import format. Each data count must match its bytes exactly:
        // "commit" and its newline are 7. Parent 0 writes no from line, which makes commit 1 the
        // root.
        const auto commit = [&stream](const QByteArray& ref, int mark, int parent, int time) {
            const QByteArray content = QByteArray::number(mark) + '\n';
            stream += "commit " + ref + "\nmark :" + QByteArray::number(mark) +
                      "\ncommitter Bench <b@example.invalid> " + QByteArray::number(1'600'000'000 + time) +
                      " +0000\ndata 7\ncommit\n";
            if (parent > 0) {
                stream += "from :" + QByteArray::number(parent) + '\n';
            }
            // Paths repeat after 100 marks, so the tree never exceeds 100 files however long the
            // history is. Mark 100,000 writes "100000" and a newline, 7 bytes, to file0.
            stream += "M 644 inline file" + QByteArray::number(mark % 100) + "\ndata " +
                      QByteArray::number(content.size()) + '\n' + content + '\n';
        };
        for (int i = 1; i <= kCommits; ++i) {
            commit("refs/heads/main", i, i - 1, i);
        }
        int mark = kCommits;
        for (int branch = 0; branch < kBranches; ++branch) {
            // Branch 0 leaves main at 99,940 and branch 19 at 99,997. Their commit times start at
            // offsets 99,950 and 100,007, so topic commits interleave by date with the end of
            // main. Marks continue from 100,001 to 100,100.
            int parent = kCommits - 60 + branch * 3;
            for (int step = 0; step < kBranchCommits; ++step) {
                ++mark;
                commit("refs/heads/topic" + QByteArray::number(branch), mark, parent,
                       kCommits - 50 + branch * 3 + step);
                parent = mark;
            }
        }
        run({QStringLiteral("-C"), repository, QStringLiteral("fast-import"), QStringLiteral("--quiet")}, stream);
        // fast-import writes objects and refs but no index or working tree; the reset checks main
        // out.
        run({QStringLiteral("-C"), repository, QStringLiteral("reset"), QStringLiteral("--hard"), QStringLiteral("--quiet")});
        return repository;
    }

    // One commit of 50,000 files in 500 folders, checked out, 500 of them changed since.
    QString makeFilesRepository() const {
        const QString repository = root.path() + QStringLiteral("/files");
        run({QStringLiteral("init"), QStringLiteral("--quiet"), QStringLiteral("--initial-branch=main"),
             repository});
        QByteArray stream =
            "commit refs/heads/main\ncommitter Bench <b@example.invalid> 1600000000 +0000\ndata 7\ncommit\n";
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray content = "file " + QByteArray::number(i) + '\n';
            stream += "M 644 inline dir" + QByteArray::number(i % 500) + "/file" + QByteArray::number(i) +
                      ".txt\ndata " + QByteArray::number(content.size()) + '\n' + content + '\n';
        }
        run({QStringLiteral("-C"), repository, QStringLiteral("fast-import"), QStringLiteral("--quiet")},
            stream);
        run({QStringLiteral("-C"), repository, QStringLiteral("reset"), QStringLiteral("--hard"),
             QStringLiteral("--quiet")});
        for (int i = 0; i < kChangedFiles; ++i) {
            // The stride is 100, so files 0, 100, up to 49,900 change, all within dir0, dir100,
            // dir200, dir300 and dir400. The new content is 8 bytes, while the old was 7 for file
            // 0 and at least 9 for the others, so every size differs.
            const int index = i * (kFiles / kChangedFiles);
            QFile file(repository + QStringLiteral("/dir%1/file%2.txt").arg(index % 500).arg(index));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write("changed\n");
            }
        }
        // Both sides start from a refreshed index, as a user's repository does.
        run({QStringLiteral("-C"), repository, QStringLiteral("status"), QStringLiteral("--porcelain")});
        return repository;
    }

    QString addToService(const QString& repository) const {
        GitWire add = GitWire::make(QStringLiteral("add"));
        add.path = repository;
        return runSync(service->request(add)).repositoryID.value_or(QString());
    }

    // Blocks until git exits, with no time limit. Closing the write channel gives git the end of
    // input that fast-import reads up to.
    void run(const QStringList& arguments, const QByteArray& input = {}) const {
        QProcess git;
        git.setProcessEnvironment(environment);
        git.start(QStringLiteral("/usr/bin/git"), arguments);
        git.write(input);
        git.closeWriteChannel();
        git.waitForFinished(-1);
        git.readAllStandardOutput();
    }

    // Members are destroyed in reverse order, so the service goes before the temporary folder it
    // works in, and the application goes last.
    std::unique_ptr<QCoreApplication> application;
    QTemporaryDir root;
    QProcessEnvironment environment;
    QString history;
    QString files;
    std::unique_ptr<GitRepositoryService> service;
    QString historyID;
    QString filesID;
};

// Built on the first call and shared by both benchmarks, so running either one sets up both
// repositories.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Times both sides back to back in each iteration, so a slow spell of the machine tends to affect
// both. With 3 s in the service and 2 s in plain git, ratio is 1.5. The plain side includes
// starting the process and reading its output.
void compare(benchmark::State& state, const GitWire& request, const QString& repository,
             const QStringList& plain) {
    Fixture& f = fixture();
    double serviceSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GitWire copy = request;
        // Each iteration sends the requestID of a newly made message instead of repeating the one
        // in the template.
        copy.requestID = GitWire::make(request.op).requestID;
        benchmark::DoNotOptimize(runSync(f.service->request(copy)));
        serviceSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        f.run(QStringList{QStringLiteral("-C"), repository} + plain);
        plainSeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ratio"] = plainSeconds > 0 ? serviceSeconds / plainSeconds : 0;
    state.counters["plain_ms"] = plainSeconds * 1000 / static_cast<double>(state.iterations());
}

void BM_StatusAgainstPlainGitStatus(benchmark::State& state) {
    GitWire status = GitWire::make(QStringLiteral("status"));
    // This call also builds the fixture before compare() starts its loop, so the setup is not
    // timed.
    status.repositoryID = fixture().filesID;
    compare(state, status, fixture().files,
            {QStringLiteral("status"), QStringLiteral("--porcelain=v1"), QStringLiteral("-z")});
}
// The fixed count stops the library from choosing its own number of iterations.
BENCHMARK(BM_StatusAgainstPlainGitStatus)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GraphHistoryAgainstPlainGitLog(benchmark::State& state) {
    GitWire history = GitWire::make(QStringLiteral("history"));
    history.repositoryID = fixture().historyID;
    history.graph = true;
    // The log command names no revision, so it starts from HEAD, which is main, and stops after
    // 100 commits.
    compare(state, history, fixture().history,
            {QStringLiteral("log"), QStringLiteral("--date-order"), QStringLiteral("-100"),
             QStringLiteral("-z")});
}
BENCHMARK(BM_GraphHistoryAgainstPlainGitLog)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace brimvale
