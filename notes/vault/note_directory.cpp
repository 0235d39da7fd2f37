/*
 * Opens vault folders as a chain of descriptors and does file work relative to them. Each handle
 * records the identity seen at opening, and verifyChain() compares it with what the names lead to
 * now. Paths passed in are cut to a part below the folder by relativePath(), then resolved from
 * this folder's descriptor or, for renameRootRelative(), from the root's. Handles share their
 * ancestors, so the root descriptor stays open as long as a descendant exists.
 */
#include "notes/vault/note_directory.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_permissions.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

QStringList pathComponents(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

NoteDirectory::Ptr NoteDirectory::open(const QString& visible, Ptr parent, const QString& name) {
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;
    // With a parent, only `name` is resolved, below the parent's descriptor; `visible` is then
    // merely recorded.
    const int fd = parent ? ::openat(parent->fd(), name.toUtf8().constData(), kFlags)
                          : ::open(visible.toUtf8().constData(), kFlags);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    std::shared_ptr<NoteDirectory> handle(new NoteDirectory);
    // The handle takes the descriptor before the status call, which may throw.
    handle->fd_.reset(fd);
    handle->identity_ = statusOfDescriptor(fd).identity();
    handle->visible_ = visible;
    handle->name_ = name;
    if (parent) {
        // The root descriptor is borrowed, not owned; parent_ keeps its owner alive. Prefixes grow
        // by one name per level: the root has an empty one, "a" below it has "a/", and "b" below
        // that has "a/b/".
        handle->rootFd_ = parent->rootFd();
        handle->prefix_ = parent->prefix() + name + QLatin1Char('/');
    } else {
        handle->rootFd_ = fd;
    }
    handle->parent_ = std::move(parent);
    return handle;
}

NoteDirectory::~NoteDirectory() {
    // Let go of the ancestors one by one, so a deep chain never recurses once per level.
    std::shared_ptr<const NoteDirectory> next = std::move(parent_);
    // A count of one means nobody else holds this ancestor, so its parent may be taken out before
    // it is destroyed. At the first shared ancestor the walk stops, since the other holder still
    // needs the rest of the chain.
    while (next && next.use_count() == 1) {
        std::shared_ptr<const NoteDirectory> after = std::move(const_cast<NoteDirectory&>(*next).parent_);
        next = std::move(after);
    }
}

QString NoteDirectory::currentUrl() const {
    const std::optional<FileStatus> here = [&]() -> std::optional<FileStatus> {
        try {
            return statusOfPath(visible_);
        } catch (const PosixError&) {
            return std::nullopt;
        }
    }();
    // The name alone proves nothing, as another folder may have taken it; the identity must match
    // too.
    if (here && here->identity() == identity_) {
        return visible_;
    }
    // The kernel keeps this link pointing at the open folder after a move. A deleted folder's link
    // names no usable path, so the result is checked against the identity before it is returned.
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd_.get());
    const QString target = QFile::symLinkTarget(link);
    if (target.isEmpty() || !target.startsWith(QLatin1Char('/'))) {
        throwNoteDisk(NoteDiskError::kChangedRoot);
    }
    try {
        if (statusOfPath(target).identity() != identity_) {
            throwNoteDisk(NoteDiskError::kChangedRoot);
        }
    } catch (const PosixError&) {
        throwNoteDisk(NoteDiskError::kChangedRoot);
    }
    return target;
}

QString NoteDirectory::relativePath(const QString& url) const {
    const QStringList base = pathComponents(location());
    const QStringList full = pathComponents(url);
    // Whole components are compared, not characters: below "/v/a", "/v/a/b.md" gives "b.md" while
    // "/v/ab/c.md" is refused. The folder itself is refused as well, so the result is never empty.
    if (full.size() <= base.size() || full.mid(0, base.size()) != base) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const QStringList rest = full.mid(base.size());
    for (const QString& component : rest) {
        if (component == QLatin1String(".") || component == QLatin1String("..")) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
    }
    return rest.join(QLatin1Char('/'));
}

void NoteDirectory::verifyChain() const {
    if (!parent_) {
        try {
            if (statusOfPath(visible_).identity() == identity_) {
                return;
            }
        } catch (const PosixError&) {
        }
        throwNoteDisk(NoteDiskError::kChangedRoot);
    }
    // Ancestors are checked first, so a replaced root is reported as "changedRoot" even when a
    // folder below it changed too.
    parent_->verifyChain();
    try {
        if (statusAt(parent_->fd(), name_).identity() == identity_) {
            return;
        }
    } catch (const PosixError&) {
    }
    throwNoteDisk(NoteDiskError::kChangedFile);
}

QString NoteDirectory::makeStageDirectory() const {
    const QString name = QStringLiteral(".brimvale-stage-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (::mkdirat(fd_.get(), name.toUtf8().constData(), 0700) != 0) {
        PosixError::throwErrno();
    }
    const QString url = location() + QLatin1Char('/') + name;
    try {
        // mkdirat applies the umask, so the mode is set again explicitly. If that fails, the still
        // empty folder is removed before the error goes on.
        NotePermissions::setModeClearingAcl(url, 0700);
    } catch (...) {
        ::unlinkat(fd_.get(), name.toUtf8().constData(), AT_REMOVEDIR);
        throw;
    }
    return url;
}

void NoteDirectory::removeFile(const QString& url) const {
    const QString relative = relativePath(url);
    if (::unlinkat(fd_.get(), relative.toUtf8().constData(), 0) != 0) {
        PosixError::throwErrno();
    }
}

void NoteDirectory::removeStageDirectory(const QString& url, const QStringList& names) const {
    QString relative;
    // A path outside this folder is ignored, so nothing is unlinked for it.
    try {
        relative = relativePath(url);
    } catch (const NoteDiskError&) {
        return;
    }
    for (const QString& name : names) {
        ::unlinkat(fd_.get(), (relative + QLatin1Char('/') + name).toUtf8().constData(), 0);
    }
    ::unlinkat(fd_.get(), relative.toUtf8().constData(), AT_REMOVEDIR);
}

void NoteDirectory::renameRootRelative(const QString& from, const QString& to) const {
    const QString source = relativePath(from);
    const QString target = relativePath(to);
    // Both paths are validated before the chain check, which leaves little time between that check
    // and the rename.
    verifyChain();
    renameExclusiveAt(rootFd_, prefix_ + source, rootFd_, prefix_ + target);
}

void NoteDirectory::renameEntry(const QString& oldName, const QString& newName) const {
    renameRootRelative(location() + QLatin1Char('/') + oldName, location() + QLatin1Char('/') + newName);
}

void NoteDirectory::tryRenameExclusive(const QString& from, const QString& to) const {
    try {
        // Unlike renameRootRelative(), this resolves from the folder's own descriptor and makes no
        // chain check, so it still works after the folder was moved.
        renameExclusiveAt(fd_.get(), relativePath(from), fd_.get(), relativePath(to));
    } catch (const Error&) {
    }
}

}  // namespace brimvale
