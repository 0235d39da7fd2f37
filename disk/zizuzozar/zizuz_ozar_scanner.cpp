#include "disk/zizuzozar/zizuz_ozar_scanner.h"

#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

ZizuzOzarFileIdentity identityOf(const FileStatus& status) {
    return {status.inode, status.born.seconds, static_cast<std::int32_t>(status.born.nanoseconds), status.device};
}

struct ScanDirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

struct OpenFolder {
    std::unique_ptr<DIR, ScanDirCloser> dir;
    int id = 0;
    std::vector<int> children;
};

class IndexBuilder {
public:
    std::vector<ZizuzOzarEntry> entries;
    std::vector<int> childIDs;
    std::map<ZizuzOzarFileIdentity, std::vector<int>> linked;

    int record(QString name, int parent, const FileStatus& status) {
        const int id = static_cast<int>(entries.size());
        ZizuzOzarEntry entry;
        entry.name = std::move(name);
        entry.parent = parent;
        entry.identity = identityOf(status);
        if (status.isDirectory()) {
            entry.firstChild = 0;
        } else {
            entry.bytes = static_cast<std::int64_t>(status.blocks) * 512;
            if (status.links >= 2) {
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

    void finish(OpenFolder& folder) {
        auto& children = folder.children;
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
        auto& entry = entries[static_cast<std::size_t>(folder.id)];
        entry.bytes = total;
        entry.firstChild = static_cast<int>(childIDs.size());
        entry.childCount = static_cast<int>(children.size());
        childIDs.insert(childIDs.end(), children.begin(), children.end());
    }
};

FileStatus rootStatus(const QByteArray& path) {
    const FileStatus status = statusAtName(AT_FDCWD, path);
    if (!status.isDirectory()) {
        throw PosixError(ENOTDIR);
    }
    return status;
}

}  // namespace

ZizuzOzarScanResult ZizuzOzarScanner::scan(const QString& root, const std::function<void(int)>& progress,
                                           const CancellationToken& cancel, std::chrono::milliseconds progressInterval) {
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
    std::vector<OpenFolder> stack;
    stack.push_back(OpenFolder{std::unique_ptr<DIR, ScanDirCloser>(rootDir), 0, {}});
    // The folder opened must be the one examined: a swap in between is a changed root.
    if (identityOf(statusOfDescriptor(::dirfd(rootDir))) != rootIdentity) {
        throw PosixError(ESTALE);
    }

    IndexBuilder builder;
    const QString rootName = rootURL == QLatin1String("/") ? rootURL : rootURL.mid(rootURL.lastIndexOf(u'/') + 1);
    builder.record(rootName, 0, first);
    int unreadable = 0;
    using Clock = std::chrono::steady_clock;
    auto nextProgress = Clock::now() + progressInterval;

    while (!stack.empty()) {
        OpenFolder& folder = stack.back();
        errno = 0;
        const dirent* item = ::readdir(folder.dir.get());
        if (!item) {
            if (errno != 0) {
                ++unreadable;
            }
            builder.finish(folder);
            const int finished = folder.id;
            stack.pop_back();
            if (!stack.empty()) {
                stack.back().children.push_back(finished);
            }
            continue;
        }
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) {
            continue;
        }
        const int folderFd = ::dirfd(folder.dir.get());
        const QByteArray name(item->d_name);
        FileStatus status;
        try {
            status = statusAtName(folderFd, name);
        } catch (const PosixError& error) {
            // A file that vanished since it was listed is no read failure.
            if (error.code() != ENOENT) {
                ++unreadable;
            }
            cancel.throwIfCancelled();
            continue;
        }
        // Another volume or another mount (a bind mount shares the device) is not entered.
        if (status.device != first.device || status.mountId != first.mountId) {
            cancel.throwIfCancelled();
            continue;
        }
        const int parent = folder.id;
        const int id = builder.record(QString::fromUtf8(name), parent, status);
        if (status.isDirectory()) {
            const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
            bool opened = dir != nullptr;
            if (opened && identityOf(statusOfDescriptor(fd)) != identityOf(status)) {
                opened = false;  // replaced between the look and the open
            }
            if (!opened) {
                if (dir) {
                    ::closedir(dir);
                } else if (fd >= 0) {
                    ::close(fd);
                }
                ++unreadable;
                OpenFolder empty{nullptr, id, {}};
                builder.finish(empty);
                stack.back().children.push_back(id);
            } else {
                stack.push_back(OpenFolder{std::unique_ptr<DIR, ScanDirCloser>(dir), id, {}});
            }
        } else {
            folder.children.push_back(id);
        }
        const auto count = builder.entries.size();
        if (count % 128 == 0 && Clock::now() >= nextProgress) {
            progress(static_cast<int>(count));
            nextProgress = Clock::now() + progressInterval;
        }
        cancel.throwIfCancelled();
    }
    cancel.throwIfCancelled();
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
    return ZizuzOzarScanResult{ZizuzOzarNode(index, 0), unreadable};
}

}  // namespace brimvale
