/*
 * Keeps a pane's rows and the caller's selected names, and answers the view from both. They are
 * stored apart, so a new selection updates rows without a reset and a new listing leaves the
 * selection alone.
 */
#include "files/window/file_entry_list_model.h"

namespace brimvale {

void FileEntryListModel::setEntries(const std::vector<RemoteFileEntry>& entries, bool directoriesOnly) {
    std::vector<RemoteFileEntry> shown;
    for (const RemoteFileEntry& entry : entries) {
        if (!directoriesOnly || entry.directory) {
            shown.push_back(entry);
        }
    }
    // An equal listing stops here: a reset would make views drop their current item and persistent
    // indexes for nothing.
    if (shown == shown_) {
        return;
    }
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
}

void FileEntryListModel::setSelection(const QSet<QString>& selection) {
    if (selection == selection_) {
        return;
    }
    selection_ = selection;
    if (!shown_.empty()) {
        // Selection goes by name, so the changed rows are not worked out: all are announced, for
        // this one role. Three rows give 0 to 2.
        Q_EMIT dataChanged(index(0), index(static_cast<int>(shown_.size()) - 1), {selectedRole});
    }
}

int FileEntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant FileEntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(shown_.size())) {
        return {};
    }
    const RemoteFileEntry& entry = shown_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case entryNameRole:
            return entry.name;
        case directoryRole:
            return entry.directory;
        case sizeRole:
            return QVariant::fromValue<qint64>(entry.size);
        case modifiedRole:
            return entry.modified ? QVariant(*entry.modified) : QVariant();
        case selectedRole:
            return selection_.contains(entry.name);
        case Qt::AccessibleTextRole:
            return entry.name;
        default:
            return {};
    }
}

Qt::ItemFlags FileEntryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Not selectable by the view itself: selection comes through setSelection().
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

}  // namespace brimvale
