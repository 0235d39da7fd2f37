/*
 * Takes the resident set from the VmRSS line of the process's status file under /proc.
 */
#include "platform/process/resident_memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace brimvale {

std::optional<qint64> residentBytes(qint64 pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // "VmRSS:    123456 kB"
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            bool number = false;
            // For the line above, mid(6) and trimming leave "123456 kB", whose first word gives
            // 123456 * 1024 = 126418944 bytes.
            const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&number);
            return number ? std::optional<qint64>(kib * 1024) : std::nullopt;
        }
    }
    // Kernel threads and zombies have no VmRSS line.
    return std::nullopt;
}

}  // namespace brimvale
