#pragma once

#include "core/cancellation_token.h"
#include "platform/files/file_status.h"

#include <QByteArray>

#include <functional>

namespace brimvale {

// One entry met by a tree walk. `path` is for reporting and recording only: the walk itself
// opens and examines every entry relative to its parent folder's descriptor, so a tree deeper
// than PATH_MAX is walked to its bottom.
struct TreeWalkEntry {
    enum class Kind { file, directory, symbolicLink, other, error };

    Kind kind = Kind::other;
    const QByteArray* path = nullptr;
    QByteArray name;
    FileStatus status;  // not set for `error`
    int error = 0;      // the errno of an entry that could not be examined or opened
};

// Walks a tree in pre-order without following symbolic links; the root is offered too. The
// visitor answers, for a directory, whether to go into it. A folder that cannot be opened is
// reported as an error entry after its directory entry. Returns 0, or the errno of a failed
// listing (reported at the end, as the walk goes on with what it has). Throws CancellationError
// when the token is cancelled (checked after each entry).
int walkTree(const QByteArray& rootPath, const CancellationToken& cancel,
             const std::function<bool(const TreeWalkEntry&)>& visit);

}  // namespace brimvale
