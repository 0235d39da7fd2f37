/*
 * Takes in files and folders a peer sends and puts them under a receiving folder, one file at a
 * time, so that an interrupted batch can go on later. An offer is checked against the batch's
 * journal, then either settled at once (a folder, or a file already in place) or opened as a part
 * file held in `incoming_`. Chunks extend the part file and its running hash, and the finish
 * message checks both and moves the file to its place. The batch's completion message then needs
 * every record to be complete. `liveJournals_` holds the newest state of a batch, while the
 * journal on disk may lag behind until the settler has synced what was placed. Peer-supplied paths
 * are resolved below an opened destination folder, and a refusal is thrown as an error.
 */
#include "core/file_error.h"
#include "files/file_batch_files.h"
#include "files/file_batch_session.h"
#include "files/file_batch_session_parts.h"
#include "files/file_names.h"
#include "files/received_file_placement.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

// 2^31 bytes, which is 2,147,483,648 or 2 GiB. The offer check refuses only sizes above it, so a
// file of exactly this size is accepted.
constexpr std::int64_t kMaxOfferedFileBytes = std::int64_t{1} << 31;
// 16 times 2^30 bytes, which is 17,179,869,184 or 16 GiB, for the declared total of one batch.
constexpr std::int64_t kMaxOfferedBatchBytes = std::int64_t{16} << 30;
constexpr int kMaxOutputNameAttempts = 10'000;

[[noreturn]] void refuseReceiving(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

// Travels to the sender as it is (English, with the entry's path); each side shows it through
// its string tables.
constexpr char kEntryPlaceGoneText[] = QT_TRANSLATE_NOOP(
    "Localizable",
    "“%1” could not be placed: a folder on its way on the receiving computer was replaced by a link or "
    "removed. Send the item again to receive it anew.");

// Two absent destinations agree. An absent one and a present one do not, even if both would lead
// to the same folder.
bool destinationsAgree(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a == b;
}

// File digests and batch ids have the same textual form, so the id check serves for both. A change
// to what counts as a batch id also changes which file hashes are accepted.
bool isLowerHexDigest(const QString& text) {
    return FileBatchSession::isBatchID(text);
}

// The entry's place: the destination folder, the root's placed name, then the path's components
// below the root.
QString finalPlace(const QString& folder, const FileBatchJournal& journal, const QString& path) {
    // The output name replaces the first component of the path, because the root may have been
    // placed under another name. With output "Trip-b", the path "Trip/day/a.jpg" becomes folder +
    // "/Trip-b/day/a.jpg".
    QString place = folder + QLatin1Char('/') + journal.output;
    const QStringList pieces = path.split(QLatin1Char('/'));
    // Starts at 1 to leave out the root's original name. A path of one component adds nothing, and
    // the output name alone is the place.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        place += QLatin1Char('/') + pieces[i];
    }
    return place;
}

// The same place below the destination folder.
QString placeBelow(const FileBatchJournal& journal, const QString& path) {
    // Keeps the slash in `mid(slash)`: for output "Trip-b", "Trip/day" gives "Trip-b" + "/day".
    // This must stay in step with `finalPlace`, since one names the entry in messages and the
    // other is used to reach it.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    return slash < 0 ? journal.output : journal.output + path.mid(slash);
}

// Gives an empty string for a name directly in the destination, which the callers pass on to mean
// the destination folder itself.
QString parentOf(const QString& relative) {
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

[[noreturn]] void refuseUnsafeStaging() {
    refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "The receiving path is not a safe folder."));
}

// Runs a step that reaches a batch entry's place below the destination through descriptors. A
// link, or a folder gone, on the way there (another program swapped or removed it) is said in a
// sentence that names the entry by its path inside the batch, not in a system message about this
// computer's full path.
template <typename Step>
auto withinBatch(const QString& entry, Step step) {
    // Thrown from inside a catch block, so the new error leaves `withinBatch` and is not caught by
    // the handlers beside it.
    const auto refuse = [&entry] { throw TolmError(QString::fromUtf8(kEntryPlaceGoneText).arg(entry)); };
    try {
        return step();
    } catch (const TolmError& error) {
        // Errors are told apart by their exact English text. If one of these sentences is reworded
        // where it is thrown, it has to be reworded here too, or the user gets the general message
        // without the entry's path.
        if (error.message() == QLatin1String("Links and app packages are not supported.") ||
            error.message() == QLatin1String("Links and special files are not supported.") ||
            error.message() == QLatin1String("The receiving path is not a safe folder.")) {
            refuse();
        }
        throw;
    } catch (const FileError& error) {
        // Missing, not a folder, or a link on the way: the three ways a path stops being walkable.
        // Other codes, such as a full disk or denied access, keep their own message.
        if (error.code() == ENOENT || error.code() == ENOTDIR || error.code() == ELOOP) {
            refuse();
        }
        throw;
    }
}

// An absent entry counts as not a folder, so callers need no separate test for existence.
bool isRealFolder(const std::optional<struct stat>& found) {
    return found && S_ISDIR(found->st_mode);
}

bool isRegularFile(const std::optional<struct stat>& found) {
    return found && S_ISREG(found->st_mode);
}

// Both sides of a comparison must go through this with the same `fold`, otherwise equal names on a
// case-insensitive volume would look different.
QString foldedName(const QString& name, bool fold) {
    return fold ? name.toCaseFolded() : name;
}

}  // namespace

// The destination as a path, for display and messages. `destinationRoot` resolves the same
// destination to an opened folder, and that is the one to use for touching files.
QString FileBatchSession::destinationFolder(const FileBatchJournal& journal) const {
    if (journal.destination) {
        return resolveSharedPath(*journal.destination,
                                 coordinatedRoots_ ? *coordinatedRoots_ : receivingFolders_->roots(), true);
    }
    return destination_;
}

// Opens the destination anew on each call, so a folder that was moved or removed since the last
// message is noticed here as an error.
std::shared_ptr<const BeneathRoot> FileBatchSession::destinationRoot(const FileBatchJournal& journal) const {
    if (journal.destination) {
        const SharedItem item = resolveSharedItem(
            *journal.destination, coordinatedRoots_ ? *coordinatedRoots_ : receivingFolders_->roots(), true);
        return item.root->subfolder(item.relative);
    }
    return BeneathRoot::open(destination_);
}

// Compares the records marked complete with what is on disk. True means the batch can go on, with
// vanished entries marked incomplete in the caller's journal so that they are sent again. False
// means the batch has to start over. Only existence and kind are looked at; contents are checked
// by hash when the entry is offered.
bool FileBatchSession::reconcilePlaced(FileBatchJournal& journal) const {
    try {
        const std::shared_ptr<const BeneathRoot> anchor = destinationRoot(journal);
        for (auto& [path, record] : journal.records) {
            if (!record.complete) {
                continue;
            }
            const std::optional<struct stat> found = anchor->statusIfExists(placeBelow(journal, path));
            if (!found) {
                if (path == journal.root) {
                    return false;  // the whole batch was removed: it starts over as new
                }
                // A missing entry below the root costs only that entry. The change is made in the
                // caller's copy and lasts once that copy is stored in `liveJournals_`.
                record.complete = false;
                continue;
            }
            // Something of another kind now has the name, for example a link or a folder where a
            // file was placed, so the journal no longer describes this place.
            if (record.directory ? !S_ISDIR(found->st_mode) : !S_ISREG(found->st_mode)) {
                return false;
            }
        }
        return true;
    } catch (const Error&) {
        return false;  // a link on the way, or the destination gone
    }
}

void FileBatchSession::removeCancelledBatch(const FileBatchJournalStore& store, const QString& id) {
    // A cancelled batch leaves nothing of its own: the files it placed and the folders it made go,
    // so sending it again lands under its own name, not a numbered one. Anything put there since
    // stays, and so does the folder that holds it. Failures are ignored, as for the staging folder.
    try {
        // The journal is read before it is dropped, because the live copy may know of entries that
        // the one on disk does not claim yet.
        const std::optional<FileBatchJournal> journal = loadJournal(id);
        dropJournal(id);
        // A finished batch belongs to the user and its files stay. An empty output means that no
        // place was ever chosen, so there is nothing to look for.
        if (journal && !journal->finished.value_or(false) && !journal->output.isEmpty()) {
            const std::shared_ptr<const BeneathRoot> anchor = destinationRoot(*journal);
            // Reverse order puts every entry before the folder that holds it.
            for (auto record = journal->records.rbegin(); record != journal->records.rend(); ++record) {
                const QString below = placeBelow(*journal, record->first);
                const QString parent = parentOf(below);
                const QByteArray name = QFile::encodeName(lastPathComponent(below));
                try {
                    // The status is taken without following a link at the entry, so a link put in
                    // its place has the wrong kind and stays.
                    const auto found = anchor->statusIfExists(below);
                    // Removal goes by name within this opened parent, so swapping a folder higher
                    // up the path meanwhile cannot redirect it.
                    const UniqueFd parentFd = anchor->open(parent, O_PATH | O_DIRECTORY);
                    if (!found) {
                        continue;
                    }
                    if (record->second.directory && S_ISDIR(found->st_mode)) {
                        ::unlinkat(parentFd.get(), name.constData(), AT_REMOVEDIR);  // only when empty
                    } else if (!record->second.directory && record->second.complete &&
                               S_ISREG(found->st_mode) && found->st_size == record->second.size) {
                        ::unlinkat(parentFd.get(), name.constData(), 0);
                    }
                } catch (const Error&) {
                    continue;
                }
            }
        }
    } catch (const Error&) {
        // A journal that does not read, or a destination that is gone: nothing of it is touched.
    }
    // Needed a second time for the case where reading the journal threw before the first drop was
    // reached. Dropping twice does no harm.
    dropJournal(id);
    store.remove(id);
}

// Finds where an unfinished incoming batch already stands on disk. It gives nothing for a sending,
// inactive or finished batch, or when the root is missing or of another kind.
std::optional<QString> FileBatchSession::keptPlace(const QString& batchID) {
    const FileTransferItem* item = findItem(batchID);
    if (item == nullptr || item->sending || !item->active) {
        return std::nullopt;
    }
    try {
        const std::optional<FileBatchJournal> journal = loadJournal(batchID);
        if (!journal || journal->finished.value_or(false) || journal->output.isEmpty()) {
            return std::nullopt;
        }
        // Only the batch's own folder or file: a link put in its place is the user's.
        const std::optional<struct stat> found = destinationRoot(*journal)->statusIfExists(journal->output);
        if (!found || !(journal->directory ? S_ISDIR(found->st_mode) : S_ISREG(found->st_mode))) {
            return std::nullopt;
        }
        return destinationFolder(*journal) + QLatin1Char('/') + journal->output;
    } catch (const Error&) {
        return std::nullopt;  // a journal that does not read, a destination that is gone
    }
}

void FileBatchSession::checkUnrequestedDestination(const std::optional<QString>& destination,
                                                   const QString& folder) {
    // What the peer sends unasked lands in the default receiving folder (or below it); another
    // folder needs the user to share their folders or to have asked for it.
    if (!destination || policy_.shareMyFolders) {
        return;
    }
    // One request covers one new batch: the match is erased, so a second unasked batch to the same
    // folder goes through the check below. The caller comes here only when it makes a new journal,
    // so resuming does not use up a request.
    const auto requested =
        std::find(requestedDestinations_.begin(), requestedDestinations_.end(), destination);
    if (requested != requestedDestinations_.end()) {
        requestedDestinations_.erase(requested);
        return;
    }
    // Canonical paths have links resolved, so a link inside the default folder that leads
    // elsewhere is judged by its target. Qt gives an empty string for a path that does not exist,
    // and an empty home is refused.
    const QString home = QFileInfo(destination_).canonicalFilePath();
    const QString target = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps sibling names apart: with home "/h/In", the target "/h/In/x" passes
    // and "/h/Inbox" does not.
    if (home.isEmpty() || (target != home && !target.startsWith(home + QLatin1Char('/')))) {
        refuseReceiving(
            QT_TRANSLATE_NOOP("Localizable", "Choose a receiving folder after updating both devices."));
    }
}

// Picks a free name for a batch's root. A folder is created here, which claims its name at once. A
// file's name is only returned, and stays claimed through the `output` of its unfinished journal,
// which later calls find among the reserved names.
QString FileBatchSession::chooseOutputName(const QString& name, bool isFolder, const BeneathRoot& folder) {
    // On a case-insensitive volume "A.txt" and "a.txt" are the same entry, so names reserved by
    // other batches are compared folded there.
    const bool fold = batchfs::isCaseInsensitiveVolume(folder.fd(), folder.path());
    struct stat target {};
    if (::fstat(folder.fd(), &target) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder.path(),
                                  QStringLiteral("could not be read"), errno);
    }
    // Names promised to unfinished batches. A file that is still arriving exists only as a part
    // file in staging, so looking in the destination alone would give its name away twice.
    QSet<QString> reserved;
    // Every staging level is looked at and read through the destination's descriptor.
    const std::shared_ptr<const BeneathRoot> home = BeneathRoot::open(destination_);
    try {
        if (const auto staging = home->statusIfExists(kBatchStagingFolderName)) {
            if (!S_ISDIR(staging->st_mode)) {
                refuseUnsafeStaging();
            }
            for (const QString& scope : home->childNames(kBatchStagingFolderName)) {
                const QString scopeFolder = kBatchStagingFolderName + QLatin1Char('/') + scope;
                // Entries whose names do not have the form of an id are none of the session's
                // scopes and are passed over, not refused.
                if (!isBatchID(scope)) {
                    continue;
                }
                if (!isRealFolder(home->statusIfExists(scopeFolder))) {
                    refuseUnsafeStaging();
                }
                for (const QString& batch : home->childNames(scopeFolder)) {
                    const QString batchFolder = scopeFolder + QLatin1Char('/') + batch;
                    if (!isBatchID(batch)) {
                        continue;
                    }
                    if (!isRealFolder(home->statusIfExists(batchFolder))) {
                        refuseUnsafeStaging();
                    }
                    try {
                        const std::optional<FileBatchJournal> other =
                            readJournalIn(*home->subfolder(batchFolder), kJournalFileName);
                        if (!other || other->finished.value_or(false)) {
                            continue;
                        }
                        // Destinations are compared by device and inode, not by path, since a
                        // shared destination and the default folder can lead to the same directory
                        // under different paths.
                        struct stat otherFolder {};
                        if (::fstat(destinationRoot(*other)->fd(), &otherFolder) == 0 &&
                            otherFolder.st_dev == target.st_dev && otherFolder.st_ino == target.st_ino) {
                            reserved.insert(foldedName(other->output, fold));
                        }
                    } catch (const Error&) {
                        continue;  // a journal that cannot be read reserves nothing
                    }
                }
            }
        }
    } catch (const TolmError& error) {
        // A link met on the way through staging is reported as an unsafe receiving folder, the
        // same as a staging level that is not a folder.
        if (error.message() == QLatin1String("Links and app packages are not supported.")) {
            refuseUnsafeStaging();
        }
        throw;
    }
    for (int attempt = 0; attempt < kMaxOutputNameAttempts; ++attempt) {
        const QString candidate = collisionName(name, attempt, isFolder, kMaxFileNameBytes);
        const QString folded = foldedName(candidate, fold);
        // The staging folder's own name is never given to a batch, even when that folder does not
        // exist yet.
        if (folded == foldedName(kBatchStagingFolderName, fold) || reserved.contains(folded)) {
            continue;
        }
        if (folder.statusIfExists(candidate)) {
            continue;
        }
        if (!isFolder) {
            return candidate;
        }
        // `mkdirat` either creates the folder or fails, so nothing can take the name between the
        // check above and this call. If something did just before it, EEXIST leads to the next
        // candidate.
        if (::mkdirat(folder.fd(), QFile::encodeName(candidate).constData(), 0755) == 0) {
            return candidate;
        }
        if (errno != EEXIST) {
            throw FileError::forErrno(QStringLiteral("The folder"), folder.pathOf(candidate),
                                      QStringLiteral("could not be created"), errno);
        }
    }
    refuseReceiving(QT_TRANSLATE_NOOP("Localizable",
                                      "Too many items share the same name. Clean up the receiving folder."));
}

// Inserts or refreshes the batch's row and tells the listener at once. The row shows "Paused" when
// the batch is in `pausedReceiving_`, whatever brought the call about.
void FileBatchSession::publishReceivingItem(const QString& batchID, const FileBatchJournal& journal) {
    const bool paused = pausedReceiving_.contains(batchID);
    upsertItem(FileTransferItem{batchID, journal.root, false, journal.total, completedBytes(journal),
                                paused ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused"))
                                       : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving")),
                                true, std::nullopt, journal.destination, paused});
    lastPublished_ = now();
    if (onChange) {
        onChange(items_, std::nullopt);
    }
}

// The peer starts the batch afresh: an earlier rejection is lifted, and a finished journal is
// removed so that the same id can be received again. An unfinished journal stays, since that is
// what a resume works from. `batchID` must be present in the message.
void FileBatchSession::handleBeginBatch(const FileWire& wire) {
    const QString& batchID = *wire.batchID;
    rejected_.erase(batchID);
    const auto journal = loadJournal(batchID);
    if (journal && journal->finished.value_or(false)) {
        dropJournal(batchID);
        journals().remove(batchID, true);
    }
}

// Returns a copy, so changes to it count only once the caller stores it in `liveJournals_`. The
// live journal wins over the one on disk, which may not yet claim the latest entries. Whatever is
// read from disk becomes the live one.
std::optional<FileBatchJournal> FileBatchSession::loadJournal(const QString& batchID) {
    if (const auto live = liveJournals_.find(batchID); live != liveJournals_.end()) {
        return live->second;
    }
    std::optional<FileBatchJournal> journal = journals().load(batchID);
    if (journal) {
        liveJournals_[batchID] = *journal;
    }
    return journal;
}

// Marks an entry as placed in memory at once and leaves the claim on disk to the settler. `item`
// carries the descriptors of the file and its parent folder, and is handed over.
void FileBatchSession::recordPlaced(const QString& batchID, FileBatchJournal& journal, const QString& path,
                                    bool fresh, FileBatchSettler::Placed item) {
    // Items not yet synced are never claimed on disk; a bounded number waits for its sync.
    constexpr std::size_t kMaxUnsettledItems = 256;
    // A new batch has no journal on disk yet. It is written here with this entry unclaimed, so
    // that after a crash the batch still knows its output name but does not trust an entry that
    // was never synced.
    if (fresh) {
        FileBatchJournal unclaimed = journal;
        unclaimed.records[path].complete = false;
        settler_.write(journals(), batchID, unclaimed);
    }
    journal.records[path].complete = true;
    liveJournals_[batchID] = journal;
    settler_.placed(journals(), batchID, journal, std::move(item));
    // The wait is paid here, by the call that brings the count to 256, which bounds both the open
    // descriptors and the work that a crash would leave unclaimed.
    if (settler_.waiting() >= kMaxUnsettledItems) {
        settler_.drain();
    }
}

// Forgets the batch in memory and in the settler only. Callers that want it gone from disk also
// remove it from the store, after this call.
void FileBatchSession::dropJournal(const QString& batchID) {
    settler_.forget(batchID);
    liveJournals_.erase(batchID);
}

// Ends an offer that needs no transfer: the sender gets "done2" straight away, without an
// "accept2" or any chunks. The record is made first, so the answer never runs ahead of the journal
// in memory.
void FileBatchSession::placeEntry(const FileWire& wire, const QString& batchID, FileBatchJournal& journal,
                                  bool fresh, FileBatchSettler::Placed item) {
    recordPlaced(batchID, journal, *wire.path, fresh, std::move(item));
    publishReceivingItem(batchID, journal);
    FileWire done(QStringLiteral("done2"), wire.id);
    done.batchID = batchID;
    sendWire(done);
}

// Decides what becomes of an offered entry. A rejected batch is answered with "cancel2" and a
// paused one with "pause2". A file already under way is accepted again at its current offset.
// Otherwise the journal is loaded or made, the entry is recorded, and it is either settled on the
// spot or opened for chunks.
void FileBatchSession::handleOffer(const FileWire& wire, const QString& batchID) {
    if (rejected_.contains(batchID)) {
        FileWire cancel(QStringLiteral("cancel2"), wire.id);
        cancel.batchID = batchID;
        sendWire(cancel);
        return;
    }
    const auto invalid = [] {
        refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Cannot receive invalid file information."));
    };
    // The id must be the one derived from batch and path, so a message cannot pair one entry's id
    // with another entry's path. A file larger than the declared total is refused as well: size 5
    // with total 4 fails.
    if (!wire.path || wire.path->isEmpty() || !isValidRelativePath(*wire.path, true) ||
        wire.id != itemID(batchID, *wire.path) || !wire.size || *wire.size < 0 ||
        *wire.size > kMaxOfferedFileBytes || !wire.directory || !wire.hash || !wire.totalSize ||
        *wire.totalSize < *wire.size || *wire.totalSize > kMaxOfferedBatchBytes) {
        invalid();
    }
    const QString& path = *wire.path;
    const bool directory = *wire.directory;
    // A folder has size 0 and an empty hash, but the hash field must still be there. A file needs
    // a full digest, and an empty file is allowed, with size 0.
    if (directory ? (*wire.size != 0 || !wire.hash->isEmpty()) : !isLowerHexDigest(*wire.hash)) {
        invalid();
    }
    const QStringList pieces = path.split(QLatin1Char('/'));
    const QString rootName = pieces.front();
    const bool isRoot = pieces.size() == 1;

    // While paused, the offer is checked against the saved journal but nothing is opened or
    // recorded. The peer is told of the pause and gets an acceptance at offset 0, and the real
    // resume point is given when the entry is offered again after the pause.
    if (pausedReceiving_.contains(batchID)) {
        const auto journal = loadJournal(batchID);
        if (!journal || journal->root != rootName || journal->total != *wire.totalSize ||
            !destinationsAgree(journal->destination, wire.destination) || (!journal->directory && !isRoot)) {
            refuseReceiving(
                QT_TRANSLATE_NOOP("Localizable", "The source does not match the saved transfer."));
        }
        if (const auto record = journal->records.find(path); record != journal->records.end()) {
            if (record->second.size != *wire.size || record->second.hash != *wire.hash ||
                record->second.directory != directory) {
                refuseReceiving(
                    QT_TRANSLATE_NOOP("Localizable", "The saved transfer does not match the file contents."));
            }
        }
        FileWire pause(QStringLiteral("pause2"), batchID);
        pause.batchID = batchID;
        sendWire(pause);
        FileWire accept(QStringLiteral("accept2"), wire.id);
        accept.offset = 0;
        accept.hash = batchwire::emptyDigest();
        accept.batchID = batchID;
        sendWire(accept);
        return;
    }

    // One file is received at a time. The same offer repeated, for instance after a lost answer,
    // gets the present offset and digest again and keeps the open file. A different offer is
    // refused while this one is under way.
    if (incoming_) {
        const Receiving& current = *incoming_;
        if (current.batchID == batchID && current.id == wire.id && current.path == path && !directory &&
            *wire.size == current.size && *wire.hash == current.expectedHash &&
            *wire.totalSize == current.journal.total &&
            destinationsAgree(wire.destination, current.journal.destination)) {
            incoming_->touched = now();
            FileWire accept(QStringLiteral("accept2"), wire.id);
            accept.offset = current.offset;
            accept.hash = current.hash.currentHexDigest();
            accept.batchID = batchID;
            sendWire(accept);
            return;
        }
        invalid();
    }

    // This is a working copy. A refusal further down throws before it is stored, so the saved
    // batch stays as it was.
    std::optional<FileBatchJournal> journal = loadJournal(batchID);
    bool fresh = false;
    if (journal) {
        if (journal->root != rootName || journal->total != *wire.totalSize ||
            !destinationsAgree(journal->destination, wire.destination)) {
            refuseReceiving(
                QT_TRANSLATE_NOOP("Localizable", "The source does not match the saved transfer."));
        }
        // Only a repeated offer of the root compares the whole batch with the disk, since a
        // resumed batch begins there. The other entries are checked one by one below.
        const auto record = journal->records.find(path);
        if (isRoot && record != journal->records.end() && record->second.complete &&
            !reconcilePlaced(*journal)) {
            // What the batch placed was removed, or swapped for a link, since: it starts over as a
            // new batch, beside whatever now stands there.
            dropJournal(batchID);
            journals().remove(batchID, true);
            journal.reset();
        }
    }
    // A new batch must begin with its root, because the root decides the output name under which
    // everything else is placed.
    if (!journal) {
        if (!isRoot) {
            refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Create the folder first."));
        }
        if (!QDir().mkpath(destination_)) {
            throw FileError::forErrno(QStringLiteral("The folder"), destination_,
                                      QStringLiteral("could not be created"), EACCES);
        }
        if (const QFileInfo home(destination_); home.isSymLink() || !home.isDir()) {
            refuseUnsafeStaging();
        }
        FileBatchJournal made;
        made.destination = wire.destination;
        const std::shared_ptr<const BeneathRoot> folder = destinationRoot(made);
        checkUnrequestedDestination(wire.destination, folder->path());
        made.root = rootName;
        made.output = chooseOutputName(rootName, directory, *folder);
        made.directory = directory;
        made.total = *wire.totalSize;
        journal = std::move(made);
        fresh = true;
    }
    // Entries below the root make sense only if the root is a folder: "a.bin/x" is refused when
    // "a.bin" came as a file. At the record limit, paths already recorded still pass, so a full
    // batch can be resumed.
    if (!(isRoot || journal->directory) ||
        (journal->records.size() >= kMaxJournalRecords && !journal->records.contains(path))) {
        refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Too many folder items or an invalid path."));
    }
    const QString folder = destinationFolder(*journal);
    const QString place = finalPlace(folder, *journal, path);
    if (const auto record = journal->records.find(path); record == journal->records.end()) {
        std::int64_t recorded = 0;
        for (const auto& [name, r] : journal->records) {
            recorded += r.size;
        }
        // The sizes of all recorded entries count, finished or not. With a total of 100 and 70
        // recorded, a new file of 30 fits and one of 31 is refused.
        if (recorded + *wire.size > journal->total) {
            refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "The folder exceeds its declared size."));
        }
        journal->records[path] = FileBatchRecord{*wire.size, *wire.hash, directory, false};
    } else if (record->second.size != *wire.size || record->second.hash != *wire.hash ||
               record->second.directory != directory) {
        refuseReceiving(
            QT_TRANSLATE_NOOP("Localizable", "The saved transfer does not match the file contents."));
    }
    // The entry's place is reached only through the destination's descriptor, never by its path,
    // so a folder swapped for a link meanwhile is refused rather than followed.
    const std::shared_ptr<const BeneathRoot> anchor = destinationRoot(*journal);
    const QString below = placeBelow(*journal, path);
    const FileBatchRecord& record = journal->records[path];
    if (directory) {
        FileBatchSettler::Placed placed = withinBatch(path, [&] {
            // The root folder was already created when its name was chosen, so only folders below
            // it are made here. A root that has vanished since is not made again but fails the
            // check that follows.
            if (!record.complete && !isRoot) {
                anchor->makeFolder(below);
            }
            if (!isRealFolder(anchor->statusIfExists(below))) {
                refuseUnsafeStaging();
            }
            return FileBatchSettler::Placed{UniqueFd(),
                                            anchor->open(parentOf(below), O_RDONLY | O_DIRECTORY)};
        });
        placeEntry(wire, batchID, *journal, fresh, std::move(placed));
        return;
    }
    // Looked up even when the record is not complete: a file placed just before a crash can be in
    // place without the journal saying so.
    const std::optional<struct stat> present =
        withinBatch(path, [&] { return anchor->statusIfExists(below); });
    if (record.complete || present) {
        FileBatchSettler::Placed placed = withinBatch(path, [&] {
            // Also covers a record marked complete whose file is gone, because an absent entry is
            // not a regular file. The sender then gets the sentence that names the entry.
            if (!isRegularFile(present)) {
                refuseUnsafeStaging();
            }
            return FileBatchSettler::Placed{anchor->open(below, O_RDONLY | O_NOFOLLOW | O_NONBLOCK),
                                            anchor->open(parentOf(below), O_RDONLY | O_DIRECTORY)};
        });
        // Presence is not enough. The content must match the offered hash before the file is
        // claimed without a transfer, so a file edited by the user is neither claimed nor
        // overwritten.
        if (batchwire::hashFile(*anchor, below) != *wire.hash) {
            refuseReceiving(QT_TRANSLATE_NOOP(
                "Localizable", "A received file changed. Cancel the transfer and send it again."));
        }
        placeEntry(wire, batchID, *journal, fresh, std::move(placed));
        return;
    }
    // Only proves that the parent folder can be reached, and the descriptor is closed again at
    // once. Without it, a missing folder would come to light only after the whole file had been
    // sent.
    withinBatch(path, [&] { anchor->open(parentOf(below), O_PATH | O_DIRECTORY); });

    // Start the file, or continue it from the part file's length. The new record claims nothing,
    // so a journal already on disk need not be written for it.
    if (fresh) {
        // Puts the chosen output name on disk before the first byte arrives, so that a restart
        // continues this batch and does not choose a new name.
        settler_.write(journals(), batchID, *journal);
    }
    liveJournals_[batchID] = *journal;
    const std::shared_ptr<const BeneathRoot> staging = journals().staging(batchID, true);
    const QString partName = wire.id + QStringLiteral(".part");
    const QString part = staging->pathOf(partName);
    // An existing part file is kept, as its length is the resume point. O_EXCL on creation refuses
    // anything that appears under the name in between.
    if (!staging->statusIfExists(partName)) {
        // Received files never carry execute bits, whatever the sender's file had.
        try {
            staging->open(partName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        } catch (const Error&) {
            refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Could not create the received file."));
        }
    }
    UniqueFd opened;
    try {
        // O_NONBLOCK keeps the open from waiting if the name turns out to be a FIFO. The status
        // check that follows lets only a regular file through.
        opened = staging->open(partName, O_WRONLY | O_NOFOLLOW | O_NONBLOCK);
    } catch (const TolmError&) {
        refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    struct stat partStatus {};
    if (::fstat(opened.get(), &partStatus) != 0 || !S_ISREG(partStatus.st_mode)) {
        refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    std::int64_t held = partStatus.st_size;
    OwnedFd handle(opened.release());
    // A part longer than the offered file cannot be its beginning, so it starts over. One of equal
    // length is kept and accepted at its full size, which leaves only the finish to come.
    if (*wire.size < held) {
        batchfs::truncateTo(handle.get(), part, 0);
        held = 0;
    }
    // The hash has to cover the file from its first byte, so what is already held is read back in.
    // After resuming at 1000 bytes, the next chunk continues the digest of those 1000.
    Sha256 hash = batchwire::hashPrefix(*staging, partName, held);
    // The file was opened without O_APPEND and so stands at position 0. Without this seek, the
    // next chunk would overwrite the beginning of what is held.
    if (::lseek(handle.get(), static_cast<off_t>(held), SEEK_SET) < 0) {
        throw FileError::forErrno(QStringLiteral("The file"), part, QStringLiteral("could not be written"),
                                  errno);
    }
    auto receiving = std::make_unique<Receiving>();
    receiving->id = wire.id;
    receiving->batchID = batchID;
    receiving->path = path;
    receiving->part = part;
    receiving->partName = partName;
    receiving->staging = staging;
    receiving->output = place;
    receiving->size = *wire.size;
    receiving->expectedHash = *wire.hash;
    receiving->journal = *journal;
    receiving->handle = std::move(handle);
    receiving->offset = held;
    receiving->hash = std::move(hash);
    receiving->touched = now();
    const QString digest = receiving->hash.currentHexDigest();
    incoming_ = std::move(receiving);
    publishReceivingItem(batchID, *journal);
    // Replaces the status just published, so that a resumed file says so and its held bytes count
    // towards the batch's progress.
    updateItem(batchID,
               held > 0 ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Resuming"))
                        : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving")),
               completedBytes(*journal) + held);
    FileWire accept(QStringLiteral("accept2"), wire.id);
    // Offset and digest describe the same held bytes, so they must be taken together, with no
    // chunk stored in between.
    accept.offset = held;
    accept.hash = digest;
    accept.batchID = batchID;
    sendWire(accept);
    lastPublished_ = now();
    if (onChange) {
        onChange(items_, std::nullopt);
    }
}

// Takes a chunk on the session's own path: it checks, acknowledges and then stores it. A chunk for
// a file no longer under way is dropped without an error, since it can arrive late after a pause
// or cancel.
void FileBatchSession::handleChunk(const FileWire& wire) {
    if (!incoming_ || incoming_->id != wire.id || incoming_->batchID != *wire.batchID) {
        return;
    }
    Receiving& receiving = *incoming_;
    std::optional<QByteArray> bytes;
    // Only the chunk that continues the file exactly is decoded. A missing offset never equals the
    // current one, and the limit on the encoded length is tested before any decoding is done.
    if (wire.offset == receiving.offset && wire.data && wire.data->size() <= kChunkDataLimit) {
        bytes = Base64::decode(QByteArrayView(*wire.data));
    }
    // Empty data is refused too, so every accepted chunk moves the file forward. With size 100 and
    // offset 90, a chunk of 10 bytes passes and one of 11 is refused.
    if (!bytes || bytes->isEmpty() || bytes->size() > kChunkBytes ||
        bytes->size() > receiving.size - receiving.offset) {
        refuseReceiving(QT_TRANSLATE_NOOP("Localizable", "Invalid file data."));
    }
    // The chunk is valid: it is acknowledged before it is written and hashed, so the peer reads and
    // sends the next one meanwhile. The part file's length stays the resume point, so a failure
    // to write it (answered with "error2") or a crash loses nothing that would be taken as held.
    FileWire ack(QStringLiteral("ack2"), receiving.id);
    // The offset acknowledged is the one where the next chunk must start: 65,536 held plus a chunk
    // of 1,000 gives 66,536.
    ack.offset = receiving.offset + bytes->size();
    ack.batchID = receiving.batchID;
    sendWire(ack);
    storeChunk(*bytes);
}

// Stores a chunk that the lane took in ahead of the queue, and sends no acknowledgement here. The
// offset must match the file's, so pieces are stored in order and none is written twice.
void FileBatchSession::storeTakenChunk(const FileBatchReceiveLane::Held& piece) {
    if (!incoming_ || incoming_->id != piece.id || incoming_->batchID != piece.batchID ||
        incoming_->offset != piece.offset) {
        // Paused, cancelled or ended since the lane took it: the part file's length is where a
        // later offer resumes.
        return;
    }
    storeChunk(piece.bytes);
}

// Writes before it moves the hash and offset, so if the write throws, both still describe only the
// chunks stored before. `incoming_` must be set, which both callers check.
void FileBatchSession::storeChunk(const QByteArray& bytes) {
    Receiving& receiving = *incoming_;
    batchfs::writeAll(receiving.handle.get(), receiving.part, bytes.constData(), bytes.size());
    receiving.hash.update(bytes);
    receiving.offset += bytes.size();
    receiving.touched = now();
    updateItem(receiving.batchID, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving (resumable)")),
               completedBytes(receiving.journal) + receiving.offset);
    publish(std::nullopt, true);
}

// Starts the current file over from nothing while keeping it open. A reset for any other file is
// ignored.
void FileBatchSession::handleReset(const FileWire& wire) {
    if (!incoming_ || incoming_->id != wire.id || incoming_->batchID != *wire.batchID) {
        return;
    }
    Receiving& receiving = *incoming_;
    batchfs::truncateTo(receiving.handle.get(), receiving.part, 0);
    // Shortening a file does not move its write position. Writing on from the old one, say 4096,
    // would leave 4096 zero bytes at the front.
    if (::lseek(receiving.handle.get(), 0, SEEK_SET) < 0) {
        throw FileError::forErrno(QStringLiteral("The file"), receiving.part,
                                  QStringLiteral("could not be written"), errno);
    }
    receiving.offset = 0;
    // Length, position, offset and hash go back to the start together, as later chunks and the
    // final check rely on all four agreeing.
    receiving.hash = Sha256();
    FileWire accept(QStringLiteral("accept2"), receiving.id);
    accept.offset = 0;
    accept.hash = batchwire::emptyDigest();
    accept.batchID = receiving.batchID;
    sendWire(accept);
}

// Checks the whole file, moves the part into its place without replacing anything, records it and
// answers "done2". An empty file comes here straight after its acceptance, with offset and size
// both 0.
void FileBatchSession::handleFinish(const FileWire& wire) {
    if (!incoming_ || incoming_->id != wire.id || incoming_->batchID != *wire.batchID) {
        return;
    }
    Receiving& receiving = *incoming_;
    // Three separate conditions: all bytes have arrived, the peer still names the hash it offered,
    // and the bytes stored have that hash.
    if (receiving.offset != receiving.size || wire.hash != receiving.expectedHash ||
        receiving.hash.currentHexDigest() != receiving.expectedHash) {
        ::ftruncate(receiving.handle.get(), 0);  // the next offer starts the file over
        refuseReceiving(
            QT_TRANSLATE_NOOP("Localizable", "File verification failed. Select the source again to resume."));
    }
    // The file is placed unsynced and the next one offered at once; the settler syncs it before
    // the journal claims it.
    UniqueFd placedFile(std::exchange(receiving.handle, OwnedFd()).release());
    const QString folder = destinationFolder(receiving.journal);
    const QString place = finalPlace(folder, receiving.journal, receiving.path);
    const std::shared_ptr<const BeneathRoot> anchor = destinationRoot(receiving.journal);
    const QString below = placeBelow(receiving.journal, receiving.path);
    const QString parent = parentOf(below);
    // The parent is opened once and the file is moved relative to that descriptor, so the folder
    // that was checked is the one that receives it.
    const UniqueFd parentFd =
        withinBatch(receiving.path, [&] { return anchor->open(parent, O_PATH | O_DIRECTORY); });
    // A false result means that something already has the name. That is reported as EEXIST, and
    // the existing file is left as it is.
    if (!placeWithoutReplacingFrom(receiving.staging->fd(), receiving.partName, receiving.part,
                                   parentFd.get(), anchor->pathOf(parent), lastPathComponent(below))) {
        throw FileError::forErrno(QStringLiteral("The file"), place,
                                  QStringLiteral("could not be moved into place"), EEXIST);
    }
    // `fresh` is false because the journal was written when the file was opened. The parent is
    // opened again for reading, since a descriptor opened with O_PATH cannot be synced.
    recordPlaced(receiving.batchID, receiving.journal, receiving.path, false,
                 {std::move(placedFile), anchor->open(parent, O_RDONLY | O_DIRECTORY)});
    // Copied out because `receiving` refers into `incoming_`, which is reset below and would leave
    // the reference dangling.
    const QString batchID = receiving.batchID;
    const std::int64_t done = completedBytes(receiving.journal);
    updateItem(batchID, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving next item…")), done);
    // Cleared before "done2" goes out, so that the next offer does not find a file still under way
    // and get refused.
    incoming_.reset();
    FileWire reply(QStringLiteral("done2"), wire.id);
    reply.batchID = batchID;
    sendWire(reply);
    publish();
}

// Closes the batch once everything in it is accounted for: it syncs, checks, writes the finished
// journal and only then sends "batchAck2". While a file of this batch is still open the message is
// ignored.
void FileBatchSession::handleBatchDone(const FileWire& wire) {
    const QString& batchID = *wire.batchID;
    if (incoming_ && incoming_->batchID == batchID) {
        return;
    }
    // The receipt is the batch's completion: everything placed is on disk before it is claimed.
    settler_.drain();
    std::optional<FileBatchJournal> journal = loadJournal(batchID);
    if (!journal) {
        return;
    }
    const bool complete = std::all_of(journal->records.begin(), journal->records.end(),
                                      [](const auto& entry) { return entry.second.complete; });
    // Both tests are needed. Folders and empty files add no bytes, so a missing one shows only in
    // its record. An entry that was never offered has no record and shows only in the sum, as when
    // 60 of 100 bytes are recorded and all of them complete.
    if (!complete || completedBytes(*journal) != journal->total) {
        // Items placed just before this side stopped may not be recorded; sent again, the batch
        // finds them in place, checks their content and goes on.
        refuseReceiving(
            QT_TRANSLATE_NOOP("Localizable", "The saved transfer does not match the file contents."));
    }
    journal->finished = true;
    // Written before the acknowledgement, so a peer that has been told the batch is done can rely
    // on this side remembering it.
    settler_.write(journals(), batchID, *journal);
    liveJournals_.erase(batchID);  // finished: the one on disk is the whole story
    pausedReceiving_.erase(batchID);
    const QString folder = destinationFolder(*journal);
    // After a restart the batch may have no row yet, and the update below needs one to change.
    if (!findItem(batchID)) {
        publishReceivingItem(batchID, *journal);
    }
    updateItem(batchID, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Received")), journal->total, false,
               folder + QLatin1Char('/') + journal->output);
    FileWire ack(QStringLiteral("batchAck2"), batchID);
    ack.batchID = batchID;
    sendWire(ack);
    publish();
}

}  // namespace brimvale
