#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brimvale {

// Writes `bytes` to `destination` (made when missing), gives it the settings of `source` (owner
// where the process may, mode, access list, extended attributes, unlocking inode flags) and then
// `modified` as its modification time, and syncs it to disk. Throws PosixError; a missing source
// fails with ENOENT after the bytes were written.
void writeCopyingMetadata(const QByteArray& bytes, const QString& destination, const QString& source,
                          const QDateTime& modified);

}  // namespace brimvale
