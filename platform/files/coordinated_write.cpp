#include "platform/files/coordinated_write.h"

#include "core/file_error.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

namespace brimvale {

namespace {

// The item's descriptor holding the write lock, or none where the item cannot carry one: it does
// not exist yet, is a folder, a link or not writable by us. Those writes keep the in-process order.
UniqueFd lockItem(const QString& path) {
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        switch (errno) {
            case ENOENT:
            case EISDIR:
            case ELOOP:
            case EACCES:
            case EPERM:
            case EROFS:
            case ETXTBSY:
            case ENXIO:
                return {};
            default:
                PosixError::throwErrno();
        }
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd.get(), F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) {
            PosixError::throwErrno();
        }
    }
    return fd;
}

}  // namespace

namespace detail {

bool runCoordinatedWrite(FileCoordinator& coordinator, const QString& path,
                         const std::function<void(const QString&)>& accessor) {
    std::exception_ptr coordinationFailure;
    const bool ran = coordinator.coordinate(path, true, [&](const QString& handed) {
        UniqueFd lock;
        try {
            lock = lockItem(handed);
        } catch (...) {
            coordinationFailure = std::current_exception();
            return;
        }
        accessor(handed);
    });
    if (coordinationFailure) {
        std::rethrow_exception(coordinationFailure);
    }
    return ran;
}

void throwUnknownWriteFailure(const QString& path) {
    throw FileError(QStringLiteral("The file \"%1\" could not be written.").arg(path), path);
}

}  // namespace detail

}  // namespace brimvale
