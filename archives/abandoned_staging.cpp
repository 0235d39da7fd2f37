/*
 * Finds staging folders whose creating process has ended and deletes them. An owner record joins a
 * process id with the boot id and the process start time; serialized() and parse() are the two
 * ends of its text form. removeAbandonedStaging() goes through one destination, narrows the
 * entries by name, user and mode, reads each record through descriptors it already holds, and
 * deletes only after isGone() says yes. Where /proc gives no answer or a record does not parse,
 * the folder stays.
 */
#include "archives/abandoned_staging.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(stagingLog, "brimvale.archives.staging")

constexpr qint64 kOwnerRecordLimit = 512;

// A file that cannot be opened and an empty one both give an empty array, which the callers take
// as "not known".
QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.read(4096);
}

// Field 22 of /proc/<pid>/stat; the command name before it may hold spaces and parentheses, so
// the fields are counted after its closing parenthesis.
std::optional<quint64> processStartTime(pid_t pid) {
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The last parenthesis counts, because a process may be named "a) b".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    // Skips the parenthesis and the space after it, so index 0 holds field 3 and field 22 is at
    // index 19.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name come the state (field 3) and so on: start time is the 20th of these.
    if (fields.size() < 20) {
        return std::nullopt;
    }
    bool ok = false;
    const quint64 value = fields[19].toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

QByteArray currentBootId() {
    // The file ends in a newline. Kept, it would make the id differ from the one parse() returns,
    // and isGone() would take every owner for one of another boot.
    return readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
}

}  // namespace

QByteArray StagingOwner::serialized() const {
    return "pid " + QByteArray::number(pid) + "\nboot " + bootId + "\nstart " +
           QByteArray::number(startTime) + "\n";
}

std::optional<StagingOwner> StagingOwner::parse(const QByteArray& text) {
    StagingOwner owner;
    bool sawPid = false;
    bool sawBoot = false;
    bool sawStart = false;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const qsizetype space = line.indexOf(' ');
        if (space <= 0) {
            return std::nullopt;
        }
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        // Stays true for a key not handled below, so extra lines are accepted; a repeated key
        // overwrites the earlier value.
        bool ok = true;
        if (key == "pid") {
            const qlonglong pid = value.toLongLong(&ok);
            // Zero and negative ids mean process groups to kill(), so they are refused, as is
            // anything the cast to pid_t would cut.
            ok = ok && pid > 0 && pid <= 0x7fffffff;
            owner.pid = static_cast<pid_t>(pid);
            sawPid = true;
        } else if (key == "boot") {
            ok = !value.isEmpty();
            owner.bootId = value;
            sawBoot = true;
        } else if (key == "start") {
            owner.startTime = value.toULongLong(&ok);
            sawStart = true;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (!sawPid || !sawBoot || !sawStart) {
        return std::nullopt;
    }
    return owner;
}

std::optional<StagingOwner> StagingOwner::current() {
    StagingOwner owner;
    owner.pid = ::getpid();
    owner.bootId = currentBootId();
    const auto start = processStartTime(owner.pid);
    if (owner.bootId.isEmpty() || !start) {
        return std::nullopt;
    }
    owner.startTime = *start;
    return owner;
}

bool StagingOwner::isGone() const {
    const QByteArray boot = currentBootId();
    if (boot.isEmpty()) {
        return false;
    }
    // Compared before the process id, since ids and start ticks of another boot say nothing about
    // the processes running now.
    if (boot != bootId) {
        return true;
    }
    // Signal 0 delivers nothing and only probes the id. EPERM means the process exists under
    // another user, so ESRCH alone counts as gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        return true;
    }
    const auto start = processStartTime(pid);
    // If the process ends after the probe, there is no start time to compare and the answer is
    // false; a later sweep can settle it.
    return start && *start != startTime;
}

QStringList removeAbandonedStaging(const QString& destination) noexcept {
    QStringList removed;
    try {
        const ArchiveFD folder = ArchiveFD::openPath(destination, true);
        const QString prefix = QString::fromLatin1(kStagingPrefix);
        for (const QString& name : folder.entryNames()) {
            if (!name.startsWith(prefix)) {
                continue;
            }
            // Each entry has its own handler so that one failure does not stop the rest. The outer
            // handler covers opening and listing the destination, and then nothing is removed.
            try {
                const ArchiveFD container = folder.open({name}, true);
                const struct stat info = container.status();
                // Mode 0700 leaves 0 under the mask 077, while 0750 leaves 050 and is skipped.
                if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
                    continue;
                }
                const ArchiveFD record = container.open({QString::fromLatin1(kStagingOwnerName)}, false);
                if (!S_ISREG(record.status().st_mode)) {
                    continue;
                }
                const auto owner = StagingOwner::parse(record.read(kOwnerRecordLimit, 0));
                if (!owner || !owner->isGone()) {
                    continue;
                }
                container.removeContents();
                // removeContents() reports no failure, but unlinkat() refuses a folder that is not
                // empty, so only names really gone are returned. It also works by name, hence the
                // check that the name still leads to the folder just emptied.
                if (folder.open({name}, true).isSameFile(container) &&
                    ::unlinkat(folder.value(), name.toUtf8().constData(), AT_REMOVEDIR) == 0) {
                    removed.push_back(name);
                    qCInfo(stagingLog).noquote()
                        << "removed the staging folder" << name << "left in" << destination << "by process"
                        << owner->pid << "that is gone";
                }
            } catch (...) {
                // Not ours to judge (a link, a file, no record): leave it.
            }
        }
    } catch (...) {
    }
    return removed;
}

}  // namespace brimvale
