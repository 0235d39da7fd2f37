#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// The status of one file-system object as statx(2) reports it, never following a final symbolic
// link. Birth time is zero where the file system does not record it (then an identity rests on
// device and inode alone, which is what such a file system can offer).
struct FileStatus {
    std::int32_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;  // type and permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 0;
    std::int64_t size = 0;
    std::uint64_t blocks = 0;  // allocated 512-byte blocks
    // The mount the object was reached through: a bind mount of a folder of the same file system
    // shares its device but not its mount.
    std::uint64_t mountId = 0;
    FileTime modified;
    FileTime changed;
    FileTime born;

    bool isDirectory() const;
    bool isRegular() const;
    bool isSymbolicLink() const;

    // Device, inode, size, mode, owner, group, modification and status-change time.
    bool sameAs(const FileStatus& other) const;
    // The same without the status-change time: the content and its settings are what was seen.
    bool sameVersionAs(const FileStatus& other) const;
    // "<device>.<inode>.<birth seconds>.<birth nanoseconds>": stays with an object across renames
    // and differs for a new object under the same name.
    QString identity() const;
};

// Throw PosixError on failure.
FileStatus statusOfPath(const QString& path);
FileStatus statusAt(int directoryFd, const QString& name);
FileStatus statusOfDescriptor(int fd);
// A name as the file system holds it, bytes that need not be UTF-8.
FileStatus statusAtName(int directoryFd, const QByteArray& name);

// The status, or none when nothing is at the path (ENOENT, ENOTDIR); other failures throw.
std::optional<FileStatus> statusIfPresent(const QString& path);

}  // namespace brimvale
