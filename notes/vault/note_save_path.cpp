/*
 * Saves a note's text without overwriting what another program may have written. The text is first
 * written as a draft in a stage folder, then the note on disk is examined, and the outcome is one
 * of three: nothing to write, a replacement exchanged into the note's place, or a separate
 * conflict copy. After an exchange, both files involved are compared with their earlier records,
 * and a surprise is undone as far as the names are still free. SaveCleanup runs on each way out
 * once the draft is recorded.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_publish_steps.h"
#include "notes/vault/note_transient_names.h"
#include "platform/files/content_copy.h"
#include "platform/files/metadata_copy.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Must name each file the save creates in the stage folder, as this list is handed over when the
// folder is removed.
const QStringList kStageNames{QStringLiteral("draft"), QStringLiteral("replacement")};

QString fileNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// Writes the bytes into a new file that must not exist yet.
void writeNewFile(const QString& path, const QByteArray& content) {
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    const UniqueFd file(fd);
    // A write may take fewer bytes than offered: if 4 of 10 are accepted, the next round offers
    // the remaining 6. An interrupted call leaves done unchanged and is repeated.
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.constData() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        done += written;
    }
    // The text must have reached the disk before any rename can give it a lasting name.
    if (::fsync(fd) != 0) {
        PosixError::throwErrno();
    }
}

UniqueFd openOrThrow(const QString& path, int flags, mode_t mode = 0) {
    const int fd = ::open(path.toUtf8().constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    return UniqueFd(fd);
}

// Permission bits say whether we may write the note; an immutable flag answers EPERM here but is
// met by the exchange, which then leaves the note alone and publishes a conflict copy.
bool isWritable(const QString& path) {
    return ::faccessat(AT_FDCWD, path.toUtf8().constData(), W_OK, AT_EACCESS) == 0 || errno == EPERM;
}

// Runs the save's clean-up on every way out once the working names exist.
class SaveCleanup {
public:
    SaveCleanup(const LocalNoteVault& vault, const NoteDirectory& handle, QString stage, QString location, QString name)
        : vault_(vault), handle_(handle), stage_(std::move(stage)), location_(std::move(location)),
          name_(std::move(name)) {}
    // The order matters: copies in a moved folder are dropped first, then what is left in created
    // is kept as conflict copies, and the stage folder goes last. The vault and the handle are
    // held by reference, so both must outlive this object.
    ~SaveCleanup() {
        if (discard) {
            NotePublish::discardWhenFolderMoved(handle_, second, first, vault_, version);
        }
        NoteFileIO::keepLeftoversAsConflicts(created, handle_, location_, name_, registered);
        handle_.removeStageDirectory(stage_, kStageNames);
    }
    SaveCleanup(const SaveCleanup&) = delete;
    SaveCleanup& operator=(const SaveCleanup&) = delete;

    QStringList created;
    QStringList registered;
    // Set once both copies are described; until then first and second hold no usable records.
    bool discard = false;
    NotePublish::RecordedCopy first;
    NotePublish::RecordedCopy second;
    QString version;

private:
    const LocalNoteVault& vault_;
    const NoteDirectory& handle_;
    QString stage_;
    QString location_;
    QString name_;
};

}  // namespace

// With requireUnchanged, a save that would otherwise end in a conflict copy throws the
// changed-file error instead. The reply carries the version of the new text and the identity of
// the file that holds it, which after a replacement differs from the identity of the old note.
std::map<QString, QString> LocalNoteVault::saveNoteFile(const QByteArray& content, const QString& directory,
                                                        const QString& name, const std::optional<QString>& existing,
                                                        const QString& version,
                                                        const std::optional<QString>& expectedFileIdentity,
                                                        bool requireUnchanged, bool samePath) const {
    using namespace NotePublish;
    const NoteDirectory::Ptr handle = directoryHandle(directory);
    const QString location = handle->location();
    const QString newVersion = NoteFileIO::versionOf(content);
    const QStringList components = folderComponents(directory);
    const QString stage = handle->makeStageDirectory();
    const QString draft = stage + QStringLiteral("/draft");
    const QString replacement = stage + QStringLiteral("/replacement");

    FileStatus draftRecord;
    NoteMetadata draftMetadata;
    try {
        writeNewFile(draft, content);
        // A new file can inherit a list from its folder's default entries. It is cleared before
        // the status is recorded, as a later change would make the draft differ from its own
        // record.
        NotePermissions::setModeClearingAcl(draft, 0600);
        draftRecord = statusOfPath(draft);
        draftMetadata = NoteMetadata::read(draft);
    } catch (...) {
        // SaveCleanup does not exist yet, so a failure up to this point has to clear the stage
        // folder here.
        handle->removeStageDirectory(stage, kStageNames);
        throw;
    }
    const QString draftIdentity = draftRecord.identity();
    const QString conflictUrl = NoteFileIO::conflictCopyUrl(location, name);

    SaveCleanup cleanup(*this, *handle, stage, location, name);
    cleanup.version = newVersion;
    const QString firstCopy = NoteFileIO::makeSaveUrl(name, location, cleanup.registered);
    // Changes to firstCopy once exchangeIntoPlace has moved the draft; finish reads it by
    // reference and so publishes from wherever the text lies at that moment.
    QString contentLocation = conflictUrl;

    // Usable only while the text is still at the draft's path. After the exchange step has begun,
    // finish takes its place.
    const auto publishConflict = [&] {
        return publishNew(requireUnchanged, *this, *handle, draft, conflictUrl, components, newVersion, draftIdentity);
    };
    const auto finish = [&] {
        return finishPublish(requireUnchanged, *this, contentLocation, *handle, draftRecord, newVersion, draftMetadata,
                             conflictUrl, components, draftIdentity);
    };

    if (!existing) {
        return publishConflict();
    }
    const QString noteName = fileNameOf(*existing);
    const QString note = location + QLatin1Char('/') + noteName;

    // Examination of the note file.
    if (!NoteFileIO::itemExists(note)) {
        return publishConflict();
    }
    checkFileReady(note);
    const int noteFd = ::open(note.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (noteFd < 0) {
        // The note can vanish between the check above and this call, which counts the same as
        // having been absent.
        if (errno == ENOENT) {
            return publishConflict();
        }
        PosixError::throwErrno();
    }
    const UniqueFd noteFile(noteFd);
    const FileStatus opened = statusOfDescriptor(noteFile.get());
    const QString currentIdentity = opened.identity();
    // Digest and status both come from one descriptor, so they describe the same file even if the
    // name is given to another meanwhile.
    const QString currentVersion = NoteFileIO::contentDigest(noteFile.get(), *lease);
    if (requireUnchanged && currentVersion != version) {
        throwNoteDisk(NoteDiskError::kChangedFile);
    }

    // Decision.
    bool replace = false;
    // Say the editor started from A and now saves B. Finding A on disk leads to a replacement,
    // finding B means the text is already there, and finding C yields a conflict copy.
    if (!expectedFileIdentity || *expectedFileIdentity == currentIdentity) {
        // The status is taken again after the whole file was read, to notice a write that happened
        // during the digest.
        const bool sameVersion = NoteFileIO::sameFileVersion(opened, statusOfDescriptor(noteFile.get()));
        if (sameVersion && currentVersion == newVersion && NoteFileIO::statusUnchanged(opened, note)) {
            replace = false;
        } else if (sameVersion && (currentVersion == version || currentVersion == newVersion)) {
            replace = true;
        } else {
            return publishConflict();
        }
    } else if (!(currentVersion == newVersion && samePath && !requireUnchanged &&
                 NoteFileIO::statusUnchanged(opened, note))) {
        return publishConflict();
    }
    if (!replace) {
        verifyAccess();
        handle->verifyChain();
        return reply(*this, components, noteName, newVersion, currentIdentity);
    }

    // Replace.
    if (!isWritable(note)) {
        throwNoteDisk(NoteDiskError::kReadOnly);
    }
    // The replacement is a second file with the draft's text and the note's metadata. The draft
    // stays untouched, ready to become the conflict copy.
    const UniqueFd replacementFile = openOrThrow(replacement, O_RDWR | O_CREAT | O_EXCL, 0600);
    {
        const UniqueFd draftFile = openOrThrow(draft, O_RDONLY);
        copyContent(draftFile.get(), replacementFile.get());
    }
    copyMetadata(noteFile.get(), replacementFile.get());
    // Sets both times to now, whatever copyMetadata brought along from the old note.
    if (::futimens(replacementFile.get(), nullptr) != 0) {
        PosixError::throwErrno();
    }
    // Recorded after the last change to the file, because the later comparisons expect exactly
    // this state.
    const FileStatus replacementRecord = statusOfDescriptor(replacementFile.get());
    const NoteMetadata replacementMetadata = NoteMetadata::read(replacement);
    // If the owner or group could not be carried over, replacing the note would hand it to someone
    // else, so the save is refused.
    if (replacementRecord.owner != opened.owner || replacementRecord.group != opened.group) {
        throwNoteDisk(NoteDiskError::kReadOnly);
    }
    const QString secondCopy = NoteFileIO::makeSaveUrl(name, location, cleanup.registered);
    if (willPublish) {
        willPublish(directory + QLatin1Char('/') + noteName);
    }
    cleanup.discard = true;
    cleanup.first = {firstCopy, draftRecord, draftMetadata};
    cleanup.second = {secondCopy, replacementRecord, replacementMetadata};
    try {
        // The note's metadata may have changed since it was copied, or not all of it could be
        // copied. Either way an exchange would lose something, so the text goes to a conflict
        // copy.
        if (NoteMetadata::read(note) != replacementMetadata) {
            return publishConflict();
        }
    } catch (const Error&) {
        return publishConflict();
    }

    std::optional<QString> captured;
    {
        // The lock spans the checks and all renames of the step, so the lease cannot end halfway
        // through.
        NoteLeaseLock lock(*lease);
        captured = withVerifiedRoot(*this, handle.get(), [&] {
            return exchangeIntoPlace(*handle, draft, firstCopy, cleanup.created, contentLocation, replacement,
                                     secondCopy, *this, directory, note, noteName, location, cleanup.registered);
        });
    }
    if (!captured) {
        // The replacement has not become the note. It is removed if it is still ours, and finish
        // then deals with the text.
        withdrawIfUnchanged(secondCopy, *handle, replacementRecord, newVersion, replacementMetadata, *this);
        return finish();
    }
    // After a clean exchange the captured file is the note as opened earlier, and the note's name
    // holds the replacement. The replacement's metadata serves for both, since the two were found
    // equal just before.
    const std::optional<FileStatus> capturedRecord =
        NoteFileIO::statusIfUnchanged(*captured, opened, currentVersion, replacementMetadata, *lease);
    const std::optional<FileStatus> noteRecord =
        NoteFileIO::statusIfUnchanged(note, replacementRecord, newVersion, replacementMetadata, *lease);

    if (capturedRecord) {
        const std::optional<FileStatus> firstRecord =
            NoteFileIO::statusIfUnchanged(firstCopy, draftRecord, newVersion, draftMetadata, *lease);
        bool holdsReplacement = false;
        {
            NoteLeaseLock lock(*lease);
            holdsReplacement = withVerifiedRoot(*this, handle.get(), [&] {
                return withdrawStaged(*capturedRecord, *captured, *handle, noteRecord, note, firstRecord, firstCopy);
            });
        }
        if (holdsReplacement) {
            handle->verifyChain();
            return reply(*this, components, noteName, newVersion, replacementRecord.identity());
        }
        // The former note was the expected one, but the name no longer holds our replacement, so
        // the text is published from its first copy.
        return finish();
    }
    // Neither file is what was expected, so both are left alone.
    if (!noteRecord) {
        return finish();
    }
    // Another program put its file under the note's name between our look and the exchange: its
    // file goes back there and our text becomes a conflict copy.
    const QString thirdCopy = NoteFileIO::makeSaveUrl(name, location, cleanup.registered);
    bool moved = false;
    {
        NoteLeaseLock lock(*lease);
        moved = withVerifiedRoot(*this, handle.get(), [&] {
            return moveCurrentAside(*noteRecord, note, *this, thirdCopy, *handle, cleanup.created);
        });
    }
    if (!moved) {
        return finish();
    }
    try {
        const std::optional<FileStatus> thirdRecord =
            NoteFileIO::statusIfUnchanged(thirdCopy, replacementRecord, newVersion, replacementMetadata, *lease);
        if (thirdRecord) {
            NoteLeaseLock lock(*lease);
            withVerifiedRoot(*this, handle.get(), [&] {
                // Here captured is the other program's file, which returns to the note's name,
                // while thirdCopy is our replacement, which is removed.
                placeAfterCapture(*thirdRecord, thirdCopy, *handle, *captured, note);
                return true;
            });
        }
    } catch (...) {
        // A failure may have left the note's name empty; the replacement goes back there if the
        // name is still free.
        handle->tryRenameExclusive(thirdCopy, note);
        throw;
    }
    // Covers the case where thirdCopy failed its check and nothing was put back. If the other
    // program's file has returned to its name, the exclusive rename cannot displace it.
    handle->tryRenameExclusive(thirdCopy, note);
    return finish();
}

}  // namespace brimvale
