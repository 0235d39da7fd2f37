/*
 * Walks a folder tree depth first with an explicit stack instead of recursion, handing each entry
 * to a visitor before anything inside it. The root is examined and opened by path; entries below
 * it are reached through the descriptor of their parent's listing, which therefore stays open
 * until that folder is read to its end. Failures on single entries go to the visitor, a failed
 * listing goes into the return value, and cancellation leaves by exception, with the stack closing
 * its folders.
 */
#include "disk/cleanup/tree_walk.h"

#include "platform/files/no_link_open.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

struct Frame {
    std::unique_ptr<DIR, DirCloser> dir;
    QByteArray path;
};

TreeWalkEntry::Kind kindOf(const FileStatus& status) {
    if (status.isDirectory()) {
        return TreeWalkEntry::Kind::directory;
    }
    if (status.isRegular()) {
        return TreeWalkEntry::Kind::file;
    }
    if (status.isSymbolicLink()) {
        return TreeWalkEntry::Kind::symbolicLink;
    }
    return TreeWalkEntry::Kind::other;
}

QByteArray lastComponent(const QByteArray& path) {
    const auto slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

int walkTree(const QByteArray& rootPath, const CancellationToken& cancel,
             const std::function<bool(const TreeWalkEntry&)>& visit) {
    cancel.throwIfCancelled();
    TreeWalkEntry root;
    root.path = &rootPath;
    root.name = lastComponent(rootPath);
    try {
        root.status = statusAtName(AT_FDCWD, rootPath);
        root.kind = kindOf(root.status);
    } catch (const PosixError& error) {
        root.kind = TreeWalkEntry::Kind::error;
        root.error = error.code();
    }
    const bool descend = visit(root);
    cancel.throwIfCancelled();
    // A root that could not be examined has already reached the visitor as an error entry, so the
    // result is 0 for it too.
    if (root.kind != TreeWalkEntry::Kind::directory || !descend) {
        return 0;
    }

    std::vector<Frame> stack;
    int listingError = 0;
    auto openFrame = [&](int parentFd, const QByteArray& name, QByteArray path) {
        int fd = -1;
        if (parentFd < 0) {
            try {
                // The temporary returned by the helper closes its descriptor at the end of this
                // statement, and the DIR needs one that stays open, hence the dup.
                fd = ::dup(openFolderForListingWithoutLinks(path).get());
            } catch (const PosixError& error) {
                errno = error.code();
                fd = -1;
            }
        } else {
            fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            TreeWalkEntry failed;
            failed.kind = TreeWalkEntry::Kind::error;
            failed.error = errno;
            // A successful fdopendir takes over the descriptor; after a failed one it must be
            // closed here, once errno has been saved.
            if (fd >= 0) {
                ::close(fd);
            }
            failed.path = &path;
            failed.name = lastComponent(path);
            visit(failed);
            return;
        }
        stack.push_back(Frame{std::unique_ptr<DIR, DirCloser>(dir), std::move(path)});
    };
    openFrame(-1, {}, rootPath);

    while (!stack.empty()) {
        Frame& frame = stack.back();
        // readdir returns null both at the end and on failure; errno tells them apart, so it is
        // cleared first.
        errno = 0;
        const dirent* item = ::readdir(frame.dir.get());
        if (!item) {
            if (errno != 0) {
                listingError = errno;
            }
            stack.pop_back();
            continue;
        }
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) {
            continue;
        }
        const int parentFd = ::dirfd(frame.dir.get());
        TreeWalkEntry entry;
        entry.name = QByteArray(item->d_name);
        QByteArray path = frame.path.endsWith('/') ? frame.path + entry.name : frame.path + '/' + entry.name;
        // Points at a local, so a visitor that wants to keep the path must copy it.
        entry.path = &path;
        try {
            entry.status = statusAtName(parentFd, entry.name);
            entry.kind = kindOf(entry.status);
        } catch (const PosixError& error) {
            entry.kind = TreeWalkEntry::Kind::error;
            entry.error = error.code();
        }
        const bool into = visit(entry);
        cancel.throwIfCancelled();
        if (entry.kind == TreeWalkEntry::Kind::directory && into) {
            // May grow the vector and leave `frame` dangling, so nothing after this call may use
            // `frame` in the same pass. parentFd stays valid, because the DIR it belongs to does
            // not move.
            openFrame(parentFd, entry.name, std::move(path));
        }
    }
    return listingError;
}

}  // namespace brimvale
