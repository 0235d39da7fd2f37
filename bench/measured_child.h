#pragma once

// Runs an outside program to its end and reports what the kernel says it cost: wall time, its own
// peak resident memory and how it ended. The peak is read by time(1), the program's parent: a
// child spawned from the bench itself starts as a copy of the bench, and the kernel keeps that
// copy's resident size as the child's peak (wait4 here reported the bench's memory, not curl's).
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace brimvale::bench {

struct ChildCost {
    double seconds = 0;
    long peakKiB = 0;
    int exitCode = -1;  // -1: did not start, or ended by a signal
};

inline ChildCost runMeasured(const QString& program, const QStringList& arguments) {
    ChildCost cost;
    QTemporaryFile report;
    if (!report.open()) {
        return cost;
    }
    std::vector<std::string> words{"/usr/bin/time", "-f", "%M", "-o", QFile::encodeName(report.fileName()).toStdString(),
                                   program.toStdString()};
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return cost;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return cost;
    }
    cost.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // The peak on the last line; a line before it tells a status other than 0 or a signal.
    const QList<QByteArray> lines = report.readAll().trimmed().split('\n');
    cost.peakKiB = lines.last().trimmed().toLong();
    const bool signalled = lines.size() > 1 && lines.first().startsWith("Command terminated by signal");
    cost.exitCode = WIFEXITED(status) && !signalled ? WEXITSTATUS(status) : -1;
    return cost;
}

}  // namespace brimvale::bench
