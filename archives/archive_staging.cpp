/*
 * Builds a result in a hidden container inside the destination, then moves it out with a single
 * rename that refuses to overwrite. The constructor opens the destination and the container as
 * descriptors and makes "contents"; publish() and discard() work relative to those descriptors.
 * Before a name is acted on, it is reopened and compared with the descriptor held, so a folder
 * swapped in under the same name is noticed. Nothing here cleans up on destruction: once the
 * constructor has succeeded, the container stays until discard() runs, even after a successful
 * publish().
 */
#include "archives/archive_staging.h"

#include "archives/abandoned_staging.h"
#include "archives/archive_failure.h"
#include "archives/archive_format.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Bounds the numbering in publish(): the last name tried ends in " 10000", and if that is taken
// too the result is an exists failure.
constexpr int kMaxAttempts = 10000;
const QString kContents = QStringLiteral("contents");

// Sorts the errno of a failed mkdtemp(); a used-up quota counts as a full disk, and anything
// unlisted, such as a missing folder, becomes io.
ArchiveFailure stagingFailure(int error) {
    switch (error) {
        case EPERM:
        case EACCES:
        case EROFS:
            return ArchiveFailure(ArchiveFailure::Case::permission);
        case ENOSPC:
        case EDQUOT:
            return ArchiveFailure(ArchiveFailure::Case::diskSpace);
        default:
            return ArchiveFailure(ArchiveFailure::Case::io);
    }
}

// A folder others can write to may hold our container only if its sticky bit stops them from
// renaming or removing what is ours.
bool isSafeEnclosingFolder(const struct stat& info) {
    // The sticky bit does not restrain the folder's own owner, so that owner has to be root or us,
    // whatever the mode says.
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
        return false;
    }
    // For example 0755 and 01777 pass, while 0777 and 0775 are refused.
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0;
}

// The record that lets a later job tell a container left by a killed process from a live one.
// Without /proc there is no record, and such a container is never removed by anyone but us.
void writeOwnerRecord(const ArchiveFD& container) {
    const auto owner = StagingOwner::current();
    if (!owner) {
        return;
    }
    const ArchiveFD record = container.createFile(QString::fromLatin1(kStagingOwnerName));
    const QByteArray text = owner->serialized();
    ssize_t wrote = -1;
    // Only an interrupted write is retried. A short write leaves a truncated record, so it is
    // reported as a full disk instead of being continued.
    do {
        wrote = ::write(record.value(), text.constData(), static_cast<size_t>(text.size()));
    } while (wrote < 0 && errno == EINTR);
    if (wrote != text.size()) {
        throw ArchiveFailure::fromErrno(wrote < 0 ? errno : ENOSPC);
    }
}

}  // namespace

ArchiveStaging::ArchiveStaging(const QString& destination,
                               const std::function<void(const ArchiveFD&)>& afterContents) {
    // canonicalFilePath() resolves symbolic links and is empty for a path that does not exist; the
    // path is then kept as given, and openPath() has to deal with it.
    const QString resolved = QFileInfo(destination).canonicalFilePath();
    destination_ = resolved.isEmpty() ? destination : resolved;
    parent_ = ArchiveFD::openPath(destination_, true);
    parent_.requireExclusiveRename();
    if (!isSafeEnclosingFolder(parent_.status())) {
        throw ArchiveFailure(ArchiveFailure::Case::permission);
    }

    // mkdtemp() overwrites the X's in this buffer with the name it chose and creates the folder
    // with mode 0700.
    QByteArray pattern = QFile::encodeName(destination_ + QStringLiteral("/.brimvale-staging-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw stagingFailure(errno);
    }
    name_ = QFileInfo(QFile::decodeName(pattern)).fileName();

    // The destination is opened a second time by path, now that the container exists; comparing
    // this descriptor with parent_ below shows whether the path still leads to the same folder.
    const int enclosing =
        ::open(QFile::encodeName(destination_).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (enclosing < 0) {
        throw ArchiveFailure::fromErrno(errno);
    }
    temporaryParent_ = ArchiveFD(enclosing);
    if (!isSafeEnclosingFolder(temporaryParent_.status())) {
        throw ArchiveFailure(ArchiveFailure::Case::permission);
    }
    container_ = temporaryParent_.open({name_}, true);
    const struct stat containerInfo = container_.status();
    // The container was reopened by name, so this confirms that it is ours and closed to group and
    // others, as mkdtemp() made it.
    if (containerInfo.st_uid != ::geteuid() || (containerInfo.st_mode & 077) != 0) {
        throw ArchiveFailure(ArchiveFailure::Case::permission);
    }
    bool madeContents = false;
    try {
        // A rename cannot cross file systems, so a container on another device could never be
        // published.
        if (containerInfo.st_dev != parent_.status().st_dev || !temporaryParent_.isSameFile(parent_)) {
            throw ArchiveFailure(ArchiveFailure::Case::io);
        }
        writeOwnerRecord(container_);
        if (::mkdirat(container_.value(), "contents", 0700) != 0) {
            throw ArchiveFailure::fromErrno(errno);
        }
        madeContents = true;
        directory_ = container_.open({kContents}, true);
        if (afterContents) {
            afterContents(container_);
        }
    } catch (...) {
        // Everything removed here is inside our own container: the destination may hold a
        // "contents" of the user's.
        try {
            // The name is removed only while it still refers to the container we hold.
            if (temporaryParent_.open({name_}, true).isSameFile(container_)) {
                if (madeContents) {
                    ::unlinkat(container_.value(), "contents", AT_REMOVEDIR);
                }
                ::unlinkat(container_.value(), kStagingOwnerName, 0);
                ::unlinkat(temporaryParent_.value(), QFile::encodeName(name_).constData(), AT_REMOVEDIR);
            }
        } catch (...) {
        }
        // Rethrows the set-up failure; errors during the clean-up were swallowed above so that
        // they cannot take its place.
        throw;
    }
}

QString ArchiveStaging::publish(const std::optional<QString>& source, const QString& finalName, bool keepBoth,
                                const CancellationToken& cancellation) {
    QString base = finalName;
    QString extension;
    // A named source is moved out of "contents"; without one, "contents" itself is moved out of
    // the container.
    const ArchiveFD& from = source ? directory_ : container_;
    const QByteArray sourceName = QFile::encodeName(source.value_or(kContents));
    if (source) {
        // Splits off the full archive extension so the number goes before it: "Backup.tar.gz"
        // gives base "Backup" and extension ".tar.gz". A published folder keeps its whole name as
        // the base.
        if (const auto format = archiveFormatForFileName(finalName)) {
            extension = QLatin1Char('.') + fileExtension(*format);
            base = finalName.left(finalName.size() - extension.size());
        }
    }
    cancellation.throwIfCancelled();
    for (int attempt = 0;; ++attempt) {
        // Both identities are checked again on every attempt, since either path may have changed
        // since the previous one.
        if (!container_.open({kContents}, true).isSameFile(directory_)) {
            throw ArchiveFailure(ArchiveFailure::Case::io);
        }
        if (!ArchiveFD::openPath(destination_, true).isSameFile(parent_)) {
            throw ArchiveFailure(ArchiveFailure::Case::io);
        }
        const QString candidate =
            attempt == 0 ? finalName : base + QLatin1Char(' ') + QString::number(attempt + 1) + extension;
        const QByteArray target = QFile::encodeName(candidate);
        // RENAME_NOREPLACE makes the check for a taken name and the move one atomic step, so a
        // file appearing at the last moment is not overwritten.
        if (::renameat2(from.value(), sourceName.constData(), parent_.value(), target.constData(),
                        RENAME_NOREPLACE) == 0) {
            return destination_ + QLatin1Char('/') + candidate;
        }
        switch (const int error = errno) {
            case EPERM:
            case EACCES:
            case EROFS:
            case ENOSPC:
            case EDQUOT:
            case ENAMETOOLONG:
                throw ArchiveFailure::fromErrno(error);
            // The kernel or the file system does not support a rename with this flag.
            case EINVAL:
            case ENOSYS:
            case ENOTSUP:
                throw ArchiveFailure(ArchiveFailure::Case::unsupportedDestination);
            case EEXIST:
            case ENOTEMPTY:
                if (!keepBoth || attempt + 1 >= kMaxAttempts) {
                    throw ArchiveFailure(ArchiveFailure::Case::exists);
                }
                cancellation.throwIfCancelled();
                break;
            default:
                throw ArchiveFailure(ArchiveFailure::Case::io);
        }
    }
}

// Works in two independent steps, so that a missing "contents", as after publishing the whole
// folder, does not keep the container from being removed.
void ArchiveStaging::discard() noexcept {
    try {
        const ArchiveFD contents = container_.open({kContents}, true);
        if (contents.isSameFile(directory_)) {
            contents.removeContents();
            // Emptying can take a while, so the name is compared once more before the folder
            // itself is removed.
            if (container_.open({kContents}, true).isSameFile(directory_)) {
                ::unlinkat(container_.value(), "contents", AT_REMOVEDIR);
            }
        }
    } catch (...) {
    }
    try {
        if (temporaryParent_.open({name_}, true).isSameFile(container_)) {
            ::unlinkat(container_.value(), kStagingOwnerName, 0);
            ::unlinkat(temporaryParent_.value(), QFile::encodeName(name_).constData(), AT_REMOVEDIR);
        }
    } catch (...) {
    }
}

}  // namespace brimvale
