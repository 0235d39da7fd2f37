/*
 * Deletes a scanned file only if it is still the file that was scanned. It compares the file in
 * place, moves it into a fresh private folder beside it, compares again and then unlinks it. If a
 * step after the move fails, the file is moved back, and if that fails too, the error names where
 * it now lies. All steps work relative to open folder descriptors, so the object must live until
 * the removal ends; its destructor clears the private folder.
 */
#include "disk/cleanup/staged_removal.h"

#include "platform/files/exclusive_rename.h"
#include "platform/files/no_link_open.h"
#include "platform/files/posix_error.h"

#include <QStringList>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

QString rejectionText(DiskCleanupRejection::Kind kind) {
    return kind == DiskCleanupRejection::Kind::changed ? QStringLiteral("changed")
                                                       : QStringLiteral("containsProtectedItem");
}

QString parentPathOf(const QString& url) {
    const auto slash = url.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : url.left(slash);
}

// URL-style components: "/" is the first, then every non-empty name.
QStringList pathComponents(const QString& path) {
    QStringList components;
    if (path.startsWith(u'/')) {
        components.append(QStringLiteral("/"));
    }
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        components.append(part);
    }
    return components;
}

// Both spellings are compared in composed form, so an accented letter stored as letter plus mark
// equals the single character. "/" alone has one component and is refused, as is ".." anywhere.
bool pathIsAcceptable(const DiskCleanupScannedFile& file, const QString& url) {
    if (!file.path.startsWith(u'/')) {
        return false;
    }
    if (url.normalized(QString::NormalizationForm_C) != file.path.normalized(QString::NormalizationForm_C)) {
        return false;
    }
    const QStringList components = pathComponents(url);
    return components.size() >= 2 && !components.contains(QStringLiteral("..")) &&
           components.last() != QLatin1String(".");
}

}  // namespace

DiskCleanupRejection::DiskCleanupRejection(Kind kind) : Error(rejectionText(kind)), kind_(kind) {}

DiskCleanupRetainedFile::DiskCleanupRetainedFile(QString url, std::exception_ptr cause, const QString& causeText)
    : Error(causeText), url_(std::move(url)), cause_(std::move(cause)) {}

DiskCleanupStagedRemoval::DiskCleanupStagedRemoval(const QString& url)
    : name_(url.mid(url.lastIndexOf(u'/') + 1)),
      stagingName_(QLatin1String(kCleanupStagingPrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {
    const QString parentPath = parentPathOf(url);
    // A parent of "/" is dropped before joining, so the path does not begin with two slashes.
    recoveryURL_ = (parentPath == QLatin1String("/") ? QString() : parentPath) + u'/' + stagingName_ + u'/' + name_;
    // Later steps use this descriptor, so renaming or replacing the parent path afterwards does
    // not redirect them.
    parent_ = openFolderWithoutLinks(parentPath);
}

DiskCleanupStagedRemoval::~DiskCleanupStagedRemoval() {
    // Closes the staging folder before trying to remove it.
    staging_.reset();
    if (createdStaging_) {
        // Fails while a retained file is inside, which is what keeps that file reachable.
        ::unlinkat(parent_.get(), stagingName_.toUtf8().constData(), AT_REMOVEDIR);
    }
}

FileStatus DiskCleanupStagedRemoval::inPlaceStatus() {
    return statusAt(parent_.get(), name_);
}

void DiskCleanupStagedRemoval::stage() {
    const QByteArray staging = stagingName_.toUtf8();
    if (::mkdirat(parent_.get(), staging.constData(), 0700) != 0) {
        PosixError::throwErrno();
    }
    // Set right after the folder is made, so the destructor removes it even when the open or the
    // rename below throws.
    createdStaging_ = true;
    // Refuses a link or a non-folder that has taken the staging name since mkdirat.
    const int fd = ::openat(parent_.get(), staging.constData(), O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    staging_ = UniqueFd(fd);
    renameExclusiveAt(parent_.get(), name_, staging_.get(), name_);
}

FileStatus DiskCleanupStagedRemoval::stagedStatus() {
    return statusAt(staging_.get(), name_);
}

void DiskCleanupStagedRemoval::removeStaged() {
    // Flags of 0 remove a file name but not a folder.
    if (::unlinkat(staging_.get(), name_.toUtf8().constData(), 0) != 0) {
        PosixError::throwErrno();
    }
}

// The exclusive rename fails if the old name has been taken meanwhile, rather than replacing the
// newcomer.
void DiskCleanupStagedRemoval::restore() {
    renameExclusiveAt(staging_.get(), name_, parent_.get(), name_);
}

bool fileMatchesStatus(const DiskCleanupScannedFile& file, const FileStatus& status, bool ignoringChangeTime) {
    // With a second hard link the data would survive the removal, so such a file is rejected.
    if (!status.isRegular() || status.links != 1) {
        return false;
    }
    // Linux has no dataless (evicted to the cloud) files, so there is no flag to check here.
    const DiskCleanupFileIdentity identity = identityFromStatus(status);
    // A rename may update the change time, so the check after staging leaves it out and compares
    // the rest of the identity.
    if (ignoringChangeTime) {
        auto withoutChange = [](DiskCleanupFileIdentity value) {
            value.changedSeconds = 0;
            value.changedNanoseconds = 0;
            return value;
        };
        if (withoutChange(identity) != withoutChange(file.identity)) {
            return false;
        }
    } else if (identity != file.identity) {
        return false;
    }
    // Status blocks are units of 512 bytes: 8 blocks must match a scanned size on disk of 4096.
    return status.size == file.logicalBytes && static_cast<std::int64_t>(status.blocks) * 512 == file.bytes;
}

void performStagedRemoval(const DiskCleanupScannedFile& file, DiskCleanupRemovalOperation& operation) {
    const FileStatus before = operation.inPlaceStatus();
    // Rejecting here leaves the file untouched, as nothing has been moved yet.
    if (!fileMatchesStatus(file, before, false)) {
        throw DiskCleanupRejection(DiskCleanupRejection::Kind::changed);
    }
    operation.stage();
    std::exception_ptr stop;
    QString stopText;
    try {
        // The file could have been altered or swapped between the first check and the move. Inside
        // the staging folder its old path no longer reaches it, so this check decides.
        const FileStatus staged = operation.stagedStatus();
        if (!fileMatchesStatus(file, staged, true)) {
            throw DiskCleanupRejection(DiskCleanupRejection::Kind::changed);
        }
        operation.removeStaged();
        return;
    } catch (const Error& error) {
        // Keeps the first failure, because a failing restore would otherwise hide why the removal
        // stopped.
        stop = std::current_exception();
        stopText = error.message();
    }
    try {
        operation.restore();
    } catch (const Error&) {
        // The file is still in the staging folder, so the error carries that path along with the
        // original cause.
        throw DiskCleanupRetainedFile(operation.recoveryURL(), stop, stopText);
    }
    // The file is back under its old name; the caller sees the original error.
    std::rethrow_exception(stop);
}

void removeFile(const DiskCleanupScannedFile& file, const QString& url) {
    // Checked before the parent folder is opened, so a refused path causes no file system access.
    if (!pathIsAcceptable(file, url)) {
        throw DiskCleanupRejection(DiskCleanupRejection::Kind::changed);
    }
    DiskCleanupStagedRemoval removal(url);
    performStagedRemoval(file, removal);
}

}  // namespace brimvale
