#pragma once

// Small file-system steps of the resumable batch transfer, on paths that are never followed
// through a final link. Failures of the system are FileError.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include <sys/types.h>

namespace brimvale::batchfs {

struct ItemStatus {
    bool link = false;
    bool directory = false;
    bool regular = false;
    std::int64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// lstat of the item; none when nothing is there, FileError for any other failure.
std::optional<ItemStatus> statusIfExists(const QString& path);
// lstat of the item; FileError when it cannot be looked at (a missing item included).
ItemStatus status(const QString& path);
bool exists(const QString& path);
// The names in a folder, hidden ones included, "." and ".." left out.
QStringList childNames(const QString& folder);
// Whether names in this folder compare without regard to letter case (FAT, exFAT, NTFS and the
// like, read from statfs).
bool isCaseInsensitiveVolume(const QString& folder);
// The same for a folder held open (`folder` names it in messages).
bool isCaseInsensitiveVolume(int folderFd, const QString& folder);
// Removes an item and everything below it, never following links; failures are ignored unless
// `strict`, which throws the first.
void removeTree(const QString& path, bool strict = false);
// mkdir without parents; FileError on failure (an existing item included).
void makeFolder(const QString& path);
// Sets the length of an open file.
void truncateTo(int fd, const QString& path, std::int64_t length);
// Writes all bytes at the file's position.
void writeAll(int fd, const QString& path, const char* data, std::int64_t size);

}  // namespace brimvale::batchfs
