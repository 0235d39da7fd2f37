#pragma once

#include "core/file_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace brimvale {

// Writes a file so that readers, and the file after a crash, see either the old content or the
// new one, never a mix. The data goes to a temporary file in the same folder (".<name>.tmp-<random>",
// created O_EXCL with `mode` minus the process umask), is fsynced, renamed over the file, and the
// folder is fsynced so the rename itself survives a crash. On any failure before the rename the
// temporary is removed, the old file is untouched and FileError is thrown:
//   The file "<path>" could not be written (<reason>).
// If only the final fsync of the folder fails, the new content is already in place and the error
// says so: `The folder of the file "<path>" could not be synced (<reason>).` A symbolic link at `path` is
// replaced by the file, not followed. Safe to call from any thread; two writers of one path
// race, and one of the two contents wins whole. The folder must exist (see ensureFolder).
class AtomicFile {
public:
    static constexpr mode_t kOwnerOnly = 0600;
    static constexpr mode_t kShared = 0644;

    static void write(const QString& path, QByteArrayView data, mode_t mode = kShared);
};

// Moves a store file that cannot be read out of the way, so that it can be looked at later and a
// fresh store written in its place never touches it: "<folder>/<stem>.<suffix>" becomes
// "<folder>/<stem>.corrupt-<id>.<suffix>" ("queue.json" becomes "queue.corrupt-<id>.json", a name
// without a suffix just gains ".corrupt-<id>"), where <id> is the first `idCharacters` (1 to 36)
// of a new random UUID in upper case. The copy stays in the same folder, keeps the file's bytes and
// mode, and the rename is synced. Never overwrites and never deletes. Returns the new path. Throws
// FileError:
//   The damaged file "<path>" could not be moved aside (<reason>).
QString setAsideDamaged(const QString& path, qsizetype idCharacters = 36);
// Whether `fileName` is a name setAsideDamaged gives, so that a store listing its folder never
// takes a set-aside copy for one of its own files.
bool isSetAsideCopy(const QString& fileName);

// The whole content of a file, or nullopt when there is no file at `path`. Throws FileError:
//   The file "<path>" could not be read (<reason>).
//   The file "<path>" is larger than <maxBytes> bytes.
//   The file "<path>" is not a regular file.
std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes);

}  // namespace brimvale
