#include "platform/files/no_link_open.h"

#include "platform/files/posix_error.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brimvale {

UniqueFd openFolderWithoutLinksAt(int folderFd, const QByteArray& relative) {
    // glibc 2.36 has no wrapper for openat2, so it is called through syscall.
    struct open_how how {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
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

UniqueFd openFolderWithoutLinks(const QString& absolutePath) {
    if (!absolutePath.startsWith(u'/')) {
        PosixError::throwCode(EINVAL);
    }
    return openFolderWithoutLinksAt(AT_FDCWD, absolutePath.toUtf8());
}

}  // namespace brimvale
