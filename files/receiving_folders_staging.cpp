/*
 * Copies files and folders through private staging folders, both to send items out of user-added
 * folders and to import local items into shared ones. Each of the two entry points makes a
 * uniquely named folder under the temporary path and fills it with stageCopy, which recurses
 * through folders and hands regular files to copyFileBytes. When a step throws, the staging folder
 * is removed before the error travels on. After success an upload leaves the removal to its caller
 * through `cleanup`, while an import copies a second time, from staging into the destination, and
 * then removes the folder itself.
 */
#include "core/file_error.h"
#include "files/file_batch_files.h"
#include "files/file_names.h"
#include "files/receiving_folders.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

constexpr std::int64_t kMaxStagedEntries = 10'000;
constexpr int kMaxStagedDepth = 32;
// The shift is done in 64 bits because 1 << 31 does not fit a 32-bit int. stageCopy refuses only
// larger sizes, so a file of exactly 2,147,483,648 bytes still passes.
constexpr std::int64_t kMaxStagedFileBytes = std::int64_t{1} << 31;
constexpr std::int64_t kMaxStagedBytes = std::int64_t{16} << 30;
constexpr int kMaxImportAttempts = 10'000;

// Empty sections are skipped, so "Work/sub" and "/Work/sub" both give "Work".
QString stagingFirstComponent(const QString& path) {
    return path.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
}

QString makeStagingFolder(const char* prefix) {
    const QString folder = QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(prefix) +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(folder)) {
        // mkpath reports only success or failure, so EACCES stands in as the code.
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be created"), EACCES);
    }
    return folder;
}

// Copies one regular file's bytes, letting the kernel move them (and share extents where the
// file system can), as cp does.
void copyFileBytes(const QString& source, const QString& destination, mode_t mode) {
    // stageCopy has already seen a regular file here; O_NOFOLLOW makes the open fail if a link has
    // taken the name since.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        throw FileError::forErrno(QStringLiteral("The file"), source, QStringLiteral("could not be read"), errno);
    }
    // O_EXCL refuses a name that already exists, and that failure throws before the unlink further
    // down is reached, so another writer's file is neither overwritten nor removed. The mask drops
    // the setuid, setgid and sticky bits. A read-only mode such as 0444 does not hinder this copy,
    // because the mode binds later opens only.
    const int out = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                           mode & 0777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        throw FileError::forErrno(QStringLiteral("The file"), destination, QStringLiteral("could not be written"), code);
    }
    // Zero means no error so far. Errors in the loop are kept here instead of thrown, so that both
    // descriptors are closed and the partial file is unlinked first.
    int failure = 0;
    bool kernelCopy = true;
    for (;;) {
        ssize_t moved = -1;
        if (kernelCopy) {
            // Null offsets make the call use and advance the descriptors' own positions, so when
            // the read loop takes over it goes on exactly where the kernel stopped. A call may
            // move less than asked for; only a result of 0 ends the copy.
            moved = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
            if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                kernelCopy = false;
                continue;
            }
        } else {
            char buffer[1 << 16];
            moved = ::read(in, buffer, sizeof buffer);
            if (moved > 0) {
                try {
                    batchfs::writeAll(out, destination, buffer, moved);
                } catch (const FileError& error) {
                    // A code of 0 in `failure` would pass for success, so EIO takes its place.
                    failure = error.code() != 0 ? error.code() : EIO;
                    break;
                }
            }
        }
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            failure = errno;
            break;
        }
        if (moved == 0) {
            break;
        }
    }
    ::close(in);
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(out) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(QFile::encodeName(destination).constData());
        throw FileError::forErrno(QStringLiteral("The file"), destination, QStringLiteral("could not be written"), failure);
    }
}

}  // namespace

void FileReceivingFolders::stageCopy(const QString& source, const QString& destination, StagingCount& count, int depth) {
    // The count is shared by the whole recursion and raised before the check, so the 10,001st item
    // is refused wherever it lies. The starting item has depth 0, which leaves room for 32 levels
    // below it.
    count.items += 1;
    if (count.items > kMaxStagedEntries || depth > kMaxStagedDepth || !isValidFileName(lastPathComponent(source), true)) {
        throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "The folder depth, item count or names exceed supported limits.")));
    }
    struct stat info {};
    if (::lstat(QFile::encodeName(source).constData(), &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The item"), source, QStringLiteral("could not be read"), errno);
    }
    // The package test looks at the name alone, so it is asked only of folders; a regular file
    // called "notes.app" is copied.
    if (S_ISLNK(info.st_mode) || (S_ISDIR(info.st_mode) && isPackageFolder(source))) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Links and app packages are not supported.")));
    }
    if (S_ISDIR(info.st_mode)) {
        batchfs::makeFolder(destination);
        // .DS_Store is passed over before the recursion, so it uses up none of the item or byte
        // limits.
        for (const QString& child : batchfs::childNames(source)) {
            if (child != QLatin1String(".DS_Store")) {
                stageCopy(source + QLatin1Char('/') + child, destination + QLatin1Char('/') + child, count, depth + 1);
            }
        }
        return;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxStagedFileBytes) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Each file must be no larger than 2 GB.")));
    }
    // The sum was at most 16 GiB and grows by at most 2 GiB, so it cannot overflow before it is
    // checked. Counting comes before copying, so the file that crosses the limit is not written.
    count.bytes += info.st_size;
    if (count.bytes > kMaxStagedBytes) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Folders must be no larger than 16 GB.")));
    }
    copyFileBytes(source, destination, info.st_mode);
}

FileReceivingFolders::PreparedUpload FileReceivingFolders::prepareUpload(const QStringList& names,
                                                                          const QString& basePath) const {
    if (names.isEmpty() || names.size() > kMaxSelectedNames) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Select between 1 and 100 items to send.")));
    }
    QStringList paths;
    for (const QString& name : names) {
        paths.push_back(joinRemotePath(basePath, name));
    }
    // `folder` is an iterator into this copy of the map, so `current` has to outlive it.
    const auto current = folders();
    const auto folder = current.find(stagingFirstComponent(basePath));
    if (basePath.isEmpty() || folder == current.end()) {
        PreparedUpload prepared;
        const SharedRoots all = roots();
        for (const QString& path : paths) {
            prepared.paths.push_back(resolveSharedPath(path, all, false));
        }
        prepared.cleanup = [] {};
        return prepared;
    }
    const QString staging = makeStagingFolder("Brimvale-upload-");
    // Captures the path by value, because `cleanup` runs after this call has returned.
    const auto removeStaging = [staging] { QDir(staging).removeRecursively(); };
    try {
        QStringList resolved;
        const bool ran = coordinator_->read(*folder->second, [&](const QString& granted) {
            SharedRoots granting = roots();
            // The path granted by the coordinator takes the alias's place, so the names resolve
            // beneath it.
            granting[folder->first] = granted;
            for (const QString& path : paths) {
                resolved.push_back(resolveSharedPath(path, granting, false));
            }
        });
        if (!ran) {
            throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "Could not access the folder. Add it again to restore access.")));
        }
        PreparedUpload prepared;
        for (const QString& item : resolved) {
            const QString staged = staging + QLatin1Char('/') + lastPathComponent(item);
            // A fresh count for each selected name: the limits hold per item, not for the whole
            // selection.
            StagingCount count;
            stageCopy(item, staged, count, 0);
            prepared.paths.push_back(staged);
        }
        prepared.cleanup = removeStaging;
        return prepared;
    } catch (...) {
        removeStaging();
        throw;
    }
}

void FileReceivingFolders::importItems(const QStringList& sources, const QString& destinationPath) const {
    const QString staging = makeStagingFolder("Brimvale-import-");
    try {
        for (qsizetype n = 0; n < sources.size(); ++n) {
            const QString& source = sources[n];
            const QString name = lastPathComponent(source);
            // Has to look at the source's own name, since the staged copy is called by a number.
            if (!isValidFileName(name, false)) {
                throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Unsupported filename.")));
            }
            // Numbering by position keeps two sources with the same last component apart.
            const QString staged = staging + QLatin1Char('/') + QString::number(n);
            StagingCount count;
            stageCopy(source, staged, count, 0);
            withReceivingAccess(destinationPath, [&](const SharedRoots& granted) {
                const QString folder = resolveSharedPath(destinationPath, granted, true);
                // The return leaves only this callback, so the loop goes on with the next source.
                if (QDir::cleanPath(folder + QLatin1Char('/') + name) == QDir::cleanPath(source)) {
                    return;  // already where it would go
                }
                const bool isFolder = QFileInfo(staged).isDir();
                for (int attempt = 0; attempt < kMaxImportAttempts; ++attempt) {
                    const QString candidate = folder + QLatin1Char('/') + collisionName(name, attempt, isFolder, kMaxFileNameBytes);
                    if (batchfs::exists(candidate)) {
                        continue;
                    }
                    try {
                        StagingCount again;
                        stageCopy(staged, candidate, again, 0);
                        return;
                    } catch (const Error&) {
                        // If the name is still free, the copy failed for another reason and a
                        // further name would not help.
                        if (!batchfs::exists(candidate)) {
                            throw;
                        }
                        // another writer took the name meanwhile: try the next
                    }
                }
                throw TolmError(
                    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Too many files share the same name.")));
            });
        }
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }
    QDir(staging).removeRecursively();
}

}  // namespace brimvale
