/*
 * Connects a file window to the transfer engine and the disk. Engine snapshots are posted to the
 * main thread and stored there, while slow disk work goes to the serial queue and its result comes
 * back to the main thread. Work that may finish after the model is gone holds the shared `alive_`
 * flag and checks it before touching a member. Every change of the added folders goes through
 * setLocalFolders() or the first restore, so that the receiving folders, the browser and the list
 * stay in step.
 */
#include "files/window/file_transfer_model.h"

#include "foundation/account_data/own_data_folder.h"
#include "core/error.h"
#include "core/user_defaults.h"
#include "files/window/local_folder_store.h"
#include "link/wire/tolm_error.h"
#include "platform/dispatch/main_thread.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <utility>
#include <variant>

namespace brimvale {

namespace {

const QString kShareMyFoldersKey = QStringLiteral("fileTransferShareMyFolders");
const QString kAllowRemoteDeletionKey = QStringLiteral("fileTransferAllowRemoteDeletion");
const char* const kBusySentence = "Wait for the current operation before deleting files.";

QString defaultDestination() {
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty()) {
        // No Downloads folder known: the home folder's, as the standard roots assume.
        downloads = QDir::home().filePath(QStringLiteral("Downloads"));
    }
    return QDir(downloads).filePath(QStringLiteral("Brimvale"));
}

// Suspends until the engine answers a remote deletion; resumes on the main thread.
class RemoteDeletion {
public:
    RemoteDeletion(std::shared_ptr<FileTransferCoordinator> coordinator, QStringList names, QString path,
                   QUuid connectionID)
        : coordinator_(std::move(coordinator)),
          names_(std::move(names)),
          path_(std::move(path)),
          connectionID_(connectionID) {}

    bool await_ready() const noexcept { return false; }
    // The awaiter lives in the suspended coroutine's frame, so `this` stays valid until resume()
    // is called. The outcome is copied into the posted call because the engine's reference need
    // not outlast its callback.
    void await_suspend(std::coroutine_handle<> handle) {
        coordinator_->requestDeletion(names_, path_, connectionID_,
                                      [this, handle](const FileTransferSession::DeletionOutcome& outcome) {
                                          runOnMain([this, handle, outcome] {
                                              // Stored before resuming, since await_resume()
                                              // dereferences it at once.
                                              outcome_ = outcome;
                                              handle.resume();
                                          });
                                      });
    }
    FileTransferSession::DeletionOutcome await_resume() { return *outcome_; }

private:
    std::shared_ptr<FileTransferCoordinator> coordinator_;
    QStringList names_;
    QString path_;
    QUuid connectionID_;
    std::optional<FileTransferSession::DeletionOutcome> outcome_;
};

}  // namespace

FileTransferModel::FileTransferModel(QObject* parent) : FileTransferModel(Options{}, parent) {}

FileTransferModel::FileTransferModel(Options options, QObject* parent)
    : QObject(parent), initialRemotePath_(std::move(options.initialRemotePath)), settings_(options.settings) {
    const SharedRoots roots = options.roots ? *options.roots : defaultSharedRoots();
    // Made before the browser and the engine, which both get this same object: a folder set on it
    // later reaches both.
    receivingFolders_ = std::make_shared<FileReceivingFolders>(roots);
    if (!options.roots) {
        // The desktop's standard folders may be made while the program runs; they are looked for
        // again when the user browses the roots or changes what is shared, and when the peer
        // lists them.
        receivingFolders_->setBaseSource(&defaultSharedRoots);
    }
    const QString localPath = options.localRootName.value_or(roots.contains(QStringLiteral("Downloads"))
                                                                 ? QStringLiteral("Downloads")
                                                                 : QStringLiteral("Brimvale"));
    local_ = new LocalFileBrowser(roots, localPath, receivingFolders_, this);
    session_ = FileTransferCoordinator::make(options.destination.value_or(defaultDestination()), roots,
                                             receivingFolders_, options.engine);
    // The engine publishes on its own queues; each snapshot is applied on the main thread in the
    // order it was published, and not at all once the model is gone.
    session_->onChange = [this, alive = alive_](const FileTransferSnapshot& snapshot) {
        // The flag is read here, on the main thread, and not on the engine's queue. The destructor
        // clears it on the main thread too, so a plain bool is enough.
        runOnMain([this, alive, snapshot] {
            if (*alive) {
                snapshot_ = snapshot;
                Q_EMIT snapshotChanged();
            }
        });
    };
    if (settings_ != nullptr) {
        policy_.shareMyFolders = settings_->boolValue(kShareMyFoldersKey, false);
        policy_.allowRemoteDeletion = settings_->boolValue(kAllowRemoteDeletionKey, false);
    }
    // Handed over even without settings, so the engine starts from the same policy that policy()
    // reports.
    session_->setPolicy(policy_);
}

FileTransferModel::~FileTransferModel() {
    // The engine's callback may be running on its queue: it is left in place and finds the flag.
    *alive_ = false;
}

void FileTransferModel::setPolicy(FileSharingPolicy policy) {
    policy_ = policy;
    receivingFolders_->refreshBase();
    if (settings_ != nullptr) {
        settings_->setBool(kShareMyFoldersKey, policy.shareMyFolders);
        settings_->setBool(kAllowRemoteDeletionKey, policy.allowRemoteDeletion);
    }
    session_->setPolicy(policy);
    Q_EMIT policyChanged();
}

void FileTransferModel::restoreFolders() {
    // Only the first call with settings loads the stored list; later calls, and models without
    // settings, just list the current folder again.
    if (restoredFolders_ || settings_ == nullptr) {
        restoredFolders_ = true;
        local_->browse();
        return;
    }
    restoredFolders_ = true;
    loadingFolders_ = true;
    Q_EMIT localFoldersChanged();
    // Opening each folder touches the disk: off the main thread, published back on it. A list the
    // user changed meanwhile wins over the stored one.
    work_.async([this, alive = alive_, settings = settings_, revision = foldersRevision_] {
        std::vector<LocalFileFolder> folders = LocalFolderStore(*settings).load();
        runOnMain([this, alive, revision, folders = std::move(folders)]() mutable {
            if (!*alive) {
                return;
            }
            loadingFolders_ = false;
            // Nothing is browsed here because the setLocalFolders() call that moved the revision
            // did so already. The signal is still needed: loadingFolders() has just turned false.
            if (revision != foldersRevision_) {
                Q_EMIT localFoldersChanged();
                return;
            }
            localFolders_ = std::move(folders);
            receivingFolders_->setFolders(localFolders_);
            local_->browse();
            Q_EMIT localFoldersChanged();
        });
    });
}

void FileTransferModel::addLocalFolder(const QString& path) {
    refuseOwnDataFolder(path);
    auto access = LocalFolderAccess::open(QDir::cleanPath(path));
    for (const LocalFileFolder& folder : localFolders_) {
        // Compares device and inode, not paths, so a folder reached by another spelling of its
        // path counts as the same one. Entries without an access cannot be compared and are passed
        // over.
        if (folder.access && folder.access->device() == access->device() &&
            folder.access->inode() == access->inode()) {
            return;
        }
    }
    const SharedRoots base = local_->baseRoots();
    const auto taken = [&](const QString& alias) {
        return base.contains(alias) ||
               std::any_of(localFolders_.begin(), localFolders_.end(),
                           [&](const LocalFileFolder& f) { return f.alias == alias; });
    };
    // Its own name, without leading dots (a hidden alias would not be offered).
    QString name = QDir(access->path()).dirName();
    // ".config" becomes "config"; a name made of dots alone ends up empty and gets the fallback
    // below.
    while (name.startsWith(QLatin1Char('.'))) {
        name.remove(0, 1);
    }
    if (name.isEmpty()) {
        name = QStringLiteral("Folder");
    }
    QString alias = name;
    // The bare name is tried first, then numbers from 2: with "Photos" and "Photos 2" taken, the
    // result is "Photos 3".
    for (int number = 2; taken(alias); ++number) {
        alias = name + QLatin1Char(' ') + QString::number(number);
    }
    // Works on a copy, so that the list itself changes only inside setLocalFolders(), along with
    // the revision, the store and the signal.
    std::vector<LocalFileFolder> folders = localFolders_;
    folders.push_back(LocalFileFolder{alias, access, access->path(), std::nullopt});
    setLocalFolders(std::move(folders));
}

void FileTransferModel::removeLocalFolder(const QString& alias) {
    std::vector<LocalFileFolder> folders = localFolders_;
    std::erase_if(folders, [&](const LocalFileFolder& folder) { return folder.alias == alias; });
    // An unknown alias removes nothing, and then nothing is saved, listed or signalled.
    if (folders.size() != localFolders_.size()) {
        setLocalFolders(std::move(folders));
    }
}

void FileTransferModel::setLocalFolders(std::vector<LocalFileFolder> folders) {
    // Makes a restore that is still loading drop its result instead of overwriting this list.
    ++foldersRevision_;
    localFolders_ = std::move(folders);
    receivingFolders_->setFolders(localFolders_);
    if (settings_ != nullptr) {
        LocalFolderStore(*settings_).save(localFolders_);
    }
    // The folder shown may have been one that is gone now: the browser then says so.
    local_->browse();
    Q_EMIT localFoldersChanged();
}

// Stages the upload on the work queue, then returns to the main thread to hand it to the engine.
// The arguments are taken by value because the coroutine outlives the caller's expression.
QCoro::Task<> FileTransferModel::send(QStringList names, QString from, QString to, QUuid connectionID) {
    // Local copies keep both objects alive across the suspensions; no member is used after the
    // first one, so the send can finish without the model.
    const auto folders = receivingFolders_;
    const auto coordinator = session_;
    FileReceivingFolders::PreparedUpload prepared;
    std::exception_ptr failure;
    co_await work_.schedule();
    try {
        prepared = folders->prepareUpload(names, from);
    } catch (...) {
        // A handler cannot contain co_await, so the exception is kept, the coroutine moves to the
        // main thread, and it is thrown again there.
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The engine takes over what preparing left behind and gives it back through the completion.
    coordinator->send(prepared.paths, std::nullopt, to.isEmpty() ? std::nullopt : std::optional<QString>(to),
                      connectionID, prepared.cleanup ? prepared.cleanup : std::function<void()>([] {}));
}

// Runs one deletion at a time, on the peer through the engine or here on the work queue. Failures,
// the busy refusal included, reach the caller when it awaits the task.
QCoro::Task<FileDeletionResult> FileTransferModel::deleteItems(QStringList names, FileSide side, QString path,
                                                               QUuid connectionID) {
    const bool busy = deleting_ || std::any_of(snapshot_.items.begin(), snapshot_.items.end(),
                                               [](const FileTransferItem& item) { return item.active; });
    if (busy) {
        throw TolmError(QString::fromUtf8(kBusySentence));
    }
    // Set before the first suspension, so a second call on the main thread already finds
    // `deleting_` true.
    setDeleting(true);
    const auto alive = alive_;
    if (side == FileSide::remote) {
        const FileTransferSession::DeletionOutcome outcome =
            co_await RemoteDeletion(session_, names, path, connectionID);
        // The model may have been destroyed during the wait. The caller still gets its result, but
        // members are left alone.
        if (*alive) {
            refreshRemoteIfCurrent(connectionID, path);
            setDeleting(false);
        }
        // The outcome holds either a result, which may list items that could not be deleted, or a
        // sentence saying why the whole request failed.
        if (const auto* result = std::get_if<FileDeletionResult>(&outcome)) {
            co_return *result;
        }
        throw TolmError(std::get<QString>(outcome));
    }

    const auto folders = receivingFolders_;
    std::optional<FileDeletionResult> result;
    std::exception_ptr failure;
    co_await work_.schedule();
    try {
        result = deleteSharedItems(names, path, folders->roots());
    } catch (...) {
        failure = std::current_exception();
    }
    co_await onMain();
    // Done before the failure is thrown again: otherwise `deleting_` would stay true and block
    // every later deletion.
    if (*alive) {
        local_->browse();
        setDeleting(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return *result;
}

void FileTransferModel::refreshRemoteIfCurrent(const QUuid& connectionID, const QString& path) {
    // If the user moved to another folder or the connection changed during the deletion, listing
    // `path` would pull the window back to it.
    if (snapshot_.available && snapshot_.connectionID == connectionID && snapshot_.path == path) {
        session_->legacy().list(path, 0);
    }
}

void FileTransferModel::setDeleting(bool deleting) {
    if (deleting_ != deleting) {
        deleting_ = deleting;
        Q_EMIT deletingChanged();
    }
}

}  // namespace brimvale
