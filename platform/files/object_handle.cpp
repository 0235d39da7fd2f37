/*
 * Pins a file system object with an O_PATH descriptor and reaches it again through /proc/self/fd.
 */
#include "platform/files/object_handle.h"

#include "platform/files/posix_error.h"

#include <cerrno>

#include <fcntl.h>

namespace brimvale {

ObjectHandle ObjectHandle::open(const QString& path) {
    const int fd = ::open(path.toUtf8().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    ObjectHandle handle{UniqueFd(fd)};
    // O_PATH with O_NOFOLLOW opens a final link itself instead of failing, so links are turned
    // away here.
    if (handle.status().isSymbolicLink()) {
        PosixError::throwCode(ELOOP);
    }
    return handle;
}

QByteArray ObjectHandle::procPath() const {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd_.get());
}

FileStatus ObjectHandle::status() const {
    return statusOfDescriptor(fd_.get());
}

UniqueFd ObjectHandle::reopenForReading() const {
    // An O_PATH descriptor cannot be read from, hence the second open. O_NONBLOCK keeps a FIFO
    // without a writer from blocking it.
    const int fd = ::open(procPath().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    return UniqueFd(fd);
}

}  // namespace brimvale
