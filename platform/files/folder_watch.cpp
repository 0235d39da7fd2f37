/*
 * Turns inotify events for a folder tree into batched change signals. Since inotify watches single
 * folders, addTree places a watch on each folder it can reach and maps the watch descriptor to a
 * relative path. readEvents uses that map to name what changed, collects the names, and starts the
 * timer whose timeout makes flush emit them.
 */
#include "platform/files/folder_watch.h"

#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace brimvale {

namespace {

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

}  // namespace

FolderWatch::FolderWatch(const QString& root, QObject* parent) : QObject(parent), root_(QDir::cleanPath(root)) {
    batch_.setSingleShot(true);
    batch_.setInterval(kLatencyMs);
    connect(&batch_, &QTimer::timeout, this, &FolderWatch::flush);
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    addTree(QString());
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) {
        // The notifier goes first, so that it never watches a closed descriptor.
        delete notifier_;
        ::close(fd_);
    }
}

void FolderWatch::addTree(const QString& relative) {
    const QString path = relative.isEmpty() ? root_ : root_ + QLatin1Char('/') + relative;
    const int watch = ::inotify_add_watch(fd_, path.toUtf8().constData(), kFolderEvents);
    if (watch < 0) {
        return;
    }
    // Watching a folder that is already watched returns the same descriptor, so a folder renamed
    // inside the tree gets its new path here.
    watches_[watch] = relative;
    // Listed after the watch is in place: a subfolder created in between shows up in the listing,
    // as an event, or both, but is not missed.
    const QStringList children =
        QDir(path).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString& child : children) {
        addTree(relative.isEmpty() ? child : relative + QLatin1Char('/') + child);
    }
}

void FolderWatch::readEvents() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Must come before the lookup, because an overflow event carries descriptor -1 and
            // would be skipped as unknown.
            if (event->mask & (IN_Q_OVERFLOW | IN_UNMOUNT)) {
                everything_ = true;
                continue;
            }
            const auto folder = watches_.find(event->wd);
            if (folder == watches_.end()) {
                continue;
            }
            // The kernel has dropped this watch, for example because its folder was deleted, so
            // the entry goes too.
            if (event->mask & IN_IGNORED) {
                watches_.erase(folder);
                continue;
            }
            const QString name = event->len > 0 ? QString::fromUtf8(event->name) : QString();
            if (name.isEmpty()) {
                // The watched folder itself changed; for the root that means everything.
                if (folder->second.isEmpty()) {
                    everything_ = true;
                }
                // A subfolder's own change needs no entry here, since the watch on its parent
                // reports it by name.
                continue;
            }
            const QString relative = folder->second.isEmpty() ? name : folder->second + QLatin1Char('/') + name;
            // A new or moved-in folder may already have subfolders, so the whole tree under it is
            // watched.
            if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO))) {
                addTree(relative);
            }
            pending_.insert(relative);
        }
    }
    // A running timer is not restarted, so a steady stream of events cannot postpone the signal:
    // events at 0, 100 and 200 ms go out together at about 250 ms.
    if ((everything_ || !pending_.isEmpty()) && !batch_.isActive()) {
        batch_.start();
    }
}

void FolderWatch::flush() {
    const bool everything = everything_;
    const QStringList paths = everything ? QStringList() : QStringList(pending_.begin(), pending_.end());
    // Both are reset before the signal, so that whatever its receivers set off counts towards the
    // next batch.
    everything_ = false;
    pending_.clear();
    if (everything || !paths.isEmpty()) {
        Q_EMIT changed(paths, everything);
    }
}

}  // namespace brimvale
