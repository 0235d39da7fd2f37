/*
 * Wraps renameat2 so that the flag alone decides between refusing a taken target and swapping two
 * objects. The kernel checks and renames in one step, leaving no gap in which another process
 * could create the target.
 */
#include "platform/files/exclusive_rename.h"

#include "core/path_bytes.h"
#include "platform/files/posix_error.h"

#include <cstdio>

#include <fcntl.h>

namespace brimvale {

namespace {

void renameWithFlags(int fromDirectory, const QString& from, int toDirectory, const QString& to, unsigned flags) {
    if (::renameat2(fromDirectory, pathToBytes(from).constData(), toDirectory, pathToBytes(to).constData(),
                    flags) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace

void renameExclusiveAt(int fromDirectory, const QString& from, int toDirectory, const QString& to) {
    renameWithFlags(fromDirectory, from, toDirectory, to, RENAME_NOREPLACE);
}

void exchangeAt(int fromDirectory, const QString& from, int toDirectory, const QString& to) {
    renameWithFlags(fromDirectory, from, toDirectory, to, RENAME_EXCHANGE);
}

// AT_FDCWD resolves relative paths against the working directory; absolute ones ignore it.
void renameExclusive(const QString& fromPath, const QString& toPath) {
    renameWithFlags(AT_FDCWD, fromPath, AT_FDCWD, toPath, RENAME_NOREPLACE);
}

}  // namespace brimvale
