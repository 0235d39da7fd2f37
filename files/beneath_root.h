#pragma once

#include "platform/files/unique_fd.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace brimvale {

// One folder held open by descriptor, under which a peer's paths are used. Every item below it is
// reached by the kernel's own walk from that descriptor (openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS), never by its path, so a folder that was checked and then swapped for a
// link is refused when it is used instead of being followed. Immutable once made; items resolved
// under it share it. `relative` is "" for the folder itself, else "/"-separated names.
class BeneathRoot {
public:
    // Opens the folder itself; links on the way to it are followed (a shared root may be one).
    // FileError when it is not an accessible folder.
    static std::shared_ptr<const BeneathRoot> open(const QString& folder);
    // The folder `relative` below this one, as a root of its own.
    std::shared_ptr<const BeneathRoot> subfolder(const QString& relative) const;

    // Where the folder was when it was opened: for messages and what the user is shown.
    const QString& path() const { return path_; }
    // For *at calls on the folder itself (statfs, fstat); never for walking a path.
    int fd() const { return fd_.get(); }
    QString pathOf(const QString& relative) const;
    // The part of `absolute` below path(), or nullopt when it is not below it.
    std::optional<QString> relativeOf(const QString& absolute) const;

    // A link anywhere on the way (the last name included, unless `flags` holds O_PATH and
    // O_NOFOLLOW) throws TolmError "Links and app packages are not supported."; every other
    // failure is FileError.
    UniqueFd open(const QString& relative, int flags, mode_t mode = 0) const;
    // lstat of the item: a link as the last name is reported, not followed.
    std::optional<struct stat> statusIfExists(const QString& relative) const;
    struct stat status(const QString& relative) const;
    // Names in the folder, hidden ones included, sorted in code-unit order.
    QStringList childNames(const QString& relative) const;
    // mkdir of the last name inside its opened parent; FileError when anything is there already.
    void makeFolder(const QString& relative) const;
    // Removes the item and everything below it; links are removed, never followed. FileError.
    void removeTree(const QString& relative) const;
    // Replaces the file `name` of this folder itself, atomically: a temporary beside it, created
    // O_EXCL with `mode` (minus the umask), synced and renamed over it, and the folder synced. A
    // reader sees the old content or the new one. FileError naming pathOf(name).
    void replaceFile(const QString& name, QByteArrayView data, mode_t mode = 0644) const;

private:
    BeneathRoot(UniqueFd fd, QString path);

    // The parent's descriptor and the last name.
    std::pair<UniqueFd, QByteArray> openParent(const QString& relative) const;

    UniqueFd fd_;
    QString path_;
};

// Removes `name` in the open folder `folderFd` and everything below it, never following a link.
// Returns 0 or the first errno.
int removeTreeAt(int folderFd, const char* name);

}  // namespace brimvale
