#pragma once

#include "link/wire/file_wire.h"

#include <QAbstractListModel>
#include <QSet>
#include <QString>

#include <vector>

namespace brimvale {

// The rows of one browser pane: a folder's entries (only its folders in folder-picking mode)
// with the caller's selection. Main thread.
class FileEntryListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { entryNameRole = Qt::UserRole + 1, directoryRole, sizeRole, modifiedRole, selectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const std::vector<RemoteFileEntry>& entries, bool directoriesOnly);
    void setSelection(const QSet<QString>& selection);
    const std::vector<RemoteFileEntry>& shown() const { return shown_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<RemoteFileEntry> shown_;
    QSet<QString> selection_;
};

}  // namespace brimvale
