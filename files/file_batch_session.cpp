#include "files/file_batch_session.h"

#include "core/file_error.h"
#include "core/text_measures.h"
#include "files/clipboard_transfer_ids.h"
#include "files/file_batch_files.h"
#include "files/file_batch_session_parts.h"
#include "files/file_names.h"
#include "files/transfer_failure.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

constexpr qsizetype kMaxBatchIdBytes = 80;
constexpr qsizetype kMaxBatchPeerErrorCharacters = 300;
constexpr std::size_t kMaxBatchItems = 100;
constexpr std::size_t kMaxRejectedBatches = 100;
constexpr std::int64_t kMaxBatchFileBytes = std::int64_t{1} << 31;
constexpr std::int64_t kMaxBatchBytes = std::int64_t{16} << 30;
constexpr int kMaxBatchDepth = 32;
constexpr std::size_t kMaxBatchEntries = 10'000;
constexpr std::int64_t kHashReadBytes = 1 << 20;
constexpr std::chrono::milliseconds kBatchProgressInterval{150};

[[noreturn]] void refuseBatch(const QString& sentence) {
    throw TolmError(sentence);
}

[[noreturn]] void refuseBatch(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

QString cutPeerText(const std::optional<QString>& text, const char* fallback) {
    const QString whole = text ? *text : QString::fromUtf8(fallback);
    return whole.left(kMaxBatchPeerErrorCharacters);
}

// The steps that store what the peer sends; the others read this side's sources.
bool isReceivingStep(const QString& op) {
    static const QStringList kReceiving{QStringLiteral("beginBatch2"), QStringLiteral("offer2"),
                                        QStringLiteral("reset2"),      QStringLiteral("chunk2"),
                                        QStringLiteral("finish2"),     QStringLiteral("batchDone2")};
    return kReceiving.contains(op);
}

}  // namespace

namespace batchwire {

namespace {

Sha256 hashOpened(int fd, const QString& path, std::int64_t length) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    if (!S_ISREG(info.st_mode)) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
    }
    Sha256 hash;
    QByteArray buffer(
        static_cast<qsizetype>(std::min<std::int64_t>(kHashReadBytes, std::max<std::int64_t>(length, 1))),
        Qt::Uninitialized);
    std::int64_t offset = 0;
    while (offset < length) {
        const auto want = static_cast<size_t>(std::min<std::int64_t>(length - offset, buffer.size()));
        const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                      errno);
        }
        if (got == 0) {
            refuseBatch(QT_TRANSLATE_NOOP("Localizable", "The source file changed."));
        }
        hash.update(QByteArrayView(buffer.constData(), got));
        offset += got;
    }
    return hash;
}

}  // namespace

Sha256 hashPrefix(const QString& path, std::int64_t length) {
    OwnedFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ELOOP) {
            refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Links and special files are not supported."));
        }
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    return hashOpened(fd.get(), path, length);
}

Sha256 hashPrefix(const BeneathRoot& root, const QString& relative, std::int64_t length) {
    // O_NONBLOCK: a pipe put in the file's place must not hold the queue until someone writes.
    const UniqueFd fd = root.open(relative, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    return hashOpened(fd.get(), root.pathOf(relative), length);
}

QString hashFile(const QString& path) {
    const batchfs::ItemStatus found = batchfs::status(path);
    return hashPrefix(path, found.size).currentHexDigest();
}

QString hashFile(const BeneathRoot& root, const QString& relative) {
    const UniqueFd fd = root.open(relative, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The file"), root.pathOf(relative),
                                  QStringLiteral("could not be read"), errno);
    }
    return hashOpened(fd.get(), root.pathOf(relative), static_cast<std::int64_t>(info.st_size))
        .currentHexDigest();
}

ChunkAhead readChunk(int fd, std::int64_t offset, std::int64_t remaining, const QString& path) {
    QByteArray piece(static_cast<qsizetype>(std::min<std::int64_t>(FileBatchSession::kChunkBytes, remaining)),
                     Qt::Uninitialized);
    ssize_t got = -1;
    do {
        got = fd < 0 ? 0 : ::pread(fd, piece.data(), static_cast<size_t>(piece.size()), offset);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    if (got == 0) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "The source file changed. Select it again."));
    }
    piece.truncate(got);
    return ChunkAhead{offset, got, Base64::encodeAscii(piece)};
}

QString emptyDigest() {
    return Sha256::hexDigest(QByteArrayView());
}

}  // namespace batchwire

std::shared_ptr<FileBatchSession> FileBatchSession::make(
    QString destination, SharedRoots roots, std::shared_ptr<FileReceivingFolders> receivingFolders,
    Dependencies dependencies) {
    std::shared_ptr<FileBatchSession> session(new FileBatchSession(
        std::move(destination), std::move(roots), std::move(receivingFolders), std::move(dependencies)));
    if (session->dependencies_.tick) {
        session->startTicker();
    }
    return session;
}

FileBatchSession::FileBatchSession(QString destination, SharedRoots roots,
                                   std::shared_ptr<FileReceivingFolders> receivingFolders,
                                   Dependencies dependencies)
    : destination_(std::move(destination)),
      roots_(std::move(roots)),
      receivingFolders_(receivingFolders ? std::move(receivingFolders)
                                         : std::make_shared<FileReceivingFolders>(roots_)),
      dependencies_(std::move(dependencies)) {}

FileBatchSession::~FileBatchSession() {
    {
        std::scoped_lock lock(tickerState_->lock);
        tickerState_->stop = true;
    }
    tickerState_->wake.notify_all();
    if (ticker_.joinable()) {
        if (ticker_.get_id() == std::this_thread::get_id()) {
            ticker_.detach();  // the ticker held the last reference; it ends right after this
        } else {
            ticker_.join();
        }
    }
    // The part file of a file being received stays: the next offer resumes from its length.
    if (incoming_) {
        ::fsync(incoming_->handle.get());
    }
}

void FileBatchSession::startTicker() {
    std::weak_ptr<FileBatchSession> weak = weak_from_this();
    ticker_ = std::thread([state = tickerState_, weak] {
        std::unique_lock lock(state->lock);
        while (!state->wake.wait_for(lock, kTickInterval, [&state] { return state->stop; })) {
            lock.unlock();
            if (const auto session = weak.lock()) {
                session->checkTimeouts();
            }
            lock.lock();
        }
    });
}

void FileBatchSession::hop(std::function<void(FileBatchSession&)> work, bool lane) {
    queue_.async([self = shared_from_this(), work = std::move(work), lane] {
        if (!lane) {
            self->receiveLane_.close();
            self->sendLane_.close();
        }
        self->takeFromLanes();
        work(*self);
        self->openLanes();
    });
}

void FileBatchSession::takeFromLanes() {
    const std::vector<FileBatchReceiveLane::Held> held = receiveLane_.takeHeld();
    if (!held.empty()) {
        FileWire chunk(QStringLiteral("chunk2"), held.front().id);
        chunk.batchID = held.front().batchID;
        runIncoming(chunk, [&] {
            for (const FileBatchReceiveLane::Held& piece : held) {
                storeTakenChunk(piece);
            }
        });
    }
    for (const FileBatchSendLane::Sent& sent : sendLane_.takeAnswered()) {
        FileWire ack(QStringLiteral("ack2"), sent.id);
        ack.offset = sent.offset;
        ack.batchID = sent.batchID;
        runIncoming(ack, [&] { takeAnsweredAck(ack, sent); });
    }
}

void FileBatchSession::openLanes() {
    if (!send_) {
        return;
    }
    if (incoming_ && incoming_->offset < incoming_->size && !pausedReceiving_.contains(incoming_->batchID)) {
        receiveLane_.open({incoming_->id, incoming_->batchID, incoming_->offset, incoming_->size, send_});
    }
    if (!outgoing_ || outgoing_->phase != QLatin1String("chunk") || outgoing_->batch->paused) {
        return;
    }
    // The answers to the next acknowledgements: the chunks read ahead, and after the last chunk
    // the file's "finish2" (with no bytes).
    std::vector<FileBatchSendLane::Ready> ready;
    std::int64_t end = outgoing_->offset;
    for (const batchwire::ChunkAhead& piece : outgoing_->ahead) {
        if (piece.offset != end) {
            break;
        }
        FileWire chunk(QStringLiteral("chunk2"), outgoing_->id);
        chunk.offset = piece.offset;
        chunk.data = piece.data;
        chunk.batchID = outgoing_->batch->id;
        TolmMessage message{QString(tolm_types::kFile)};
        message.file = std::move(chunk);
        ready.push_back({piece.offset, piece.bytes, std::move(message), piece.encoded});
        end += piece.bytes;
    }
    if (end == outgoing_->entry.size) {
        FileWire finish(QStringLiteral("finish2"), outgoing_->id);
        finish.hash = outgoing_->entry.hash;
        finish.batchID = outgoing_->batch->id;
        TolmMessage message{QString(tolm_types::kFile)};
        message.file = std::move(finish);
        ready.push_back({end, 0, std::move(message), {}});
    }
    if (ready.empty()) {
        return;
    }
    sendLane_.open(outgoing_->id, outgoing_->batch->id, std::move(ready), send_, sendEncoded_);
}

QString FileBatchSession::itemID(const QString& batchID, const QString& path) {
    return Sha256::hexDigest((batchID + QLatin1Char(':') + path).toUtf8());
}

bool FileBatchSession::isBatchID(QStringView text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
           });
}

SharedRoots FileBatchSession::servedRoots() const {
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

void FileBatchSession::sendWire(const FileWire& wire) {
    if (!send_) {
        return;
    }
    TolmMessage message{QString(tolm_types::kFile)};
    message.file = wire;
    send_(message);
}

void FileBatchSession::publish(const std::optional<QString>& message, bool throttled) {
    const Clock::time_point at = now();
    if (throttled && lastPublished_ != Clock::time_point::min() &&
        at - lastPublished_ < kBatchProgressInterval) {
        return;
    }
    lastPublished_ = at;
    if (onChange) {
        onChange(items_, message);
    }
}

void FileBatchSession::upsertItem(const FileTransferItem& item) {
    itemScopes_[item.id] = scope_;
    // The same source sent again keeps its id on the wire, but is a transfer of its own: a run
    // that begins after the last one ended gets a new row, and the history keeps both.
    FileTransferItem* existing = findItem(item.id);
    if (existing && (existing->active || !item.active)) {
        *existing = item;
        return;
    }
    if (items_.size() >= kMaxBatchItems) {
        const auto finished =
            std::find_if(items_.begin(), items_.end(), [](const FileTransferItem& i) { return !i.active; });
        if (finished != items_.end()) {
            items_.erase(finished);
        }
    }
    items_.push_back(item);
}

FileTransferItem* FileBatchSession::findItem(const QString& id) {
    // The newest row of the id: older ones are finished runs kept as history.
    const auto found =
        std::find_if(items_.rbegin(), items_.rend(), [&id](const FileTransferItem& i) { return i.id == id; });
    return found == items_.rend() ? nullptr : &*found;
}

void FileBatchSession::updateItem(const QString& id, const QString& status,
                                  std::optional<std::int64_t> completed, std::optional<bool> active,
                                  std::optional<QString> url) {
    FileTransferItem* item = findItem(id);
    if (!item) {
        return;
    }
    item->status = status;
    if (completed) {
        item->completed = *completed;
    }
    if (active) {
        item->active = *active;
    }
    if (url) {
        item->url = url;
    }
}

void FileBatchSession::endBatch(const QString& id, const QString& status, bool reject) {
    pausedReceiving_.erase(id);
    std::erase_if(retiredReplies_, [&id](const RetiredReply& r) { return r.batch == id; });
    if (outgoing_ && outgoing_->batch->id == id) {
        outgoing_.reset();
    }
    std::erase_if(pending_, [&id](const std::shared_ptr<Batch>& b) { return b->id == id; });
    if (incoming_ && incoming_->batchID == id) {
        ::fsync(incoming_->handle.get());  // a failure is ignored: the part file is only a resume point
        incoming_.reset();
    }
    if (reject) {
        rejected_.insert(id);
        if (rejected_.size() > kMaxRejectedBatches) {
            rejected_ = {id};
        }
        removeCancelledBatch(journals(), id);
        updateItem(id, status, std::nullopt, false);
        return;
    }
    // What arrived stays, for the batch to go on when it is sent again: the row says where.
    updateItem(id, status, std::nullopt, false, keptPlace(id));
}

void FileBatchSession::applyPause(const QString& id, bool paused) {
    const auto scope = itemScopes_.find(id);
    FileTransferItem* item = findItem(id);
    if (scope == itemScopes_.end() || scope->second != scope_ || !item || !item->active) {
        return;
    }
    if (!item->sending) {
        if (paused) {
            pausedReceiving_.insert(id);
        } else {
            pausedReceiving_.erase(id);
        }
    }
    const auto batch = std::find_if(pending_.begin(), pending_.end(), [&](const std::shared_ptr<Batch>& b) {
        return b->id == id && b->scope == scope_;
    });
    if (batch != pending_.end()) {
        (*batch)->paused = paused;
        if (paused && outgoing_ && outgoing_->batch == *batch) {
            retiredReplies_.push_back({id, outgoing_->id, outgoing_->phase, outgoing_->offset});
            outgoing_.reset();
        }
    }
    if (paused && incoming_ && incoming_->batchID == id) {
        ::fsync(incoming_->handle.get());
        incoming_.reset();
    }
    item->paused = paused;
    item->status = paused ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused"))
                          : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting to send"));
}

void FileBatchSession::pauseAll() {
    if (incoming_) {
        ::fsync(incoming_->handle.get());
        updateItem(
            incoming_->batchID,
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused. Select the same source to resume.")),
            std::nullopt, true);
    }
    for (const std::shared_ptr<Batch>& batch : pending_) {
        batch->awaitingReceipt = false;
        updateItem(batch->id,
                   QStringLiteral(
                       QT_TRANSLATE_NOOP("Localizable", "Paused. Reconnect to the same device to resume.")),
                   std::nullopt, true);
    }
    incoming_.reset();
    outgoing_.reset();
    retiredReplies_.clear();
    // What was placed is synced and recorded before another peer, or none, is served.
    settler_.drain();
    liveJournals_.clear();
}

// ---- Owner's operations ----

void FileBatchSession::setPolicy(FileSharingPolicy policy) {
    hop([policy](FileBatchSession& s) { s.policy_ = policy; });
}

void FileBatchSession::attach(QString scope, Send send, FileSharingPolicy policy, SendEncoded sendEncoded) {
    hop([scope = std::move(scope), send = std::move(send), policy,
         sendEncoded = std::move(sendEncoded)](FileBatchSession& s) {
        s.pauseAll();
        s.scope_ = scope;
        s.send_ = send;
        s.sendEncoded_ = sendEncoded;
        s.policy_ = policy;
        s.rejected_.clear();
        s.requestedDestinations_.clear();
        s.pausedReceiving_.clear();
        for (const FileTransferItem& item : s.items_) {
            const auto itemScope = s.itemScopes_.find(item.id);
            if (!item.sending && item.active && item.paused && itemScope != s.itemScopes_.end() &&
                itemScope->second == scope) {
                s.pausedReceiving_.insert(item.id);
            }
        }
        s.pump();
        s.lastPublished_ = s.now();
        if (s.onChange) {
            s.onChange(s.items_, std::nullopt);
        }
    });
}

void FileBatchSession::detach() {
    hop([](FileBatchSession& s) {
        s.pauseAll();
        s.send_ = nullptr;
        s.sendEncoded_ = nullptr;
        s.lastPublished_ = s.now();
        if (s.onChange) {
            s.onChange(s.items_, std::nullopt);
        }
    });
}

void FileBatchSession::setPaused(QString id, bool paused) {
    hop([id = std::move(id), paused](FileBatchSession& s) {
        const auto scope = s.itemScopes_.find(id);
        if (scope == s.itemScopes_.end() || scope->second != s.scope_) {
            return;
        }
        FileWire wire(paused ? QStringLiteral("pause2") : QStringLiteral("resume2"), id);
        wire.batchID = id;
        s.sendWire(wire);
        s.applyPause(id, paused);
        s.pump();
        s.publish();
    });
}

void FileBatchSession::cancel(QString id) {
    hop([id = std::move(id)](FileBatchSession& s) {
        const auto scope = s.itemScopes_.find(id);
        if (scope != s.itemScopes_.end() && scope->second != s.scope_) {
            // A relationship that is not connected: nothing can be told, its staging goes.
            std::erase_if(s.pending_, [&id](const std::shared_ptr<Batch>& b) { return b->id == id; });
            s.removeCancelledBatch(s.journals(scope->second), id);
            s.updateItem(id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled")), std::nullopt,
                         false);
            s.publish();
            return;
        }
        FileWire wire(QStringLiteral("cancel2"), id);
        wire.batchID = id;
        s.sendWire(wire);
        s.endBatch(id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled")), true);
        s.pump();
        s.publish();
    });
}

void FileBatchSession::checkTimeouts() {
    hop([](FileBatchSession& s) { s.timeoutCheck(s.now()); });
}

void FileBatchSession::timeoutCheck(Clock::time_point at) {
    for (const std::shared_ptr<Batch>& batch : pending_) {
        if (batch->scope == scope_ && !batch->paused && batch->awaitingReceipt &&
            at - batch->touched > kStallLimit) {
            const QString id = batch->id;
            endBatch(
                id,
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "Receipt confirmation timed out. Reconnect and select the source again.")),
                false);
            pump();
            publish();
            break;
        }
    }
    const QString stalled = QStringLiteral(
        QT_TRANSLATE_NOOP("Localizable", "Transfer timed out. Select the source again to resume."));
    if (outgoing_ && at - outgoing_->touched > kStallLimit) {
        FileWire wire(QStringLiteral("error2"), outgoing_->id);
        wire.error = stalled;
        wire.batchID = outgoing_->batch->id;
        sendWire(wire);
        endBatch(*wire.batchID, stalled, false);
        pump();
        publish();
    }
    if (incoming_ && at - incoming_->touched > kStallLimit) {
        FileWire wire(QStringLiteral("error2"), incoming_->id);
        wire.error = stalled;
        wire.batchID = incoming_->batchID;
        sendWire(wire);
        endBatch(*wire.batchID, stalled, false);
        publish();
    }
}

// ---- Building batches ----

std::shared_ptr<FileBatchSession::Batch> FileBatchSession::makeBatch(
    const SharedItem& source, const std::optional<QString>& name, std::shared_ptr<Lease> lease,
    const std::optional<QString>& destination, const std::optional<QString>& fixedID) {
    auto batch = std::make_shared<Batch>();
    batch->scope = scope_;
    batch->lease = std::move(lease);
    batch->destination = destination;
    batch->anchor = source.root;
    collectEntries(*batch, source.relative, name ? *name : lastPathComponent(source.path()), 0);
    std::vector<batchwire::HashJob> hashes;
    for (const Entry& entry : batch->entries) {
        if (!entry.directory) {
            hashes.push_back({entry.source, QString()});
        }
    }
    batchwire::hashFiles(*batch->anchor, hashes);
    auto hashed = hashes.begin();
    for (Entry& entry : batch->entries) {
        if (!entry.directory) {
            entry.hash = std::move((hashed++)->digest);
        }
    }
    Sha256 id;
    id.update(scope_.toUtf8());
    if (destination) {
        id.update((QStringLiteral("destination:") + *destination).toUtf8());
        id.update(QByteArrayView("\0", 1));
    }
    for (const Entry& entry : batch->entries) {
        id.update(entry.path.toUtf8());
        id.update(QByteArrayView("\0", 1));
        id.update(QByteArray::number(static_cast<qlonglong>(entry.size)));
        id.update(QByteArrayView("\0", 1));
        id.update(entry.directory ? QByteArrayView("true") : QByteArrayView("false"));
        id.update(QByteArrayView("\0", 1));
        id.update(entry.hash.toUtf8());
        id.update(QByteArrayView("\n"));
    }
    batch->id = fixedID.value_or(id.currentHexDigest());
    batch->touched = now();
    return batch;
}

void FileBatchSession::collectEntries(Batch& batch, const QString& source, const QString& path, int depth) {
    if (depth > kMaxBatchDepth || batch.entries.size() >= kMaxBatchEntries ||
        !isValidRelativePath(path, true)) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable",
                                      "The folder depth, item count or names exceed supported limits."));
    }
    const BeneathRoot& anchor = *batch.anchor;
    const struct stat found = anchor.status(source);
    const bool directory = S_ISDIR(found.st_mode);
    if (S_ISLNK(found.st_mode) || (directory && isPackageFolder(source.isEmpty() ? anchor.path() : source))) {
        refuseBatch(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Cannot send links or app packages: %1"))
                        .arg(path));
    }
    if (directory) {
        batch.entries.push_back(Entry{path, 0, QString(), true, source});
        for (const QString& child : anchor.childNames(source)) {
            if (child != QLatin1String(".DS_Store")) {
                collectEntries(batch, source.isEmpty() ? child : source + QLatin1Char('/') + child,
                               path + QLatin1Char('/') + child, depth + 1);
            }
        }
        return;
    }
    const auto size = static_cast<std::int64_t>(found.st_size);
    if (!S_ISREG(found.st_mode) || size > kMaxBatchFileBytes) {
        refuseBatch(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Files cannot exceed 2 GB: %1")).arg(path));
    }
    batch.total += size;
    if (batch.total > kMaxBatchBytes) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Folders cannot exceed 16 GB."));
    }
    batch.entries.push_back(Entry{path, size, QString(), false, source});  // hashed once all are found
}

void FileBatchSession::enqueue(const QStringList& sources, const std::optional<QString>& name,
                               const std::optional<QString>& destination, std::function<void()> cleanup,
                               const std::optional<QString>& clipboardOffer) {
    auto lease = std::make_shared<Lease>(std::move(cleanup));
    try {
        if (!send_ || sources.isEmpty() || static_cast<std::size_t>(sources.size()) > kMaxPending ||
            pending_.size() + static_cast<std::size_t>(sources.size()) > kMaxPending) {
            refuseBatch(
                QT_TRANSLATE_NOOP("Localizable", "Not connected, or more than 100 items are queued."));
        }
        std::vector<std::shared_ptr<Batch>> made;
        for (qsizetype index = 0; index < sources.size(); ++index) {
            const QString& source = sources[index];
            const std::optional<QString> fixedID =
                clipboardOffer
                    ? std::optional<QString>(
                          clipboardTransferIDs(*clipboardOffer, index, lastPathComponent(source)).batch)
                    : std::nullopt;
            // The chosen item is read through its folder's descriptor, like a peer's.
            const QFileInfo chosen(source);
            const SharedItem item{BeneathRoot::open(chosen.path()), chosen.fileName()};
            made.push_back(
                makeBatch(item, sources.size() == 1 ? name : std::nullopt, lease, destination, fixedID));
        }
        lease.reset();
        for (std::shared_ptr<Batch>& batch : made) {
            const bool queued =
                std::any_of(pending_.begin(), pending_.end(), [&](const std::shared_ptr<Batch>& b) {
                    return b->id == batch->id && b->scope == batch->scope;
                });
            if (queued) {
                continue;
            }
            upsertItem(FileTransferItem{batch->id, batch->entries.front().path, true, batch->total, 0,
                                        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting to send")),
                                        true, std::nullopt, destination, false});
            pending_.push_back(std::move(batch));
        }
        made.clear();
        pump();
        publish();
    } catch (const Error& error) {
        lastPublished_ = now();
        if (onChange) {
            onChange(items_, error.message());
        }
    }
}

void FileBatchSession::requestDownload(const QString& path, const std::optional<QString>& destination) {
    FileWire wire(QStringLiteral("get2"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    wire.path = path;
    wire.destination = destination;
    requestedDestinations_.push_back(destination);
    if (requestedDestinations_.size() > kMaxPending) {
        requestedDestinations_.pop_front();
    }
    sendWire(wire);
}

void FileBatchSession::pump() {
    if (!send_ || outgoing_) {
        return;
    }
    const auto next = std::find_if(pending_.begin(), pending_.end(), [this](const std::shared_ptr<Batch>& b) {
        return b->scope == scope_ && !b->paused;
    });
    if (next == pending_.end()) {
        return;
    }
    const std::shared_ptr<Batch> batch = *next;
    if (batch->index < batch->entries.size()) {
        auto sending = std::make_unique<Sending>();
        sending->batch = batch;
        sending->entry = batch->entries[batch->index];
        sending->id = itemID(batch->id, sending->entry.path);
        sending->touched = now();
        if (batch->index == 0) {
            FileWire begin(QStringLiteral("beginBatch2"), batch->id);
            begin.batchID = batch->id;
            sendWire(begin);
        }
        FileWire offer(QStringLiteral("offer2"), sending->id);
        offer.path = sending->entry.path;
        offer.size = sending->entry.size;
        offer.hash = sending->entry.hash;
        offer.batchID = batch->id;
        offer.directory = sending->entry.directory;
        offer.totalSize = batch->total;
        offer.destination = batch->destination;
        outgoing_ = std::move(sending);
        sendWire(offer);
        return;
    }
    if (batch->awaitingReceipt) {
        return;  // later batches wait behind the receipt
    }
    batch->awaitingReceipt = true;
    batch->touched = now();
    FileWire done(QStringLiteral("batchDone2"), batch->id);
    done.batchID = batch->id;
    sendWire(done);
    updateItem(batch->id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Confirming receipt…")),
               batch->total);
}

// ---- Incoming messages ----

void FileBatchSession::receive(FileWire wire) {
    if (wire.op == QLatin1String("chunk2")) {
        // Written at the start of the job woken for it (or for the chunk before it, not yet run).
        if (const std::optional<bool> wake = receiveLane_.take(wire)) {
            if (*wake) {
                hop([](FileBatchSession&) {}, true);
            }
            return;
        }
    } else if (wire.op == QLatin1String("ack2")) {
        // The queue learns of the answer at the start of its next job, and reads ahead again.
        if (const std::optional<FileBatchSendLane::Answered> answered = sendLane_.take(wire)) {
            if (answered->tellQueue) {
                hop([](FileBatchSession&) {}, true);
            }
            return;
        }
    }
    hop([wire = std::move(wire)](FileBatchSession& s) { s.runIncoming(wire, [&] { s.handle(wire); }); });
}

void FileBatchSession::runIncoming(const FileWire& wire, const std::function<void()>& step) {
    const qsizetype idBytes = text::utf8Length(wire.id);
    if (!send_ || idBytes < 1 || idBytes > kMaxBatchIdBytes) {
        return;
    }
    std::optional<QString> access;
    if (wire.op == QLatin1String("offer2")) {
        access = wire.destination;
    } else if (wire.op == QLatin1String("finish2") && incoming_ && incoming_->id == wire.id) {
        access = incoming_->journal.destination;
    }
    try {
        receivingFolders_->withReceivingAccess(access, [this, &step](const SharedRoots& roots) {
            coordinatedRoots_ = roots;
            try {
                step();
            } catch (...) {
                coordinatedRoots_.reset();
                throw;
            }
            coordinatedRoots_.reset();
        });
    } catch (const Error& error) {
        if (wire.op == QLatin1String("error2")) {
            return;  // a malformed error is dropped: answering it could go back and forth forever
        }
        const TransferFailure failure =
            TransferFailure::of(error, failedItemName(wire), isReceivingStep(wire.op));
        const QString& sentence = failure.local;
        FileWire reply(QStringLiteral("error2"), wire.id);
        reply.error = failure.forPeer.left(kMaxBatchPeerErrorCharacters);
        reply.batchID = wire.batchID;
        sendWire(reply);
        if (wire.batchID && isBatchID(*wire.batchID)) {
            endBatch(*wire.batchID, sentence, false);
        }
        pump();
        lastPublished_ = now();
        if (onChange) {
            onChange(items_, sentence);
        }
    }
}

QString FileBatchSession::failedItemName(const FileWire& wire) const {
    if (wire.op == QLatin1String("offer2") && wire.path) {
        return *wire.path;
    }
    if (incoming_ && incoming_->id == wire.id) {
        return incoming_->path;
    }
    if (outgoing_ && outgoing_->id == wire.id) {
        return outgoing_->entry.path;
    }
    if (wire.op == QLatin1String("get2") && wire.path) {
        return *wire.path;
    }
    for (const FileTransferItem& item : items_) {
        if (item.id == wire.id || (wire.batchID && item.id == *wire.batchID)) {
            return item.name;
        }
    }
    return {};
}

void FileBatchSession::handle(const FileWire& wire) {
    const QString& op = wire.op;
    if (op == QLatin1String("get2")) {
        serveDownload(wire);
        return;
    }
    if (op == QLatin1String("error2") && !wire.batchID) {
        lastPublished_ = now();
        if (onChange) {
            onChange(items_, cutPeerText(wire.error, QT_TRANSLATE_NOOP("Localizable", "Could not download")));
        }
        return;
    }
    if (!wire.batchID || !isBatchID(*wire.batchID)) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Invalid transfer identifier."));
    }
    const QString& batchID = *wire.batchID;
    for (auto retired = retiredReplies_.begin(); retired != retiredReplies_.end(); ++retired) {
        if (retired->batch != batchID || retired->id != wire.id) {
            continue;
        }
        const bool late = (retired->phase == QLatin1String("offer") &&
                           (op == QLatin1String("accept2") || op == QLatin1String("done2"))) ||
                          (retired->phase == QLatin1String("chunk") && op == QLatin1String("ack2") &&
                           wire.offset == retired->offset) ||
                          (retired->phase == QLatin1String("finish") && op == QLatin1String("done2"));
        if (late) {
            retiredReplies_.erase(retired);
            return;
        }
    }
    if (op == QLatin1String("pause2") || op == QLatin1String("resume2")) {
        applyPause(batchID, op == QLatin1String("pause2"));
        pump();
        publish();
    } else if (op == QLatin1String("beginBatch2")) {
        handleBeginBatch(wire);
    } else if (op == QLatin1String("offer2")) {
        handleOffer(wire, batchID);
    } else if (op == QLatin1String("reset2")) {
        handleReset(wire);
    } else if (op == QLatin1String("chunk2")) {
        handleChunk(wire);
    } else if (op == QLatin1String("finish2")) {
        handleFinish(wire);
    } else if (op == QLatin1String("batchDone2")) {
        handleBatchDone(wire);
    } else if (op == QLatin1String("accept2") || op == QLatin1String("ack2")) {
        takeAcceptOrAck(wire);
    } else if (op == QLatin1String("done2")) {
        takeDone(wire);
    } else if (op == QLatin1String("batchAck2")) {
        takeBatchAck(wire);
    } else if (op == QLatin1String("cancel2")) {
        endBatch(batchID, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Canceled by the other device")),
                 true);
        pump();
        publish();
    } else if (op == QLatin1String("error2")) {
        endBatch(batchID,
                 cutPeerText(wire.error,
                             QT_TRANSLATE_NOOP("Localizable", "Transfer paused. Select the source again.")),
                 false);
        pump();
        publish();
    }
}

void FileBatchSession::serveDownload(const FileWire& wire) {
    const QString path = wire.path.value_or(QString());
    if (!isValidRelativePath(path, false)) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Only shared folders are accessible."));
    }
    const SharedItem item = resolveSharedItem(path, servedRoots(), false);
    if (pending_.size() > kMaxPending - 1) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "The transfer queue is full."));
    }
    std::shared_ptr<Batch> batch =
        makeBatch(item, std::nullopt, std::make_shared<Lease>(nullptr), wire.destination);
    const bool queued = std::any_of(pending_.begin(), pending_.end(), [&](const std::shared_ptr<Batch>& b) {
        return b->id == batch->id && b->scope == batch->scope;
    });
    if (queued) {
        return;
    }
    upsertItem(
        FileTransferItem{batch->id, lastPathComponent(item.path()), true, batch->total, 0,
                         QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Waiting for the other device…")),
                         true, std::nullopt, wire.destination, false});
    pending_.push_back(std::move(batch));
    pump();
    publish();
}

void FileBatchSession::takeAcceptOrAck(const FileWire& wire) {
    if (!outgoing_ || outgoing_->id != wire.id || outgoing_->batch->id != *wire.batchID) {
        return;
    }
    Sending& sending = *outgoing_;
    const bool accept = wire.op == QLatin1String("accept2");
    if (!wire.offset || *wire.offset < 0 || *wire.offset > sending.entry.size ||
        (accept && sending.phase != QLatin1String("offer")) ||
        (!accept && (sending.phase != QLatin1String("chunk") || *wire.offset != sending.offset))) {
        refuseBatch(QT_TRANSLATE_NOOP("Localizable", "Invalid file transfer sequence."));
    }
    if (accept) {
        std::erase_if(retiredReplies_,
                      [&](const RetiredReply& r) { return r.batch == *wire.batchID && r.id == wire.id; });
        const BeneathRoot& anchor = *sending.batch->anchor;
        const QString held =
            batchwire::hashPrefix(anchor, sending.entry.source, *wire.offset).currentHexDigest();
        if (!wire.hash || *wire.hash != held) {
            FileWire reset(QStringLiteral("reset2"), sending.id);
            reset.batchID = wire.batchID;
            sendWire(reset);
            return;
        }
        sending.handle =
            OwnedFd(anchor.open(sending.entry.source, O_RDONLY | O_NOFOLLOW | O_NONBLOCK).release());
        sending.offset = *wire.offset;
    }
    sending.touched = now();
    updateItem(sending.batch->id,
               sending.offset == 0 ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending"))
                                   : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending (resumable)")),
               sending.batch->completed + sending.offset);
    if (sending.offset == sending.entry.size) {
        sending.phase = QStringLiteral("finish");
        FileWire finish(QStringLiteral("finish2"), sending.id);
        finish.hash = sending.entry.hash;
        finish.batchID = sending.batch->id;
        sendWire(finish);
        publish(std::nullopt, true);
        return;
    }
    // The wire keeps one chunk in flight; what it does not fix is when the next ones are read.
    // They are read and encoded right after the last one went out, so the acknowledgements find
    // them ready.
    std::optional<batchwire::ChunkAhead> piece;
    if (!sending.ahead.empty() && sending.ahead.front().offset == sending.offset) {
        piece = std::move(sending.ahead.front());
        sending.ahead.pop_front();
    } else {
        sending.ahead.clear();
    }
    const QString source = sending.batch->anchor->pathOf(sending.entry.source);
    if (!piece) {
        piece = batchwire::readChunk(sending.handle.get(), sending.offset,
                                     sending.entry.size - sending.offset, source);
    }
    FileWire chunk(QStringLiteral("chunk2"), sending.id);
    chunk.offset = sending.offset;
    chunk.data = std::move(piece->data);
    chunk.batchID = sending.batch->id;
    sending.offset += piece->bytes;
    sending.phase = QStringLiteral("chunk");
    sendWire(chunk);
    readAhead(sending, source);
    publish(std::nullopt, true);
}

void FileBatchSession::readAhead(Sending& sending, const QString& source) {
    if (!sending.ahead.empty() && sending.ahead.front().offset != sending.offset) {
        sending.ahead.clear();
    }
    std::int64_t next = sending.ahead.empty() ? sending.offset
                                              : sending.ahead.back().offset + sending.ahead.back().bytes;
    while (sending.ahead.size() < kChunksAhead && next < sending.entry.size) {
        try {
            sending.ahead.push_back(
                batchwire::readChunk(sending.handle.get(), next, sending.entry.size - next, source));
        } catch (const Error&) {
            // Read again, and fail then, when the acknowledgement asks for it.
            return;
        }
        batchwire::ChunkAhead& piece = sending.ahead.back();
        if (sendEncoded_) {
            FileWire chunk(QStringLiteral("chunk2"), sending.id);
            chunk.offset = piece.offset;
            chunk.data = piece.data;
            chunk.batchID = sending.batch->id;
            TolmMessage message{QString(tolm_types::kFile)};
            message.file = std::move(chunk);
            try {
                piece.encoded = message.encoded();
            } catch (const Error&) {
                // Left to the link to encode, and to drop if it cannot.
            }
        }
        next += piece.bytes;
    }
}

void FileBatchSession::takeAnsweredAck(const FileWire& wire, const FileBatchSendLane::Sent& sent) {
    if (!outgoing_ || outgoing_->id != wire.id || outgoing_->batch->id != *wire.batchID ||
        outgoing_->phase != QLatin1String("chunk") || outgoing_->offset != sent.offset) {
        // A pause came first and retired the acknowledgement the lane answered: the late reply
        // to wait for is now the one to what the lane sent.
        for (RetiredReply& retired : retiredReplies_) {
            if (retired.batch == *wire.batchID && retired.id == wire.id &&
                retired.phase == QLatin1String("chunk") && retired.offset == sent.offset) {
                retired.offset = sent.offset + sent.bytes;
                if (sent.bytes == 0) {
                    retired.phase = QStringLiteral("finish");
                }
                break;
            }
        }
        return;
    }
    Sending& sending = *outgoing_;
    sending.touched = now();
    updateItem(sending.batch->id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending (resumable)")),
               sending.batch->completed + sending.offset);
    if (sent.bytes == 0) {
        sending.phase = QStringLiteral("finish");
        publish(std::nullopt, true);
        return;
    }
    if (!sending.ahead.empty() && sending.ahead.front().offset == sent.offset) {
        sending.ahead.pop_front();
    }
    sending.offset += sent.bytes;
    readAhead(sending, sending.batch->anchor->pathOf(sending.entry.source));
    publish(std::nullopt, true);
}

void FileBatchSession::takeDone(const FileWire& wire) {
    if (!outgoing_ || outgoing_->id != wire.id || outgoing_->batch->id != *wire.batchID ||
        (outgoing_->phase != QLatin1String("finish") && outgoing_->phase != QLatin1String("offer"))) {
        return;
    }
    std::erase_if(retiredReplies_,
                  [&](const RetiredReply& r) { return r.batch == *wire.batchID && r.id == wire.id; });
    Batch& batch = *outgoing_->batch;
    batch.completed += outgoing_->entry.size;
    batch.index += 1;
    updateItem(batch.id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending")), batch.completed);
    outgoing_.reset();
    pump();
    publish();
}

void FileBatchSession::takeBatchAck(const FileWire& wire) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [&](const std::shared_ptr<Batch>& b) {
        return b->id == *wire.batchID && b->scope == scope_ && b->awaitingReceipt;
    });
    if (found == pending_.end()) {
        return;
    }
    updateItem((*found)->id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sent")), (*found)->total,
               false);
    pending_.erase(found);
    pump();
    publish();
}

}  // namespace brimvale
