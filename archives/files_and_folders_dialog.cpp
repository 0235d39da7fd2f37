#include "archives/files_and_folders_dialog.h"

#include <QFileInfo>

namespace brimvale {

FilesAndFoldersDialog::FilesAndFoldersDialog(QWidget* parent) : QFileDialog(parent) {
    setFileMode(QFileDialog::ExistingFiles);
    setOption(QFileDialog::DontResolveSymlinks);
    // Only Qt's own dialog lets accept() be ours; the desktop's panels pick files or folders.
    setOption(QFileDialog::DontUseNativeDialog);
}

void FilesAndFoldersDialog::accept() {
    const QStringList files = selectedFiles();
    QList<QUrl> urls;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink()) {
            // A typed name that is not there: Qt's own handling says so.
            QFileDialog::accept();
            return;
        }
        urls.append(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    if (urls.isEmpty()) {
        return;
    }
    Q_EMIT chosen(urls);
    QDialog::accept();
}

}  // namespace brimvale
