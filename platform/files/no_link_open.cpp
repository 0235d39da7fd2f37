/*
 * Opens folders through openat2 so that the kernel itself refuses symbolic links while it walks
 * the path. The three entry points differ in their base folder and open flags and share one helper
 * that makes the call.
 */
#include "platform/files/no_link_open.h"

#include "platform/files/posix_error.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brimvale {

namespace {

UniqueFd openWithoutLinks(int folderFd, const QByteArray& relative, std::uint64_t flags) {
    // glibc 2.36 has no wrapper for openat2, so it is called through syscall.
    struct open_how how {};
    how.flags = flags;
    // O_NOFOLLOW would guard just the last component; these apply to each one, /proc descriptor
    // links included.
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, folderFd, relative.constData(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    return UniqueFd(static_cast<int>(fd));
}

}  // namespace

UniqueFd openFolderWithoutLinksAt(int folderFd, const QByteArray& relative) {
    return openWithoutLinks(folderFd, relative, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

UniqueFd openFolderForListingWithoutLinks(const QByteArray& absolutePath) {
    // With AT_FDCWD a relative path would be resolved against the process's current folder, so it
    // is refused with EINVAL.
    if (!absolutePath.startsWith('/')) {
        PosixError::throwCode(EINVAL);
    }
    return openWithoutLinks(AT_FDCWD, absolutePath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

UniqueFd openFolderWithoutLinks(const QString& absolutePath) {
    if (!absolutePath.startsWith(u'/')) {
        PosixError::throwCode(EINVAL);
    }
    return openFolderWithoutLinksAt(AT_FDCWD, absolutePath.toUtf8());
}

}  // namespace brimvale
