/*
 * Lists, reads and copies extended attributes, asking for a size first and then for the data. An
 * attribute can change between the two calls: list and read report that through `changed`, while
 * the name listing used by copy starts again.
 */
#include "platform/files/extended_attributes.h"

#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"

#include <QList>

#include <cerrno>

#include <sys/xattr.h>

namespace brimvale {

namespace {

// These two hold the POSIX access lists, which AccessList copies by itself.
bool isAccessListAttribute(const QByteArray& name) {
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

// The kernel ends each name with a null byte, so "user.a\0user.b\0" splits into three pieces, the
// last one empty.
std::vector<QByteArray> splitNames(const QByteArray& buffer) {
    std::vector<QByteArray> names;
    for (const QByteArray& piece : buffer.split('\0')) {
        if (!piece.isEmpty()) {
            names.push_back(piece);
        }
    }
    return names;
}

// flistxattr of an open file; throws PosixError, ENOTSUP included.
QByteArray namesOfDescriptor(int fd) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            PosixError::throwErrno();
        }
        QByteArray buffer(size, '\0');
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.truncate(got);
            return buffer;
        }
        // ERANGE means the names outgrew the buffer since the size was asked for, so both calls
        // are repeated.
        if (errno != ERANGE) {
            PosixError::throwErrno();
        }
    }
}

}  // namespace

ExtendedAttributes::Names ExtendedAttributes::list(const ObjectHandle& object) {
    const QByteArray path = object.procPath();
    Names result;
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    if (size < 0) {
        if (errno == ENOTSUP) {
            result.supported = false;
            return result;
        }
        PosixError::throwErrno();
    }
    QByteArray buffer(size, '\0');
    // A size of 0 would make the call ask for the length again instead of fetching, so an empty
    // list skips it.
    const ssize_t got = size == 0 ? 0 : ::listxattr(path.constData(), buffer.data(), buffer.size());
    if (got < 0 || got > size) {
        result.changed = true;
        return result;
    }
    buffer.truncate(got);
    for (const QByteArray& name : splitNames(buffer)) {
        result.names.push_back(QString::fromUtf8(name));
    }
    return result;
}

ExtendedAttributes::Value ExtendedAttributes::read(const ObjectHandle& object, const QString& name) {
    const QByteArray path = object.procPath();
    const QByteArray key = name.toUtf8();
    Value result;
    const ssize_t size = ::getxattr(path.constData(), key.constData(), nullptr, 0);
    if (size < 0) {
        PosixError::throwErrno();
    }
    result.bytes = QByteArray(size, '\0');
    const ssize_t got = size == 0 ? 0 : ::getxattr(path.constData(), key.constData(), result.bytes.data(), size);
    // A failed second call or a shorter value counts as changed; `bytes` then still has the length
    // first reported, so check the flag before using it.
    if (got != size) {
        result.changed = true;
    }
    return result;
}

void ExtendedAttributes::copy(int fromFd, int toFd) {
    QByteArray names;
    try {
        names = namesOfDescriptor(fromFd);
    } catch (const PosixError& error) {
        // A source that supports no attributes has nothing to copy.
        if (error.code() == ENOTSUP) {
            return;
        }
        throw;
    }
    for (const QByteArray& name : splitNames(names)) {
        if (isAccessListAttribute(name)) {
            continue;
        }
        const ssize_t size = ::fgetxattr(fromFd, name.constData(), nullptr, 0);
        if (size < 0) {
            PosixError::throwErrno();
        }
        QByteArray value(size, '\0');
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fromFd, name.constData(), value.data(), value.size());
        if (got < 0) {
            PosixError::throwErrno();
        }
        // The value may have shrunk since its size was read; only the bytes received are passed
        // on.
        value.truncate(got);
        // Flags 0 create the attribute or replace one of the same name; other attributes of the
        // target stay.
        if (::fsetxattr(toFd, name.constData(), value.constData(), value.size(), 0) != 0) {
            PosixError::throwErrno();
        }
    }
}

}  // namespace brimvale
