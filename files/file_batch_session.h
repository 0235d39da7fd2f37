#pragma once

#include "files/file_batch_journal.h"
#include "files/file_batch_lanes.h"
#include "files/file_batch_settler.h"
#include "files/file_transfer_session.h"
#include "files/file_transfer_snapshot.h"
#include "files/receiving_folders.h"
#include "link/wire/tolm_message.h"
#include "platform/dispatch/serial_queue.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace brimvale {

// The resumable file-transfer protocol of one connection: every file or folder sent, and every
// download asked for, travels as one batch whose id is derived from its content, its
// destination and the peer relationship (the scope). The receiving side keeps a journal below
// "<default folder>/.incoming-v2/<scope>/<batch id>", so a batch sent again after a pause, a
// lost link or a restart continues where it stopped. Runs on its own serial queue
// ("Brimvale.files.batches"); made with make() and held in a shared_ptr.
class FileBatchSession : public std::enable_shared_from_this<FileBatchSession> {
public:
    using Clock = std::chrono::steady_clock;
    using Send = std::function<void(const TolmMessage&)>;
    // Sends a message already encoded (TolmMessage::encoded()), in order with what Send sends.
    using SendEncoded = std::function<void(const QByteArray& json)>;
    using Dependencies = FileTransferSession::Dependencies;

    static constexpr std::chrono::seconds kTickInterval{5};
    static constexpr std::chrono::seconds kStallLimit{120};
    static constexpr qsizetype kChunkBytes = 32'768;
    // Chunks of the file being sent read and encoded ahead of the acknowledgements that ask for
    // them, so the lane still has one when the queue is slow to wake.
    static constexpr std::size_t kChunksAhead = 4;
    static constexpr qsizetype kChunkDataLimit = 43'692;
    static constexpr std::size_t kMaxPending = 100;

    static std::shared_ptr<FileBatchSession> make(QString destination, SharedRoots roots,
                                                  std::shared_ptr<FileReceivingFolders> receivingFolders,
                                                  Dependencies dependencies = {});
    ~FileBatchSession();
    FileBatchSession(const FileBatchSession&) = delete;
    FileBatchSession& operator=(const FileBatchSession&) = delete;

    // Set before the first operation; called on the session's queue with every publication and
    // the failure sentence to show, if any.
    std::function<void(const std::vector<FileTransferItem>&, const std::optional<QString>&)> onChange;

    // These hop onto the queue and return at once.
    // With `sendEncoded`, chunks read ahead are also encoded ahead, on the queue, and the lane
    // that answers an acknowledgement hands the link their text: the delivering thread no longer
    // encodes 43,692 characters of Base64 into JSON between an acknowledgement and its answer.
    void attach(QString scope, Send send, FileSharingPolicy policy = {}, SendEncoded sendEncoded = {});
    // Applies to the peer's requests from now on.
    void setPolicy(FileSharingPolicy policy);
    void detach();
    void setPaused(QString id, bool paused);
    void cancel(QString id);
    void receive(FileWire wire);
    void checkTimeouts();

    // These run on the queue (the owner schedules them there). `cleanup` runs once no batch of
    // the request needs its sources any more.
    // `clipboardOffer`: the batches answer that desktop-clipboard fetch and take its ids.
    void enqueue(const QStringList& sources, const std::optional<QString>& name,
                 const std::optional<QString>& destination, std::function<void()> cleanup,
                 const std::optional<QString>& clipboardOffer = std::nullopt);
    void requestDownload(const QString& path, const std::optional<QString>& destination);

    SerialQueue& queue() { return queue_; }

    // The item id of one entry: hex SHA-256 of batch id + ":" + entry path.
    static QString itemID(const QString& batchID, const QString& path);
    // 64 lowercase hexadecimal digits.
    static bool isBatchID(QStringView text);

private:
    struct Lease;
    struct Entry;
    struct Batch;
    struct Sending;
    struct Receiving;
    struct RetiredReply {
        QString batch;
        QString id;
        QString phase;
        std::int64_t offset = 0;
    };

    FileBatchSession(QString destination, SharedRoots roots,
                     std::shared_ptr<FileReceivingFolders> receivingFolders, Dependencies dependencies);
    // Every job but a lane's closes both lanes first; every job opens what its state allows last.
    void hop(std::function<void(FileBatchSession&)> work, bool lane = false);
    void openLanes();
    // At the start of every job: writes the chunks the receiver's lane holds and takes in what
    // the sender's lane answered, so the job finds the state as the peer sees it.
    void takeFromLanes();
    // One incoming message's step on the queue, inside the receiving access, with its failure
    // answered by "error2".
    void runIncoming(const FileWire& wire, const std::function<void()>& step);
    // The file or folder a failing message was about, as both sides name it; empty when unknown.
    QString failedItemName(const FileWire& wire) const;
    void startTicker();
    Clock::time_point now() const { return dependencies_.now(); }
    FileBatchJournalStore journals() const { return FileBatchJournalStore(destination_, scope_); }
    FileBatchJournalStore journals(const QString& scope) const {
        return FileBatchJournalStore(destination_, scope);
    }

    // Shared steps.
    void sendWire(const FileWire& wire);
    void publish(const std::optional<QString>& message = std::nullopt, bool throttled = false);
    void upsertItem(const FileTransferItem& item);
    void updateItem(const QString& id, const QString& status,
                    std::optional<std::int64_t> completed = std::nullopt,
                    std::optional<bool> active = std::nullopt, std::optional<QString> url = std::nullopt);
    FileTransferItem* findItem(const QString& id);
    void endBatch(const QString& id, const QString& status, bool reject);
    // What a cancelled batch placed in its destination, then its staging folder.
    void removeCancelledBatch(const FileBatchJournalStore& store, const QString& id);
    // Where a received batch that stopped before its end left what arrived: its placed root, when
    // there is one on disk; none for a batch this side sends, a finished one or one not begun.
    std::optional<QString> keptPlace(const QString& batchID);
    void applyPause(const QString& id, bool paused);
    void pauseAll();
    void pump();
    void timeoutCheck(Clock::time_point at);
    SharedRoots servedRoots() const;

    // Sending side.
    std::shared_ptr<Batch> makeBatch(const SharedItem& source, const std::optional<QString>& name,
                                     std::shared_ptr<Lease> lease, const std::optional<QString>& destination,
                                     const std::optional<QString>& fixedID = std::nullopt);
    void collectEntries(Batch& batch, const QString& source, const QString& path, int depth);
    void handle(const FileWire& wire);
    void serveDownload(const FileWire& wire);
    void takeAcceptOrAck(const FileWire& wire);
    // The sender's lane answered this acknowledgement with the chunk ahead, `sent`.
    void takeAnsweredAck(const FileWire& wire, const FileBatchSendLane::Sent& sent);
    void readAhead(Sending& sending, const QString& source);
    void takeDone(const FileWire& wire);
    void takeBatchAck(const FileWire& wire);

    // Receiving side.
    QString destinationFolder(const FileBatchJournal& journal) const;
    std::shared_ptr<const BeneathRoot> destinationRoot(const FileBatchJournal& journal) const;
    // Whether what the journal claims placed still stands as it was placed. A link, or an item of
    // another kind, where the batch placed something: false, the batch starts over. A complete
    // entry that is gone is marked incomplete, so it is received again in its place.
    bool reconcilePlaced(FileBatchJournal& journal) const;
    QString chooseOutputName(const QString& name, bool isFolder, const BeneathRoot& folder);
    void publishReceivingItem(const QString& batchID, const FileBatchJournal& journal);
    void handleBeginBatch(const FileWire& wire);
    void handleOffer(const FileWire& wire, const QString& batchID);
    void handleReset(const FileWire& wire);
    void handleChunk(const FileWire& wire);
    // A chunk the receiver's lane already checked and acknowledged.
    void storeTakenChunk(const FileBatchReceiveLane::Held& piece);
    void storeChunk(const QByteArray& bytes);
    void handleFinish(const FileWire& wire);
    void handleBatchDone(const FileWire& wire);
    void checkUnrequestedDestination(const std::optional<QString>& destination, const QString& folder);
    void placeEntry(const FileWire& wire, const QString& batchID, FileBatchJournal& journal, bool fresh,
                    FileBatchSettler::Placed item);
    // The batch's newest journal: this session's own, else the one on disk.
    std::optional<FileBatchJournal> loadJournal(const QString& batchID);
    // Records `path` as complete once it is on disk; a journal not yet on disk (`fresh`) is
    // written first without it.
    void recordPlaced(const QString& batchID, FileBatchJournal& journal, const QString& path, bool fresh,
                      FileBatchSettler::Placed item);
    // Nothing more of the batch's journal is written or kept here.
    void dropJournal(const QString& batchID);

    SerialQueue queue_{QStringLiteral("Brimvale.files.batches")};
    const QString destination_;
    const SharedRoots roots_;
    std::shared_ptr<FileReceivingFolders> receivingFolders_;
    Dependencies dependencies_;
    std::optional<SharedRoots> coordinatedRoots_;
    QString scope_;
    Send send_;
    SendEncoded sendEncoded_;
    FileSharingPolicy policy_;
    std::deque<std::shared_ptr<Batch>> pending_;
    std::unique_ptr<Sending> outgoing_;
    std::vector<RetiredReply> retiredReplies_;
    std::unique_ptr<Receiving> incoming_;
    std::set<QString> pausedReceiving_;
    std::vector<FileTransferItem> items_;
    std::map<QString, QString> itemScopes_;
    std::set<QString> rejected_;
    std::deque<std::optional<QString>> requestedDestinations_;
    Clock::time_point lastPublished_ = Clock::time_point::min();
    FileBatchReceiveLane receiveLane_;
    FileBatchSendLane sendLane_;
    // Received items are synced, and their journals written, by the settler; this holds each
    // receiving batch's newest journal meanwhile.
    std::map<QString, FileBatchJournal> liveJournals_;
    FileBatchSettler settler_{dependencies_.sync};

    struct TickerState {
        std::mutex lock;
        std::condition_variable wake;
        bool stop = false;
    };
    std::shared_ptr<TickerState> tickerState_ = std::make_shared<TickerState>();
    std::thread ticker_;
};

}  // namespace brimvale
