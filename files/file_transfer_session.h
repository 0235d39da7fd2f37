#pragma once

#include "files/file_transfer_snapshot.h"
#include "files/receiving_folders.h"
#include "link/wire/tolm_message.h"
#include "platform/crypto/sha256.h"
#include "platform/dispatch/serial_queue.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace brimvale {

// What this device lets a peer do with its folders; both off unless the user switched them on.
struct FileSharingPolicy {
    bool shareMyFolders = false;       // serve every shared root, not only "Brimvale"
    bool allowRemoteDeletion = false;  // the peer may delete items in shared folders
};

// The first file-transfer protocol of one connection: folder listings page by page, single files
// in acknowledged chunks, folder creation, deletions, pause, resume and cancel, and the timeouts
// of stalled work. Every operation hops onto the session's serial queue ("Brimvale.files") and
// returns at once; `onChange` is called there. Made with make() and held in a shared_ptr: queued
// work keeps the session alive, the ticker does not.
class FileTransferSession : public std::enable_shared_from_this<FileTransferSession> {
public:
    using Clock = std::chrono::steady_clock;
    using Send = std::function<void(const TolmMessage&)>;
    using DeletionOutcome = std::variant<FileDeletionResult, QString>;  // the result, or the error's sentence

    struct Dependencies {
        std::function<Clock::time_point()> now = &Clock::now;
        bool tick = true;  // run the 5-second timeout check on a timer; tests call checkTimeouts()
        // Makes one received item durable (fsync when empty); tests hold it or make it fail.
        std::function<int(int fd)> sync;
    };

    static constexpr std::chrono::seconds kTickInterval{5};
    static constexpr qsizetype kPageSize = 50;
    static constexpr qsizetype kChunkBytes = 32'768;
    static constexpr qsizetype kChunkDataLimit = 43'692;

    static std::shared_ptr<FileTransferSession> make(QString destination, SharedRoots roots,
                                                     std::shared_ptr<FileReceivingFolders> receivingFolders,
                                                     Dependencies dependencies);
    static std::shared_ptr<FileTransferSession> make(QString destination, SharedRoots roots,
                                                     std::shared_ptr<FileReceivingFolders> receivingFolders) {
        return make(std::move(destination), std::move(roots), std::move(receivingFolders), Dependencies{});
    }
    ~FileTransferSession();
    FileTransferSession(const FileTransferSession&) = delete;
    FileTransferSession& operator=(const FileTransferSession&) = delete;

    // Set before the first operation; called on the session's queue with every published state.
    std::function<void(const FileTransferSnapshot&)> onChange;

    // `deletion`: the peer announced "fileDeletionV1", so its files may be deleted on request.
    // Whether the peer may delete this side's files is `policy`'s alone.
    void connect(bool directories, bool deletion, Send send, FileSharingPolicy policy = {});
    // Applies to the peer's requests from now on.
    void setPolicy(FileSharingPolicy policy);
    void disconnect();
    void clearError();

    void list(QString path, std::int64_t cursor);
    void download(QStringList names, std::optional<QString> path, std::optional<QString> destination,
                  std::optional<QUuid> connectionID);
    // `clipboardOffer`: the transfers answer that desktop-clipboard fetch and take its ids.
    void upload(QStringList paths, std::optional<QString> name, std::optional<QString> destination,
                std::optional<QUuid> connectionID, std::function<void()> cleanup,
                std::optional<QString> clipboardOffer = std::nullopt);
    void requestDeletion(QUuid connectionID, QString path, QStringList names,
                         std::function<void(const DeletionOutcome&)> completion);
    void setPaused(QString id, bool paused);
    void cancel(QString id);
    void receive(FileWire wire, bool batchActive);
    void checkTimeouts();

    SerialQueue& queue() { return queue_; }

private:
    struct QueuedUpload;
    struct SendingDirectory;
    struct Deletion;
    struct Transfer;

    FileTransferSession(QString destination, SharedRoots roots,
                        std::shared_ptr<FileReceivingFolders> receivingFolders, Dependencies dependencies);
    void hop(std::function<void(FileTransferSession&)> work);
    void startTicker();

    // Shared steps, on the queue.
    void publish(bool throttled = false);
    void sendWire(const FileWire& wire);
    void upsertItem(const FileTransferItem& item);
    void finishItem(const QString& id, const QString& status, const std::optional<QString>& url);
    void reportProgress(const Transfer& transfer, const QString& status);
    void finishDeletion(const DeletionOutcome& outcome);
    void failTransfer(const QString& id, const QString& message);
    void resetConnection();
    void timeoutCheck(Clock::time_point now);
    SharedRoots servedRoots() const;

    // Local requests.
    void startNextDownload();
    void startNextUpload();
    void offerFile(const SharedItem& item, const QString& name, const QString& id,
                   const std::optional<QString>& destination, std::function<void()> cleanup);
    void applyPause(const QString& id, bool paused);

    // Incoming messages.
    void handleReceived(const FileWire& wire, bool batchActive);
    void handleIncoming(const FileWire& wire);
    void serveList(const FileWire& wire);
    void takeListResult(const FileWire& wire);
    void serveGet(const FileWire& wire);
    void serveDelete(const FileWire& wire);
    void takeDeleteResult(const FileWire& wire);
    void serveMkdir(const FileWire& wire);
    void takeMkdirResult(const FileWire& wire);
    void takeCancelOrError(const FileWire& wire);
    SharedItem resolveRequestedItem(const QString& path) const;
    QString resolveReceivingFolder(const std::optional<QString>& path);
    // The same folder held open: what lands there is created through its descriptor.
    std::shared_ptr<const BeneathRoot> openReceivingFolder(const std::optional<QString>& path);
    void checkUnrequestedDestination(const FileWire& wire, const QString& folder) const;

    // File data.
    void receiveOffer(const FileWire& wire);
    void sendNextPiece(const FileWire& wire);
    void receiveChunk(const FileWire& wire);
    void receiveFinish(const FileWire& wire);
    void takeDone(const FileWire& wire);

    SerialQueue queue_{QStringLiteral("Brimvale.files")};
    const QString destination_;
    const SharedRoots roots_;
    std::shared_ptr<FileReceivingFolders> receivingFolders_;
    Dependencies dependencies_;
    FileSharingPolicy policy_;
    std::optional<SharedRoots> coordinatedRoots_;
    Send sendMessage_;
    FileTransferSnapshot state_;
    std::deque<QueuedUpload> queuedUploads_;
    std::deque<std::pair<QString, std::optional<QString>>> queuedDownloads_;
    std::unique_ptr<SendingDirectory> outgoingDirectory_;
    std::unique_ptr<Transfer> outgoing_;
    std::unique_ptr<Transfer> incoming_;
    std::optional<QString> listingID_;
    Clock::time_point listingAt_;
    std::unique_ptr<Deletion> deletion_;
    struct DeletionReply {
        QString id;
        QString path;
        QStringList names;
        FileDeletionResult result;
    };
    std::deque<DeletionReply> deletionReplies_;
    std::deque<QString> rejectedIDs_;
    std::optional<QString> pendingDownload_;
    bool pendingQueued_ = false;
    Clock::time_point pendingAt_;
    Clock::time_point lastPublished_ = Clock::time_point::min();

    // Shared with the ticker thread, which may outlive the session by the moment it takes to see
    // the stop (when it dropped the session's last reference itself).
    struct TickerState {
        std::mutex lock;
        std::condition_variable wake;
        bool stop = false;
    };
    std::shared_ptr<TickerState> tickerState_ = std::make_shared<TickerState>();
    std::thread ticker_;
};

}  // namespace brimvale
