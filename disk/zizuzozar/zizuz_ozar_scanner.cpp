#include "disk/zizuzozar/zizuz_ozar_scanner.h"

#include "core/path_bytes.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <sched.h>
#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

ZizuzOzarFileIdentity identityOf(const FileStatus& status) {
    return {status.inode, status.born.seconds, static_cast<std::int32_t>(status.born.nanoseconds), status.device};
}

// What the index needs of one examined object.
struct SeenObject {
    ZizuzOzarFileIdentity identity;
    std::int64_t bytes = 0;
    std::uint64_t links = 0;
    bool directory = false;
};

SeenObject seen(const FileStatus& status) {
    return {identityOf(status), static_cast<std::int64_t>(status.blocks) * 512, status.links, status.isDirectory()};
}

struct Listing;

// One entry of a folder, in the order the folder listed it.
struct ListedItem {
    QString name;
    SeenObject object;
    std::unique_ptr<Listing> folder;  // a folder that was opened and listed
};

struct Listing {
    Listing() = default;
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    // A tree deeper than the stack allows is taken apart without recursion.
    ~Listing() {
        std::vector<std::unique_ptr<Listing>> pending;
        const auto takeFolders = [&pending](Listing& listing) {
            for (ListedItem& item : listing.items) {
                if (item.folder) {
                    pending.push_back(std::move(item.folder));
                }
            }
        };
        takeFolders(*this);
        while (!pending.empty()) {
            std::unique_ptr<Listing> next = std::move(pending.back());
            pending.pop_back();
            takeFolders(*next);
        }
    }

    std::vector<ListedItem> items;
};

// An open folder; the folders below it are opened relative to it, so it stays open until the
// last of them is.
struct OpenDirectory {
    explicit OpenDirectory(DIR* opened) : dir(opened) {}
    ~OpenDirectory() { ::closedir(dir); }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    DIR* dir;
};

// A folder still to be opened (relative to its parent) and listed into `into`.
struct FolderTask {
    std::shared_ptr<OpenDirectory> parent;  // none for the root, which is open already
    QByteArray name;
    ZizuzOzarFileIdentity expected;
    Listing* into = nullptr;
    std::shared_ptr<OpenDirectory> opened;  // the root
};

// Lists folders on several threads. Each folder is listed whole by one thread, in the order
// the file system hands out its entries; the index is put together afterwards in that order,
// so it is the same whatever thread listed what.
class ParallelLister {
public:
    ParallelLister(std::int32_t device, std::uint64_t mountId, const std::function<void(int)>& progress,
                   const CancellationToken& cancel, std::chrono::milliseconds interval)
        : device_(device), mountId_(mountId), progress_(progress), cancel_(cancel), interval_(interval),
          nextProgress_(std::chrono::steady_clock::now() + interval) {}

    void run(FolderTask root, int threads) {
        tasks_.push_back(std::move(root));
        std::vector<std::thread> workers;
        for (int i = 1; i < threads; ++i) {
            workers.emplace_back([this] { work(); });
        }
        work();
        for (auto& worker : workers) {
            worker.join();
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

    int unreadable() const { return unreadable_.load(); }

private:
    void work() {
        for (;;) {
            FolderTask task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !tasks_.empty() || busy_ == 0 || stopped_; });
                if (stopped_ || tasks_.empty()) {
                    return;
                }
                // The newest first: the walk stays deep, few folders wait open at a time.
                task = std::move(tasks_.back());
                tasks_.pop_back();
                ++busy_;
            }
            std::vector<FolderTask> found;
            std::exception_ptr failure;
            try {
                list(task, found);
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                --busy_;
                if (failure) {
                    // The first failure ends the scan and is thrown on the calling thread.
                    if (!failure_) {
                        failure_ = failure;
                    }
                    stopped_ = true;
                }
                for (auto& next : found) {
                    tasks_.push_back(std::move(next));
                }
                if (cancel_.isCancelled()) {
                    stopped_ = true;
                }
            }
            wake_.notify_all();
        }
    }

    // Opens the task's folder (checking it is the folder examined) and lists it into the task's
    // listing; the folders in it become tasks.
    void list(FolderTask& task, std::vector<FolderTask>& found) {
        std::shared_ptr<OpenDirectory> folder = std::move(task.opened);
        if (!folder) {
            const int fd = ::openat(::dirfd(task.parent->dir), task.name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
            if (dir == nullptr) {
                if (fd >= 0) {
                    ::close(fd);
                }
                ++unreadable_;
                return;
            }
            folder = std::make_shared<OpenDirectory>(dir);
            task.parent.reset();
            // Replaced between the look and the open: recorded empty, as one that cannot be read.
            std::optional<ZizuzOzarFileIdentity> now;
            try {
                now = identityOf(statusOfDescriptor(fd));
            } catch (const PosixError&) {
            }
            if (now != task.expected) {
                ++unreadable_;
                return;
            }
        }
        const int folderFd = ::dirfd(folder->dir);
        std::vector<ListedItem>& items = task.into->items;
        for (;;) {
            if (cancel_.isCancelled()) {
                return;
            }
            errno = 0;
            const dirent* item = ::readdir(folder->dir);
            if (item == nullptr) {
                if (errno != 0) {
                    ++unreadable_;
                }
                return;
            }
            if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) {
                continue;
            }
            const QByteArray name(item->d_name);
            FileStatus status;
            try {
                status = statusAtName(folderFd, name);
            } catch (const PosixError& error) {
                // A file that vanished since it was listed is no read failure.
                if (error.code() != ENOENT) {
                    ++unreadable_;
                }
                continue;
            }
            // Another volume or another mount (a bind mount shares the device) is not entered.
            if (status.device != device_ || status.mountId != mountId_) {
                continue;
            }
            ListedItem listed{pathFromBytes(name), seen(status), nullptr};
            if (listed.object.directory) {
                listed.folder = std::make_unique<Listing>();
                found.push_back(FolderTask{folder, name, listed.object.identity, listed.folder.get(), nullptr});
            }
            items.push_back(std::move(listed));
            countOne();
        }
    }

    void countOne() {
        const int count = ++count_ + 1;  // the root is recorded too
        if (count % 128 != 0) {
            return;
        }
        // One thread reports at a time; a report skipped while another is made is not missed
        // for long, the next multiple of 128 comes soon.
        std::unique_lock lock(progressMutex_, std::try_to_lock);
        if (!lock.owns_lock() || std::chrono::steady_clock::now() < nextProgress_) {
            return;
        }
        progress_(count);
        nextProgress_ = std::chrono::steady_clock::now() + interval_;
    }

    const std::int32_t device_;
    const std::uint64_t mountId_;
    const std::function<void(int)>& progress_;
    const CancellationToken& cancel_;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<FolderTask> tasks_;
    int busy_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::atomic<int> unreadable_ = 0;
    std::atomic<int> count_ = 0;
    std::mutex progressMutex_;
    std::chrono::steady_clock::time_point nextProgress_;
};

class IndexBuilder {
public:
    std::vector<ZizuzOzarEntry> entries;
    std::vector<int> childIDs;
    std::map<ZizuzOzarFileIdentity, std::vector<int>> linked;

    int record(QString name, int parent, const SeenObject& object) {
        const int id = static_cast<int>(entries.size());
        ZizuzOzarEntry entry;
        entry.name = std::move(name);
        entry.parent = parent;
        entry.identity = object.identity;
        if (object.directory) {
            entry.firstChild = 0;
        } else {
            entry.bytes = object.bytes;
            if (object.links >= 2) {
                auto& ids = linked[entry.identity];
                // Only the first link met carries the file's bytes.
                if (!ids.empty()) {
                    entry.bytes = 0;
                }
                ids.push_back(id);
            }
        }
        entries.push_back(std::move(entry));
        return id;
    }

    void finish(int folder, std::vector<int>& children) {
        std::sort(children.begin(), children.end(), [&](int a, int b) {
            const auto& x = entries[static_cast<std::size_t>(a)];
            const auto& y = entries[static_cast<std::size_t>(b)];
            if (x.bytes != y.bytes) {
                return x.bytes > y.bytes;
            }
            return x.name < y.name;
        });
        std::int64_t total = 0;
        for (const int child : children) {
            total += entries[static_cast<std::size_t>(child)].bytes;
        }
        auto& entry = entries[static_cast<std::size_t>(folder)];
        entry.bytes = total;
        entry.firstChild = static_cast<int>(childIDs.size());
        entry.childCount = static_cast<int>(children.size());
        childIDs.insert(childIDs.end(), children.begin(), children.end());
    }

    // Records the listings in pre-order: each entry, then at once everything below it.
    void recordTree(Listing& root) {
        struct Frame {
            Listing* listing;
            std::size_t next = 0;
            int id = 0;
            std::vector<int> children;
        };
        std::vector<Frame> stack;
        stack.push_back(Frame{&root, 0, 0, {}});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.listing->items.size()) {
                finish(frame.id, frame.children);
                const int done = frame.id;
                stack.pop_back();
                if (!stack.empty()) {
                    stack.back().children.push_back(done);
                }
                continue;
            }
            ListedItem& item = frame.listing->items[frame.next++];
            const int id = record(std::move(item.name), frame.id, item.object);
            if (!item.object.directory) {
                frame.children.push_back(id);
            } else if (item.folder) {
                stack.push_back(Frame{item.folder.get(), 0, id, {}});
            } else {
                std::vector<int> none;
                finish(id, none);
                frame.children.push_back(id);
            }
        }
    }
};

FileStatus rootStatus(const QByteArray& path) {
    const FileStatus status = statusAtName(AT_FDCWD, path);
    if (!status.isDirectory()) {
        throw PosixError(ENOTDIR);
    }
    return status;
}

int scanThreads(int asked) {
    if (asked > 0) {
        return asked;
    }
    // The processors this process may run on, not all the machine has; listing is mostly
    // waiting on the file system's metadata, and a few threads overlap that well.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int count = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    return std::clamp(count, 1, 8);
}

}  // namespace

ZizuzOzarScanResult ZizuzOzarScanner::scan(const QString& root, const std::function<void(int)>& progress,
                                           const CancellationToken& cancel, std::chrono::milliseconds progressInterval,
                                           int threads) {
    cancel.throwIfCancelled();
    const QString rootURL = QDir::cleanPath(root);
    const QByteArray rootPath = rootURL.toUtf8();
    const FileStatus first = rootStatus(rootPath);
    const ZizuzOzarFileIdentity rootIdentity = identityOf(first);

    const int rootFd = ::open(rootPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (rootFd < 0) {
        throw PosixError(errno);
    }
    DIR* rootDir = ::fdopendir(rootFd);
    if (!rootDir) {
        const int error = errno;
        ::close(rootFd);
        throw PosixError(error);
    }
    auto opened = std::make_shared<OpenDirectory>(rootDir);
    // The folder opened must be the one examined: a swap in between is a changed root.
    if (identityOf(statusOfDescriptor(rootFd)) != rootIdentity) {
        throw PosixError(ESTALE);
    }

    Listing listing;
    ParallelLister lister(first.device, first.mountId, progress, cancel, progressInterval);
    lister.run(FolderTask{nullptr, {}, rootIdentity, &listing, std::move(opened)}, scanThreads(threads));
    cancel.throwIfCancelled();

    IndexBuilder builder;
    const QString rootName = rootURL == QLatin1String("/") ? rootURL : rootURL.mid(rootURL.lastIndexOf(u'/') + 1);
    builder.record(rootName, 0, seen(first));
    builder.recordTree(listing);

    FileStatus last;
    try {
        last = rootStatus(rootPath);
    } catch (const PosixError&) {
        throw PosixError(ESTALE);
    }
    if (identityOf(last) != rootIdentity) {
        throw PosixError(ESTALE);
    }
    progress(static_cast<int>(builder.entries.size()));
    auto index = std::make_shared<const ZizuzOzarIndex>(rootURL, std::move(builder.entries), std::move(builder.childIDs),
                                                       builder.linked);
    return ZizuzOzarScanResult{ZizuzOzarNode(index, 0), lister.unreadable()};
}

}  // namespace brimvale
