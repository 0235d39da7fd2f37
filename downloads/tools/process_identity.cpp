/*
 * Tells a process from a later one with the same pid by its start time in /proc, and signals it
 * only after that check. signalIfSame() asks hasProcessIdentity(), which reads the identity afresh
 * and compares it with the text the caller kept. A failed read or an unreadable number gives no
 * identity, which counts as not the same process, so no signal is sent.
 */
#include "downloads/tools/process_identity.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

#include <signal.h>
#include <unistd.h>

namespace brimvale {

namespace {

std::optional<QByteArray> readProcFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<qulonglong> bootTime() {
    const std::optional<QByteArray> stat = readProcFile(QStringLiteral("/proc/stat"));
    if (!stat) {
        return std::nullopt;
    }
    for (const QByteArray& line : stat->split('\n')) {
        if (line.startsWith("btime ")) {
            bool ok = false;
            const qulonglong seconds = line.mid(6).trimmed().toULongLong(&ok);
            return ok ? std::optional<qulonglong>(seconds) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> processIdentity(pid_t pid) {
    if (pid < 1) {
        return std::nullopt;
    }
    const std::optional<QByteArray> stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const std::optional<qulonglong> boot = bootTime();
    if (!stat || !boot) {
        return std::nullopt;
    }
    // The command name in parentheses may hold spaces and parentheses: fields count from the
    // last ")". After it come field 3 (state) onwards.
    const qsizetype close = stat->lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    // simplified() removes the space after the ")" and the final newline, so field n sits at index
    // n - 3. The start time, field 22, is at index 19, which is why at least 20 fields are needed.
    const QList<QByteArray> fields = stat->mid(close + 1).simplified().split(' ');
    if (fields.size() < 20) {
        return std::nullopt;
    }
    const QByteArray state = fields[0];
    // A zombie keeps its /proc entry and start time until it is reaped; without this test it would
    // pass as alive.
    if (state == "Z" || state == "X" || state == "x") {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong ticks = fields[19].toULongLong(&ok);  // field 22
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0) {
        return std::nullopt;
    }
    // With 100 ticks a second, 12345 ticks are 123 whole seconds, added to the boot time, and 45
    // ticks left over, which make 450000 microseconds. The microseconds do not depend on the boot
    // time, so they can be compared exactly.
    const qulonglong seconds = *boot + ticks / qulonglong(perSecond);
    const qulonglong micros = (ticks % qulonglong(perSecond)) * 1'000'000 / qulonglong(perSecond);
    return QStringLiteral("%1 %2 %3").arg(pid).arg(seconds).arg(micros);
}

bool sameProcessIdentity(const QString& a, const QString& b) {
    const QStringList first = a.split(u' ');
    const QStringList second = b.split(u' ');
    if (first.size() != 3 || second.size() != 3 || first[0] != second[0] || first[2] != second[2]) {
        return false;
    }
    bool firstOk = false;
    bool secondOk = false;
    const qulonglong firstSeconds = first[1].toULongLong(&firstOk);
    const qulonglong secondSeconds = second[1].toULongLong(&secondOk);
    if (!firstOk || !secondOk) {
        return false;
    }
    // The smaller is taken from the larger because the numbers are unsigned: 1000 - 1001 would
    // wrap round to a huge value instead of giving 1.
    return (firstSeconds > secondSeconds ? firstSeconds - secondSeconds : secondSeconds - firstSeconds) <= 1;
}

bool hasProcessIdentity(pid_t pid, const QString& identity) {
    const std::optional<QString> current = processIdentity(pid);
    return current && sameProcessIdentity(*current, identity);
}

bool signalIfSame(pid_t pid, const QString& identity, int signal) {
    if (!hasProcessIdentity(pid, identity)) {
        return false;
    }
    // A negative number addresses a process group. The call fails when no group has this id, as
    // with a process that leads no group of its own.
    if (::kill(-pid, signal) == 0) {
        return true;
    }
    return ::kill(pid, signal) == 0;
}

}  // namespace brimvale
