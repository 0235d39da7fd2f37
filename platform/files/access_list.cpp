/*
 * Converts between libacl's lists and one text, reaching an object by the path its handle gives.
 * Reading appends the access entries, then a folder's default entries; writing sorts the lines
 * back into those two groups and sets each list. Failures become PosixError, except where missing
 * list support means there is nothing to read or remove.
 */
#include "platform/files/access_list.h"

#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"

#include <QStringList>

#include <cerrno>
#include <memory>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

namespace brimvale {

namespace {

// libacl releases both lists and the texts made from them with acl_free, so one deleter serves
// both pointer types.
struct AclFree {
    void operator()(void* pointer) const { acl_free(pointer); }
};
using AclPtr = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;
using AclTextPtr = std::unique_ptr<char, AclFree>;

bool noListsHere(int code) {
    return code == ENOTSUP || code == ENOSYS;
}

// The list of `type`, or null when the file system has none.
AclPtr getList(const QByteArray& path, acl_type_t type) {
    acl_t list = acl_get_file(path.constData(), type);
    if (list == nullptr) {
        if (noListsHere(errno)) {
            return nullptr;
        }
        PosixError::throwErrno();
    }
    return AclPtr(list);
}

// Puts `prefix` before each entry. The separator stands only between entries, so the last newline
// is added here; without it the first default line would run into the last access line.
QString listText(acl_t list, const char* prefix) {
    AclTextPtr text(acl_to_any_text(list, prefix, '\n', 0));
    if (!text) {
        PosixError::throwErrno();
    }
    return QString::fromUtf8(text.get()) + QLatin1Char('\n');
}

AclPtr listFromLines(const QStringList& lines) {
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    acl_t list = acl_from_text(text.constData());
    if (list == nullptr) {
        PosixError::throwErrno();
    }
    return AclPtr(list);
}

}  // namespace

QString AccessList::read(const ObjectHandle& object) {
    const QByteArray path = object.procPath();
    QString text;
    if (const AclPtr access = getList(path, ACL_TYPE_ACCESS)) {
        mode_t equivalentMode = 0;
        // 1 means that the list has entries the mode bits cannot express.
        if (acl_equiv_mode(access.get(), &equivalentMode) == 1) {
            text += listText(access.get(), nullptr);
        }
    }
    if (object.status().isDirectory()) {
        // A folder without a default list yields an empty list, not null, hence the count.
        if (const AclPtr defaults = getList(path, ACL_TYPE_DEFAULT); defaults && acl_entries(defaults.get()) > 0) {
            text += listText(defaults.get(), "default:");
        }
    }
    return text;
}

void AccessList::write(const ObjectHandle& object, const QString& text) {
    const QByteArray path = object.procPath();
    QStringList accessLines;
    QStringList defaultLines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("default:"))) {
            // Drops the eight characters of the prefix: "default:user::rwx" becomes "user::rwx".
            defaultLines << line.mid(8);
        } else {
            accessLines << line;
        }
    }
    const FileStatus status = object.status();
    // Without access lines the list is built from the permission bits, which drops named entries:
    // 0640 gives user::rw-, group::r-- and other::---.
    const AclPtr access = accessLines.isEmpty() ? AclPtr(acl_from_mode(status.mode & 0777)) : listFromLines(accessLines);
    if (!access) {
        PosixError::throwErrno();
    }
    if (acl_set_file(path.constData(), ACL_TYPE_ACCESS, access.get()) != 0) {
        // Missing list support is fine when there was only something to remove, but an error when
        // entries were asked for.
        if (!(accessLines.isEmpty() && noListsHere(errno))) {
            PosixError::throwErrno();
        }
    }
    if (!status.isDirectory()) {
        if (!defaultLines.isEmpty()) {
            PosixError::throwCode(EINVAL);
        }
        return;
    }
    if (defaultLines.isEmpty()) {
        if (acl_delete_def_file(path.constData()) != 0 && !noListsHere(errno)) {
            PosixError::throwErrno();
        }
        return;
    }
    const AclPtr defaults = listFromLines(defaultLines);
    if (acl_set_file(path.constData(), ACL_TYPE_DEFAULT, defaults.get()) != 0) {
        PosixError::throwErrno();
    }
}

void AccessList::copy(int fromFd, int toFd) {
    acl_t raw = acl_get_fd(fromFd);
    if (raw == nullptr) {
        if (noListsHere(errno)) {
            return;
        }
        PosixError::throwErrno();
    }
    const AclPtr list(raw);
    mode_t equivalentMode = 0;
    // The mode bits say it all here, so the target keeps its own list and mode.
    if (acl_equiv_mode(list.get(), &equivalentMode) != 1) {
        return;
    }
    if (acl_set_fd(toFd, list.get()) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace brimvale
