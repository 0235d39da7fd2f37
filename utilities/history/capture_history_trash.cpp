/*
 * Moves a capture to the Trash only while the file is still the one its record describes.
 * moveToTrash checks the record against the list on the main thread, trashIfUnchanged compares
 * revisions and trashes on the queue, and the result comes back to the main thread to update the
 * list. A changed file is refused, and its item refreshed, so that a later try can succeed with
 * the new revision.
 */
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/coordinated_write.h"
#include "utilities/history/capture_file_revision.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/model/utility_capture_error.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

namespace {

// Only marked for translation here; the error carries the source text.
const char* const kReviewBeforeTrash =
    QT_TRANSLATE_NOOP("Localizable", "Review the refreshed capture before moving it to the Trash.");

// With trashed false, an empty revision means that the file's state could not be read.
struct TrashOutcome {
    bool trashed = false;
    std::optional<QString> revision;  // the file's state now, when it was not trashed
};

// Off the main thread: the file goes to the Trash only while it is the one the record describes.
QCoro::Task<TrashOutcome> trashIfUnchanged(SerialQueue& queue, UtilityCaptureItem record,
                                           CaptureHistoryStore::Dependencies dependencies) {
    co_await queue.schedule();
    // C++ allows no co_await in a catch block, so the exception is kept until the work is back on
    // the main thread.
    std::exception_ptr failure;
    TrashOutcome outcome;
    try {
        FileCoordinator& coordinator =
            dependencies.coordinator != nullptr ? *dependencies.coordinator : FileCoordinator::shared();
        outcome = coordinatedWrite(
            record.url.toLocalFile(), CoordinatedWriteOption::forDeleting,
            [&](const QString& path) {
                // Read inside the coordinated write, so the comparison and the move share one
                // coordinated access.
                std::optional<QString> current;
                try {
                    current = dependencies.revision(path);
                } catch (const std::exception&) {
                    return TrashOutcome{};
                }
                if (!captureRevisionMatches(record.fileRevision, current)) {
                    return TrashOutcome{false, current};
                }
                dependencies.moveToTrash(path);
                return TrashOutcome{true, std::nullopt};
            },
            coordinator);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return outcome;
}

}  // namespace

QCoro::Task<> CaptureHistoryStore::moveToTrash(UtilityCaptureItem record) {
    if (!ownerID_) {
        co_return;
    }
    // Taken before the wait, during which another folder may be configured.
    const QString index = historyPath(fileRoot_);
    const std::vector<UtilityCaptureItem> list = loaded_ ? items_ : loadItems();
    const auto listed = std::find_if(list.begin(), list.end(), [&](const UtilityCaptureItem& item) {
        return item.id == record.id && item.url == record.url && item.fileRevision == record.fileRevision;
    });
    if (listed == list.end()) {
        throw UtilityCaptureError(kReviewBeforeTrash);
    }
    const std::optional<QString> matchedRevision = listed->fileRevision;
    // Becomes null if the store is destroyed during the wait.
    const QPointer<CaptureHistoryStore> self(this);
    const TrashOutcome outcome = co_await trashIfUnchanged(*trashQueue_, record, dependencies_);
    if (!self) {
        co_return;
    }
    if (outcome.trashed) {
        removeCapture(record, index);
        co_return;
    }
    if (historyPath(fileRoot_) == index) {
        // Searched anew because the list may have changed meanwhile; an item that already has
        // another revision is left alone.
        auto refreshed = std::find_if(items_.begin(), items_.end(), [&](const UtilityCaptureItem& item) {
            return item.id == record.id && item.fileRevision == matchedRevision;
        });
        if (refreshed != items_.end()) {
            std::vector<UtilityCaptureItem> items = items_;
            applyCaptureRevision(items[std::size_t(refreshed - items_.begin())], outcome.revision);
            setItems(std::move(items));
        }
    }
    // Thrown even after a successful refresh: the caller has to try again with the new item.
    throw UtilityCaptureError(kReviewBeforeTrash);
}

}  // namespace brimvale
