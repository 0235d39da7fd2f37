/*
 * Each listing passes through three stages: browse() records a new request on the calling thread,
 * a task on the serial queue reads the folder, and apply() stores the outcome back on the main
 * thread. The task works on copies it captured and hands its result over as a value. The request
 * id ties the stages together.
 */
#include "files/window/local_file_browser.h"

#include "core/error.h"
#include "platform/dispatch/main_thread.h"

#include <QPointer>

#include <exception>
#include <variant>

namespace brimvale {

// Holds the entries of a listing that worked, or the message of one that threw; apply() tells them
// apart by type.
struct LocalFileBrowser::Outcome {
    std::variant<std::vector<RemoteFileEntry>, QString> value;
};

LocalFileBrowser::LocalFileBrowser(SharedRoots roots, QString path,
                                   std::shared_ptr<FileReceivingFolders> receivingFolders, QObject* parent)
    : QObject(parent),
      baseRoots_(std::move(roots)),
      receivingFolders_(std::move(receivingFolders)),
      path_(std::move(path)) {}

LocalFileBrowser::~LocalFileBrowser() {
    *alive_ = false;
}

void LocalFileBrowser::browse(std::optional<QString> path) {
    // No path means the current folder, while a given but empty path stays empty and asks for the
    // list of shared roots.
    const QString target = path.value_or(path_);
    if (receivingFolders_ && target.isEmpty()) {
        receivingFolders_->refreshBase();  // a standard folder made since the last look shows too
    }
    const SharedRoots roots = receivingFolders_ ? receivingFolders_->roots() : baseRoots_;
    const QUuid request = QUuid::createUuid();
    requestID_ = request;
    loading_ = true;
    error_.reset();
    Q_EMIT changed();

    QPointer<LocalFileBrowser> self(this);
    queue_.async(
        [self, alive = alive_, request, target, roots, folders = receivingFolders_, lister = lister_] {
            Outcome outcome;
            try {
                if (lister) {
                    outcome.value = lister(target, roots);
                } else if (folders) {
                    outcome.value = folders->listFolder(target);
                } else {
                    outcome.value = listSharedFolder(target, roots);
                }
            } catch (const Error& error) {
                outcome.value = error.message();
            } catch (const std::exception& error) {
                outcome.value = QString::fromLocal8Bit(error.what());
            }
            // The liveness check runs on the main thread, where the browser is also destroyed, so
            // it can't disappear between the check and apply().
            runOnMain([self, alive, request, target, outcome = std::move(outcome)] {
                if (*alive && self) {
                    self->apply(request, target, outcome);
                }
            });
        });
}

void LocalFileBrowser::apply(const QUuid& request, const QString& target, const Outcome& outcome) {
    if (request != requestID_) {
        return;
    }
    if (const auto* entries = std::get_if<std::vector<RemoteFileEntry>>(&outcome.value)) {
        // The path moves only on success. After a failure, browse() without a path lists the
        // folder still shown.
        path_ = target;
        entries_ = *entries;
        loading_ = false;
        Q_EMIT changed();
        if (onBrowse) {
            onBrowse(target);
        }
        return;
    }
    error_ = std::get<QString>(outcome.value);
    loading_ = false;
    Q_EMIT changed();
}

}  // namespace brimvale
