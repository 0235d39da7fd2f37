#pragma once

#include "platform/files/unique_fd.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace brimvale {

// One folder of the vault held by an open descriptor, with the chain of its ancestors back to the
// vault's root, so that a folder renamed, moved or replaced while we work in it is noticed and
// never written through a path that now leads elsewhere. Immutable once made; shared between the
// steps of one operation and dropped with it. A child keeps its whole ancestor chain open.
class NoteDirectory {
public:
    using Ptr = std::shared_ptr<const NoteDirectory>;

    // Opens `name` below `parent` (or `visible` itself when there is no parent) as a folder
    // without following a symbolic link. Throws PosixError.
    static Ptr open(const QString& visible, Ptr parent, const QString& name);
    ~NoteDirectory();
    NoteDirectory(const NoteDirectory&) = delete;
    NoteDirectory& operator=(const NoteDirectory&) = delete;

    int fd() const { return fd_.get(); }
    const QString& identity() const { return identity_; }
    // Where the folder is reached. Linux has no paths by device and inode, so this is the path the
    // folder was named by; currentUrl() finds it after a move.
    const QString& location() const { return visible_; }
    const QString& visible() const { return visible_; }
    const Ptr& parent() const { return parent_; }
    const QString& name() const { return name_; }
    int rootFd() const { return rootFd_; }
    const QString& prefix() const { return prefix_; }

    // The folder's path now, through /proc/self/fd when it moved. Throws "changedRoot".
    QString currentUrl() const;
    // `url`'s path below location(), without "." or ".." components. Throws "invalid".
    QString relativePath(const QString& url) const;
    // Each folder from the root down is still the one opened: "changedRoot" for the root,
    // "changedFile" below it.
    void verifyChain() const;

    // A new private ".brimvale-stage-<UUID>" folder in this one; its path.
    QString makeStageDirectory() const;
    void removeFile(const QString& url) const;
    // Best effort: never fails.
    void removeStageDirectory(const QString& url, const QStringList& names) const;
    // Exclusive rename of two names in this folder, resolved from the root descriptor between
    // chain checks.
    void renameEntry(const QString& oldName, const QString& newName) const;
    // Exclusive rename of two paths in this folder; failures are dropped.
    void tryRenameExclusive(const QString& from, const QString& to) const;
    // Exclusive rename of two paths in this folder from the root descriptor, after a chain check.
    void renameRootRelative(const QString& from, const QString& to) const;

private:
    NoteDirectory() = default;

    UniqueFd fd_;
    QString identity_;
    QString visible_;
    std::shared_ptr<const NoteDirectory> parent_;
    QString name_;
    int rootFd_ = -1;
    QString prefix_;
};

}  // namespace brimvale
