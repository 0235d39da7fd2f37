#include "foundation/controls/file_dialog_language.h"

#include "foundation/controls/file_dialog_kept_files.h"
#include "foundation/controls/file_dialog_names.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localizer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>

namespace brimvale {
namespace {

// The file system model's columns.
enum Column { name = 0, size = 1, kind = 2, changed = 3 };

constexpr const char* kApplied = "brimvaleFileListInAppLanguage";

// The dialog's file system model with those cells written in the app language, the one text a
// change of language makes all of them write again. Like every list of a dialog's files, it keeps
// them as they are.
class AppLanguageFileList : public KeptFileList {
public:
    explicit AppLanguageFileList(QFileDialog& dialog) : KeptFileList(dialog) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() != Column::name) {
            return FileDialogLanguage::cellText(index);
        }
        return KeptFileList::data(index, role);
    }

    void languageChanged() { Q_EMIT layoutChanged(); }
};

class RewriteOnLanguageChange : public QObject {
public:
    RewriteOnLanguageChange(AppLanguageFileList* list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange && list_ != nullptr) {
            list_->languageChanged();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<AppLanguageFileList> list_;
};

}  // namespace

FileDialogLanguage::FileDialogLanguage(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

void FileDialogLanguage::apply(QFileDialog& dialog) {
    if (dialog.property(kApplied).toBool() || dialog.proxyModel() != nullptr) {
        return;
    }
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (details == nullptr) {
        return;  // a dialog of the desktop's own, which follows the desktop
    }
    dialog.setProperty(kApplied, true);
    auto* list = new AppLanguageFileList(dialog);
    dialog.setProxyModel(list);
    // Dates differ in length from language to language: size, kind and date take what they need,
    // and the name has what is left of the list's width. Qt's own widths give the name a fixed
    // width of its own, which pushes the date past the list's edge in a dialog of common size.
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Column::name, QHeaderView::Stretch);
    for (const Column column : {Column::size, Column::kind, Column::changed}) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog.installEventFilter(new RewriteOnLanguageChange(list, &dialog));
}

QString FileDialogLanguage::cellText(const QModelIndex& index) {
    const auto* list = qobject_cast<const QIdentityProxyModel*>(index.model());
    const auto* files =
        list != nullptr ? qobject_cast<const QFileSystemModel*>(list->sourceModel()) : nullptr;
    if (files == nullptr) {
        return index.data(Qt::DisplayRole).toString();
    }
    const QModelIndex cell = list->mapToSource(index);
    const QModelIndex entry = cell.siblingAtColumn(Column::name);
    const bool folder = files->isDir(entry);
    switch (index.column()) {
        case Column::size:
            return folder ? QString() : localizedDataSize(files->size(entry));
        case Column::kind:
            // A file's kind is the shared MIME database's, which has its own translations; the
            // root of the file system keeps Qt's word for a drive.
            if (folder && !files->fileInfo(entry).isRoot()) {
                return Localizer::tr("Folder");
            }
            return cell.data(Qt::DisplayRole).toString();
        case Column::changed:
            return AppLanguage::current().locale().toString(files->lastModified(entry), QLocale::ShortFormat);
        default:
            return cell.data(Qt::DisplayRole).toString();
    }
}

bool FileDialogLanguage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
            apply(*dialog);
            keepFilesAsTheyAre(*dialog);
            nameFileDialogChoosers(*dialog);
        }
    }
    return false;
}

}  // namespace brimvale
