#pragma once

#include "disk/model/disk_cleanup_model.h"

#include <QDialog>

#include <functional>

namespace brimvale {

class ItemRevealer;

// The confirmation before anything is deleted: the totals, every file that will go, grouped by
// the item it belongs to, and "Delete Permanently". Shows the review as it was prepared.
class DiskCleanupReviewSheet : public QDialog {
    Q_OBJECT

public:
    DiskCleanupReviewSheet(const DiskCleanupModel::CleanupReview& review, std::function<void()> confirm,
                           QWidget* parent = nullptr);
};

// One file: its path (selectable) and its size.
QWidget* makeCleanupFileRow(const DiskCleanupScannedFile& file, QWidget* parent);
// One item not removed: its path, the reason and, where a file was left aside, where it is.
QWidget* makeCleanupFailureRow(const DiskCleanupFailure& failure, ItemRevealer& revealer, QWidget* parent);
// The outcome of the last clean-up.
QWidget* makeCleanupSummary(const DiskCleanupReport& report, ItemRevealer& revealer, QWidget* parent);

}  // namespace brimvale
