#pragma once

#include "platform/files/file_coordinator.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace brimvale {

// Runs `writer` with the path the coordinator hands over, as one coordinated write of `path`.
// The writer's exceptions pass out; a block the coordinator never ran throws FileError
// (`The file "<path>" could not be saved.`).
void coordinatedWrite(const QString& path, const std::function<void(const QString&)>& writer,
                      FileCoordinator& coordinator = FileCoordinator::shared());

// Writes `bytes` to `path` so that the file there is never seen half-written. `check` runs first
// with the path: its exceptions pass out and `false` writes nothing. With no file at the path the
// bytes are written atomically. Otherwise they go to a new file in the same folder, which takes the
// old file's owner, mode, access list and extended attributes and the modification time of now,
// and trades places with the old file in one step (renameat2 RENAME_EXCHANGE); the old content is
// then removed. Throws FileError or PosixError; on a failure before the exchange the old file is
// untouched and the new one removed.
void writePreservingMetadata(const QByteArray& bytes, const QString& path,
                             const std::function<bool(const QString&)>& check);

}  // namespace brimvale
