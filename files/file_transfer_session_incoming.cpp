/*
 * Handles the peer's messages: each one hops onto the session's queue, has its id checked and goes
 * by its op to one handler. Requests such as list, get, mkdir and delete are served from the
 * shared roots under this side's policy, while results count only if their id matches what this
 * side has open. A handler refuses by throwing; handleReceived() turns that into an error reply, a
 * failed transfer and a published state. Files to send are not read here: serveGet() and
 * takeMkdirResult() only add to queuedUploads_. The members need no lock because the handlers run
 * on the serial queue.
 */
#include "core/file_error.h"
#include "core/text_measures.h"
#include "files/file_names.h"
#include "files/file_transfer_session.h"
#include "files/file_transfer_session_parts.h"
#include "files/transfer_failure.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

#include <sys/stat.h>

namespace brimvale {
namespace {

// Counted in UTF-8 bytes, so an id with non-ASCII letters reaches the limit with fewer characters.
constexpr qsizetype kMaxIdBytes = 80;
constexpr std::int64_t kMaxListCursor = 100'000;
constexpr qsizetype kMaxPeerErrorCharacters = 300;
// Bounds the search for a free folder name, so a folder full of taken names ends in an error and
// not in an endless loop.
constexpr int kMaxNameAttempts = 10'000;

// Throws out of the handler into the catch in handleReceived(), which answers the peer. Callers
// wrap the sentence in QT_TRANSLATE_NOOP so that the translation tools find it.
[[noreturn]] void fail(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

}  // namespace

// The message is moved into the queued work, so the caller may drop its own copy at once; errors
// reach the peer and the published state, not the caller.
void FileTransferSession::receive(FileWire wire, bool batchActive) {
    hop([wire = std::move(wire), batchActive](FileTransferSession& s) {
        s.handleReceived(wire, batchActive);
    });
}

void FileTransferSession::handleReceived(const FileWire& wire, bool batchActive) {
    const qsizetype idBytes = text::utf8Length(wire.id);
    // Dropped without a reply: the error would have to carry this same id, and before connecting
    // there is no peer to tell.
    if (!state_.available || idBytes < 1 || idBytes > kMaxIdBytes) {
        return;
    }
    try {
        // Thrown inside the try, so the peer gets an answer under its id and does not wait for a
        // result.
        if (wire.op == QLatin1String("delete") && batchActive) {
            fail(QT_TRANSLATE_NOOP("Localizable", "Wait for the current transfer before deleting files."));
        }
        // The folder that receiving access is requested for. A finish relies on the destination
        // remembered with the incoming transfer; an offer or mkdir names its own; other messages
        // ask for none.
        std::optional<QString> path;
        if (wire.op == QLatin1String("finish")) {
            path = incoming_ ? incoming_->destinationPath : std::nullopt;
        } else if (wire.op == QLatin1String("offer") || wire.op == QLatin1String("mkdir")) {
            path = wire.destination;
        }
        receivingFolders_->withReceivingAccess(path, [&](const SharedRoots& roots) {
            // While the handler runs, resolveReceivingFolder() and openReceivingFolder() use the
            // roots granted here and do not ask receivingFolders_ again.
            coordinatedRoots_ = roots;
            try {
                handleIncoming(wire);
            } catch (...) {
                // Cleared on this way out as well, or later work would resolve folders against
                // roots whose access has ended.
                coordinatedRoots_.reset();
                throw;
            }
            coordinatedRoots_.reset();
        });
    } catch (const Error& error) {
        // The name for the failure sentence. A chunk or finish may carry neither name nor path, so
        // a matching incoming transfer supplies its own.
        QString item = wire.name.value_or(wire.path.value_or(QString()));
        if (incoming_ && incoming_->id == wire.id) {
            item = incoming_->name;
        }
        const bool writing = wire.op == QLatin1String("offer") || wire.op == QLatin1String("mkdir") ||
                             wire.op == QLatin1String("chunk") || wire.op == QLatin1String("finish");
        // Gives two texts: `local` for this user, and `forPeer`, the only one that goes over the
        // wire.
        const TransferFailure failure = TransferFailure::of(error, item, writing);
        const QString& message = failure.local;
        // Reached when a deleteResult was refused: the caller waiting in requestDeletion() gets
        // the sentence through its completion.
        if (deletion_ && deletion_->id == wire.id) {
            finishDeletion(message);
        }
        FileWire reply(QStringLiteral("error"), wire.id);
        reply.error = failure.forPeer;
        sendWire(reply);
        failTransfer(wire.id, message);
        state_.error = message;
        publish();
    }
}

void FileTransferSession::handleIncoming(const FileWire& wire) {
    using Handler = void (FileTransferSession::*)(const FileWire&);
    // Searched from the top for an exact match. An accept and an ack both ask for the next piece
    // of the outgoing file, and a cancel ends things the same way as an error.
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"delete", &FileTransferSession::serveDelete},
        {"deleteResult", &FileTransferSession::takeDeleteResult},
        {"mkdir", &FileTransferSession::serveMkdir},
        {"mkdirResult", &FileTransferSession::takeMkdirResult},
        {"list", &FileTransferSession::serveList},
        {"listResult", &FileTransferSession::takeListResult},
        {"get", &FileTransferSession::serveGet},
        {"offer", &FileTransferSession::receiveOffer},
        {"accept", &FileTransferSession::sendNextPiece},
        {"ack", &FileTransferSession::sendNextPiece},
        {"chunk", &FileTransferSession::receiveChunk},
        {"finish", &FileTransferSession::receiveFinish},
        {"done", &FileTransferSession::takeDone},
        {"cancel", &FileTransferSession::takeCancelOrError},
        {"error", &FileTransferSession::takeCancelOrError},
    };
    if (wire.op == QLatin1String("queued")) {
        // Only the download being waited for is marked; a late "queued" for another id changes
        // nothing.
        if (pendingDownload_ == wire.id) {
            pendingQueued_ = true;
        }
        return;
    }
    if (wire.op == QLatin1String("pause") || wire.op == QLatin1String("resume")) {
        // Without the directories capability a pause or resume is ignored, with no error sent
        // back.
        if (state_.directories) {
            applyPause(wire.id, wire.op == QLatin1String("pause"));
            publish();
        }
        return;
    }
    // An op that is not in the table falls out of the loop unanswered, so a peer with newer
    // messages gets no error for them.
    for (const auto& [op, handler] : kHandlers) {
        if (wire.op == QLatin1String(op)) {
            (this->*handler)(wire);
            return;
        }
    }
}

void FileTransferSession::serveList(const FileWire& wire) {
    const std::int64_t cursor = wire.cursor.value_or(0);
    // The upper bound also keeps cursor + kPageSize below from overflowing.
    if (cursor < 0 || cursor > kMaxListCursor) {
        fail(QT_TRANSLATE_NOOP("Localizable", "Invalid file list."));
    }
    const QString path = wire.path.value_or(QString());
    if (path.isEmpty()) {
        receivingFolders_->refreshBase();  // the peer looks at the roots: show the ones there now
    }
    // The folder is listed afresh for each page and the cursor is an index into that list, so
    // nothing is remembered between requests.
    const std::vector<RemoteFileEntry> entries = listSharedFolder(path, servedRoots());
    const auto count = static_cast<std::int64_t>(entries.size());
    // With 120 entries, cursor 100 gives end 120 and start 100, a page of 20. Cursor 500 gives 120
    // for both, an empty page and no range past the end.
    const std::int64_t end = std::min<std::int64_t>(cursor + kPageSize, count);
    const std::int64_t start = std::min(cursor, end);
    FileWire reply(QStringLiteral("listResult"), wire.id);
    reply.path = path;
    reply.entries = std::vector<RemoteFileEntry>(entries.begin() + start, entries.begin() + end);
    reply.cursor = cursor;
    // Strictly less, so 100 entries end with the page at cursor 50 and the peer is not sent to
    // fetch an empty one.
    if (cursor + kPageSize < count) {
        reply.nextCursor = cursor + kPageSize;
    }
    sendWire(reply);
}

// An answer with the wrong id or bad content is dropped before anything changes: the entries shown
// stay, and listingID_ keeps waiting for a valid page.
void FileTransferSession::takeListResult(const FileWire& wire) {
    if (listingID_ != wire.id) {
        return;
    }
    if (!wire.entries || static_cast<qsizetype>(wire.entries->size()) > kPageSize || !wire.path ||
        (!wire.path->isEmpty() && !isValidRelativePath(*wire.path, false)) ||
        wire.nextCursor.value_or(0) < 0) {
        return;
    }
    // The names come from the peer, so one bad name or negative size discards the whole page, not
    // just that entry.
    for (const RemoteFileEntry& entry : *wire.entries) {
        if (!isValidFileName(entry.name, false) || entry.size < 0) {
            return;
        }
    }
    // Cursor 0, or none, starts a new listing; a later page is appended to the entries already
    // there.
    if (wire.cursor.value_or(0) == 0) {
        state_.entries.clear();
    }
    state_.entries.insert(state_.entries.end(), wire.entries->begin(), wire.entries->end());
    state_.path = *wire.path;
    // Copied even when empty, since a missing cursor marks the last page.
    state_.nextCursor = wire.nextCursor;
    state_.listing = false;
    listingID_.reset();
    publish();
}

// The form of the path is checked before it is looked up among the served roots. An empty path
// skips that check and is left to resolveSharedItem().
SharedItem FileTransferSession::resolveRequestedItem(const QString& path) const {
    if (!path.isEmpty() && !isValidRelativePath(path, false)) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Only shared folders are accessible.")));
    }
    return resolveSharedItem(path, servedRoots(), false);
}

void FileTransferSession::serveGet(const FileWire& wire) {
    // A request under a rejected id is answered with a cancel, and nothing is queued for it.
    if (std::find(rejectedIDs_.begin(), rejectedIDs_.end(), wire.id) != rejectedIDs_.end()) {
        sendWire(FileWire(QStringLiteral("cancel"), wire.id));
        return;
    }
    // Only uploads that answer a get count here; the ones this user started do not use up the
    // peer's share.
    const auto waiting =
        std::count_if(queuedUploads_.begin(), queuedUploads_.end(),
                      [](const QueuedUpload& upload) { return upload.requestID.has_value(); });
    // With 99 waiting the request becomes the hundredth; with 100 it is refused.
    if (waiting > 99) {
        fail(QT_TRANSLATE_NOOP("Localizable", "The transfer queue is full."));
    }
    const SharedItem item = resolveRequestedItem(wire.path.value_or(QString()));
    // The item is checked before it is queued, so one that cannot be sent is refused in answer to
    // this get and not when its turn comes.
    SendableCount count;
    validateSendableItem(item, 0, count);
    // Keeping the peer's id as the request id ties the later upload to this get and makes it count
    // towards the limit above.
    queuedUploads_.push_back(QueuedUpload{item.path(), item, std::nullopt, wire.destination, [] {}, wire.id});
    sendWire(FileWire(QStringLiteral("queued"), wire.id));
    publish();
}

void FileTransferSession::serveDelete(const FileWire& wire) {
    // This side's own switch decides: the peer's "fileDeletionV1" says whether the peer's files may
    // be deleted, which has nothing to do with whether it may delete ours.
    if (!policy_.allowRemoteDeletion || !wire.path || !wire.names) {
        // A request without a path or names gets the same sentence as one that the switch forbids.
        fail(QT_TRANSLATE_NOOP("Localizable", "Remote deletion is not supported on this connection."));
    }
    // A repeated request gets the stored result. Running it again could report items as missing
    // that the first run deleted, or delete new ones that took their names. This comes before the
    // check for active work, so a repeat is answered even during a transfer.
    for (const DeletionReply& reply : deletionReplies_) {
        if (reply.id != wire.id) {
            continue;
        }
        // The same id with another path or other names is not a repeat, and the stored result
        // would say nothing about those items.
        if (reply.path != *wire.path || reply.names != *wire.names) {
            fail(QT_TRANSLATE_NOOP("Localizable", "The delete request changed. Select the files again."));
        }
        FileWire again(QStringLiteral("deleteResult"), wire.id);
        again.path = reply.path;
        again.deletion = reply.result;
        sendWire(again);
        return;
    }
    const bool active = std::any_of(state_.items.begin(), state_.items.end(),
                                    [](const FileTransferItem& item) { return item.active; });
    if (active || deletion_) {
        fail(QT_TRANSLATE_NOOP("Localizable", "Wait for the current operation before deleting files."));
    }
    const FileDeletionResult result = deleteSharedItems(*wire.names, *wire.path, servedRoots());
    // Stored before the reply goes out, partial failures included, so a peer that lost the answer
    // can ask again.
    deletionReplies_.push_back(DeletionReply{wire.id, *wire.path, *wire.names, result});
    // The 101st result pushes out the oldest; a repeat of that one would count as a new request.
    if (deletionReplies_.size() > 100) {
        deletionReplies_.pop_front();
    }
    FileWire reply(QStringLiteral("deleteResult"), wire.id);
    reply.path = *wire.path;
    reply.deletion = result;
    sendWire(reply);
}

void FileTransferSession::takeDeleteResult(const FileWire& wire) {
    if (!deletion_ || deletion_->id != wire.id) {
        return;
    }
    // The result must account for each requested name exactly once. For a, b and c, deleted {a, b}
    // with a failure for c passes: 2 + 1 = 3 and the sets match. Deleted {a, a} with a failure for
    // b also adds up to 3, but its set holds one name and not two.
    bool valid = wire.path == deletion_->path && wire.deletion.has_value();
    if (valid) {
        const FileDeletionResult& result = *wire.deletion;
        const QSet<QString> deleted(result.deleted.begin(), result.deleted.end());
        QSet<QString> named = deleted;
        bool overlap = false;
        for (const auto& [name, message] : result.failures) {
            overlap = overlap || deleted.contains(name);
            named.insert(name);
        }
        const QSet<QString> requested(deletion_->names.begin(), deletion_->names.end());
        valid = static_cast<qsizetype>(result.deleted.size() + result.failures.size()) ==
                    deletion_->names.size() &&
                deleted.size() == result.deleted.size() && !overlap && named == requested &&
                hasValidFailureMessages(result.failures);
    }
    if (!valid) {
        // deletion_ is still set here, so the catch in handleReceived() finishes it with this
        // sentence.
        fail(QT_TRANSLATE_NOOP("Localizable", "The other device returned an invalid deletion result."));
    }
    finishDeletion(*wire.deletion);
    publish();
}

void FileTransferSession::checkUnrequestedDestination(const FileWire& wire, const QString& folder) const {
    // What the peer sends unasked lands in the default receiving folder (or below it); another
    // folder needs the user to share their folders.
    if (pendingDownload_ == wire.id || policy_.shareMyFolders) {
        return;
    }
    // Canonical paths compare the real folders behind any links. canonicalFilePath() is empty for
    // a path that does not exist, and an empty home or target is refused. The added slash keeps a
    // sibling such as "Brimvale2" from passing as a folder below "Brimvale".
    const QString home = QFileInfo(destination_).canonicalFilePath();
    const QString target = QFileInfo(folder).canonicalFilePath();
    if (home.isEmpty() || (target != home && !target.startsWith(home + QLatin1Char('/')))) {
        fail(QT_TRANSLATE_NOOP("Localizable", "Choose a receiving folder after updating both devices."));
    }
}

QString FileTransferSession::resolveReceivingFolder(const std::optional<QString>& path) {
    if (path && !path->isEmpty()) {
        return resolveSharedPath(*path, coordinatedRoots_ ? *coordinatedRoots_ : receivingFolders_->roots(),
                                 true);
    }
    // mkpath() also succeeds when the folder is already there. It reports no errno, so EACCES is
    // passed along for the error.
    if (!QDir().mkpath(destination_)) {
        throw FileError::forErrno(QStringLiteral("The folder"), destination_,
                                  QStringLiteral("could not be created"), EACCES);
    }
    return destination_;
}

std::shared_ptr<const BeneathRoot> FileTransferSession::openReceivingFolder(
    const std::optional<QString>& path) {
    // A named folder is opened from its root's descriptor. The default one goes through
    // resolveReceivingFolder(), which creates it first if needed.
    if (path && !path->isEmpty()) {
        const SharedItem item = resolveSharedItem(
            *path, coordinatedRoots_ ? *coordinatedRoots_ : receivingFolders_->roots(), true);
        return item.root->subfolder(item.relative);
    }
    return BeneathRoot::open(resolveReceivingFolder(std::nullopt));
}

void FileTransferSession::serveMkdir(const FileWire& wire) {
    if (!state_.directories || !wire.destination || !wire.name || !isValidFileName(*wire.name, true)) {
        fail(QT_TRANSLATE_NOOP("Localizable", "Invalid folder destination."));
    }
    const std::shared_ptr<const BeneathRoot> folder = openReceivingFolder(wire.destination);
    // Must come before pendingDownload_ is reset: the check reads it to recognise a folder this
    // side asked for, which would otherwise look unrequested.
    checkUnrequestedDestination(wire, folder->path());
    if (pendingDownload_ == wire.id) {
        pendingDownload_.reset();
    }
    // Still ahead of the first mkdirat(), so a rejected id leaves no folder behind.
    if (std::find(rejectedIDs_.begin(), rejectedIDs_.end(), wire.id) != rejectedIDs_.end()) {
        sendWire(FileWire(QStringLiteral("cancel"), wire.id));
        return;
    }
    const QString& destination = *wire.destination;
    std::optional<QString> created;
    for (int attempt = 0; attempt < kMaxNameAttempts && !created; ++attempt) {
        // The last argument is the room left for the name: a destination of 1,000 bytes leaves 23,
        // which with the slash makes a path of 1,024.
        const QString candidate =
            collisionName(*wire.name, attempt, true, 1023 - text::utf8Length(destination));
        if (!isValidRelativePath(joinRemotePath(destination, candidate), true)) {
            fail(QT_TRANSLATE_NOOP("Localizable", "Invalid receiving folder path."));
        }
        if (folder->statusIfExists(candidate)) {
            continue;
        }
        // This call decides, not the status check above: if something takes the name in between,
        // it fails with EEXIST and the next candidate is tried. Going through the descriptor keeps
        // the new folder inside the one that was checked.
        if (::mkdirat(folder->fd(), QFile::encodeName(candidate).constData(), 0755) == 0) {
            created = folder->pathOf(candidate);
        } else if (errno != EEXIST) {
            throw FileError::forErrno(QStringLiteral("The folder"), folder->pathOf(candidate),
                                      QStringLiteral("could not be created"), errno);
        }
    }
    if (!created) {
        fail(QT_TRANSLATE_NOOP("Localizable", "Too many folders share the same name."));
    }
    upsertItem(FileTransferItem{wire.id, *wire.name, false, 0, 0,
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Folder created")), false,
                                created, destination, false});
    FileWire reply(QStringLiteral("mkdirResult"), wire.id);
    // Carries the name really used, which may differ from the one asked for; the sender addresses
    // the folder's contents with it.
    reply.path = joinRemotePath(destination, lastPathComponent(*created));
    sendWire(reply);
    publish();
}

void FileTransferSession::takeMkdirResult(const FileWire& wire) {
    if (!outgoingDirectory_ || outgoingDirectory_->id != wire.id) {
        return;
    }
    if (!wire.path || !isValidRelativePath(*wire.path, true)) {
        fail(QT_TRANSLATE_NOOP("Localizable", "The other device returned an invalid receiving folder."));
    }
    // The last component may differ, since the receiver picks a free name, but the parent must be
    // the requested target. For target "Brimvale", "Brimvale/Photos" passes and "Documents/Photos"
    // is refused.
    QStringList parent = wire.path->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parent.removeLast();
    if (parent.join(QLatin1Char('/')) != outgoingDirectory_->target) {
        fail(QT_TRANSLATE_NOOP("Localizable", "The other device returned an invalid receiving folder."));
    }
    const SharedItem& folder = outgoingDirectory_->item;
    QStringList children = folder.root->childNames(folder.relative);
    // Removed before the children are counted, because the count must match the uploads queued
    // below. These files only hold macOS Finder view settings.
    children.removeAll(QStringLiteral(".DS_Store"));
    std::sort(children.begin(), children.end());
    // Taken out of the directory so that it has one owner from here on: either it runs at once, or
    // the children's uploads share it.
    std::function<void()> cleanup = std::exchange(outgoingDirectory_->cleanup, nullptr);
    // An empty folder has no upload that could run the cleanup later.
    if (children.isEmpty()) {
        if (cleanup) {
            cleanup();
        }
    } else {
        // Counts the children not yet finished: with three it goes 2, 1, 0, and the source's
        // cleanup runs with the last one.
        auto remaining = std::make_shared<qsizetype>(children.size());
        auto shared = std::make_shared<std::function<void()>>(std::move(cleanup));
        // Pushing to the front in reverse leaves a, b, c in order and ahead of uploads already
        // waiting, so the folder is sent before them.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const QString relative =
                folder.relative.isEmpty() ? *it : folder.relative + QLatin1Char('/') + *it;
            queuedUploads_.push_front(QueuedUpload{outgoingDirectory_->source + QLatin1Char('/') + *it,
                                                   SharedItem{folder.root, relative}, std::nullopt,
                                                   *wire.path,
                                                   [remaining, shared] {
                                                       if (--*remaining == 0 && *shared) {
                                                           (*shared)();
                                                       }
                                                   },
                                                   std::nullopt});
        }
    }
    // Only now, because `folder` above refers into this object and the loop reads its source.
    outgoingDirectory_.reset();
    finishItem(wire.id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Folder created")), std::nullopt);
    publish();
}

// The id may belong to a deletion, a transfer or a listing, so all three are tried. Nothing is
// sent back; answering an error with an error could go on between the two sides without end.
void FileTransferSession::takeCancelOrError(const FileWire& wire) {
    const bool isCancel = wire.op == QLatin1String("cancel");
    if (deletion_ && deletion_->id == wire.id) {
        finishDeletion(wire.error.value_or(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Could not delete the selected items."))));
    }
    // A peer's words are shown, never logged, and cut to a length the window can hold.
    const QString message =
        isCancel ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled by the other device"))
                 : (wire.error ? text::truncatedToGraphemes(*wire.error, kMaxPeerErrorCharacters)
                               : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Transfer failed")));
    failTransfer(wire.id, message);
    if (listingID_ == wire.id) {
        // With the id cleared, a listResult that arrives late is ignored by takeListResult().
        listingID_.reset();
        state_.listing = false;
        state_.error = wire.error.value_or(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Could not read the folder.")));
    }
    publish();
}

}  // namespace brimvale
