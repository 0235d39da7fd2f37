#pragma once

#include "files/file_transfer_coordinator.h"
#include "files/file_transfer_snapshot.h"
#include "files/receiving_folders.h"
#include "files/window/file_side.h"
#include "files/window/local_file_browser.h"
#include "platform/dispatch/serial_queue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class UserDefaults;

// The model behind one file window: the engine's published snapshot mirrored onto the main
// thread, this device's browser, the receiving folders both share, and the operations that take
// several steps across threads (sending a local selection, deleting on either side). Each
// device-link controller owns one for its whole life and hands `session` to its connection.
// Lives on the main thread.
class FileTransferModel : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Default: the standard shared roots ("Downloads", "Desktop", "Documents", "Pictures",
        // "Brimvale").
        std::optional<SharedRoots> roots;
        // Default: "Downloads" when the roots hold it, else "Brimvale".
        std::optional<QString> localRootName;
        QString initialRemotePath;
        // Default: the folder "Brimvale" inside the user's Downloads.
        std::optional<QString> destination;
        FileTransferSession::Dependencies engine;
        // Where the two serving switches are kept; none: they start off and are not kept.
        UserDefaults* settings = nullptr;
    };

    explicit FileTransferModel(QObject* parent = nullptr);
    explicit FileTransferModel(Options options, QObject* parent = nullptr);
    ~FileTransferModel() override;

    const FileTransferSnapshot& snapshot() const { return snapshot_; }
    FileTransferCoordinator& session() const { return *session_; }
    const std::shared_ptr<FileTransferCoordinator>& sessionHandle() const { return session_; }
    LocalFileBrowser& local() const { return *local_; }
    const QString& initialRemotePath() const { return initialRemotePath_; }
    const std::shared_ptr<FileReceivingFolders>& receivingFolders() const { return receivingFolders_; }
    bool loadingFolders() const { return loadingFolders_; }
    bool deleting() const { return deleting_; }
    bool restoredFolders() const { return restoredFolders_; }

    // What the connected device may reach here: every shared folder or only "Brimvale", and
    // whether it may delete. Both off until the user turns them on.
    FileSharingPolicy policy() const { return policy_; }
    void setPolicy(FileSharingPolicy policy);

    // Lists the local side's current folder again; the first call also marks the folders restored.
    void restoreFolders();

    // The folders the user added, offered beside the shared folders under their aliases (the
    // engine keeps only valid aliases no shared folder uses). With the owner's defaults they are
    // kept between runs (LocalFolderStore) and restored by the first restoreFolders(). Setting the
    // list hands it to the engine, keeps it and lists the local side again.
    const std::vector<LocalFileFolder>& localFolders() const { return localFolders_; }
    void setLocalFolders(std::vector<LocalFileFolder> folders);
    // Adds the folder at `path` under its own name (numbered when a shared folder or another added
    // folder has it); adding a folder twice changes nothing. Throws TolmError "Choose a folder,
    // not a file or link." for anything else.
    void addLocalFolder(const QString& path);
    void removeLocalFolder(const QString& alias);

    // Sends the named items of the local folder `from` into the remote folder `to`. Fails with the
    // preparation's sentence; a refusal by the engine arrives in the snapshot's error instead.
    QCoro::Task<> send(QStringList names, QString from, QString to, QUuid connectionID);

    // Deletes the named items of `path` on `side`. Items that could not be deleted are in the
    // result; the whole call fails while another deletion or any transfer runs.
    QCoro::Task<FileDeletionResult> deleteItems(QStringList names, FileSide side, QString path,
                                                QUuid connectionID);

    // After a remote deletion: lists the folder again when it is still the one shown.
    void refreshRemoteIfCurrent(const QUuid& connectionID, const QString& path);

Q_SIGNALS:
    void snapshotChanged();
    void deletingChanged();
    void policyChanged();
    void localFoldersChanged();

private:
    void setDeleting(bool deleting);

    FileTransferSnapshot snapshot_;
    QString initialRemotePath_;
    std::shared_ptr<FileReceivingFolders> receivingFolders_;
    LocalFileBrowser* local_ = nullptr;
    std::shared_ptr<FileTransferCoordinator> session_;
    UserDefaults* settings_ = nullptr;
    FileSharingPolicy policy_;
    std::vector<LocalFileFolder> localFolders_;
    std::uint64_t foldersRevision_ = 0;  // bumped by every change of the list
    bool loadingFolders_ = false;
    bool deleting_ = false;
    bool restoredFolders_ = false;
    // Staging a send and deleting local items run here, off the main thread.
    SerialQueue work_{QStringLiteral("Brimvale.files.window")};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
