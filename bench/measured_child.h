#pragma once

// Runs an outside program to its end and reports what the kernel says it cost: wall time, its own
// peak resident memory (wait4's ru_maxrss, which QProcess does not give) and how it ended.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <spawn.h>
#include <sys/resource.h>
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
    std::vector<std::string> words{program.toStdString()};
    for (const QString& argument : arguments) {
        words.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    ChildCost cost;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return cost;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return cost;
    }
    cost.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    cost.peakKiB = usage.ru_maxrss;
    cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

}  // namespace brimvale::bench
