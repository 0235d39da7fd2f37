#include "platform/files/locking_flags.h"

#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"

#include <cerrno>
#include <optional>

#include <linux/fs.h>
#include <sys/ioctl.h>

namespace brimvale {

namespace {

bool noFlagsHere(int code) {
    return code == ENOTTY || code == ENOTSUP || code == EINVAL;
}

// The inode flags, or none where the file system has none.
std::optional<int> inodeFlags(int fd) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        if (noFlagsHere(errno)) {
            return std::nullopt;
        }
        PosixError::throwErrno();
    }
    return flags;
}

}  // namespace

std::uint32_t LockingFlags::read(const ObjectHandle& object) {
    const UniqueFd fd = object.reopenForReading();
    const std::optional<int> flags = inodeFlags(fd.get());
    if (!flags) {
        return 0;
    }
    std::uint32_t result = 0;
    if (*flags & FS_IMMUTABLE_FL) {
        result |= kImmutable;
    }
    if (*flags & FS_APPEND_FL) {
        result |= kAppendOnly;
    }
    return result;
}

void LockingFlags::write(const ObjectHandle& object, std::uint32_t flags) {
    const UniqueFd fd = object.reopenForReading();
    const std::optional<int> current = inodeFlags(fd.get());
    if (!current) {
        if (flags != 0) {
            PosixError::throwCode(ENOTSUP);
        }
        return;
    }
    int wanted = *current & ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
    if (flags & kImmutable) {
        wanted |= FS_IMMUTABLE_FL;
    }
    if (flags & kAppendOnly) {
        wanted |= FS_APPEND_FL;
    }
    if (wanted != *current && ::ioctl(fd.get(), FS_IOC_SETFLAGS, &wanted) != 0) {
        PosixError::throwErrno();
    }
}

void LockingFlags::copyUnlocked(int fromFd, int toFd) {
    const std::optional<int> from = inodeFlags(fromFd);
    const std::optional<int> to = from ? inodeFlags(toFd) : std::nullopt;
    if (!from || !to) {
        return;
    }
    // Only the flags a user may set carry over; the rest describe how the file system stores this
    // particular inode (extents, inline data) and are not ours to copy.
    constexpr int kCopied = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_DIRSYNC_FL | FS_NOCOW_FL;
    int wanted = (*to & ~kCopied) | (*from & kCopied);
    if (wanted != *to && ::ioctl(toFd, FS_IOC_SETFLAGS, &wanted) != 0 && !noFlagsHere(errno)) {
        PosixError::throwErrno();
    }
}

}  // namespace brimvale
