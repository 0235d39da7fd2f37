#pragma once

// Resident memory of processes as /proc tells it, for the benchmarks that run a long session and
// check that it holds its memory: samples at the start, at every minute and at the end, each
// printed as it is taken, and the growth after the first minute.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::bench {

// Resident set of `pid` (this process for 0) in KiB; 0 when it has gone.
inline long residentKiB(pid_t pid = 0) {
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// Resident sets of this process's web processes (its QtWebEngineProcess children and theirs), in
// KiB, added up.
inline long webProcessesKiB() {
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, bool> web;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid …": the name may hold spaces, the last ")" ends it.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        parents[pid] = static_cast<pid_t>(fields.value(1).toInt());
        web[pid] = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1).startsWith("QtWebEngine");
    }
    const pid_t self = getpid();
    long total = 0;
    for (const auto& [pid, parent] : parents) {
        pid_t up = parent;
        while (up > 1 && up != self) {
            up = parents.count(up) ? parents[up] : 0;
        }
        if (up == self && web[pid]) {
            total += residentKiB(pid);
        }
    }
    return total;
}

// The kernel's high-water mark of this process's resident set, in KiB, since it started or since
// the last resetPeakResident().
inline long peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// Starts the high-water mark again from the resident set of now (Linux 4.0 and later).
inline void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// How long a long session runs: BRIMVALE_BENCH_SECONDS, else ten minutes. A short value makes a
// quick run; a sample is still taken every minute of it and at its end.
inline double sessionSeconds() {
    const char* given = std::getenv("BRIMVALE_BENCH_SECONDS");
    const double seconds = given != nullptr ? std::atof(given) : 0;
    return seconds > 0 ? seconds : 600;
}

// The samples of a set of named processes.
class MemoryLog {
public:
    explicit MemoryLog(std::string session) : session_(std::move(session)) { clock_.start(); }

    void watch(const std::string& name, pid_t pid = 0) { processes_.push_back({name, pid}); }

    double elapsedSeconds() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

    // A sample of every process, printed at once; `label` says when ("start", "minute 3", "end").
    void take(const std::string& label) {
        for (const auto& [name, pid] : processes_) {
            const long kib = residentKiB(pid);
            samples_[name].push_back({elapsedSeconds(), kib});
            std::fprintf(stderr, "%s: %s at %s (%.0f s): %.1f MiB resident\n", session_.c_str(), name.c_str(),
                         label.c_str(), elapsedSeconds(), static_cast<double>(kib) / 1024.0);
        }
    }

    // Takes the minute samples due by now.
    void takeDueMinutes() {
        while (elapsedSeconds() >= 60.0 * (nextMinute_)) {
            take("minute " + std::to_string(nextMinute_));
            ++nextMinute_;
        }
    }

    // The samples from the next one on are measured against it, instead of against the first
    // after a minute: for a session counted in work done rather than time.
    void markBase() { baseIndex_ = samples_.empty() ? 0 : samples_.begin()->second.size(); }

    // How much a process grew: the largest sample from the base on over the base, in per cent,
    // rounded to the tenth the sentences print, so a counter never shows a figure the sentence
    // does not (Google Benchmark writes 0.0057 as "5.7m", which reads as 5.7 %). The base is the
    // marked sample, else the first at or after a minute when a later sample follows it, else the
    // first sample (a session too short to leave its first minute behind).
    struct Growth {
        double percent = 0;
        // When the base was taken, and whether it was the first minute's end.
        double baseSeconds = 0;
        bool afterFirstMinute = false;
    };
    Growth growth(const std::string& name) const {
        const auto found = samples_.find(name);
        if (found == samples_.end() || found->second.empty()) {
            return {};
        }
        const std::vector<Sample>& all = found->second;
        auto base =
            baseIndex_
                ? all.begin() + static_cast<std::ptrdiff_t>(std::min(*baseIndex_, all.size() - 1))
                : std::find_if(all.begin(), all.end(), [](const Sample& s) { return s.seconds >= 60.0; });
        const bool afterMinute = !baseIndex_ && base != all.end() && base + 1 != all.end();
        if (!baseIndex_ && !afterMinute) {
            base = all.begin();
        }
        long highest = base->kib;
        for (auto it = base; it != all.end(); ++it) {
            highest = std::max(highest, it->kib);
        }
        Growth growth;
        const double percent =
            base->kib > 0 ? 100.0 * static_cast<double>(highest - base->kib) / static_cast<double>(base->kib)
                          : 0;
        growth.percent = std::round(percent * 10) / 10;
        growth.baseSeconds = base->seconds;
        growth.afterFirstMinute = afterMinute;
        return growth;
    }
    double growthPercent(const std::string& name) const { return growth(name).percent; }

    double firstMiB(const std::string& name) const { return mib(name, true); }
    double lastMiB(const std::string& name) const { return mib(name, false); }

private:
    struct Sample {
        double seconds;
        long kib;
    };
    double mib(const std::string& name, bool first) const {
        const auto found = samples_.find(name);
        if (found == samples_.end() || found->second.empty()) {
            return 0;
        }
        return static_cast<double>(first ? found->second.front().kib : found->second.back().kib) / 1024.0;
    }

    std::string session_;
    QElapsedTimer clock_;
    std::vector<std::pair<std::string, pid_t>> processes_;
    std::map<std::string, std::vector<Sample>> samples_;
    int nextMinute_ = 1;
    std::optional<std::size_t> baseIndex_;
};

}  // namespace brimvale::bench
