/*
 * Turns changes in the process's mount table into signals. A notifier on the open descriptor wakes
 * the watcher, which asks the monitor how the table differs from its last reading and emits the
 * unmounts before the mounts. takeChanges() replaces that stored reading, so a change is handed
 * out once.
 */
#include "disk/zizuzozar/mount_watcher.h"

#include "disk/cleanup/mount_table.h"

#include <QSocketNotifier>

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

class SystemMountWatcher final : public MountWatcher {
public:
    SystemMountWatcher() {
        // Without a descriptor there is nothing to poll: no notifier is made and the watcher stays
        // silent.
        if (monitor_.descriptor() < 0) {
            return;
        }
        // POLLPRI arrives as an exception condition.
        notifier_ = new QSocketNotifier(monitor_.descriptor(), QSocketNotifier::Exception, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            const MountChanges changes = monitor_.takeChanges();
            for (const QString& point : changes.unmounted) {
                Q_EMIT unmounted(point);
            }
            for (const QString& point : changes.mounted) {
                Q_EMIT mounted(point);
            }
        });
    }

private:
    MountInfoMonitor monitor_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace

MountInfoMonitor::MountInfoMonitor() {
    fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    // The first reading is the baseline; without it the first takeChanges() would report the
    // mounts that already existed as new.
    mountPoints_ = read();
}

MountInfoMonitor::~MountInfoMonitor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::multiset<QString> MountInfoMonitor::read() {
    std::multiset<QString> points;
    if (fd_ < 0) {
        return points;
    }
    // Reading the file to its end from the start clears the POLLPRI mark.
    QByteArray text;
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        // pread takes its own offset, so each reading starts at 0 without a seek.
        const ssize_t got = ::pread(fd_, buffer, sizeof buffer, offset);
        if (got <= 0) {
            break;
        }
        text.append(buffer, got);
        offset += got;
    }
    for (const MountEntry& entry : parseMountInfo(text)) {
        points.insert(entry.mountPoint);
    }
    return points;
}

MountChanges MountInfoMonitor::takeChanges() {
    std::multiset<QString> now = read();
    MountChanges changes;
    // set_difference needs sorted input, which the multisets give, and it respects counts: going
    // from one "/a" to two reports one mount of "/a", although the path was already there.
    std::set_difference(now.begin(), now.end(), mountPoints_.begin(), mountPoints_.end(),
                        std::back_inserter(changes.mounted));
    std::set_difference(mountPoints_.begin(), mountPoints_.end(), now.begin(), now.end(),
                        std::back_inserter(changes.unmounted));
    mountPoints_ = std::move(now);
    return changes;
}

std::unique_ptr<MountWatcher> MountWatcher::system() {
    return std::make_unique<SystemMountWatcher>();
}

}  // namespace brimvale
