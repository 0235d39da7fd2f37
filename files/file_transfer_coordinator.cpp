/*
 * Puts two transfer sessions, `legacy_` and `batches_`, behind one interface and one published
 * state. Most calls hop onto `queue_`, where the state is read and changed, and go on to a session
 * chosen by `modern_`, by the length of an ID or by the last character of a message's op. The
 * sessions report back through the same queue, where their items and errors are stored and
 * publish() joins them. receive() and cancel() can reach a session directly from the caller's
 * thread, so receive() uses a flag and a counter to keep batch messages in order.
 */
#include "files/file_transfer_coordinator.h"

#include "files/file_names.h"
#include "platform/crypto/hmac_sha256.h"
#include "platform/crypto/secure_random.h"

#include <algorithm>

namespace brimvale {

std::shared_ptr<FileTransferCoordinator> FileTransferCoordinator::make(
    QString destination, SharedRoots roots, std::shared_ptr<FileReceivingFolders> receivingFolders,
    FileTransferSession::Dependencies dependencies) {
    std::shared_ptr<FileTransferCoordinator> coordinator(new FileTransferCoordinator());
    // This session gets copies because the next one takes the arguments by move; the order of the
    // two calls matters.
    coordinator->legacy_ = FileTransferSession::make(destination, roots, receivingFolders, dependencies);
    coordinator->batches_ = FileBatchSession::make(std::move(destination), std::move(roots),
                                                   std::move(receivingFolders), std::move(dependencies));
    // The coordinator owns the sessions and the sessions own these callbacks. A shared pointer
    // here would close a cycle, and none of them would be freed.
    std::weak_ptr<FileTransferCoordinator> weak = coordinator;
    coordinator->legacy_->onChange = [weak](const FileTransferSnapshot& snapshot) {
        if (const auto self = weak.lock()) {
            self->hop([snapshot](FileTransferCoordinator& c) { c.legacyChanged(snapshot); });
        }
    };
    coordinator->batches_->onChange = [weak](const std::vector<FileTransferItem>& items,
                                             const std::optional<QString>& message) {
        if (const auto self = weak.lock()) {
            self->hop([items, message](FileTransferCoordinator& c) { c.batchesChanged(items, message); });
        }
    };
    return coordinator;
}

void FileTransferCoordinator::hop(std::function<void(FileTransferCoordinator&)> work) {
    // The captured pointer keeps the coordinator alive until the work has run. The caller returns
    // before that, so it can't expect the state to have changed yet.
    queue_.async([self = shared_from_this(), work = std::move(work)] { work(*self); });
}

void FileTransferCoordinator::connectionStarted(bool directories, QString peerName, bool batchesAllowed,
                                                QString scope, bool deletion, Send send,
                                                std::optional<FileSharingPolicy> given,
                                                FileBatchSession::SendEncoded sendEncoded) {
    if (given) {
        // Set on the calling thread, before the hop, so the new value counts at once and not only
        // when the queue gets to it.
        allowsDeletion_ = given->allowRemoteDeletion;
    }
    hop([directories, peerName = std::move(peerName), batchesAllowed, scope = std::move(scope), deletion,
         send = std::move(send), given, sendEncoded = std::move(sendEncoded)](FileTransferCoordinator& c) {
        // Without a policy given, the one from the last connection or setPolicy() goes on to the
        // sessions.
        if (given) {
            c.policy_ = *given;
        }
        const FileSharingPolicy policy = c.policy_;
        c.directories_ = directories;
        c.peerName_ = peerName;
        // 64 is the length of the hex key fileTransferScopeKey() returns. A scope of another
        // length, an empty one included, leaves the connection to the legacy session.
        c.modern_ = batchesAllowed && scope.size() == 64;
        // A new connection starts without the last one's error.
        c.state_.error.reset();
        c.legacy_->connect(directories, deletion, send, policy);
        if (c.modern_) {
            c.batches_->attach(scope, send, policy, sendEncoded);
        } else {
            c.batches_->detach();
        }
        // Raised only after attach(), so that receive() does not take its direct path to a session
        // that is not attached yet.
        c.batchesAttached_.store(c.modern_);
    });
}

void FileTransferCoordinator::setPolicy(FileSharingPolicy policy) {
    allowsDeletion_ = policy.allowRemoteDeletion;
    hop([policy](FileTransferCoordinator& c) {
        c.policy_ = policy;
        c.legacy_->setPolicy(policy);
        c.batches_->setPolicy(policy);
    });
}

void FileTransferCoordinator::receive(FileWire wire) {
    const bool batchMessage = wire.op.endsWith(QLatin1Char('2'));
    // The direct path is open only when no earlier batch message still waits in the queue. If A
    // arrives before attach() has run, it is queued and the count is 1; B, arriving after attach()
    // but before A is handed on, sees the 1 and queues behind A instead of overtaking it.
    if (batchMessage && batchesAttached_.load() && batchMessagesQueued_.load() == 0) {
        batches_->receive(std::move(wire));
        return;
    }
    if (batchMessage) {
        ++batchMessagesQueued_;
    }
    hop([wire = std::move(wire)](FileTransferCoordinator& c) {
        if (wire.op.endsWith(QLatin1Char('2'))) {
            if (c.modern_) {
                c.batches_->receive(wire);
            }
            // Lowered after the message is handed on, and also when it is dropped: a count that
            // stayed above zero would keep the direct path closed.
            --c.batchMessagesQueued_;
            return;  // without batches in use no answer goes back (an "error2" never gets one)
        }
        // Judged by the items the batch session last reported, not by asking it now.
        const bool batchActive = std::any_of(c.batchItems_.begin(), c.batchItems_.end(),
                                             [](const FileTransferItem& item) { return item.active; });
        if (!c.modern_) {
            c.legacy_->receive(wire, batchActive);
            return;
        }
        // Behind the batch messages that came before it: a listing asked for right after a
        // cancelled batch no longer shows what the cancel removed.
        c.batches_->queue().async(
            [legacy = c.legacy_, wire, batchActive] { legacy->receive(wire, batchActive); });
    });
}

void FileTransferCoordinator::connectionEnded() {
    hop([](FileTransferCoordinator& c) {
        // Lowered before detach(), so batch messages arriving from here on go through the queue
        // again.
        c.batchesAttached_.store(false);
        c.state_.error.reset();
        c.legacy_->disconnect();
        c.batches_->detach();
    });
}

void FileTransferCoordinator::clearError() {
    hop([](FileTransferCoordinator& c) {
        c.state_.error.reset();
        // The session's own clearing reports back later; by then a newer error may be shown.
        c.legacyError_.reset();
        // If its report then comes without an error, that equals the cleared `legacyError_`, so
        // legacyChanged() sees no change and keeps the error shown by then.
        c.legacy_->clearError();
        c.publish();
    });
}

void FileTransferCoordinator::setPaused(QString id, bool paused) {
    hop([id = std::move(id), paused](FileTransferCoordinator& c) {
        // Without directory support on the connection, pausing and resuming do nothing; cancel()
        // has no such condition.
        if (!c.directories_) {
            return;
        }
        if (id.size() == 64) {
            c.batches_->setPaused(id, paused);
        } else {
            c.legacy_->setPaused(id, paused);
        }
    });
}

// Does not hop, so a cancel gets ahead of work still waiting in `queue_`. The length of the ID
// alone picks the session, which needs none of the state that belongs to the queue.
void FileTransferCoordinator::cancel(QString id) {
    if (id.size() == 64) {
        batches_->cancel(std::move(id));
    } else {
        legacy_->cancel(std::move(id));
    }
}

void FileTransferCoordinator::send(QStringList paths, std::optional<QString> name,
                                   std::optional<QString> destination, std::optional<QUuid> connectionID,
                                   std::function<void()> completion) {
    hop([paths = std::move(paths), name = std::move(name), destination = std::move(destination), connectionID,
         completion = std::move(completion)](FileTransferCoordinator& c) {
        // `completion` carries no result: a refused send calls it too, and the reason goes out as
        // the published error.
        const auto refuse = [&](const char* sentence) {
            if (completion) {
                completion();
            }
            c.state_.error = QString::fromUtf8(sentence);
            ++c.errorsSet_;
            c.publish();
        };
        // A caller that names no connection accepts the current one; a named one must still be
        // current when this runs, not just when send() was called.
        if (!c.state_.available || (connectionID && *connectionID != c.state_.connectionID)) {
            return refuse(
                QT_TRANSLATE_NOOP("Localizable", "The connection changed. Select the files to send again."));
        }
        if (destination && !c.directories_) {
            return refuse(QT_TRANSLATE_NOOP(
                "Localizable", "Update Brimvale on the other device to choose a receiving folder."));
        }
        if (c.modern_) {
            // The connection was compared above, so the batch session is not given its ID, while
            // the legacy session receives it.
            c.batches_->queue().async([batches = c.batches_, paths, name, destination, completion] {
                batches->enqueue(paths, name, destination, completion);
            });
            return;
        }
        c.legacy_->upload(paths, name, destination, connectionID, completion);
    });
}

void FileTransferCoordinator::sendClipboardFiles(QStringList paths, QString offerID,
                                                 std::function<void()> completion) {
    hop([paths = std::move(paths), offerID = std::move(offerID),
         completion = std::move(completion)](FileTransferCoordinator& c) {
        // Unlike send(), this shows no error when no connection is available; only `completion`
        // runs.
        if (!c.state_.available) {
            if (completion) {
                completion();
            }
            return;
        }
        if (c.modern_) {
            c.batches_->queue().async([batches = c.batches_, paths, offerID, completion] {
                batches->enqueue(paths, std::nullopt, std::nullopt, completion, offerID);
            });
            return;
        }
        c.legacy_->upload(paths, std::nullopt, std::nullopt, std::nullopt, completion, offerID);
    });
}

void FileTransferCoordinator::download(QStringList names, std::optional<QString> path,
                                       std::optional<QString> destination,
                                       std::optional<QUuid> connectionID) {
    hop([names = std::move(names), path = std::move(path), destination = std::move(destination),
         connectionID](FileTransferCoordinator& c) {
        // A request made for an earlier connection is dropped without an error.
        if (!c.state_.available || (connectionID && *connectionID != c.state_.connectionID)) {
            return;
        }
        if (destination && !c.directories_) {
            c.state_.error = QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "Update Brimvale on the other device to choose a receiving folder."));
            ++c.errorsSet_;
            c.publish();
            return;
        }
        // Without a path the names are taken to lie in the folder the state currently shows.
        const QString folder = path.value_or(c.state_.path);
        if (c.modern_) {
            for (const QString& name : names) {
                // An invalid or hidden name is left out and the others are still requested, one
                // request for each name. With the folder "Docs", "a.txt" becomes "Docs/a.txt";
                // with an empty folder it stays "a.txt".
                if (!isValidFileName(name, false)) {
                    continue;
                }
                c.batches_->queue().async([batches = c.batches_, remote = joinRemotePath(folder, name),
                                           destination] { batches->requestDownload(remote, destination); });
            }
            return;
        }
        c.legacy_->download(names, folder, destination, connectionID);
    });
}

void FileTransferCoordinator::requestDeletion(
    QStringList names, QString path, QUuid connectionID,
    std::function<void(const FileTransferSession::DeletionOutcome&)> completion) {
    hop([names = std::move(names), path = std::move(path), connectionID,
         completion = std::move(completion)](FileTransferCoordinator& c) {
        const bool batchActive = std::any_of(c.batchItems_.begin(), c.batchItems_.end(),
                                             [](const FileTransferItem& item) { return item.active; });
        // The refusal goes to `completion` alone and leaves the published error as it was.
        // Deletion is the legacy session's work even while batches are in use, so it has to be
        // held back here while a batch item is active.
        if (batchActive) {
            if (completion) {
                completion(QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "Wait for the current transfer before deleting files.")));
            }
            return;
        }
        c.legacy_->requestDeletion(connectionID, path, names, completion);
    });
}

void FileTransferCoordinator::legacyChanged(const FileTransferSnapshot& snapshot) {
    legacyItems_ = snapshot.items;
    // The session repeats its standing error with every change it reports: only a change of
    // that error is news. Taken whole, its report would wipe a refusal of the batch session or
    // of this coordinator that came after the session's error was set.
    const std::optional<QString> shown = state_.error;
    // Compared before `legacyError_` is overwritten. Say the session's error A stands and a
    // refused send has since shown B: a progress report that still carries A is no change, so B
    // stays.
    const bool errorChanged = snapshot.error != legacyError_;
    legacyError_ = snapshot.error;
    // Takes the session's view whole, such as its path and connection; publish() then puts this
    // coordinator's own fields back over it.
    state_ = snapshot;
    if (!errorChanged) {
        state_.error = shown;
    } else if (state_.error) {
        // Counts errors that appear, not an error going away.
        ++errorsSet_;
    }
    publish();
}

void FileTransferCoordinator::batchesChanged(const std::vector<FileTransferItem>& items,
                                             const std::optional<QString>& message) {
    batchItems_ = items;
    // A report without a message is progress, not the end of the error shown.
    if (message) {
        state_.error = message;
        // Raised even when the sentence equals the one shown, so a listener can tell a repeated
        // error from an old one by its number.
        ++errorsSet_;
    }
    publish();
}

void FileTransferCoordinator::publish() {
    state_.errorNumber = errorsSet_;
    state_.resumable = modern_;
    state_.directories = directories_;
    state_.peerName = peerName_;
    // Built anew from both lists each time, legacy items first. Appending to the items already
    // there would repeat them with every publish.
    state_.items = legacyItems_;
    state_.items.insert(state_.items.end(), batchItems_.begin(), batchItems_.end());
    if (onChange) {
        // Runs on `queue_`, as the callers of publish() do, so a slow listener holds up the work
        // queued behind it.
        onChange(state_);
    }
}

// The same key and device ID give the same scope each time. The code is 32 bytes, so its hex form
// has the 64 characters connectionStarted() asks for.
QString fileTransferScopeKey(const QString& peerDeviceID, const QByteArray& key) {
    const QByteArray message = QByteArrayLiteral("files-v2:") + peerDeviceID.toUtf8();
    return QString::fromLatin1(HmacSha256::authenticationCode(key, message).toHex());
}

QByteArray fileTransferScopeSecret(const std::function<std::optional<QByteArray>()>& load,
                                   const std::function<void(const QByteArray&)>& store) {
    // A stored value of the wrong size counts as none and is replaced. A new secret changes the
    // scope keys made from it, so scopes from the old one no longer match.
    if (const auto stored = load(); stored && stored->size() == HmacSha256::kCodeSize) {
        return *stored;
    }
    const QByteArray made = SecureRandom::bytes(HmacSha256::kCodeSize);
    store(made);
    return made;
}

}  // namespace brimvale
