#include "git/views/git_folder_chooser.h"

#include "foundation/controls/file_dialog_folder.h"

#include <QFileDialog>

namespace brimvale {

void DialogFolderChooser::chooseFolder(QWidget* parent, const QString& prompt, const QString& message,
                                       std::function<void(std::optional<QString>)> done) {
    auto* dialog = new QFileDialog(parent, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    dialog->setWindowModality(Qt::WindowModal);
    startInLastFolder(*dialog, QStringLiteral("git.folder"));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            done(files.first());
        } else {
            done(std::nullopt);
        }
    });
    dialog->open();
}

}  // namespace brimvale
