#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class FileCoordinator;
class SerialQueue;

// The capture history: the saved screenshots and recordings of one storage folder, published for
// the history list and the capture flows. One index per storage folder (its name comes from the
// folder's resolved path), kept in the store's own folder; the capture files themselves are only
// read, except when the user moves one to the Trash, which happens only while the file is still
// the one the record describes. Without a signed-in owner nothing is loaded, published or
// trashed. Damaged indexes are set aside, never deleted.
//
// Lives on the main thread, owned by the utilities coordinator. Its file work is small and
// synchronous, except the Trash check, which runs on a queue of its own.
class CaptureHistoryStore : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        // The file's full revision, as the Trash check compares it; throws when it cannot be read.
        std::function<QString(const QString& path)> revision;
        // Moves one file to the desktop's Trash; throws on failure.
        std::function<void(const QString& path)> moveToTrash;
        std::function<QDateTime()> now;
        FileCoordinator* coordinator = nullptr;  // the process's own when none
    };
    static Dependencies defaultDependencies();

    // `root` is the store's own folder; none: "<data folder>/Utilities". Touches no file.
    explicit CaptureHistoryStore(std::optional<QString> root = std::nullopt,
                                 Dependencies dependencies = defaultDependencies(), QObject* parent = nullptr);
    ~CaptureHistoryStore() override;

    const std::vector<UtilityCaptureItem>& items() const { return items_; }
    const std::optional<QString>& recoveredHistoryPath() const { return recoveredHistoryPath_; }
    const std::optional<QString>& ownerID() const { return ownerID_; }
    bool loaded() const { return loaded_; }
    const std::optional<QString>& fileRoot() const { return fileRoot_; }
    const QString& root() const { return root_; }

    // Switches to `storageFolder` and `owner`: the history is cleared, then, with an owner, the
    // utility folders are made, legacy indexes imported once and the folder's index loaded with
    // refreshed revisions and the capture files no record lists. Throws the load's failure.
    void configure(const QString& storageFolder, const std::optional<QString>& owner);
    void clearOwner();

    // The index of a (normalised) storage folder, or the folder-less "local" index.
    QString historyPath(const std::optional<QString>& storageFolder) const;

    // Files a capture just written; a record of the same file is replaced. An index that cannot
    // be written (a full disk) keeps the record in memory, listed and held for the quit, and is
    // written again every few seconds until it succeeds (isUnwritten). Other failures throw;
    // `items` then stay as they were.
    UtilityCaptureItem addCapture(UtilityMediaKind kind, const QUrl& file, double pixelWidth, double pixelHeight,
                                  std::optional<double> duration,
                                  const std::optional<QString>& storageFolder = std::nullopt);
    // The index at `indexPath` holds records that are in memory only.
    bool isUnwritten(const QString& indexPath) const { return unwritten_.count(indexPath) != 0; }
    // Writes every index held in memory; true once none is left.
    bool writeUnwritten();

    // Drops the record (matched by id and url) from the index at `indexPath`. Throws.
    void removeCapture(const UtilityCaptureItem& record, const QString& indexPath);
    // Moves the record's file to the Trash while it is unchanged, then drops the record. A record
    // that is gone or a file that changed throws UtilityCaptureError and refreshes the record.
    QCoro::Task<> moveToTrash(UtilityCaptureItem record);

    // A path in `folder` where nothing is yet: "<prefix>_<yyyy-MM-dd_HH-mm-ss-SSS>.<extension>",
    // with "_" and eight characters of a new UUID added on a clash. Makes the folder; throws.
    QString uniqueCapturePath(const QString& folder, const QString& prefix, const QString& extension) const;
    // A new empty working folder under "Processing"; throws.
    QString makeProcessingFolder() const;
    // The "Recovery" folder; throws.
    QString makeRecoveryFolder() const;

Q_SIGNALS:
    void itemsChanged();

private:
    void setItems(std::vector<UtilityCaptureItem> items);
    void reloadForOwner(const std::optional<QString>& owner);
    void importLegacyHistories();
    std::vector<UtilityCaptureItem> loadItems();
    std::vector<UtilityCaptureItem> readHistory(const QString& path);
    void adoptCaptureFiles(std::vector<UtilityCaptureItem>& list) const;
    // Writes `list` at `indexPath`, or keeps it in memory for a later try when that fails.
    void writeOrKeep(const std::vector<UtilityCaptureItem>& list, const QString& indexPath);

    QString root_;
    Dependencies dependencies_;
    std::unique_ptr<SerialQueue> trashQueue_;
    std::vector<UtilityCaptureItem> items_;
    std::optional<QString> recoveredHistoryPath_;
    std::optional<QString> ownerID_;
    bool loaded_ = false;
    std::optional<QString> fileRoot_;
    // Indexes whose last write failed, as they should read.
    std::map<QString, std::vector<UtilityCaptureItem>> unwritten_;
};

}  // namespace brimvale
