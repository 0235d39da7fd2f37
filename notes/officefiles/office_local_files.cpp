/*
 * Lists, reads, checks, renames and removes the documents of one folder that have one extension.
 * Versions tie these together: a listing version is made from file status, a content version from
 * a SHA-256 digest, and a caller hands one back to prove that it still knows the current file.
 * Changes run inside the file coordinator, with the version check and the change in the same
 * block. Where file status alone is not enough to show every change, listings also carry the
 * digest, at the cost of reading each file.
 */
#include "notes/officefiles/office_local_files.h"

#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_file_error.h"
#include "platform/crypto/sha256.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/file_coordinator.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace brimvale {

namespace {

QString modifiedText(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// Looks anywhere in the text, since the combined form has the digest after the listing version.
bool isContentCheck(const QString& version) {
    return version.contains(QLatin1String("sha256:"));
}

}  // namespace

// Folders, symbolic links and devices are refused here, so every caller deals with regular files
// only.
OfficeLocalFiles::Metadata OfficeLocalFiles::Metadata::fromStatus(const struct stat& status) {
    if ((status.st_mode & S_IFMT) != S_IFREG) {
        throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
    }
    Metadata metadata;
    metadata.size = status.st_size;
    // Nanoseconds are cut to whole milliseconds: 12 s and 345678901 ns become 12345 ms.
    metadata.modified = QDateTime::fromMSecsSinceEpoch(
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, QTimeZone::utc());
    metadata.identity = QStringLiteral("%1:%2")
                            .arg(static_cast<qint32>(status.st_dev))
                            .arg(static_cast<quint64>(status.st_ino));
    // For device 2049, inode 77, 10 bytes, modified at 5 s and changed at 6 s this gives
    // "stat:2049:77:10:5:0:6:0". The change time shows an edit even when the size and modification
    // time were put back.
    metadata.listingVersion = QStringLiteral("stat:%1:%2:%3:%4:%5:%6")
                                  .arg(metadata.identity)
                                  .arg(static_cast<qint64>(status.st_size))
                                  .arg(static_cast<qint64>(status.st_mtim.tv_sec))
                                  .arg(static_cast<qint64>(status.st_mtim.tv_nsec))
                                  .arg(static_cast<qint64>(status.st_ctim.tv_sec))
                                  .arg(static_cast<qint64>(status.st_ctim.tv_nsec));
    return metadata;
}

OfficeLocalFiles::Metadata OfficeLocalFiles::Metadata::read(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        PosixError::throwErrno();
    }
    return fromStatus(status);
}

OfficeLocalFiles::OfficeLocalFiles(QString directory, QString ext)
    : directory_(std::move(directory)), ext_(std::move(ext)) {}

FileCoordinator& OfficeLocalFiles::coordinator() const {
    return coordinator_ != nullptr ? *coordinator_ : FileCoordinator::shared();
}

QString OfficeLocalFiles::contentVersion(const QByteArray& bytes) {
    return QStringLiteral("sha256:") + Sha256::hexDigest(bytes);
}

// Accepts a bare file name only, so the path is always a direct child of the folder; whether the
// file exists is not checked. The suffix is lowered before comparing, so ext_ must be lower case:
// with "xlsx", "Plan.XLSX" passes.
QString OfficeLocalFiles::fileURL(const QString& name) const {
    const bool refused = name.isEmpty() || name.startsWith(QLatin1Char('.')) ||
                         name.startsWith(QLatin1String("~$")) || name.contains(QLatin1Char('/')) ||
                         name.contains(QLatin1Char('\\')) || name.contains(QChar(u'\0')) ||
                         QFileInfo(name).suffix().toLower() != ext_;
    if (refused) {
        throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
    }
    return QDir(directory_).filePath(name);
}

// A preset value wins over the look at the file system. When statfs fails the answer is no, which
// costs time but leads to checks by content.
bool OfficeLocalFiles::listingVersionSuffices() const {
    if (listingVersionSuffices_) {
        return *listingVersionSuffices_;
    }
    struct statfs volume {};
    if (::statfs(QFile::encodeName(directory_).constData(), &volume) != 0) {
        return false;
    }
    // The file systems whose inode change time moves with every change of a file.
    switch (static_cast<unsigned long>(volume.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Hashes the file in chunks, and keeps the bytes only on request; the size limit applies only
// then. It throws if the file changed while being read.
OfficeLocalFiles::ReadResult OfficeLocalFiles::read(const QString& path, bool includeData) const {
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
        PosixError::throwErrno();
    }
    struct stat status {};
    // Status comes from the open descriptor, so it describes the very file being read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0) {
        PosixError::throwErrno();
    }
    ReadResult result;
    result.metadata = Metadata::fromStatus(status);
    if (includeData) {
        if (result.metadata.size > kMaxBytes) {
            throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
        }
        result.data.reserve(result.metadata.size);
    }
    Sha256 hasher;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (willReadChunk) {
            willReadChunk();
        }
        const ssize_t got = ::read(fd.get(), chunk.data(), static_cast<size_t>(kChunk));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        if (got == 0) {
            break;
        }
        total += got;
        const QByteArrayView piece(chunk.constData(), got);
        hasher.update(piece);
        if (includeData) {
            result.data.append(piece);
            // The size was checked before reading, but the file may grow, so the limit is checked
            // again as bytes arrive.
            if (total > kMaxBytes) {
                throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
            }
        }
    }
    // A file of 100 bytes that yields 120 has grown while being read. The second look at the path
    // also finds a rewrite of the same length, or another file put in its place.
    if (total != result.metadata.size ||
        Metadata::read(path).listingVersion != result.metadata.listingVersion) {
        throw OfficeFileError::changedOnDisk();
    }
    result.contentVersion = QStringLiteral("sha256:") + QString::fromLatin1(hasher.finalize().toHex());
    return result;
}

QString OfficeLocalFiles::version(const QString& path) const {
    if (listingVersionSuffices()) {
        return Metadata::read(path).listingVersion;
    }
    const ReadResult read = this->read(path, false);
    return read.metadata.listingVersion + QLatin1Char(':') + read.contentVersion;
}

// A version with a digest needs the whole file read; a plain listing version is compared with file
// status alone.
void OfficeLocalFiles::verify(const QString& path, const QString& expectedVersion) const {
    if (isContentCheck(expectedVersion)) {
        verifyContent(path, expectedVersion);
        return;
    }
    if (Metadata::read(path).listingVersion != expectedVersion) {
        throw OfficeFileError::changedOnDisk();
    }
}

// Accepts a content version, a listing version or both joined by a colon. It always reads the
// file, because replace and rename need the content version it returns.
std::pair<OfficeLocalFiles::Metadata, QString> OfficeLocalFiles::verifyContent(
    const QString& path, const QString& expectedVersion) const {
    const ReadResult read = this->read(path, false);
    const QString& listing = read.metadata.listingVersion;
    if (expectedVersion != read.contentVersion && expectedVersion != listing &&
        expectedVersion != listing + QLatin1Char(':') + read.contentVersion) {
        throw OfficeFileError::changedOnDisk();
    }
    return {read.metadata, read.contentVersion};
}

std::vector<OfficeLocalFiles::Entry> OfficeLocalFiles::list() const {
    QDir folder(directory_);
    if (!folder.exists()) {
        throw PosixError(ENOENT);
    }
    const bool fast = listingVersionSuffices();
    std::vector<Entry> entries;
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1String("~$")) ||
            QFileInfo(name).suffix().toLower() != ext_) {
            continue;
        }
        const QString path = folder.filePath(name);
        Metadata metadata;
        try {
            metadata = Metadata::read(path);
        } catch (const Error&) {
            // An entry that vanished since the folder was read, or that is no regular file, is
            // left out without failing the list.
            continue;
        }
        Entry entry{{QStringLiteral("name"), name}};
        if (fast) {
            entry[QStringLiteral("modified")] = modifiedText(metadata.modified);
            entry[QStringLiteral("version")] = metadata.listingVersion;
        } else {
            try {
                const ReadResult read = this->read(path, false);
                entry[QStringLiteral("modified")] = modifiedText(read.metadata.modified);
                entry[QStringLiteral("version")] =
                    read.metadata.listingVersion + QLatin1Char(':') + read.contentVersion;
            } catch (const Error&) {
                // A file that cannot be read through still appears, with its time but without a
                // version.
                entry[QStringLiteral("modified")] = modifiedText(metadata.modified);
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

OfficeLocalFiles::Entry OfficeLocalFiles::rename(const QString& name, const QString& newName,
                                                 const QString& expectedVersion) const {
    const QString from = fileURL(name);
    // Both names are checked before coordination starts, so a bad new name fails before the file
    // is touched.
    const QString to = fileURL(newName);
    std::optional<Entry> result;
    const bool ran = coordinator().coordinate(from, true, [&](const QString& current) {
        const auto [metadata, content] = verifyContent(current, expectedVersion);
        try {
            renameExclusive(current, to);
        } catch (const PosixError& error) {
            if (error.code() == EEXIST) {
                result = Entry{{QStringLiteral("collision"), QStringLiteral("true")}};
                return;
            }
            throw;
        }
        result = Entry{{QStringLiteral("name"), newName},
                       {QStringLiteral("modified"), modifiedText(metadata.modified)},
                       {QStringLiteral("version"), content}};
    });
    // No result means the block did not finish; a collision does set one and is returned normally.
    if (!ran || !result) {
        throw OfficeFileError::notWritten();
    }
    return *result;
}

void OfficeLocalFiles::remove(const QString& path, const QString& expectedVersion,
                              const std::function<void(const QString&)>& removal) const {
    const bool ran = coordinator().coordinate(path, true, [&](const QString& current) {
        // The check and the removal share one coordinated block, and both use the path the
        // coordinator passes in.
        verify(current, expectedVersion);
        removal(current);
    });
    if (!ran) {
        throw OfficeFileError::notWritten();
    }
}

// True for an existing regular file with an acceptable name whose parent is this folder. Errors
// give false.
bool OfficeLocalFiles::contains(const QString& path) const {
    const QFileInfo info(path);
    try {
        fileURL(info.fileName());
        Metadata::read(path);
    } catch (const Error&) {
        return false;
    }
    struct stat folder {};
    struct stat parent {};
    if (::stat(QFile::encodeName(directory_).constData(), &folder) != 0 ||
        ::stat(QFile::encodeName(info.path()).constData(), &parent) != 0) {
        return false;
    }
    // Comparing device and inode accepts another spelling of the folder's path, or a link to it.
    // Where inode numbers are zero, resolved paths are compared instead; an empty one means the
    // file was not found and must not count as a match.
    if (folder.st_ino != 0 && parent.st_ino != 0) {
        return folder.st_dev == parent.st_dev && folder.st_ino == parent.st_ino;
    }
    const QString mine = QFileInfo(QDir(directory_).filePath(info.fileName())).canonicalFilePath();
    return !mine.isEmpty() && mine == info.canonicalFilePath();
}

}  // namespace brimvale
