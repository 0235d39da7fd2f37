/*
 * Moves a file or folder into a freedesktop.org Trash by renaming it on its own volume. The item's
 * device number picks the Trash folder: the user's own if it is on the same device, else one at
 * the top of the item's volume. The move then reserves a free name by creating the record file
 * exclusively, writes the original path and date into it, and renames the item to the matching
 * name. If the name is taken at either step, the next number is tried.
 */
#include "platform/files/freedesktop_trash.h"

#include "core/path_bytes.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// The Trash chosen for one item. On other volumes `pathsRelativeTo` is the volume's top folder, so
// the records stay valid when the volume is mounted elsewhere.
struct TrashFolder {
    QString path;
    QString pathsRelativeTo;  // empty: records hold absolute paths
};

// Names keep bytes that are not UTF-8 (core/path_bytes.h).
QByteArray encoded(const QString& path) {
    return pathToBytes(path);
}

struct stat statusOf(const QString& path) {
    struct stat status {};
    if (::lstat(encoded(path).constData(), &status) != 0) {
        PosixError::throwErrno();
    }
    return status;
}

// Makes `path` as a folder of ours (0700) unless it is one already; a link or someone else's folder
// is refused, so nobody can redirect what we trash.
bool ensureOwnFolder(const QString& path) {
    // EEXIST is no failure yet: the lstat below decides whether what is already there will do.
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

QString userDataFolder() {
    const QByteArray configured = qgetenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would name a different folder for each working directory.
    if (!configured.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(configured))) {
        return QFile::decodeName(configured);
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// The top folder of the volume that holds `folderPath`: the last folder upwards on the same device.
QString volumeTop(const QString& folderPath, dev_t device) {
    QString top = QDir::cleanPath(folderPath);
    // With a volume mounted at /media/disk, "/media/disk/a/b" climbs to "/media/disk/a" and
    // "/media/disk", then stops because /media is on another device. A parent that cannot be read
    // ends the climb too.
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        struct stat status {};
        if (::stat(encoded(parent).constData(), &status) != 0 || status.st_dev != device) {
            break;
        }
        top = parent;
    }
    return top;
}

TrashFolder trashFolderFor(const QString& folderPath, dev_t device) {
    const QString dataFolder = userDataFolder();
    struct stat dataStatus {};
    // The data folder is created if needed, because its device can be compared only once it
    // exists. If that fails, the Trash at the volume's top is used.
    if (QDir().mkpath(dataFolder) && ::stat(encoded(dataFolder).constData(), &dataStatus) == 0 &&
        dataStatus.st_dev == device) {
        const QString home = dataFolder + QStringLiteral("/Trash");
        if (!ensureOwnFolder(home)) {
            PosixError::throwCode(EACCES);
        }
        return {home, {}};
    }
    const QString top = volumeTop(folderPath, device);
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat sharedStatus {};
    // lstat keeps a symbolic link from passing as the shared folder, and the sticky bit keeps
    // users from removing each other's entries. If any condition fails, the per-user folder below
    // is tried.
    if (::lstat(encoded(shared).constData(), &sharedStatus) == 0 && S_ISDIR(sharedStatus.st_mode) &&
        (sharedStatus.st_mode & S_ISVTX) != 0 && ensureOwnFolder(shared + QLatin1Char('/') + uid)) {
        return {shared + QLatin1Char('/') + uid, top};
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (!ensureOwnFolder(own)) {
        // No Trash may be made on this volume; items are never copied across volumes instead.
        PosixError::throwCode(EXDEV);
    }
    return {own, top};
}

// For "/media/disk/a b/c.txt" on a volume with top "/media/disk" the record says Path=a%20b/c.txt.
// Slashes stay unescaped, and the date is local time without an offset.
QByteArray infoText(const QString& originalPath, const TrashFolder& trash, const QDateTime& deletionDate) {
    QString recorded = originalPath;
    if (!trash.pathsRelativeTo.isEmpty()) {
        recorded = QDir(trash.pathsRelativeTo).relativeFilePath(originalPath);
    }
    return QByteArrayLiteral("[Trash Info]\nPath=") + pathToBytes(recorded).toPercentEncoding("/") +
           QByteArrayLiteral("\nDeletionDate=") +
           deletionDate.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + '\n';
}

void writeTrashInfo(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    // write may take fewer bytes than asked or be interrupted by a signal, so it repeats until the
    // whole record is out.
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        written += step;
    }
}

UniqueFd openFolder(const QString& path) {
    UniqueFd fd(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        PosixError::throwErrno();
    }
    return fd;
}

}  // namespace

TrashedItem FreedesktopTrash::moveToTrash(int folder, const QString& folderPath, const QString& name,
                                          const QDateTime& deletionDate) {
    // The name must be one plain entry, because it is looked up in the open folder and also
    // becomes a file name in the Trash.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        PosixError::throwCode(EINVAL);
    }
    struct stat itemStatus {};
    if (::fstatat(folder, encoded(name).constData(), &itemStatus, AT_SYMLINK_NOFOLLOW) != 0) {
        PosixError::throwErrno();
    }
    const TrashFolder trash = trashFolderFor(folderPath, itemStatus.st_dev);
    if (!ensureOwnFolder(trash.path + QStringLiteral("/files")) || !ensureOwnFolder(trash.path + QStringLiteral("/info"))) {
        PosixError::throwCode(EACCES);
    }
    // Held open for the whole move, so that the record, the rename and any clean-up act on the
    // same two folders even if their paths change.
    const UniqueFd files = openFolder(trash.path + QStringLiteral("/files"));
    const UniqueFd info = openFolder(trash.path + QStringLiteral("/info"));
    // The Trash folder can itself be a mount point on another device. Checked before a record is
    // written, since a rename cannot cross devices.
    if (statusOf(trash.path).st_dev != itemStatus.st_dev) {
        PosixError::throwCode(EXDEV);
    }

    const QString originalPath = QDir::cleanPath(folderPath + QLatin1Char('/') + name);
    // Built once for all attempts, as the record does not mention the name used in the Trash.
    const QByteArray record = infoText(originalPath, trash, deletionDate);
    const QFileInfo parts(name);
    // Ends by returning or throwing; only a taken name leads to another round.
    for (int attempt = 1;; ++attempt) {
        QString trashedName = name;
        if (attempt > 1) {
            // "photo.png" becomes "photo.2.png"; hidden and suffix-less names get ".2" at the end.
            const QString suffix = name.startsWith(QLatin1Char('.')) ? QString() : parts.completeSuffix();
            // The number goes before the complete suffix: "archive.tar.gz" becomes
            // "archive.2.tar.gz", while ".bashrc" becomes ".bashrc.2" and "README" becomes
            // "README.2".
            trashedName = suffix.isEmpty() ? name + QLatin1Char('.') + QString::number(attempt)
                                           : parts.baseName() + QLatin1Char('.') + QString::number(attempt) +
                                                 QLatin1Char('.') + suffix;
        }
        const QString infoName = trashedName + QStringLiteral(".trashinfo");
        // O_EXCL makes this creation the claim on the name: of two programs trying the same one, a
        // single one succeeds and the other moves on to the next number.
        const UniqueFd infoFile(::openat(info.get(), encoded(infoName).constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFile) {
            if (errno == EEXIST) {
                continue;
            }
            PosixError::throwErrno();
        }
        // The record is complete before the item moves, so the item does not appear in the Trash
        // without one. On failure the record is removed before the retry or rethrow.
        try {
            writeTrashInfo(infoFile.get(), record);
            renameExclusiveAt(folder, name, files.get(), trashedName);
        } catch (const PosixError& error) {
            ::unlinkat(info.get(), encoded(infoName).constData(), 0);
            if (error.code() == EEXIST) {
                continue;  // a leftover without its record holds the name
            }
            throw;
        }
        return {trash.path + QStringLiteral("/files/") + trashedName, trash.path + QStringLiteral("/info/") + infoName};
    }
}

TrashedItem FreedesktopTrash::moveToTrash(const QString& path, const QDateTime& deletionDate) {
    // cleanPath drops a trailing slash, so "/a/b/" still yields the name "b". For "/" the name is
    // empty and the call fails with EINVAL.
    const QFileInfo item(QDir::cleanPath(path));
    const UniqueFd folder = openFolder(item.path());
    return moveToTrash(folder.get(), item.path(), item.fileName(), deletionDate);
}

}  // namespace brimvale
