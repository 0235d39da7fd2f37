/*
 * Runs one-file-at-a-time transfers, folder creation, remote listing and remote deletion over a
 * message link that connect supplies. Requests such as upload, download and cancel are posted to
 * queue_ through hop, so state_, the request queues and the current transfers change there without
 * locks. Each request alters state_ or a queue and ends in publish, which starts the next waiting
 * upload and download and then hands the snapshot to onChange. A ticker thread posts periodic
 * timeout checks to the same queue. A changed connection ends whatever was running and gives the
 * session a new connectionID.
 */
#include "files/file_transfer_session.h"

#include "core/file_error.h"
#include "files/clipboard_transfer_ids.h"
#include "files/file_names.h"
#include "files/file_transfer_session_parts.h"
#include "files/shared_folders.h"
#include "files/transfer_failure.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {
namespace {

// Bounds two separate things: the ids kept in rejectedIDs_, where the oldest gives way, and the
// downloads waiting in queuedDownloads_, where a request that would pass the limit is dropped.
constexpr std::size_t kMaxRemembered = 100;
constexpr qsizetype kMaxItems = 30;
constexpr std::chrono::milliseconds kProgressInterval{100};

QString newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

}  // namespace

// The ticker starts here and not in the constructor because it needs weak_from_this, which yields
// nothing until a shared_ptr owns the session. With dependencies_.tick off there is no thread, and
// timeouts are noticed only when checkTimeouts is called from outside.
std::shared_ptr<FileTransferSession> FileTransferSession::make(
    QString destination, SharedRoots roots, std::shared_ptr<FileReceivingFolders> receivingFolders,
    Dependencies dependencies) {
    std::shared_ptr<FileTransferSession> session(new FileTransferSession(
        std::move(destination), std::move(roots), std::move(receivingFolders), std::move(dependencies)));
    if (session->dependencies_.tick) {
        session->startTicker();
    }
    return session;
}

// The parameters are moved from, so the later initializers read roots_ and dependencies_ instead.
// Members are initialized in the order of their declaration, so the class must keep roots_ ahead
// of receivingFolders_, and dependencies_ ahead of listingAt_ and pendingAt_. Without
// receivingFolders a set is built from the same roots.
FileTransferSession::FileTransferSession(QString destination, SharedRoots roots,
                                         std::shared_ptr<FileReceivingFolders> receivingFolders,
                                         Dependencies dependencies)
    : destination_(std::move(destination)),
      roots_(std::move(roots)),
      receivingFolders_(receivingFolders ? std::move(receivingFolders)
                                         : std::make_shared<FileReceivingFolders>(roots_)),
      dependencies_(std::move(dependencies)),
      listingAt_(dependencies_.now()),
      pendingAt_(dependencies_.now()) {}

FileTransferSession::~FileTransferSession() {
    {
        // The flag is set under the ticker's lock, so it cannot change between the ticker's test
        // of it and its going to sleep; otherwise the wake-up could be missed and join would last
        // a whole tick longer.
        std::scoped_lock lock(tickerState_->lock);
        tickerState_->stop = true;
    }
    tickerState_->wake.notify_all();
    if (ticker_.joinable()) {
        // The ticker briefly holds a strong reference while it calls checkTimeouts. If that turns
        // out to be the last one, this destructor runs on the ticker thread itself, and a thread
        // cannot join itself.
        if (ticker_.get_id() == std::this_thread::get_id()) {
            ticker_.detach();  // the ticker held the last reference; it ends right after this
        } else {
            ticker_.join();
        }
    }
    // Nothing is sent; queued uploads give back what they hold and a partial file goes away.
    for (QueuedUpload& upload : queuedUploads_) {
        if (upload.cleanup) {
            upload.cleanup();
        }
    }
    if (incoming_) {
        incoming_->handle.reset();
        QFile::remove(incoming_->path);
    }
}

void FileTransferSession::startTicker() {
    std::weak_ptr<FileTransferSession> weak = weak_from_this();
    // The thread touches only the shared ticker state and what `weak` still yields, never `this`.
    ticker_ = std::thread([state = tickerState_, weak] {
        std::unique_lock lock(state->lock);
        // wait_for returns the predicate's value: false when the interval ran out, which leads to
        // one check, and true once stop is set, which ends the thread.
        while (!state->wake.wait_for(lock, kTickInterval, [&state] { return state->stop; })) {
            // The lock must be free here: letting go of session may run the destructor on this
            // thread, and it takes the same lock.
            lock.unlock();
            if (const auto session = weak.lock()) {
                session->checkTimeouts();
            }
            lock.lock();
        }
    });
}

// The queued work holds a strong reference, so the session outlives every piece of work already
// posted. Callers return at once, before the work's effect can be seen in a snapshot.
void FileTransferSession::hop(std::function<void(FileTransferSession&)> work) {
    queue_.async([self = shared_from_this(), work = std::move(work)] { work(*self); });
}

// ---- Connection ----

void FileTransferSession::setPolicy(FileSharingPolicy policy) {
    hop([policy](FileTransferSession& s) { s.policy_ = policy; });
}

// The reset comes first because it clears sendMessage_, the capability flags and everything left
// from an earlier connection; the new values would be lost if they were set before it. It also
// makes connecting twice without a disconnect end the old transfers properly.
void FileTransferSession::connect(bool directories, bool deletion, Send send, FileSharingPolicy policy) {
    hop([directories, deletion, send = std::move(send), policy](FileTransferSession& s) {
        s.resetConnection();
        s.sendMessage_ = send;
        s.policy_ = policy;
        s.state_.available = true;
        s.state_.directories = directories;
        s.state_.deletionSupported = deletion;
        s.publish();
    });
}

void FileTransferSession::disconnect() {
    hop([](FileTransferSession& s) {
        s.resetConnection();
        s.publish();
    });
}

void FileTransferSession::clearError() {
    hop([](FileTransferSession& s) {
        s.state_.error.reset();
        s.publish();
    });
}

// The clock is read when the work runs, not when it is posted, so time spent waiting in the queue
// counts towards the timeouts.
void FileTransferSession::checkTimeouts() {
    hop([](FileTransferSession& s) { s.timeoutCheck(s.dependencies_.now()); });
}

// Reads policy_, which is changed on the queue, so it belongs there too. With folder sharing off
// the result holds just the "Brimvale" root, or is empty if there is no such root.
SharedRoots FileTransferSession::servedRoots() const {
    // The receiving folders hold the current roots: a standard folder made since the start is
    // offered too.
    const SharedRoots roots = receivingFolders_->baseRoots();
    if (policy_.shareMyFolders) {
        return roots;
    }
    SharedRoots served;
    if (const auto brimvale = roots.find(QStringLiteral("Brimvale")); brimvale != roots.end()) {
        served.insert(*brimvale);
    }
    return served;
}

// ---- Shared steps ----

void FileTransferSession::publish(bool throttled) {
    // Waiting work is started before the throttle test, so even a skipped call moves the queues
    // on, and the new items are already in the snapshot that follows.
    startNextUpload();
    startNextDownload();
    const Clock::time_point now = dependencies_.now();
    // A snapshot sent at 0 ms makes a throttled call at 60 ms return, while one at 100 ms goes
    // through. The test against min() lets the first call pass and avoids subtracting the smallest
    // time point, which would overflow.
    if (throttled && lastPublished_ != Clock::time_point::min() && now - lastPublished_ < kProgressInterval) {
        return;
    }
    lastPublished_ = now;
    if (onChange) {
        onChange(state_);
    }
}

// Without a connection the message is dropped silently, so callers such as cancel need no check of
// their own.
void FileTransferSession::sendWire(const FileWire& wire) {
    if (!sendMessage_) {
        return;
    }
    TolmMessage message{QString(tolm_types::kFile)};
    message.file = wire;
    sendMessage_(message);
}

// Replaces the item with the same id in place, keeping its position, or appends a new one. Only a
// new item clears the last error.
void FileTransferSession::upsertItem(const FileTransferItem& item) {
    for (FileTransferItem& existing : state_.items) {
        if (existing.id == item.id) {
            existing = item;
            return;
        }
    }
    // Makes room by dropping the earliest item that is no longer active: with 30 items of which
    // the first two still run, the third goes if it is finished. When all are active nothing is
    // dropped and the list grows past the limit, so a running transfer keeps its row.
    if (static_cast<qsizetype>(state_.items.size()) >= kMaxItems) {
        const auto finished = std::find_if(state_.items.begin(), state_.items.end(),
                                           [](const FileTransferItem& i) { return !i.active; });
        if (finished != state_.items.end()) {
            state_.items.erase(finished);
        }
    }
    state_.items.push_back(item);
    state_.error.reset();
}

// Closes the row with this id; an unknown id changes nothing. The url is overwritten even when
// none is given.
void FileTransferSession::finishItem(const QString& id, const QString& status,
                                     const std::optional<QString>& url) {
    for (FileTransferItem& item : state_.items) {
        if (item.id == id) {
            item.active = false;
            item.status = status;
            item.url = url;
            // The comparison is with the English text, so callers must pass the status
            // untranslated. These two outcomes fill the progress up to the full size; others leave
            // it where the transfer stopped.
            if (status == QLatin1String("Sent") || status == QLatin1String("Received")) {
                item.completed = item.size;
            }
            return;
        }
    }
}

// A paused transfer shows "Paused" whatever status the caller passes, so a late progress report
// cannot make it look as if it were running.
void FileTransferSession::reportProgress(const Transfer& transfer, const QString& status) {
    for (FileTransferItem& item : state_.items) {
        if (item.id == transfer.id) {
            item.completed = transfer.offset;
            item.status =
                transfer.paused ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused")) : status;
            return;
        }
    }
}

void FileTransferSession::finishDeletion(const DeletionOutcome& outcome) {
    // Taking the deletion out of the member before calling its completion means the completion
    // runs at most once, and finds deletion_ already empty. With no deletion under way, just the
    // flag is cleared.
    const std::unique_ptr<Deletion> deletion = std::move(deletion_);
    state_.deleting = false;
    if (deletion && deletion->completion) {
        deletion->completion(outcome);
    }
}

// Ends the work that carries this id at whatever stage it is: uploads queued for a peer's request,
// a folder being created, a requested download, or a running transfer. It sends nothing and does
// not publish; callers do both where needed.
void FileTransferSession::failTransfer(const QString& id, const QString& message) {
    for (auto it = queuedUploads_.begin(); it != queuedUploads_.end();) {
        if (it->requestID == id) {
            // Moved out first, since erasing the entry destroys the function it holds.
            const auto cleanup = std::move(it->cleanup);
            it = queuedUploads_.erase(it);
            if (cleanup) {
                cleanup();
            }
        } else {
            ++it;
        }
    }
    if (outgoingDirectory_ && outgoingDirectory_->id == id) {
        outgoingDirectory_.reset();
    }
    // The oldest id leaves before the new one enters, so the memory stays at 100 ids however many
    // transfers fail during one connection.
    if (rejectedIDs_.size() >= kMaxRemembered) {
        rejectedIDs_.pop_front();
    }
    rejectedIDs_.push_back(id);
    // A download that was still waiting for its answer also reports the message as the session's
    // error; the others show it just as the status of their row.
    if (pendingDownload_ == id) {
        pendingDownload_.reset();
        state_.error = message;
    }
    if (outgoing_ && outgoing_->id == id) {
        outgoing_.reset();
    }
    // The file is closed and then deleted, so a failed download leaves no partial file at its
    // path.
    if (incoming_ && incoming_->id == id) {
        incoming_->handle.reset();
        QFile::remove(incoming_->path);
        incoming_.reset();
    }
    finishItem(id, message, std::nullopt);
}

// Brings the session to its unconnected state without telling the peer. Rows are finished before
// the objects holding their ids are released. It does not publish, so connect can fill in the new
// connection and show both changes in one snapshot.
void FileTransferSession::resetConnection() {
    state_.available = false;
    finishDeletion(QStringLiteral(
        QT_TRANSLATE_NOOP("Localizable", "The connection changed. Select the files to delete again.")));
    state_.deletionSupported = false;
    deletionReplies_.clear();
    if (outgoingDirectory_) {
        finishItem(outgoingDirectory_->id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Disconnected")),
                   std::nullopt);
        outgoingDirectory_.reset();
    }
    // The queue is emptied before any cleanup runs, so a cleanup sees no entries that are about to
    // go.
    std::deque<QueuedUpload> dropped = std::exchange(queuedUploads_, {});
    for (QueuedUpload& upload : dropped) {
        if (upload.cleanup) {
            upload.cleanup();
        }
    }
    queuedDownloads_.clear();
    state_.directories = false;
    for (const Transfer* transfer : {outgoing_.get(), incoming_.get()}) {
        if (transfer != nullptr) {
            finishItem(transfer->id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Disconnected")),
                       std::nullopt);
        }
    }
    if (incoming_) {
        incoming_->handle.reset();
        QFile::remove(incoming_->path);
    }
    if (pendingDownload_) {
        finishItem(*pendingDownload_, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Disconnected")),
                   std::nullopt);
    }
    rejectedIDs_.clear();
    state_.error.reset();
    // download, upload and requestDeletion compare the id they were given with this one, so a
    // choice made during an earlier connection is refused instead of being applied to another
    // peer.
    state_.connectionID = QUuid::createUuid();
    outgoing_.reset();
    incoming_.reset();
    pendingDownload_.reset();
    listingID_.reset();
    sendMessage_ = nullptr;
    state_.listing = false;
    state_.entries.clear();
    state_.path.clear();
    state_.nextCursor.reset();
}

// Limits are 30 seconds for a reply to a deletion, listing or download request, and 120 seconds
// without activity for a transfer or folder creation. A limit has to be exceeded, so at exactly 30
// seconds a request still stands.
void FileTransferSession::timeoutCheck(Clock::time_point now) {
    using std::chrono::seconds;
    if (deletion_ && now - deletion_->started > seconds(30)) {
        finishDeletion(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "The delete request timed out. Refresh the folder to check which items remain.")));
        publish();
    }
    if (incoming_) {
        pendingAt_ = now;  // a pending request does not expire while a file comes in
    }
    if (outgoingDirectory_ && now - outgoingDirectory_->touched > seconds(120)) {
        failTransfer(outgoingDirectory_->id,
                     QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Folder creation timed out.")));
        publish();
    }
    for (Transfer* transfer : {outgoing_.get(), incoming_.get()}) {
        // Paused transfers are exempt, so a pause may last as long as the connection does.
        if (transfer != nullptr && !transfer->paused && now - transfer->touched > seconds(120)) {
            // A copy is needed because failTransfer destroys the transfer that owns the string.
            const QString id = transfer->id;
            sendWire(FileWire(QStringLiteral("cancel"), id));
            failTransfer(id,
                         QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Transfer timed out. Try again.")));
            publish();
            break;  // the other one is looked at on the next tick
        }
    }
    if (listingID_ && now - listingAt_ > seconds(30)) {
        listingID_.reset();
        state_.listing = false;
        state_.error = QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Reading the folder timed out."));
        publish();
    }
    // While pendingQueued_ is set the request does not expire; startNextDownload clears it for
    // each new request.
    if (pendingDownload_ && !pendingQueued_ && now - pendingAt_ > seconds(30)) {
        const QString id = *pendingDownload_;
        sendWire(FileWire(QStringLiteral("cancel"), id));
        failTransfer(id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The download request timed out.")));
        publish();
    }
}

// ---- Local requests ----

void FileTransferSession::list(QString path, std::int64_t cursor) {
    hop([path = std::move(path), cursor](FileTransferSession& s) {
        if (!s.state_.available) {
            return;
        }
        // One listing is awaited at a time: asking again replaces the id and restarts the 30
        // seconds. The old entries stay in place until something replaces them.
        s.listingID_ = newID();
        s.listingAt_ = s.dependencies_.now();
        s.state_.listing = true;
        s.state_.error.reset();
        FileWire wire(QStringLiteral("list"), *s.listingID_);
        wire.path = path;
        wire.cursor = cursor;
        s.sendWire(wire);
        s.publish();
    });
}

void FileTransferSession::download(QStringList names, std::optional<QString> path,
                                   std::optional<QString> destination, std::optional<QUuid> connectionID) {
    hop([names = std::move(names), path = std::move(path), destination = std::move(destination),
         connectionID](FileTransferSession& s) {
        // Without a connectionID the request applies to whichever connection is current when the
        // work runs.
        if (!s.state_.available || (connectionID && *connectionID != s.state_.connectionID)) {
            return;
        }
        if (destination && !s.state_.directories) {
            s.state_.error = QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "Update Brimvale on the other device to choose a receiving folder."));
            s.publish();
            return;
        }
        // The selection is taken whole or not at all: with 95 downloads waiting, 5 more names fit,
        // but 6 would make 101 and none of them is queued. One invalid name below has the same
        // effect.
        if (s.queuedDownloads_.size() + static_cast<std::size_t>(names.size()) > kMaxRemembered) {
            return;
        }
        for (const QString& name : names) {
            if (!isValidFileName(name, false)) {
                return;
            }
        }
        const QString base = path.value_or(s.state_.path);
        for (const QString& name : names) {
            s.queuedDownloads_.emplace_back(joinRemotePath(base, name), destination);
        }
        s.publish();
    });
}

// One download is requested at a time, and the next one waits until neither a request nor an
// incoming file is left. Uploads do not hold it back.
void FileTransferSession::startNextDownload() {
    if (!state_.available || incoming_ || pendingDownload_ || queuedDownloads_.empty()) {
        return;
    }
    const auto [path, destination] = queuedDownloads_.front();
    queuedDownloads_.pop_front();
    pendingDownload_ = newID();
    pendingAt_ = dependencies_.now();
    pendingQueued_ = false;
    // The size is 0 because it is not known when the request goes out.
    upsertItem(
        FileTransferItem{*pendingDownload_, lastPathComponent(path), false, 0, 0,
                         QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting for the other device…")),
                         true, std::nullopt, destination, false});
    FileWire wire(QStringLiteral("get"), *pendingDownload_);
    wire.path = path;
    wire.destination = destination;
    sendWire(wire);
}

void FileTransferSession::upload(QStringList paths, std::optional<QString> name,
                                 std::optional<QString> destination, std::optional<QUuid> connectionID,
                                 std::function<void()> cleanup, std::optional<QString> clipboardOffer) {
    hop([paths = std::move(paths), name = std::move(name), destination = std::move(destination), connectionID,
         cleanup = std::move(cleanup), clipboardOffer = std::move(clipboardOffer)](FileTransferSession& s) {
        // The caller's cleanup is owed on refusals too, so each early return below calls this
        // first.
        const auto release = [&cleanup] {
            if (cleanup) {
                cleanup();
            }
        };
        if (!s.state_.available || (connectionID && *connectionID != s.state_.connectionID) ||
            paths.isEmpty()) {
            release();
            return;
        }
        // All paths are checked before the first is queued, so one unsuitable item refuses the
        // whole request and nothing is half sent. offerFile checks again, because a file may
        // change while it waits.
        for (const QString& path : paths) {
            try {
                SendableCount count;
                validateSendableItem(path, 0, count);
            } catch (const Error& error) {
                release();
                s.state_.error = error.message();
                s.publish();
                return;
            }
        }
        // The request's cleanup runs once, after its last entry is done with.
        auto remaining = std::make_shared<int>(static_cast<int>(paths.size()));
        auto shared = std::make_shared<std::function<void()>>(cleanup);
        for (qsizetype index = 0; index < paths.size(); ++index) {
            const QString& path = paths[index];
            // With a clipboardOffer the id is derived from the offer, the position and the file
            // name; startNextUpload uses it in place of a new random one.
            const std::optional<QString> fixedID =
                clipboardOffer
                    ? std::optional<QString>(
                          clipboardTransferIDs(*clipboardOffer, index, lastPathComponent(path)).legacy)
                    : std::nullopt;
            s.queuedUploads_.push_back(QueuedUpload{path, std::nullopt, name, destination,
                                                    [remaining, shared] {
                                                        // With three paths the counter goes 3, 2, 1, 0 as
                                                        // the entries are released, and the caller's
                                                        // function runs at 0. An entry dropped by a
                                                        // disconnect counts like one that was sent.
                                                        if (--*remaining == 0 && *shared) {
                                                            (*shared)();
                                                        }
                                                    },
                                                    std::nullopt, fixedID});
        }
        s.publish();
    });
}

void FileTransferSession::startNextUpload() {
    // The loop goes on past entries that fail and stops once a file is offered or a folder is
    // being created, since either one blocks further uploads.
    while (state_.available && !outgoing_ && !outgoingDirectory_ && !queuedUploads_.empty()) {
        QueuedUpload upload = std::move(queuedUploads_.front());
        queuedUploads_.pop_front();
        // An upload that answers a peer's request must keep the peer's id so that the peer can
        // match it; next comes the fixed id, then a new one.
        const QString id = upload.requestID.value_or(upload.fixedID.value_or(newID()));
        try {
            const QFileInfo chosen(upload.path);
            // An entry without a ready item is opened through its parent folder and addressed by
            // name beneath it, so files and folders take the same path from here on.
            const SharedItem item =
                upload.item ? *upload.item : SharedItem{BeneathRoot::open(chosen.path()), chosen.fileName()};
            const struct stat info = item.root->status(item.relative);
            if (S_ISDIR(info.st_mode)) {
                if (!state_.directories || !upload.destination) {
                    throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
                        "Localizable", "Update the other device to send folders to a selected directory.")));
                }
                const QString name = lastPathComponent(upload.path);
                // The folder is remembered before "mkdir" goes out. While it is set, the loop
                // condition and later calls hold back the queued uploads.
                outgoingDirectory_ = std::make_unique<SendingDirectory>(
                    SendingDirectory{id, upload.path, item, *upload.destination, std::move(upload.cleanup),
                                     dependencies_.now()});
                upsertItem(FileTransferItem{
                    id, name, true, 0, 0, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Creating folder")),
                    true, std::nullopt, upload.destination, false});
                FileWire wire(QStringLiteral("mkdir"), id);
                wire.name = name;
                wire.destination = upload.destination;
                sendWire(wire);
                continue;
            }
            offerFile(item, upload.name.value_or(lastPathComponent(upload.path)), id, upload.destination,
                      std::move(upload.cleanup));
        } catch (const Error& error) {
            if (upload.cleanup) {
                upload.cleanup();
            }
            const TransferFailure failure =
                TransferFailure::of(error, upload.name.value_or(lastPathComponent(upload.path)), false);
            state_.error = failure.local;
            // The peer is told only when it asked for this file, and gets the wording meant for
            // it; the local wording goes to state_.error. A locally chosen file that fails was not
            // announced, so there is nothing to withdraw.
            if (upload.requestID) {
                FileWire wire(QStringLiteral("error"), *upload.requestID);
                wire.error = failure.forPeer;
                sendWire(wire);
            }
        }
    }
}

void FileTransferSession::offerFile(const SharedItem& item, const QString& name, const QString& id,
                                    const std::optional<QString>& destination,
                                    std::function<void()> cleanup) {
    if (!state_.available || outgoing_) {
        throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Wait for the current transfer before selecting another file.")));
    }
    if (destination && !state_.directories) {
        throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Update Brimvale on the other device to choose a receiving folder.")));
    }
    if (!isValidFileName(name, state_.directories)) {
        throw TolmError(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Unsupported filename.")));
    }
    // Opened through its folder's descriptor, then looked at on the descriptor: what is sent is the
    // regular file checked. O_NONBLOCK keeps a pipe put in its place from holding the queue.
    OwnedFd fd(item.root->open(item.relative, O_RDONLY | O_NOFOLLOW | O_NONBLOCK).release());
    struct stat info {};
    // The descriptor is tested first, so fstat is not called on a failed open. Folders, pipes and
    // devices are refused; an empty file passes, and so does one of exactly kMaxSentFileBytes.
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxSentFileBytes) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a single file no larger than 2 GB.")));
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->name = name;
    transfer->size = info.st_size;
    transfer->handle = std::move(fd);
    transfer->path = item.path();
    transfer->cleanup = std::move(cleanup);
    transfer->touched = dependencies_.now();
    outgoing_ = std::move(transfer);
    upsertItem(
        FileTransferItem{id, name, true, outgoing_->size, 0,
                         QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting for the other device…")),
                         true, std::nullopt, destination, false});
    FileWire wire(QStringLiteral("offer"), id);
    wire.name = name;
    wire.size = outgoing_->size;
    wire.destination = destination;
    sendWire(wire);
    // publish calls startNextUpload again, often from within its own loop. That is harmless
    // because outgoing_ is already set, so the inner call returns without taking another entry.
    publish();
}

// The completion is called on the queue, with a sentence at once if the request is refused,
// otherwise later through finishDeletion: when the request times out after 30 seconds or the
// connection changes, for instance.
void FileTransferSession::requestDeletion(QUuid connectionID, QString path, QStringList names,
                                          std::function<void(const DeletionOutcome&)> completion) {
    hop([connectionID, path = std::move(path), names = std::move(names),
         completion = std::move(completion)](FileTransferSession& s) {
        const auto refuse = [&](const char* sentence) { completion(QString::fromUtf8(sentence)); };
        if (!s.state_.available || connectionID != s.state_.connectionID) {
            return refuse(QT_TRANSLATE_NOOP("Localizable",
                                            "The connection changed. Select the files to delete again."));
        }
        if (!s.state_.deletionSupported) {
            return refuse(QT_TRANSLATE_NOOP("Localizable",
                                            "Update Brimvale on the other device to delete remote files."));
        }
        // Any active row blocks a deletion, in either direction and even while paused, so files
        // are not deleted in the middle of a transfer.
        const bool active = std::any_of(s.state_.items.begin(), s.state_.items.end(),
                                        [](const FileTransferItem& item) { return item.active; });
        if (s.deletion_ || active) {
            return refuse(
                QT_TRANSLATE_NOOP("Localizable", "Wait for the current operation before deleting files."));
        }
        // A repeated name makes the set smaller than the list: "a", "a" gives 1 against 2, and the
        // request is refused.
        const bool distinct = QSet<QString>(names.begin(), names.end()).size() == names.size();
        const bool valid = std::all_of(names.begin(), names.end(),
                                       [](const QString& name) { return isValidFileName(name, true); });
        if (!isValidRelativePath(path, true) || names.isEmpty() || names.size() > kMaxSelectedNames ||
            !distinct || !valid) {
            return refuse(QT_TRANSLATE_NOOP("Localizable", "Select up to 100 items inside a shared folder."));
        }
        s.deletion_ =
            std::make_unique<Deletion>(Deletion{newID(), path, names, completion, s.dependencies_.now()});
        s.state_.deleting = true;
        s.state_.error.reset();
        FileWire wire(QStringLiteral("delete"), s.deletion_->id);
        wire.path = path;
        wire.names = names;
        s.sendWire(wire);
        s.publish();
    });
}

void FileTransferSession::setPaused(QString id, bool paused) {
    hop([id = std::move(id), paused](FileTransferSession& s) {
        if (!s.state_.available || !s.state_.directories) {
            return;
        }
        // The peer is told before the change is applied here, because resuming may send the next
        // piece straight away and the peer should have heard "resume" by then. An id that matches
        // no transfer is still sent, but changes nothing locally.
        s.sendWire(FileWire(paused ? QStringLiteral("pause") : QStringLiteral("resume"), id));
        try {
            s.applyPause(id, paused);
        } catch (const Error& error) {
            s.failTransfer(id, error.message());
        }
        s.publish();
    });
}

void FileTransferSession::applyPause(const QString& id, bool paused) {
    for (Transfer* transfer : {outgoing_.get(), incoming_.get()}) {
        if (transfer == nullptr || transfer->id != id) {
            continue;
        }
        transfer->paused = paused;
        // Starts the 120 seconds afresh. Without this, a transfer resumed after ten minutes would
        // look idle for all that time and fail at the next check.
        transfer->touched = dependencies_.now();
        for (FileTransferItem& item : state_.items) {
            if (item.id == id) {
                item.paused = paused;
            }
        }
        const bool sending = transfer == outgoing_.get();
        reportProgress(*transfer,
                       paused ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused"))
                              : (sending ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending"))
                                         : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving"))));
        // The phase "paused" marks an upload that really came to a halt. It is set going with a
        // locally made "ack" for the current offset, as if the peer had just confirmed it: at
        // offset 65536 the ack carries 65536. In any other phase nothing is sent here.
        if (!paused && sending && transfer->phase == QLatin1String("paused")) {
            transfer->phase = QStringLiteral("chunk");
            FileWire ack(QStringLiteral("ack"), id);
            ack.offset = transfer->offset;
            sendNextPiece(ack);
            return;  // the outgoing transfer may be gone now
        }
    }
}

// Works at any stage, for a queued request as well as a running transfer, and needs no connection:
// the message is then dropped, while the local side is still cleared up.
void FileTransferSession::cancel(QString id) {
    hop([id = std::move(id)](FileTransferSession& s) {
        s.sendWire(FileWire(QStringLiteral("cancel"), id));
        s.failTransfer(id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled")));
        s.publish();
    });
}

}  // namespace brimvale
