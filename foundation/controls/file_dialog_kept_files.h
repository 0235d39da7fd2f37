#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

class QFileDialog;

namespace brimvale {

// Qt's own file dialog deletes what is selected in its list (Delete, the list's menu's Delete,
// for good and a folder with all it holds), renames it (F2, the menu's Rename) and moves files
// dropped on a folder of the list. A person choosing a file does none of that on purpose, and
// one Delete and a Yes lost a whole folder, so none of the application's file dialogs does it.
// New Folder stays where the dialog has it, and the folder it makes is named as it is made.
//
// Every file dialog the application shows passes keepFilesAsTheyAre as it shows
// (FileDialogLanguage). Main thread.
void keepFilesAsTheyAre(QFileDialog& dialog);

// The list model a file dialog shows its files through: it renames nothing but the folders New
// Folder made in this dialog, and takes no drops. Owned by its dialog.
class KeptFileList : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit KeptFileList(QFileDialog& dialog);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The folders New Folder made while the dialog showed, by path: the only ones it renames.
    void madeHere(const QString& path);

private:
    QString pathOf(const QModelIndex& index) const;

    QStringList madeHere_;
};

}  // namespace brimvale
