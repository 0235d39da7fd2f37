#include "foundation/controls/file_dialog_kept_files.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QShortcut>

namespace brimvale {
namespace {

constexpr const char* kKept = "brimvaleKeepsFilesAsTheyAre";

// Qt makes the folder with its model and then opens the name of the new row for editing: the rows
// the model takes in meanwhile are the new folder, which the list lets the person name.
void makeFolderThatMayBeNamed(QFileDialog& dialog, QFileSystemModel& files, KeptFileList& list) {
    const QMetaObject::Connection made =
        QObject::connect(&files, &QAbstractItemModel::rowsInserted, &list,
                         [&files, &list](const QModelIndex& parent, int first, int last) {
                             for (int row = first; row <= last; ++row) {
                                 list.madeHere(files.filePath(files.index(row, 0, parent)));
                             }
                         });
    QMetaObject::invokeMethod(&dialog, "_q_createDirectory");
    QObject::disconnect(made);
}

}  // namespace

void keepFilesAsTheyAre(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (files == nullptr || dialog.property(kKept).toBool()) {
        return;  // a dialog of the desktop's own, which follows the desktop, or one already kept
    }
    dialog.setProperty(kKept, true);
    for (QShortcut* shortcut : dialog.findChildren<QShortcut*>()) {
        if (shortcut->keys().contains(QKeySequence(QKeySequence::Delete))) {
            shortcut->setEnabled(false);
        }
    }
    for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
        if (auto* action = dialog.findChild<QAction*>(QString::fromLatin1(name))) {
            action->setVisible(false);  // Qt enables them again as its menu opens, never shows them again
            action->setEnabled(false);
        }
    }
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(name))) {
            view->setDragDropMode(QAbstractItemView::DragOnly);  // a file dragged onto a folder moved it
        }
    }
    auto* list = qobject_cast<KeptFileList*>(dialog.proxyModel());
    if (list == nullptr) {
        // Another list between the model and the views would let a rename through: the model
        // itself keeps the files, and the folder New Folder makes keeps Qt's name.
        files->setReadOnly(true);
        return;
    }
    const auto makeFolder = [&dialog, files, list] { makeFolderThatMayBeNamed(dialog, *files, *list); };
    auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("newFolderButton"));
    if (button != nullptr &&
        QObject::disconnect(button, SIGNAL(clicked()), &dialog, SLOT(_q_createDirectory()))) {
        QObject::connect(button, &QAbstractButton::clicked, &dialog, makeFolder);
    }
    auto* action = dialog.findChild<QAction*>(QStringLiteral("qt_new_folder_action"));
    if (action != nullptr &&
        QObject::disconnect(action, SIGNAL(triggered()), &dialog, SLOT(_q_createDirectory()))) {
        QObject::connect(action, &QAction::triggered, &dialog, makeFolder);
    }
}

KeptFileList::KeptFileList(QFileDialog& dialog) : QIdentityProxyModel(&dialog) {}

Qt::ItemFlags KeptFileList::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index) & ~Qt::ItemIsDropEnabled;
    if (madeHere_.isEmpty() || !madeHere_.contains(pathOf(index))) {
        flags &= ~Qt::ItemIsEditable;
    }
    return flags;
}

bool KeptFileList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) {
        return QIdentityProxyModel::setData(index, value, role);
    }
    const QString before = pathOf(index);
    if (!madeHere_.contains(before) || !QIdentityProxyModel::setData(index, value, role)) {
        return false;
    }
    madeHere_.replace(madeHere_.indexOf(before), QFileInfo(before).dir().filePath(value.toString()));
    return true;
}

bool KeptFileList::canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const {
    return false;
}

bool KeptFileList::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) {
    return false;
}

void KeptFileList::madeHere(const QString& path) {
    madeHere_.append(path);
}

QString KeptFileList::pathOf(const QModelIndex& index) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    return files != nullptr && index.isValid() ? files->filePath(mapToSource(index.siblingAtColumn(0)))
                                               : QString();
}

}  // namespace brimvale
