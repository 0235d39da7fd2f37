#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include <sys/stat.h>

namespace brimvale {

// An owned open descriptor through which all archive file access goes: everything is opened
// relative to folders already open and never through a symbolic link, so a path cannot be
// redirected between the test and the use. Copies share the descriptor, which closes when the
// last copy goes. Every throwing operation throws ArchiveFailure::fromErrno of the failing call
// unless it says otherwise. One thread at a time.
class ArchiveFD {
public:
    // Takes ownership of an open descriptor; the default one holds none.
    explicit ArchiveFD(int fd);
    ArchiveFD() : ArchiveFD(-1) {}

    // Opens an absolute or working-folder-relative path; the last component must not be a link.
    static ArchiveFD openPath(const QString& path, bool directory);

    int value() const { return owned_->fd; }

    // Opens the components one after another relative to this folder; all but the last in
    // folder mode. An empty list returns this same descriptor.
    ArchiveFD open(const QStringList& components, bool directory) const;
    struct stat status() const;
    // The names inside this folder, in the order the folder gives them; a name that is not
    // UTF-8 throws unsafePath "Invalid UTF-8".
    QStringList entryNames() const;
    // Creates the missing folders (mode 0700) and returns the last one.
    ArchiveFD makeDirectories(const QStringList& components) const;
    // A new regular file, mode 0600, that must not exist yet.
    ArchiveFD createFile(const QString& name) const;
    int64_t availableBytes() const;
    // Linux reports no volume capability for renaming without replacing; the publishing rename
    // itself turns an unsupported request into unsupportedDestination.
    void requireExclusiveRename() const;
    // INT64_MIN (no recorded time) leaves the times alone; the access time is kept.
    void setModificationTime(int64_t seconds) const;
    void setPermissions(mode_t mode) const;
    bool isSameFile(const ArchiveFD& other) const noexcept;
    // Deletes what it can inside this folder, never following links; never throws.
    void removeContents() const noexcept;
    QByteArray read(qint64 count, qint64 offset) const;

    // The calculation behind availableBytes(), kept apart so its overflow handling can be tested.
    static int64_t availableBytes(uint64_t blocksAvailable, uint64_t blockSize);

private:
    struct Owned {
        explicit Owned(int value) : fd(value) {}
        ~Owned();
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
        int fd;
    };
    std::shared_ptr<Owned> owned_;
};

// Open flags shared by the archive code.
int archiveDirectoryMode();
int archiveItemMode();

}  // namespace brimvale
