#pragma once

#include "files/file_batch_session.h"
#include "files/file_transfer_session.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// The one entry point of file transfer for one connection side: configured from the peer's
// capabilities, it routes the user's requests and the peer's messages to the session that
// carries them and publishes one merged snapshot. Its fields live on its own serial queue
// ("Brimvale.files.coordinator"); every operation hops there and returns at once.
//
// A peer that announced resumable batches (and has a scope) gets every send and download as a
// batch; listings, deletions and folder creation, and everything with older peers, go through
// the first-generation session. Operations that name an item pick the session by the id's
// length: 64 characters belong to the batch session.
class FileTransferCoordinator : public std::enable_shared_from_this<FileTransferCoordinator> {
public:
    using Send = FileTransferSession::Send;

    static std::shared_ptr<FileTransferCoordinator> make(
        QString destination, SharedRoots roots, std::shared_ptr<FileReceivingFolders> receivingFolders,
        FileTransferSession::Dependencies dependencies = {});

    // Set before the first operation; called on the coordinator's queue.
    std::function<void(const FileTransferSnapshot&)> onChange;

    // Without a policy the one last given to setPolicy() applies (both switches off at first).
    // `sendEncoded`, in order with `send`, lets batches hand the link chunks encoded ahead.
    void connectionStarted(bool directories, QString peerName, bool batchesAllowed, QString scope,
                           bool deletion, Send send, std::optional<FileSharingPolicy> policy = std::nullopt,
                           FileBatchSession::SendEncoded sendEncoded = {});
    // What the peer may reach from now on, on this connection and the next ones.
    void setPolicy(FileSharingPolicy policy);
    // Whether the last policy given allows the peer to delete: the controllers announce
    // "fileDeletionV1" only then, so a peer never offers a deletion this side would refuse. Any
    // thread; it reflects setPolicy at once, before the hop.
    bool allowsRemoteDeletion() const { return allowsDeletion_.load(); }
    void receive(FileWire wire);
    // Ends the connection's work: first-generation items end "Disconnected", batches pause so the
    // same source resumes once the same peer is back.
    void connectionEnded();
    void clearError();
    void setPaused(QString id, bool paused);
    void cancel(QString id);
    // `completion` gives back what the caller holds for the items; it runs exactly once.
    void send(QStringList paths, std::optional<QString> name, std::optional<QString> destination,
              std::optional<QUuid> connectionID, std::function<void()> completion);
    // The files of a desktop-clipboard offer the peer fetched, into its default receiving folder;
    // their transfers take the ids the fetch expects (clipboardTransferIDs).
    void sendClipboardFiles(QStringList paths, QString offerID, std::function<void()> completion);
    void download(QStringList names, std::optional<QString> path, std::optional<QString> destination,
                  std::optional<QUuid> connectionID);
    void requestDeletion(QStringList names, QString path, QUuid connectionID,
                         std::function<void(const FileTransferSession::DeletionOutcome&)> completion);

    // The first-generation session, for what only it offers (paged listings).
    FileTransferSession& legacy() { return *legacy_; }
    FileBatchSession& batches() { return *batches_; }
    SerialQueue& queue() { return queue_; }

private:
    FileTransferCoordinator() = default;
    void hop(std::function<void(FileTransferCoordinator&)> work);
    void legacyChanged(const FileTransferSnapshot& snapshot);
    void batchesChanged(const std::vector<FileTransferItem>& items, const std::optional<QString>& message);
    void publish();

    SerialQueue queue_{QStringLiteral("Brimvale.files.coordinator")};
    std::shared_ptr<FileTransferSession> legacy_;
    std::shared_ptr<FileBatchSession> batches_;
    FileTransferSnapshot state_;
    std::vector<FileTransferItem> legacyItems_;
    // The first-generation session's error as it last reported it.
    std::optional<QString> legacyError_;
    std::uint64_t errorsSet_ = 0;
    std::vector<FileTransferItem> batchItems_;
    bool modern_ = false;
    bool directories_ = false;
    FileSharingPolicy policy_;
    std::atomic<bool> allowsDeletion_{false};
    // Batch messages skip this queue once the batch session is attached and none that took it
    // is still on its way (so they keep their order): the batch session's lanes then answer a
    // chunk or an acknowledgement on the thread that delivers it, one hop less each way.
    std::atomic<bool> batchesAttached_{false};
    std::atomic<int> batchMessagesQueued_{0};
    QString peerName_ = QStringLiteral("Remote computer");
};

// The folder name under which a peer's resumable transfers are kept: lowercase hex
// HMAC-SHA-256(key, "files-v2:" + the peer's device id). Stable per peer, and the key (32 random
// bytes kept in the credential vault) makes it impossible to read a pairing code back from it.
QString fileTransferScopeKey(const QString& peerDeviceID, const QByteArray& key);

// The name of the scope key's secret in the credential vault.
inline const QString kFileTransferScopeSecretName = QStringLiteral("file-transfer-scope-v1");

// The scope key's secret: what `load` finds when it is 32 bytes, else 32 new random bytes handed
// to `store` first. The controllers pass the credential vault's read and write of
// kFileTransferScopeSecretName.
QByteArray fileTransferScopeSecret(const std::function<std::optional<QByteArray>()>& load,
                                   const std::function<void(const QByteArray&)>& store);

}  // namespace brimvale
