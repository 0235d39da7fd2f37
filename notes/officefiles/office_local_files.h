#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale {

class FileCoordinator;

// The document files of one kind (one extension) in one folder, as the office and canvas tools,
// the capture history and the utilities keep them. Every change is guarded by the version the
// caller read: "stat:<device>:<inode>:<size>:<mtime s>:<mtime ns>:<ctime s>:<ctime ns>" (the
// listing version), "sha256:<hex>" (the content version) or both joined by ":". A version that
// holds "sha256:" is checked against the content. Nothing is kept between calls; any thread.
class OfficeLocalFiles {
public:
    using Entry = std::map<QString, QString>;

    static constexpr qint64 kMaxBytes = 268435456;
    static constexpr qint64 kChunk = 1048576;

    struct Metadata {
        qint64 size = 0;
        QDateTime modified;
        QString identity;
        QString listingVersion;

        // Throws CanvasStoreError::invalidRequest for anything but a regular file.
        static Metadata fromStatus(const struct stat& status);
        // lstat(2) of the path; throws PosixError.
        static Metadata read(const QString& path);
    };

    struct ReadResult {
        Metadata metadata;
        QString contentVersion;
        QByteArray data;
    };

    OfficeLocalFiles(QString directory, QString ext);

    const QString& directory() const { return directory_; }
    const QString& ext() const { return ext_; }
    // Orders this value's replacing, moving and removing writes; the process's own by default.
    void setCoordinator(FileCoordinator* coordinator) { coordinator_ = coordinator; }
    // Decides for tests whether the listing version alone identifies a version, whatever the
    // file system says.
    void setListingVersionSuffices(std::optional<bool> value) { listingVersionSuffices_ = value; }
    // Runs before each chunk of a read; tests change the file with it.
    std::function<void()> willReadChunk;

    static QString contentVersion(const QByteArray& bytes);

    // Throws CanvasStoreError::invalidRequest for a hidden, "~$" or other-kind name, or one
    // holding "/", "\" or NUL.
    QString fileURL(const QString& name) const;
    std::vector<Entry> list() const;
    ReadResult read(const QString& path, bool includeData) const;
    QString version(const QString& path) const;
    // The file's revision as the capture history compares it: the same text as version().
    QString revision(const QString& path) const { return version(path); }
    // Throws the changed-on-disk error when the file no longer matches.
    void verify(const QString& path, const QString& expectedVersion) const;
    std::pair<Metadata, QString> verifyContent(const QString& path, const QString& expectedVersion) const;
    // No version: creates the file, never replacing one ({"collision": "true"} when the name is
    // taken). With one: replaces the file atomically while it still holds that version.
    Entry write(const QByteArray& bytes, const QString& target, const std::optional<QString>& expectedVersion) const;
    Entry rename(const QString& name, const QString& newName, const QString& expectedVersion) const;
    void remove(const QString& path, const QString& expectedVersion, const std::function<void(const QString&)>& removal) const;
    bool contains(const QString& path) const;
    // Removes what saves that were stopped (the process killed, the disk full) left in the
    // folder: staging folders holding only a staged copy, and reservations of first saves.
    // Staging folders that keep recovery copies stay. Call only while no save into the folder
    // runs. Returns how many were removed.
    int removeSaveLeftovers() const;
    // Whether the listing version alone is trusted on this folder's file system (ext4, XFS,
    // Btrfs, tmpfs); elsewhere versions carry the content digest too.
    bool listingVersionSuffices() const;

private:
    struct Exchanged {
        QString displaced;
        bool confirmed = false;
    };

    Entry replace(const QByteArray& bytes, const QString& target, const QString& expectedVersion) const;
    void swapIn(const QString& staged, const QString& target, const QString& oldVersion, const QString& newVersion) const;
    Exchanged exchange(const QString& source, const QString& target, const QString& expectedVersion,
                       const QString& backup) const;
    bool holds(const QString& path, const QString& identity, const QString& version) const;
    FileCoordinator& coordinator() const;

    QString directory_;
    QString ext_;
    FileCoordinator* coordinator_ = nullptr;
    std::optional<bool> listingVersionSuffices_;
};

}  // namespace brimvale
