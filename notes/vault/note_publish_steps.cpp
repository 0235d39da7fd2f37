/*
 * Carries out the renames, exchanges and removals by which a save becomes visible in the note's
 * folder. Files are compared with their recorded status before they are removed, and a file that
 * no longer matches is left where it is. publishNew, finishPublish and withdrawIfUnchanged take
 * the lease lock themselves, while the steps from exchangeIntoPlace onward expect the caller to
 * hold it, so calling the first group from inside the second would lock the same mutex twice.
 * Paths added to created tell the caller which working files may still need clearing up.
 */
#include "notes/vault/note_publish_steps.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_transient_names.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/posix_error.h"

#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

QString lastComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// Exchange not offered by this file system (or kernel): the move-aside form takes over.
bool exchangeUnsupported(int code) {
    // Linux answers EINVAL for a rename flag the file system does not know and ENOSYS for a
    // missing call. Other codes, such as EPERM, mean that this particular exchange was refused,
    // and no second form is tried.
    return code == ENOTSUP || code == EOPNOTSUPP || code == EINVAL || code == ENOSYS;
}

}  // namespace

// Reads active only once the mutex is held, so the lease cannot end between the check and the step
// by code that takes the same lock. An ended lease gives the mutex back before throwing.
NoteLeaseLock::NoteLeaseLock(NoteAccessLease& lease) : guard_(lease.lock) {
    if (!lease.active) {
        guard_.unlock();
        throwNoteDisk(NoteDiskError::kSignIn);
    }
}

NoteSaveReply NotePublish::reply(const LocalNoteVault& vault, const QStringList& components, const QString& fileName,
                                 const QString& version, const QString& fileIdentity) {
    // The path is relative to the vault: the components Work and 2024 with Plan.md give
    // Work/2024/Plan.md, and no components give just Plan.md.
    return {{QStringLiteral("path"), (components + QStringList{fileName}).join(QLatin1Char('/'))},
            {QStringLiteral("version"), version},
            {QStringLiteral("rootIdentity"), vault.rootIdentity},
            {QStringLiteral("fileIdentity"), fileIdentity}};
}

NoteSaveReply NotePublish::publishNew(bool changed, const LocalNoteVault& vault, const NoteDirectory& handle,
                                      const QString& source, const QString& target, const QStringList& components,
                                      const QString& version, const QString& fileIdentity) {
    // Refuses before anything is touched, so the source still lies where the caller put it.
    if (changed) {
        throwNoteDisk(NoteDiskError::kChangedFile);
    }
    {
        NoteLeaseLock lock(*vault.lease);
        vault.verifyRootLocked();
        handle.verifyChain();
        handle.renameRootRelative(source, target);
        handle.verifyChain();
    }
    // One more look after the lock is released, so that success is not reported for a folder that
    // has been moved meanwhile.
    handle.verifyChain();
    return reply(vault, components, lastComponent(target), version, fileIdentity);
}

// Ends a save whose text could not stay under the note's name. Without withdraw, the published
// file gets its final conflict name and a reply is returned. With withdraw, the file is taken back
// if it is still the recorded one, and the call ends in the changed-file error whether or not it
// was removed.
NoteSaveReply NotePublish::finishPublish(bool withdraw, const LocalNoteVault& vault, const QString& published,
                                         const NoteDirectory& handle, const FileStatus& recorded,
                                         const QString& version, const NoteMetadata& metadata, const QString& finalUrl,
                                         const QStringList& components, const QString& fileIdentity) {
    if (!withdraw) {
        // The text may already carry its final name, and then there is nothing to rename.
        if (published == finalUrl) {
            handle.verifyChain();
            return reply(vault, components, lastComponent(finalUrl), version, fileIdentity);
        }
        {
            NoteLeaseLock lock(*vault.lease);
            vault.verifyRootLocked();
            handle.verifyChain();
            handle.renameRootRelative(published, finalUrl);
            handle.verifyChain();
        }
        handle.verifyChain();
        return reply(vault, components, lastComponent(finalUrl), version, fileIdentity);
    }
    // The full comparison of version and metadata is made before the lock is taken; under the lock
    // only the status it returned is compared again, which catches a change made in between.
    const std::optional<FileStatus> status =
        NoteFileIO::statusIfUnchanged(published, recorded, version, metadata, *vault.lease);
    if (!status) {
        throwNoteDisk(NoteDiskError::kChangedFile);
    }
    {
        NoteLeaseLock lock(*vault.lease);
        vault.verifyRootLocked();
        handle.verifyChain();
        if (NoteFileIO::statusUnchanged(*status, published)) {
            handle.removeFile(published);
        }
        handle.verifyChain();
    }
    throwNoteDisk(NoteDiskError::kChangedFile);
}

// Uses the same two-stage check as finishPublish, but a file that has changed is quietly left in
// place instead of being reported. An ended lease or a failed root or chain check still throws.
void NotePublish::withdrawIfUnchanged(const QString& url, const NoteDirectory& handle, const FileStatus& recorded,
                                      const QString& version, const NoteMetadata& metadata,
                                      const LocalNoteVault& vault) {
    const std::optional<FileStatus> status = NoteFileIO::statusIfUnchanged(url, recorded, version, metadata, *vault.lease);
    if (!status) {
        return;
    }
    NoteLeaseLock lock(*vault.lease);
    vault.verifyRootLocked();
    handle.verifyChain();
    if (NoteFileIO::statusUnchanged(*status, url)) {
        handle.removeFile(url);
    }
    handle.verifyChain();
}

// Acts only when the folder chain no longer verifies; with an intact chain the copies are left to
// the caller's other clean-up. Each copy has its own try block, so trouble with one does not keep
// the other from being handled. Removal goes through the open folder descriptor, and nothing may
// escape, because this is called from a destructor.
void NotePublish::discardWhenFolderMoved(const NoteDirectory& handle, const RecordedCopy& first,
                                         const RecordedCopy& second, const LocalNoteVault& vault,
                                         const QString& version) noexcept {
    try {
        handle.verifyChain();
        return;
    } catch (const Error&) {
    }
    for (const RecordedCopy* copy : {&first, &second}) {
        try {
            const std::optional<FileStatus> status =
                NoteFileIO::statusIfUnchanged(copy->url, copy->status, version, copy->metadata, *vault.lease);
            if (status && NoteFileIO::statusUnchanged(*status, copy->url)) {
                ::unlinkat(handle.fd(), handle.relativePath(copy->url).toUtf8().constData(), 0);
            }
        } catch (const Error&) {
        }
    }
}

// Returns the path that now holds the file formerly under the note's name, or nothing when the
// replacement did not get there. The draft is moved out first, so the text exists as a separate
// copy in the folder before the note is touched.
std::optional<QString> NotePublish::exchangeIntoPlace(const NoteDirectory& handle, const QString& draft,
                                                      const QString& firstCopy, QStringList& created,
                                                      QString& contentLocation, const QString& replacement,
                                                      const QString& secondCopy, const LocalNoteVault& vault,
                                                      const QString& callbackFolder, const QString& note,
                                                      const QString& noteName, const QString& location,
                                                      QStringList& registered) {
    handle.renameRootRelative(draft, firstCopy);
    // Paths are listed only after their rename succeeded, so created never names a file that this
    // step did not put there.
    created << firstCopy;
    // From here the caller's closing step must pick the text up at firstCopy, since the draft has
    // left the stage folder.
    contentLocation = firstCopy;
    handle.renameRootRelative(replacement, secondCopy);
    created << secondCopy;
    try {
        if (vault.exchange) {
            vault.exchange(callbackFolder + QLatin1Char('/') + lastComponent(secondCopy),
                           callbackFolder + QLatin1Char('/') + lastComponent(note));
        } else {
            const QString from = handle.relativePath(secondCopy);
            const QString to = handle.relativePath(note);
            handle.verifyChain();
            exchangeAt(handle.rootFd(), handle.prefix() + from, handle.rootFd(), handle.prefix() + to);
        }
        // The two names have traded files, so secondCopy now holds the former note.
        return secondCopy;
    } catch (const PosixError& error) {
        if (!exchangeUnsupported(error.code())) {
            return std::nullopt;
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    // This file system cannot trade two names in one step: move the note aside, then put the
    // replacement under its name, and move the note back when that fails.
    const QString thirdCopy = NoteFileIO::makeSaveUrl(noteName, location, registered);
    try {
        handle.renameRootRelative(note, thirdCopy);
    } catch (const Error&) {
        return std::nullopt;
    }
    created << thirdCopy;
    try {
        handle.renameRootRelative(secondCopy, note);
        return thirdCopy;
    } catch (const Error&) {
        // The move back is exclusive: if another program has taken the note's name meanwhile, its
        // file stays and the former note remains at thirdCopy, which is already in created.
        handle.tryRenameExclusive(thirdCopy, note);
        return std::nullopt;
    }
}

// Returns false when the note is missing or is no longer the recorded file, which the caller
// treats as nothing to move. Other errors of the move itself are thrown.
bool NotePublish::moveCurrentAside(const FileStatus& recorded, const QString& note, const LocalNoteVault& vault,
                                   const QString& target, const NoteDirectory& handle, QStringList& created) {
    try {
        if (!statusOfPath(note).sameAs(recorded)) {
            return false;
        }
    } catch (const PosixError&) {
        return false;
    }
    try {
        if (vault.captureCurrent) {
            vault.captureCurrent(note, target);
        } else {
            handle.renameRootRelative(note, target);
        }
    } catch (const PosixError& error) {
        if (error.code() == ENOENT) {
            return false;
        }
        throw;
    }
    created << target;
    return true;
}

// Puts content under the note's name after the recorded file was moved to captured. If captured
// turns out to be a different file, neither is touched.
void NotePublish::placeAfterCapture(const FileStatus& recorded, const QString& captured, const NoteDirectory& handle,
                                    const QString& content, const QString& note) {
    try {
        if (!statusOfPath(captured).sameAs(recorded)) {
            return;
        }
    } catch (const PosixError&) {
        return;
    }
    try {
        handle.renameRootRelative(content, note);
    } catch (const PosixError& error) {
        // A file that has appeared under the note's name meanwhile wins. The content then keeps
        // its present path, and captured is still cleared away below.
        if (error.code() != EEXIST) {
            throw;
        }
    }
    if (NoteFileIO::statusUnchanged(recorded, captured)) {
        handle.removeFile(captured);
    }
}

// Drops the former note at staged and reports whether the note's name holds the confirmed
// replacement. The extra copy goes only in that case; on false it remains, so the caller can still
// publish the text from it.
bool NotePublish::withdrawStaged(const FileStatus& recorded, const QString& staged, const NoteDirectory& handle,
                                 const std::optional<FileStatus>& noteRecord, const QString& note,
                                 const std::optional<FileStatus>& copyRecord, const QString& copy) {
    try {
        if (!statusOfPath(staged).sameAs(recorded)) {
            return false;
        }
    } catch (const PosixError&) {
        return false;
    }
    handle.removeFile(staged);
    if (!noteRecord || !NoteFileIO::statusUnchanged(*noteRecord, note)) {
        return false;
    }
    if (copyRecord && NoteFileIO::statusUnchanged(*copyRecord, copy)) {
        handle.removeFile(copy);
    }
    return true;
}

}  // namespace brimvale
