/*
 * Reads file status through statx and turns it into FileStatus values that can be compared or
 * reduced to an identity string. The lookups by path, by folder entry and by descriptor share one
 * helper, which throws on failure, and one conversion. statusIfPresent builds on the path lookup
 * and turns absence into an empty result.
 */
#include "platform/files/file_status.h"

#include "platform/files/posix_error.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>

namespace brimvale {

namespace {

constexpr unsigned kStatxMask = STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID;

FileStatus fromStatx(const struct statx& s) {
    FileStatus status;
    status.device = static_cast<std::int32_t>(makedev(s.stx_dev_major, s.stx_dev_minor));
    status.inode = s.stx_ino;
    status.mode = s.stx_mode;
    status.owner = s.stx_uid;
    status.group = s.stx_gid;
    status.links = s.stx_nlink;
    status.size = static_cast<std::int64_t>(s.stx_size);
    status.blocks = s.stx_blocks;
    // stx_mask tells which fields the kernel really filled in; without the mount bit the id is set
    // to 0, meaning unknown.
    status.mountId = (s.stx_mask & STATX_MNT_ID) ? s.stx_mnt_id : 0;
    status.modified = {s.stx_mtime.tv_sec, s.stx_mtime.tv_nsec};
    status.changed = {s.stx_ctime.tv_sec, s.stx_ctime.tv_nsec};
    if (s.stx_mask & STATX_BTIME) {
        status.born = {s.stx_btime.tv_sec, s.stx_btime.tv_nsec};
    }
    return status;
}

FileStatus statxOrThrow(int directoryFd, const QByteArray& name, int flags) {
    struct statx s {};
    if (::statx(directoryFd, name.constData(), flags | AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kStatxMask,
                &s) != 0) {
        PosixError::throwErrno();
    }
    return fromStatx(s);
}

}  // namespace

bool FileStatus::isDirectory() const {
    return S_ISDIR(mode);
}

bool FileStatus::isRegular() const {
    return S_ISREG(mode);
}

bool FileStatus::isSymbolicLink() const {
    return S_ISLNK(mode);
}

// Leaves out link count, blocks, mount and birth time. Adding a hard link, for example, moves the
// status-change time, so sameAs fails while this still holds.
bool FileStatus::sameVersionAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode && size == other.size && mode == other.mode &&
           owner == other.owner && group == other.group && modified == other.modified;
}

bool FileStatus::sameAs(const FileStatus& other) const {
    return sameVersionAs(other) && changed == other.changed;
}

// Device 2049, inode 131 and birth time 1700000000 s, 5 ns give "2049.131.1700000000.5". The birth
// time tells apart two objects that got the same inode number one after the other.
QString FileStatus::identity() const {
    return QStringLiteral("%1.%2.%3.%4").arg(device).arg(inode).arg(born.seconds).arg(born.nanoseconds);
}

FileStatus statusOfPath(const QString& path) {
    return statxOrThrow(AT_FDCWD, path.toUtf8(), 0);
}

FileStatus statusAt(int directoryFd, const QString& name) {
    return statxOrThrow(directoryFd, name.toUtf8(), 0);
}

FileStatus statusAtName(int directoryFd, const QByteArray& name) {
    return statxOrThrow(directoryFd, name, 0);
}

FileStatus statusOfDescriptor(int fd) {
    // AT_EMPTY_PATH makes statx report on the descriptor itself, so the result stays with the open
    // file even if its name is renamed or removed.
    return statxOrThrow(fd, QByteArray(""), AT_EMPTY_PATH);
}

std::optional<FileStatus> statusIfPresent(const QString& path) {
    try {
        return statusOfPath(path);
    } catch (const PosixError& error) {
        // ENOTDIR arises when a parent in the path is not a folder, as in "/a/file.txt/x"; nothing
        // can exist there either.
        if (error.code() == ENOENT || error.code() == ENOTDIR) {
            return std::nullopt;
        }
        throw;
    }
}

}  // namespace brimvale
