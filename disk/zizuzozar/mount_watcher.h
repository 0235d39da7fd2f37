#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <set>
#include <vector>

namespace brimvale {

// What changed in the mount table since it was last read.
struct MountChanges {
    std::vector<QString> mounted;    // mount points that appeared
    std::vector<QString> unmounted;  // mount points that went away
};

// The mount table of this process, watched through /proc/self/mountinfo: the kernel marks the
// open file with POLLPRI whenever a mount or an unmount happens in our mount namespace. Linux
// tells of no volume renames; a relabelled volume shows when the list is read again.
class MountInfoMonitor {
public:
    MountInfoMonitor();
    ~MountInfoMonitor();
    MountInfoMonitor(const MountInfoMonitor&) = delete;
    MountInfoMonitor& operator=(const MountInfoMonitor&) = delete;

    // The descriptor to poll for POLLPRI; -1 when the table cannot be opened.
    int descriptor() const { return fd_; }
    // Reads the table again and compares its mount points with the last reading.
    MountChanges takeChanges();

private:
    std::multiset<QString> read();

    int fd_ = -1;
    std::multiset<QString> mountPoints_;
};

// Announces mounts and unmounts on the main thread. The base class announces nothing by itself:
// tests emit its signals; `system()` watches this process's mount table.
class MountWatcher : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static std::unique_ptr<MountWatcher> system();

Q_SIGNALS:
    void mounted(const QString& mountPoint);
    void unmounted(const QString& mountPoint);
};

}  // namespace brimvale
