/*
 * Saves a document either as a new file or over an existing one, and clears away what stopped
 * saves left. A first save writes a reservation file and renames it to a name that must be free. A
 * replacement runs inside the file coordinator: it stages the new bytes in a private folder beside
 * the target, checks that the target still has the expected version, then exchanges the two files
 * and checks what came out. When that last check fails, the displaced bytes are put back if
 * possible, and copies that remain are named in the error.
 */
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_file_error.h"
#include "notes/officefiles/office_local_files.h"
#include "platform/files/content_copy.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/file_coordinator.h"
#include "platform/files/metadata_copy.h"
#include "platform/files/posix_error.h"
#include "platform/files/staged_copy.h"
#include "platform/files/unique_fd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <exception>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Upper case matters: the patterns used by removeSaveLeftovers accept only the digits 0-9 and A-F,
// so lower-case names would not be recognised as leftovers.
QString freshName() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A symbolic link to a folder is unlinked, not followed. Failures are ignored, as callers are
// already handling another error.
void removeQuietly(const QString& path) {
    QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        QDir(path).removeRecursively();
    } else {
        ::unlink(QFile::encodeName(path).constData());
    }
}

// lstat looks at the name itself, so a dangling symbolic link counts as existing.
bool existsAt(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A new file with the bytes and settings of another; never replaces anything.
void copyWithSettings(const QString& from, const QString& to) {
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOFOLLOW refuses a symbolic link in
    // the last part of the path.
    const UniqueFd source(
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!source) {
        PosixError::throwErrno();
    }
    // O_EXCL makes an existing file an error. The copy starts readable by its owner only, before
    // the source's settings are copied over.
    const UniqueFd copy(::open(QFile::encodeName(to).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!copy) {
        PosixError::throwErrno();
    }
    copyContent(source.get(), copy.get());
    copyMetadata(source.get(), copy.get());
}

void writeNewFile(const QString& path, const QByteArray& bytes) {
    const UniqueFd fd(::open(QFile::encodeName(path).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) {
        PosixError::throwErrno();
    }
    qsizetype done = 0;
    // One write may take only part of the bytes: of 10, a first call may store 6, and the next one
    // then starts at offset 6 with 4 left. An interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(fd.get(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        done += written;
    }
    // The bytes must reach the disk before the caller gives the file its final name; otherwise a
    // crash could leave that name on incomplete content.
    if (::fsync(fd.get()) != 0) {
        PosixError::throwErrno();
    }
}

// Makes a rename or an exchange in the folder durable. File systems that cannot sync a folder say
// EINVAL, which loses nothing.
void syncFolder(const QString& folder) {
    const UniqueFd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd && ::fsync(fd.get()) != 0 && errno != EINVAL) {
        PosixError::throwErrno();
    }
}

// What a save leaves behind only when it was stopped: its staging folder, and the reservation a
// first save writes before it takes the document's name.
const QRegularExpression kStagingFolder(
    QStringLiteral("^\\.brimvale-save-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
const QRegularExpression kReservation(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.tmp$"));
// The copies a failed exchange keeps of bytes someone else wrote; the failure named them to the
// user, so they stay.
const QRegularExpression kRecoveryCopy(
    QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}(-rollback)?\\."));

bool isRegularFile(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isRealFolder(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString savedText(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// Needs a non-null exception pointer. The fixed sentence is for exceptions that do not derive from
// std::exception.
QString messageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("The file could not be saved.");
    }
}

}  // namespace

// Without an expected version the target must not exist yet; with one, the save is a replacement.
// Exactly kMaxBytes is still accepted.
OfficeLocalFiles::Entry OfficeLocalFiles::write(const QByteArray& bytes, const QString& target,
                                                const std::optional<QString>& expectedVersion) const {
    if (bytes.size() > kMaxBytes) {
        throw CanvasStoreError(CanvasStoreError::Kind::tooLarge);
    }
    if (expectedVersion) {
        return replace(bytes, target, *expectedVersion);
    }
    const QString newVersion = contentVersion(bytes);
    const QString temporary = QDir(directory_).filePath(freshName() + QStringLiteral(".tmp"));
    // Set up before the file is written, so a half-written reservation goes too. After a
    // successful rename the name no longer exists and the unlink does nothing.
    struct Cleanup {
        QString path;
        ~Cleanup() { ::unlink(QFile::encodeName(path).constData()); }
    } cleanup{temporary};
    writeNewFile(temporary, bytes);
    // Read while the file still has its temporary name; the rename leaves the modification time as
    // it is.
    const Metadata metadata = Metadata::read(temporary);
    try {
        renameExclusive(temporary, target);
    } catch (const PosixError& error) {
        if (error.code() == EEXIST) {
            // A taken name is an answer for the caller, not an exception; other rename errors are
            // thrown on.
            return Entry{{QStringLiteral("collision"), QStringLiteral("true")}};
        }
        throw;
    }
    syncFolder(QFileInfo(target).path());
    return Entry{{QStringLiteral("name"), QFileInfo(target).fileName()},
                 {QStringLiteral("modified"), savedText(metadata.modified)},
                 {QStringLiteral("version"), newVersion}};
}

OfficeLocalFiles::Entry OfficeLocalFiles::replace(const QByteArray& bytes, const QString& target,
                                                  const QString& expectedVersion) const {
    const QString newVersion = contentVersion(bytes);
    const QString name = QFileInfo(target).fileName();
    // Whole milliseconds, so that the time written and the time reported agree.
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    // Set only as the last step of the block, so a block that did not get to its end is not
    // reported as a save.
    bool done = false;
    const bool ran = coordinator().coordinate(target, true, [&](const QString& current) {
        // The staging folder sits beside the target so that both are on one file system, which a
        // rename or exchange requires.
        const QString staging =
            QFileInfo(current).dir().filePath(QStringLiteral(".brimvale-save-") + freshName());
        if (::mkdir(QFile::encodeName(staging).constData(), 0700) != 0) {
            PosixError::throwErrno();
        }
        // rmdir removes only an empty folder, so when swapIn leaves recovery files the folder
        // stays with them.
        struct RemoveWhenEmpty {
            QString path;
            ~RemoveWhenEmpty() { ::rmdir(QFile::encodeName(path).constData()); }
        } stagingFolder{staging};
        const QString staged = staging + QLatin1Char('/') + name;
        QString oldVersion;
        try {
            // Staging comes first and the version check second, which keeps the time between check
            // and exchange short. The check returns the plain content version, whichever form the
            // caller's expected version had, and swapIn needs that form.
            writeCopyingMetadata(bytes, staged, current, saved);
            oldVersion = verifyContent(current, expectedVersion).second;
        } catch (...) {
            ::unlink(QFile::encodeName(staged).constData());
            throw;
        }
        swapIn(staged, current, oldVersion, newVersion);
        syncFolder(QFileInfo(current).path());
        done = true;
    });
    if (!ran || !done) {
        throw OfficeFileError::notWritten();
    }
    return Entry{{QStringLiteral("name"), name},
                 {QStringLiteral("modified"), savedText(saved)},
                 {QStringLiteral("version"), newVersion}};
}

// Returns how many leftovers were removed; a staging folder counts as one, whatever it held, and a
// failed removal counts as none. Entries are judged by name and type, and symbolic links are not
// followed.
int OfficeLocalFiles::removeSaveLeftovers() const {
    int removed = 0;
    const QDir folder(directory_);
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (kReservation.match(name).hasMatch() && isRegularFile(path)) {
            removed += ::unlink(QFile::encodeName(path).constData()) == 0 ? 1 : 0;
            continue;
        }
        if (!kStagingFolder.match(name).hasMatch() || !isRealFolder(path)) {
            continue;
        }
        // The staged copy of a save that never finished goes; a folder that keeps a recovery copy
        // (or anything else) stays as it is.
        const QDir staging(path);
        const QStringList inside =
            staging.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // One item that is not a regular file, or whose name has the recovery form, keeps the
        // whole folder. An empty folder passes the test and is removed.
        const bool onlyStaged = std::all_of(inside.begin(), inside.end(), [&](const QString& item) {
            return !kRecoveryCopy.match(item).hasMatch() && isRegularFile(staging.filePath(item));
        });
        if (!onlyStaged) {
            continue;
        }
        for (const QString& item : inside) {
            ::unlink(QFile::encodeName(staging.filePath(item)).constData());
        }
        removed += ::rmdir(QFile::encodeName(path).constData()) == 0 ? 1 : 0;
    }
    return removed;
}

// Puts the staged file in the target's place and deletes the old file once its content is
// confirmed. On failure it tries to restore the other writer's bytes, removes its own staged copy,
// and then reports any files still in the staging folder.
void OfficeLocalFiles::swapIn(const QString& staged, const QString& target, const QString& oldVersion,
                              const QString& newVersion) const {
    const QString staging = QFileInfo(staged).path();
    const QString id = freshName();
    const QString backup = staging + QLatin1Char('/') + id + QLatin1Char('.') + ext_;
    const QString rollback = staging + QLatin1Char('/') + id + QStringLiteral("-rollback.") + ext_;
    // Device and inode move with the file through an exchange, so reading them now lets later
    // steps tell this file from another one at the same path.
    const QString stagedIdentity = Metadata::read(staged).identity;

    std::exception_ptr failure;
    try {
        const Exchanged first = exchange(staged, target, oldVersion, backup);
        if (first.confirmed) {
            if (::unlink(QFile::encodeName(first.displaced).constData()) != 0) {
                PosixError::throwErrno();
            }
            return;
        }
        // Someone wrote the target between the check and the exchange: their bytes go back.
        if (holds(target, stagedIdentity, newVersion)) {
            const Exchanged back = exchange(first.displaced, target, newVersion, rollback);
            // Only a file proven to be the staged one is deleted after the way back; anything else
            // may hold someone's changes.
            if (back.confirmed && holds(back.displaced, stagedIdentity, newVersion)) {
                if (::unlink(QFile::encodeName(back.displaced).constData()) != 0) {
                    PosixError::throwErrno();
                }
            }
        }
        throw OfficeFileError::changedOnDisk();
    } catch (...) {
        failure = std::current_exception();
    }
    // After an exchange the staged path may hold the old document, so it is deleted only if it
    // still has the new file's identity and content.
    if (holds(staged, stagedIdentity, newVersion)) {
        ::unlink(QFile::encodeName(staged).constData());
    }
    QStringList left;
    for (const QString& path : {staged, backup, rollback}) {
        if (existsAt(path)) {
            left.append(path);
        }
    }
    // With nothing left over, the first error goes out unchanged; otherwise its text becomes part
    // of a message that lists the remaining paths.
    if (left.isEmpty()) {
        std::rethrow_exception(failure);
    }
    // One sentence in the app's language: the page shows a message that is no key as it is.
    throw OfficeFileError(OfficeFileError::Code::writeUnknown,
                          Localizer::tr("%1$@ Recovery files are in %2$@.",
                                        localizedStringForAppLanguage(messageOf(failure)),
                                        left.join(QStringLiteral(", "))));
}

// Returns where the target's previous bytes now are and whether they had the expected version. It
// first tries an atomic exchange, after which the source path holds the old file; where the file
// system lacks that, it copies and renames instead.
OfficeLocalFiles::Exchanged OfficeLocalFiles::exchange(const QString& source, const QString& target,
                                                       const QString& expectedVersion,
                                                       const QString& backup) const {
    try {
        exchangeAt(AT_FDCWD, source, AT_FDCWD, target);
        Exchanged result{source, false};
        // The exchange has already happened here, so a failed read must not escape as if nothing
        // had moved. It leaves confirmed false, and the caller then tries to undo the exchange.
        try {
            result.confirmed = read(source, false).contentVersion == expectedVersion;
        } catch (const Error&) {
        }
        return result;
    } catch (const PosixError& error) {
        // Only these codes lead to the fallback; others, such as a missing file, are real
        // failures.
        if (error.code() != EINVAL && error.code() != ENOSYS && error.code() != EOPNOTSUPP) {
            throw;
        }
    }
    // The file system cannot exchange: the target is copied aside, then replaced by a rename.
    try {
        copyWithSettings(target, backup);
        // Checking the backup proves the copy has the expected content; checking the target
        // afterwards catches a write made while copying. Both come before the rename, which
        // destroys the target's old file.
        verify(backup, expectedVersion);
        verify(target, expectedVersion);
        if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
            PosixError::throwErrno();
        }
    } catch (...) {
        // While the target still exists the backup is not needed. If the target has vanished, the
        // backup may be the last copy, so it stays.
        if (existsAt(target)) {
            removeQuietly(backup);
        }
        throw;
    }
    return Exchanged{backup, true};
}

// Both tests are needed: the same inode may have been rewritten in place, and equal bytes may
// belong to another file. Identity goes first because it is cheap, and an Error on the way counts
// as no.
bool OfficeLocalFiles::holds(const QString& path, const QString& identity, const QString& version) const {
    try {
        return Metadata::read(path).identity == identity && read(path, false).contentVersion == version;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace brimvale
